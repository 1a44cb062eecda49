#pragma once
// The 24-bit raster: rows top first, three bytes per pixel in the order
// blue, green, red, rows back to back (3 x Width bytes each). It owns its
// memory; it cannot be copied (two rasters never share pixels), and a
// moved-from raster is empty, so writing to it throws instead of reaching
// freed memory.

#include <cstddef>
#include <cstdint>
#include <memory>

class TBitmap {
public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  TBitmap(TBitmap&& Other) noexcept { *this = std::move(Other); }
  TBitmap& operator=(TBitmap&& Other) noexcept;

  // A fresh raster of Width x Height pixels, all black. Sizes up to
  // MaxSide on each side; anything else throws std::length_error.
  void Reset(int Width, int Height);
  static constexpr int MaxSide = 16384;

  int Width() const { return Columns; }
  int Height() const { return Rows; }
  int BytesPerLine() const { return 3 * Columns; }
  std::size_t SizeInBytes() const {
    return static_cast<std::size_t>(Rows) * static_cast<std::size_t>(BytesPerLine());
  }

  // Row Y of the raster; Y must lie on it (throws std::out_of_range
  // otherwise: writing off the raster is never silently ignored).
  std::uint8_t* ScanLine(int Y) {
    CheckRow(Y);
    return Bits.get() + static_cast<std::ptrdiff_t>(Y) * BytesPerLine();
  }
  const std::uint8_t* ScanLine(int Y) const {
    CheckRow(Y);
    return Bits.get() + static_cast<std::ptrdiff_t>(Y) * BytesPerLine();
  }

  // Writes colour (R, G, B) at (X, Y), which must lie on the raster.
  void SetPixel(int X, int Y, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    std::uint8_t* Pixel = ScanLine(Y) + 3 * CheckedColumn(X);
    Pixel[0] = B;
    Pixel[1] = G;
    Pixel[2] = R;
  }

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

  std::unique_ptr<std::uint8_t[]> Bits;
  int Columns = 0, Rows = 0;
};
