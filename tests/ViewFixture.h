#pragma once
// A view window with the 500 x 505 raster, cleared white, and helpers to
// read its pixels.

#include "Graph3d_2005.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <utility>

using TRgb = std::array<std::uint8_t, 3>;
using TPixelSet = std::set<std::pair<int, int>>;

inline TRgb PixelAt(const TDraw3D& View, int X, int Y) {
  const std::uint8_t* P = View.Image->Bitmap.ScanLine(Y) + 3 * X;
  return {P[2], P[1], P[0]};
}

// Every pixel that is not white.
inline TPixelSet Painted(const TDraw3D& View) {
  TPixelSet Result;
  for (int Y = 0; Y < View.Image->Bitmap.Height(); ++Y)
    for (int X = 0; X < View.Image->Bitmap.Width(); ++X)
      if (PixelAt(View, X, Y) != TRgb{255, 255, 255})
        Result.insert({X, Y});
  return Result;
}

// How many pixels of each colour the raster holds.
inline std::map<TRgb, int> Histogram(const TDraw3D& View) {
  std::map<TRgb, int> Counts;
  for (int Y = 0; Y < View.Image->Bitmap.Height(); ++Y)
    for (int X = 0; X < View.Image->Bitmap.Width(); ++X)
      ++Counts[PixelAt(View, X, Y)];
  return Counts;
}

class ViewFixture : public ::testing::Test {
protected:
  ViewFixture() {
    View.SetCanvasSize(500, 505);
    View.ClearCanvas(255, 255, 255);
    View.Image->Canvas.Pen.Width = 2;
  }
  TDraw3D View;
};
