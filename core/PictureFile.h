#pragma once
// The Start picture written to a file in any format: raster files hold the
// view's raster; vector files the same polylines, unrounded.

#include "ImageFile.h"
#include "StartPicture.h"
#include "VectorFile.h"

#include <span>
#include <string>

// Draws the Start picture for Inputs and Patches in View and writes it to
// Path in Format, atomically; a vector file is written as it is drawn.
// A fault (EFloatError) leaves Path as it was; a file that cannot be
// written throws std::runtime_error.
void WritePictureFile(TView3D& View, const TStartInputs& Inputs,
                      std::span<const TPatch> Patches, const std::string& Path,
                      TImageFormat Format, const TPictureOptions& Options = {});

// Draws the picture into Out as SVG or PDF: the raster is drawn as well, so
// that exactly the raster's faults stop a vector file too.
void WriteVectorPicture(TView3D& View, const TStartInputs& Inputs,
                        std::span<const TPatch> Patches, TByteOutput& Out, TImageFormat Format,
                        const TPictureOptions& Options = {});

// The white page alone, as SVG or PDF: the picture before there is one.
void WriteEmptyPage(const std::string& Path, TImageFormat Format);
