#pragma once
// The control net of the one bicubic patch: a 5 x 5 table, row by row, of
// which rows and columns 0 ... 3 are used. Zero until the first load.

#include "Point3D.h"

#include <array>

using TControlNet = std::array<std::array<TPoint3D, 5>, 5>;

extern TControlNet ControlPoints;

// Fills the used 4 x 4 part with the built-in net.
void LoadControlPoints();
