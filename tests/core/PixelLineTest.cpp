/*
 * Draws lines through the view and compares the pixels they leave with hand-worked cases, with a
 * second line routine written here, and with properties that hold for arbitrary ends. Comparisons
 * made through Draw start from a cleared canvas, while LinesIn3D sets the window and axes so that
 * world coordinates turn into pixels by simple arithmetic. The raster has 500 columns and 505
 * rows, so valid ends run to 499 and 504.
 */
#include "ViewFixture.h"

#include <random>

namespace {

class PixelLineTest : public ViewFixture {
protected:
  TPixelSet Draw(TPixelPoint P1, TPixelPoint P2) {
    View.ClearCanvas(255, 255, 255);
    View.PixelLine(P1, P2, 0, 0, 200);
    return Painted(View);
  }
};

struct TLineCase {
  const char* Name;
  TPixelPoint P1, P2;
  TPixelSet Expected;
};

TEST_F(PixelLineTest, Cases) {
  // An end just off the raster drops the whole line instead of clipping it: {0, 0} to {500, 0}
  // paints nothing, though columns 0 to 499 of it would fit.
  const TLineCase Cases[] = {
      {"single pixel", {10, 10}, {10, 10}, {{10, 10}}},
      {"shallow downwards", {10, 10}, {13, 11}, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
      {"ends exchanged", {13, 11}, {10, 10}, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
      {"vertical upwards", {5, 5}, {5, 1}, {{5, 5}, {5, 4}, {5, 3}, {5, 2}, {5, 1}}},
      {"vertical downwards", {5, 1}, {5, 3}, {{5, 1}, {5, 2}, {5, 3}}},
      {"horizontal", {7, 2}, {4, 2}, {{4, 2}, {5, 2}, {6, 2}, {7, 2}}},
      {"diagonal downwards", {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
      {"diagonal upwards", {0, 2}, {2, 0}, {{0, 2}, {1, 1}, {2, 0}}},
      // e = 0 at the midpoint keeps the minor coordinate
      {"steep downwards tie", {0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
      {"steep upwards", {0, 4}, {1, 0}, {{0, 4}, {0, 3}, {0, 2}, {1, 1}, {1, 0}}},
      {"shallow upwards", {0, 1}, {4, 0}, {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
      {"far corners", {0, 0}, {499, 504}, {}}, // checked by count below
      {"end at W", {0, 0}, {500, 0}, {}},
      {"end at H", {0, 0}, {0, 505}, {}},
      {"negative end", {-1, 3}, {4, 3}, {}},
  };
  for (const TLineCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TPixelSet Pixels = Draw(Case.P1, Case.P2);
    if (std::string(Case.Name) == "far corners")
      EXPECT_EQ(Pixels.size(), 505u);
    else
      EXPECT_EQ(Pixels, Case.Expected);
  }
}

// The line as its definition tells it: ends in order, then the first case
// of the table that holds, each with its own loop.
TPixelSet TableLine(TPixelPoint P1, TPixelPoint P2) {
  // From here on Dx is never negative, so X only grows and just Y needs a sign. Exchanged ends
  // also meet the same ties, which makes the result independent of their order.
  if (P2.x < P1.x)
    std::swap(P1, P2);
  const int Dx = P2.x - P1.x, Dy = P2.y - P1.y;
  TPixelSet Pixels{{P1.x, P1.y}};
  int X = P1.x, Y = P1.y;
  if (Dx == 0 && Dy > 0) {
    for (Y = P1.y + 1; Y <= P2.y; ++Y)
      Pixels.insert({X, Y});
  } else if (Dx == 0) {
    // A single point lands here too: the loop starts at P1.y - 1, already below P2.y, and the
    // pixel put in at the start stays the only one.
    for (Y = P1.y - 1; Y >= P2.y; --Y)
      Pixels.insert({X, Y});
  } else if (Dy == 0) {
    for (X = P1.x + 1; X <= P2.x; ++X)
      Pixels.insert({X, Y});
  } else if (Dy == Dx) {
    for (int K = 1; K <= Dx; ++K)
      Pixels.insert({P1.x + K, P1.y + K});
  } else if (Dy == -Dx) {
    for (int K = 1; K <= Dx; ++K)
      Pixels.insert({P1.x + K, P1.y - K});
  } else {
    const int M = std::abs(Dy), S = Dy > 0 ? 1 : -1;
    if (M > Dx) {
      // E decides the step in X, and a tie at 0 keeps X: for (0, 0) to (1, 2), E starts at 0,
      // giving (0, 1) and E = 2, and then X steps to give (1, 2).
      int E = 2 * Dx - M;
      while (Y != P2.y) {
        Y += S;
        if (E > 0) {
          ++X;
          E += 2 * (Dx - M);
        } else {
          E += 2 * Dx;
        }
        Pixels.insert({X, Y});
      }
    } else {
      // The same rule with the axes exchanged: (10, 10) to (13, 11) has E = -1, 1, -3 before its
      // three steps, so Y moves only on the second.
      int E = 2 * M - Dx;
      while (X < P2.x) {
        ++X;
        if (E > 0) {
          Y += S;
          E += 2 * (M - Dx);
        } else {
          E += 2 * M;
        }
        Pixels.insert({X, Y});
      }
    }
  }
  return Pixels;
}

TEST_F(PixelLineTest, EqualsTheCaseTableOverRandomEnds) {
  std::mt19937 Random(1990);
  std::uniform_int_distribution<int> Column(0, 499), Row(0, 504), Near(-4, 4);
  for (int Trial = 0; Trial < 3000; ++Trial) {
    const TPixelPoint P1{Column(Random), Row(Random)};
    // Mostly short segments, where the straight and diagonal cases are common.
    const TPixelPoint P2 = Trial % 4 == 0 ? TPixelPoint{Column(Random), Row(Random)}
                                          : TPixelPoint{std::clamp(P1.x + Near(Random), 0, 499),
                                                        std::clamp(P1.y + Near(Random), 0, 504)};
    ASSERT_EQ(Draw(P1, P2), TableLine(P1, P2))
        << "(" << P1.x << "," << P1.y << ")-(" << P2.x << "," << P2.y << ")";
  }
}

TEST_F(PixelLineTest, CountAndSymmetryOverRandomEnds) {
  std::mt19937 Random(2005);
  std::uniform_int_distribution<int> Column(0, 499), Row(0, 504), Near(-6, 6);
  for (int Trial = 0; Trial < 400; ++Trial) {
    TPixelPoint P1{Column(Random), Row(Random)};
    TPixelPoint P2 = Trial % 2 ? TPixelPoint{Column(Random), Row(Random)}
                               : TPixelPoint{std::clamp(P1.x + Near(Random), 0, 499),
                                             std::clamp(P1.y + Near(Random), 0, 504)};
    const TPixelSet Forward = Draw(P1, P2);
    const int Dx = std::abs(P2.x - P1.x), Dy = std::abs(P2.y - P1.y);
    // One pixel per step of the longer axis plus the start: (0, 0) to (4, 1) has 5. A line
    // thickened at its corners would have more.
    ASSERT_EQ(Forward.size(), static_cast<std::size_t>(std::max(Dx, Dy) + 1));
    ASSERT_TRUE(Forward.count({P1.x, P1.y}) && Forward.count({P2.x, P2.y}));
    // Ties make this order matter: a walk from (1, 2) to (0, 0) that kept X on a tie would paint
    // (1, 1) instead of (0, 1).
    ASSERT_EQ(Draw(P2, P1), Forward);
  }
}

TEST_F(PixelLineTest, WritesTheColourAsBlueGreenRed) {
  View.PixelLine({3, 4}, {3, 4}, 1, 2, 3);
  // Three bytes a pixel put column 3 at offset 9.
  const std::uint8_t* Pixel = View.Bitmap.ScanLine(4) + 9;
  EXPECT_EQ(Pixel[0], 3);
  EXPECT_EQ(Pixel[1], 2);
  EXPECT_EQ(Pixel[2], 1);
}

// With the identity axes and one pixel per unit, world (x, y) is pixel
// (x, 505 - y).
class LinesIn3D : public ViewFixture {
protected:
  LinesIn3D() {
    View.SetWindow(0, 500, 0, 505);
    View.AxisX = {1, 0};
    View.AxisY = {0, 1};
    // A zero axis drops z, so a point's depth does not move its pixel: {10, 495, 7} still lands on
    // (10, 10).
    View.AxisZ = {0, 0};
  }
};

TEST_F(LinesIn3D, PolylineDrawsCountMinusOneSegments) {
  TPointArray Points{};
  Points[0] = {10, 495, 7};
  Points[1] = {13, 495, 0};
  Points[2] = {13, 493, 0};
  Points[3] = {10, 493, 0};
  Points[4] = {10, 400, 0}; // beyond the count: not drawn
  View.PolyLine3D(Points, 4, 0, 0, 200);
  // Segments of 4, 3 and 4 pixels share two corners, which leaves 9.
  EXPECT_EQ(Painted(View), (TPixelSet{{10, 10},
                                      {11, 10},
                                      {12, 10},
                                      {13, 10},
                                      {13, 11},
                                      {13, 12},
                                      {12, 12},
                                      {11, 12},
                                      {10, 12}}));
  for (int Count : {0, 1}) {
    View.ClearCanvas(255, 255, 255);
    View.PolyLine3D(Points, static_cast<std::uint16_t>(Count), 0, 0, 200);
    EXPECT_TRUE(Painted(View).empty());
  }
}

TEST_F(LinesIn3D, SegmentWithAnEndOffTheRasterIsLeftOut) {
  // Columns 600 and -1 lie off the raster; each line must vanish whole, although part of it would
  // fit.
  View.Line3D({10, 10, 0}, {600, 10, 0}, 0, 0, 200);
  View.Line3D({-1, 10, 0}, {20, 10, 0}, 0, 0, 200);
  EXPECT_TRUE(Painted(View).empty());
}

TEST_F(LinesIn3D, CanvasLinesSetThePenAndDrawClipped) {
  TPointArray Points{};
  Points[0] = {-50, 400, 0};
  Points[1] = {100, 400, 0};
  Points[2] = {100, 300, 0};
  View.CanvasPolyLine3D(Points, 3, 200, 0, 0);
  // Red sits in the low byte of the pen's colour; green is one byte up, so 180 gives 180 * 256 =
  // 46080 below.
  EXPECT_EQ(View.Canvas.Pen.Color, 200);
  const auto Counts = Histogram(View);
  // Columns 0 ... 100 on rows 104 and 105 (clipped at the left edge), then
  // rows 105 ... 205 on columns 99 and 100; the two share (99, 105) and
  // (100, 105).
  EXPECT_EQ(Counts.at({200, 0, 0}), 2 * 101 + 2 * 101 - 2);
  EXPECT_EQ(PixelAt(View, 0, 104), (TRgb{200, 0, 0}));
  EXPECT_EQ(PixelAt(View, 99, 205), (TRgb{200, 0, 0}));
  View.CanvasLine3D({0, 0, 0}, {1, 1, 0}, 0, 180, 0);
  EXPECT_EQ(View.Canvas.Pen.Color, 46080);
}

} // namespace
