/*
 * Pins down the raster's memory layout, its range checks and what a move leaves behind. The tests
 * look at bytes through ScanLine pointers, so they depend on three bytes a pixel with no padding
 * between rows. Each raster gets its size from Reset before pixels are written.
 */
#include "Raster.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

static_assert(!std::is_copy_constructible_v<TBitmap> && !std::is_copy_assignable_v<TBitmap>,
              "two rasters never share pixels");

TEST(Raster, ANewRasterIsBlackAndRowsLieBackToBack) {
  TBitmap Raster;
  Raster.Reset(7, 3);
  EXPECT_EQ(Raster.BytesPerLine(), 21);
  EXPECT_EQ(Raster.ScanLine(1), Raster.ScanLine(0) + 21);
  for (int Y = 0; Y < 3; ++Y)
    for (int K = 0; K < 21; ++K)
      EXPECT_EQ(Raster.ScanLine(Y)[K], 0);
  Raster.SetPixel(6, 2, 1, 2, 3);
  // Column 6 starts at byte 6 * 3 = 18, the last pixel of a 21-byte row.
  EXPECT_EQ(Raster.ScanLine(2)[18], 3); // B, G, R
  EXPECT_EQ(Raster.ScanLine(2)[20], 1);
}

TEST(Raster, WritingOffTheRasterThrows) {
  TBitmap Raster;
  Raster.Reset(4, 4);
  EXPECT_THROW(Raster.ScanLine(4), std::out_of_range);
  EXPECT_THROW(Raster.ScanLine(-1), std::out_of_range);
  EXPECT_THROW(Raster.SetPixel(4, 0, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(Raster.SetPixel(-1, 0, 0, 0, 0), std::out_of_range);
}

TEST(Raster, AMoveTakesThePixelsAndEmptiesTheSource) {
  TBitmap Source;
  Source.Reset(5, 5);
  Source.SetPixel(2, 2, 9, 8, 7);
  const std::uint8_t* Pixels = Source.ScanLine(0);
  TBitmap Target(std::move(Source));
  // The same address shows that the buffer changed hands without a copy.
  EXPECT_EQ(Target.ScanLine(0), Pixels);
  EXPECT_EQ(Target.ScanLine(2)[6], 7);
  EXPECT_EQ(Source.Width(), 0);  // NOLINT(bugprone-use-after-move): the point of the test
  EXPECT_EQ(Source.Height(), 0); // NOLINT(bugprone-use-after-move)
  EXPECT_THROW(Source.SetPixel(0, 0, 1, 1, 1), std::out_of_range);

  TBitmap Other;
  Other.Reset(2, 2);
  // Assigning over a raster that already has pixels must replace its size as well.
  Other = std::move(Target);
  EXPECT_EQ(Other.Width(), 5);
  EXPECT_THROW(Target.ScanLine(0), std::out_of_range); // NOLINT(bugprone-use-after-move)
}

TEST(Raster, SizesOutOfRangeAreRefused) {
  TBitmap Raster;
  EXPECT_THROW(Raster.Reset(-1, 5), std::length_error);
  EXPECT_THROW(Raster.Reset(5, TBitmap::MaxSide + 1), std::length_error);
  // Zero is a valid size, unlike -1, and takes no bytes.
  Raster.Reset(0, 0);
  EXPECT_EQ(Raster.SizeInBytes(), 0u);
}

} // namespace
