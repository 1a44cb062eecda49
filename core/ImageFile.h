#pragma once
// Raster image files: PNG (through libpng), binary PPM and BMP. Each
// encoder returns the file's bytes; WriteImageFile writes them atomically.

#include "Raster.h"

#include <optional>
#include <string>
#include <string_view>

enum class TImageFormat { Png, Ppm, Bmp, Svg, Pdf };

// The format a file name asks for by its extension (any case), if any.
std::optional<TImageFormat> ImageFormatOf(std::string_view Path);
bool IsRasterFormat(TImageFormat Format);

// How a PNG is made. The default is what we write: a raster of at most 256
// colours (the picture has four) becomes a palette image with as few bits
// a pixel as its colours need (others are 24-bit RGB), rows unfiltered,
// compressed as runs (zlib's Z_RLE): measured on the default picture, that
// is both the fastest and the smallest of the settings tried. Plain() is
// libpng's own default (always 24-bit, adaptive filters, zlib level 6,
// default strategy), kept for the benchmark's comparison.
struct TPngSettings {
  static constexpr int Default = 0, Rle = 3; // zlib's strategies
  bool Palette = true;
  int Level = 6;
  bool Filtered = false;
  int Strategy = Rle;
  static TPngSettings Plain() { return {false, 6, true, Default}; }
};

std::string EncodePng(const TBitmap& Raster, const TPngSettings& Settings = {});
std::string EncodePpm(const TBitmap& Raster);
std::string EncodeBmp(const TBitmap& Raster);

// Writes Raster to Path in a raster Format. Throws std::runtime_error
// naming the file and the reason when it cannot.
void WriteImageFile(const TBitmap& Raster, const std::string& Path, TImageFormat Format);
