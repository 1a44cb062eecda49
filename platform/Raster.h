#pragma once
// The 24-bit raster: rows top first, three bytes per pixel in the order
// blue, green, red.

#include <QImage>

#include <cstddef>
#include <cstdint>

class TBitmap {
public:
  // A fresh raster of Width x Height pixels; its contents are undefined
  // until written.
  void Reset(int Width, int Height);

  int Width() const { return Columns; }
  int Height() const { return Rows; }
  int BytesPerLine() const { return static_cast<int>(Stride); }

  // Row Y of the raster; Y must lie on it (throws std::out_of_range
  // otherwise: writing off the raster is never silently ignored).
  std::uint8_t* ScanLine(int Y) {
    CheckRow(Y);
    return Bits + static_cast<std::ptrdiff_t>(Y) * Stride;
  }
  const std::uint8_t* ScanLine(int Y) const {
    CheckRow(Y);
    return Bits + static_cast<std::ptrdiff_t>(Y) * Stride;
  }

  // Writes colour (R, G, B) at (X, Y), which must lie on the raster.
  void SetPixel(int X, int Y, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    std::uint8_t* Pixel = ScanLine(Y) + 3 * CheckedColumn(X);
    Pixel[0] = B;
    Pixel[1] = G;
    Pixel[2] = R;
  }

  // The live raster, for showing and saving it. Take a copy() to keep a
  // snapshot: writes go straight to its memory.
  const QImage& Image() const { return Pixels; }

private:
  void CheckRow(int Y) const {
    if (static_cast<unsigned>(Y) >= static_cast<unsigned>(Rows)) [[unlikely]]
      OffTheRaster();
  }
  int CheckedColumn(int X) const {
    if (static_cast<unsigned>(X) >= static_cast<unsigned>(Columns)) [[unlikely]]
      OffTheRaster();
    return X;
  }
  [[noreturn]] static void OffTheRaster();
  QImage Pixels;
  // The raster's memory, fetched once: QImage::scanLine is a library call
  // that checks for sharing on every use.
  std::uint8_t* Bits = nullptr;
  std::ptrdiff_t Stride = 0;
  int Columns = 0, Rows = 0;
};
