#include "Raster.h"

#include <stdexcept>

void TBitmap::Reset(int Width, int Height) {
  Pixels = QImage(Width, Height, QImage::Format_BGR888);
}

std::uint8_t* TBitmap::ScanLine(int Y) {
  if (Y < 0 || Y >= Pixels.height())
    throw std::out_of_range("scan line outside the raster");
  return Pixels.scanLine(Y);
}

const std::uint8_t* TBitmap::ScanLine(int Y) const {
  if (Y < 0 || Y >= Pixels.height())
    throw std::out_of_range("scan line outside the raster");
  return Pixels.constScanLine(Y);
}

int TBitmap::CheckedColumn(int X) const {
  if (X < 0 || X >= Pixels.width())
    throw std::out_of_range("column outside the raster");
  return X;
}
