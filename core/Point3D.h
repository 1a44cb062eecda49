#pragma once
// The value types of the drawing window.

#include <array>
#include <cstdint>
#include <utility>

// A 3-D point or vector in world units.
struct TPoint3D {
  double x = 0, y = 0, z = 0;
};

// The working array of a polyline; used with a separate count of points.
using TPointArray = std::array<TPoint3D, 801>;

// A pixel: column and row, row 0 at the top.
struct TPixelPoint {
  std::int32_t x = 0, y = 0;
};

// A 2-D picture-plane point or axis image: horizontal, then vertical (up).
using TPair = std::pair<double, double>;
