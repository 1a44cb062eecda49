/*
 * Allocates the raster and caches its address, stride and size for the inline pixel access to use.
 */
#include "Raster.h"

#include <stdexcept>

void TBitmap::Reset(int Width, int Height) {
  Pixels = QImage(Width, Height, QImage::Format_BGR888);
  Bits = Pixels.bits();
  Stride = Pixels.bytesPerLine();
  Columns = Pixels.width();
  Rows = Pixels.height();
}

void TBitmap::OffTheRaster() { throw std::out_of_range("pixel outside the raster"); }
