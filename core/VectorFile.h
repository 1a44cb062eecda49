#pragma once
// The picture as lines: SVG and PDF. A writer receives the polylines a view
// draws (unrounded plane points, colours, widths, in drawing order) and
// strokes them on a white page as they come, so that a file of any size is
// written in a little memory.

#include "AtomicFile.h"
#include "ImageFile.h"
#include "Raster.h"
#include "View3D.h"

#include <cstdint>
#include <memory>
#include <string>

// A pixel covers [x, x + 1) x [y, y + 1) of the page, and a point at plane
// position p is drawn in pixel round(p): its stroke goes through p + 0.5,
// so that it lies within half a pixel of the raster's line.
inline constexpr double PixelCentre = 0.5;

class TVectorWriter : public TPolylineSink {
public:
  // The lit surface of a shaded picture comes as an image this many times
  // finer than the raster, under the lines (lossless: it goes into the
  // file as PNG or as a compressed image).
  int FillScale() const override { return 4; }
  // Ends the page and the file, and hands over what is left to write.
  virtual void Finish() = 0;
};

// A writer of Format (SVG or PDF) for a Width x Height page into Out.
std::unique_ptr<TVectorWriter> MakeVectorWriter(TImageFormat Format, TByteOutput& Out, int Width,
                                                int Height);
