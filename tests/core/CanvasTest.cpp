#include "Canvas.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace {

using TPixelSet = std::set<std::pair<int, int>>;

TPixelSet Painted(const TBitmap& Bitmap) {
  TPixelSet Result;
  for (int Y = 0; Y < Bitmap.Height(); ++Y) {
    const std::uint8_t* Row = Bitmap.ScanLine(Y);
    for (int X = 0; X < Bitmap.Width(); ++X)
      if (Row[3 * X] != 255 || Row[3 * X + 1] != 255 || Row[3 * X + 2] != 255)
        Result.insert({X, Y});
  }
  return Result;
}

TBitmap White(int W, int H) {
  TBitmap Bitmap;
  Bitmap.Reset(W, H);
  for (int Y = 0; Y < H; ++Y)
    std::fill_n(Bitmap.ScanLine(Y), 3 * W, std::uint8_t{255});
  return Bitmap;
}

TPixelSet Line(TBitmap& Bitmap, int Width, int X1, int Y1, int X2, int Y2) {
  TCanvas Canvas(Bitmap);
  Canvas.Pen.Width = Width;
  Canvas.Pen.Color = 200 + 256 * 10 + 65536 * 20;
  Canvas.MoveTo(X1, Y1);
  Canvas.LineTo(X2, Y2);
  return Painted(Bitmap);
}

TEST(Canvas, PenColourLandsAsBlueGreenRedBytes) {
  TBitmap Bitmap = White(4, 4);
  Line(Bitmap, 1, 1, 1, 1, 1);
  const std::uint8_t* Pixel = Bitmap.ScanLine(1) + 3;
  EXPECT_EQ(Pixel[0], 20);
  EXPECT_EQ(Pixel[1], 10);
  EXPECT_EQ(Pixel[2], 200);
  EXPECT_EQ(Painted(Bitmap), (TPixelSet{{1, 1}}));
}

TEST(Canvas, WidePenWidensAcrossTheMajorAxis) {
  {
    TBitmap Bitmap = White(8, 8);
    // Shallow: each column gets the line's row and the one above.
    EXPECT_EQ(Line(Bitmap, 2, 1, 4, 4, 5),
              (TPixelSet{{1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 4}, {4, 5}}));
  }
  {
    TBitmap Bitmap = White(8, 8);
    // Vertical: each row gets the line's column and the one to the left.
    EXPECT_EQ(Line(Bitmap, 2, 3, 6, 3, 4),
              (TPixelSet{{2, 4}, {3, 4}, {2, 5}, {3, 5}, {2, 6}, {3, 6}}));
  }
  {
    TBitmap Bitmap = White(8, 8);
    // Three pixels wide: centred.
    EXPECT_EQ(Line(Bitmap, 3, 2, 2, 4, 2),
              (TPixelSet{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}));
  }
}

// A line clipped to a small raster paints exactly the pixels that the same
// line paints in the matching window of a raster large enough to hold it.
TEST(Canvas, ClippingKeepsThePixelsOfTheWholeLine) {
  std::mt19937 Random(7);
  std::uniform_int_distribution<int> Coordinate(-60, 80);
  constexpr int SmallW = 20, SmallH = 15, Shift = 100;
  for (int Trial = 0; Trial < 2000; ++Trial) {
    const int X1 = Coordinate(Random), Y1 = Coordinate(Random);
    const int X2 = Coordinate(Random), Y2 = Coordinate(Random);
    const int Width = 1 + Trial % 3;
    TBitmap Small = White(SmallW, SmallH);
    const TPixelSet Clipped = Line(Small, Width, X1, Y1, X2, Y2);
    TBitmap Large = White(300, 300);
    TPixelSet Expected;
    for (const auto& [X, Y] : Line(Large, Width, X1 + Shift, Y1 + Shift, X2 + Shift, Y2 + Shift))
      if (X - Shift >= 0 && X - Shift < SmallW && Y - Shift >= 0 && Y - Shift < SmallH)
        Expected.insert({X - Shift, Y - Shift});
    ASSERT_EQ(Clipped, Expected) << "(" << X1 << "," << Y1 << ")-(" << X2 << "," << Y2 << ") width "
                                 << Width;
  }
}

TEST(Canvas, EndsAnywhereInTheThirtyTwoBitPlane) {
  const int Min = -2147483647 - 1, Max = 2147483647;
  TBitmap Bitmap = White(10, 10);
  // The main diagonal of the whole plane crosses the raster's diagonal.
  const TPixelSet Diagonal = Line(Bitmap, 1, Min, Min, Max, Max);
  TPixelSet Expected;
  for (int K = 0; K < 10; ++K)
    Expected.insert({K, K});
  EXPECT_EQ(Diagonal, Expected);
  // A line that misses the raster paints nothing.
  TBitmap Empty = White(10, 10);
  EXPECT_TRUE(Line(Empty, 2, Min, Max, Max, Max).empty());
}

} // namespace
