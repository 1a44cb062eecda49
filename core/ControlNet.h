#pragma once
// The control net of a bicubic patch: a 5 x 5 table, row by row, of which
// rows and columns 0 ... 3 are used. A surface is a set of such patches,
// drawn in order; the built-in surface is one patch.

#include "Point3D.h"

#include <array>
#include <vector>

using TControlNet = std::array<std::array<TPoint3D, 5>, 5>;
using TPatchSet = std::vector<TControlNet>;

// Fills the used 4 x 4 part of Net with the built-in net.
void LoadControlPoints(TControlNet& Net);

// The built-in surface: its one patch.
TPatchSet BuiltInPatchSet();
