#pragma once
// A core view with the 500 x 505 raster, cleared white, pen 2 wide, and
// helpers to read its pixels.

#include "StartPicture.h"
#include "View3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <utility>

using TRgb = std::array<std::uint8_t, 3>;
using TPixelSet = std::set<std::pair<int, int>>;

inline TRgb PixelAt(const TBitmap& Raster, int X, int Y) {
  const std::uint8_t* P = Raster.ScanLine(Y) + 3 * X;
  return {P[2], P[1], P[0]};
}
inline TRgb PixelAt(const TView3D& View, int X, int Y) { return PixelAt(View.Bitmap, X, Y); }

// The direction towards the viewer for a horizontal angle in the first
// quadrant, from the angles alone.
inline TPoint3D TowardViewer(double Alfa, double Beta) {
  const double A = Alfa * std::numbers::pi / 180, B = Beta * std::numbers::pi / 180;
  return {std::cos(A) * std::cos(B), std::sin(A) * std::cos(B), std::sin(B)};
}

// Every pixel that is not white.
inline TPixelSet Painted(const TView3D& View) {
  TPixelSet Result;
  for (int Y = 0; Y < View.Bitmap.Height(); ++Y)
    for (int X = 0; X < View.Bitmap.Width(); ++X)
      if (PixelAt(View, X, Y) != TRgb{255, 255, 255})
        Result.insert({X, Y});
  return Result;
}

// How many pixels of each colour the raster holds.
inline std::map<TRgb, int> Histogram(const TView3D& View) {
  std::map<TRgb, int> Counts;
  for (int Y = 0; Y < View.Bitmap.Height(); ++Y)
    for (int X = 0; X < View.Bitmap.Width(); ++X)
      ++Counts[PixelAt(View, X, Y)];
  return Counts;
}

// A view that counts the pictures reported complete.
class TCountingView : public TView3D {
public:
  int Done = 0;
  void PictureDone(double, double) override { ++Done; }
};

class ViewFixture : public ::testing::Test {
protected:
  ViewFixture() { SetUpPictureView(View); }
  TCountingView View;
};
