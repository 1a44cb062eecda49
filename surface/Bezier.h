#pragma once
// The cubic Bernstein basis and the points of the bicubic patch.

#include "Point3D.h"

// The cubic Bernstein polynomial of index K (0 ... 3) at T.
double Bernstein(int K, double T);

// The patch point at (U, V): U runs along the rows of the control net (U = 0
// is row 0), V along its columns.
void SurfacePoint(TPoint3D& P, double U, double V);
