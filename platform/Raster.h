#pragma once
// The 24-bit raster: rows top first, three bytes per pixel in the order
// blue, green, red.

#include <QImage>

#include <cstdint>

class TBitmap {
public:
  // A fresh raster of Width x Height pixels; its contents are undefined
  // until written.
  void Reset(int Width, int Height);

  int Width() const { return Pixels.width(); }
  int Height() const { return Pixels.height(); }
  int BytesPerLine() const { return static_cast<int>(Pixels.bytesPerLine()); }

  // Row Y of the raster; Y must lie on it (throws std::out_of_range
  // otherwise: writing off the raster is never silently ignored).
  std::uint8_t* ScanLine(int Y);
  const std::uint8_t* ScanLine(int Y) const;

  // Writes colour (R, G, B) at (X, Y), which must lie on the raster.
  void SetPixel(int X, int Y, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    std::uint8_t* Pixel = ScanLine(Y) + 3 * CheckedColumn(X);
    Pixel[0] = B;
    Pixel[1] = G;
    Pixel[2] = R;
  }

  const QImage& Image() const { return Pixels; }

private:
  int CheckedColumn(int X) const;
  QImage Pixels;
};
