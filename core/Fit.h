#pragma once
// A world window that shows a whole surface at given angles.
//
// The surface lies inside the convex hull of its control points, so the
// window is the extent of their projections, with 5 % more on every side,
// the narrower direction widened so that world units stay square on the
// picture's raster, centred. The three edges are rounded outward to at
// most 6 significant digits, and given as decimal texts that read back as
// exactly the edges drawn. A surface without extent gets a small window
// around its point.

#include "Patch.h"

#include <span>
#include <string>

struct TFittedWindow {
  std::string X1, X2, Y1; // left, right, bottom
};

// Throws EFloatError where drawing at these angles would fault.
TFittedWindow FitWindow(std::span<const TPatch> Patches, double Alfa, double Beta);
