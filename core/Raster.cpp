/*
 * Keeps the raster's sizes in step with the memory it owns through moves and resets.
 */
#include "Raster.h"

#include <stdexcept>
#include <utility>

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept {
  if (this != &Other) {
    Bits = std::move(Other.Bits);
    // Zeroed so that a moved-from raster, whose Bits is null, fails every row check.
    Columns = std::exchange(Other.Columns, 0);
    Rows = std::exchange(Other.Rows, 0);
  }
  return *this;
}

void TBitmap::Reset(int Width, int Height) {
  if (Width < 0 || Height < 0 || Width > MaxSide || Height > MaxSide)
    throw std::length_error("raster size out of range");
  // Value-initialised: a new raster is black, never stale memory.
  Bits = std::make_unique<std::uint8_t[]>(3 * static_cast<std::size_t>(Width) *
                                          static_cast<std::size_t>(Height));
  // Set after the allocation, so a throw there leaves the old raster intact.
  Columns = Width;
  Rows = Height;
}

void TBitmap::OffTheRaster() { throw std::out_of_range("pixel outside the raster"); }
