/*
 * Checks the conversion of blue, green, red bytes to 32-bit screen pixels, and that TImage shows
 * its raster's present size and pixels.
 */
#include "Image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Image, ScreenConversionKeepsEveryPixel) {
  // Lengths that end at every position within a group of four.
  for (std::size_t Pixels : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 13u}) {
    std::vector<std::uint8_t> Bgr(3 * Pixels);
    // At most 39 bytes are filled and 17 is odd, so no two are equal: a swapped channel or a
    // shifted pixel shows.
    for (std::size_t I = 0; I < Bgr.size(); ++I)
      Bgr[I] = static_cast<std::uint8_t>(17 * I + 3);
    std::vector<std::uint32_t> Out(Pixels);
    BgrToScreen(Bgr.data(), Out.data(), Pixels);
    for (std::size_t P = 0; P < Pixels; ++P)
      EXPECT_EQ(Out[P], 0xFF000000u | Bgr[3 * P + 2] << 16 | Bgr[3 * P + 1] << 8 | Bgr[3 * P])
          << P << " of " << Pixels;
  }
}

TEST(Image, ShowsTheRasterAsItIsNow) {
  QWidget Parent;
  TBitmap Raster;
  TCanvas Canvas(Raster);
  TImage Shown(&Parent, Raster, Canvas);
  // The raster has no size before Reset, and the image must cope with that.
  EXPECT_TRUE(Shown.ScreenImage().isNull());
  Raster.Reset(3, 2);
  Raster.SetPixel(2, 1, 10, 20, 30);
  EXPECT_EQ(Shown.ScreenImage().size(), QSize(3, 2));
  EXPECT_EQ(Shown.ScreenImage().pixel(2, 1), qRgb(10, 20, 30));
  // A change is shown after the raster says it changed.
  Raster.SetPixel(0, 0, 1, 2, 3);
  Shown.Invalidate();
  EXPECT_EQ(Shown.ScreenImage().pixel(0, 0), qRgb(1, 2, 3));
}

} // namespace
