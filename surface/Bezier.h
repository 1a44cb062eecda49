#pragma once
// The cubic Bernstein basis and the points of the bicubic patch. Inline:
// the picture evaluates 882 points, and letting the compiler see the loop
// around each call lets consecutive points overlap in the processor.

#include "ControlNet.h"
#include "Point3D.h"

// The cubic Bernstein polynomial of index K (0 ... 3) at T. The products
// are formed left to right as written; the pictures depend on the last bit
// of these values, so the order is part of the contract.
inline double Bernstein(int K, double T) {
  switch (K) {
  case 0: return (1 - T) * (1 - T) * (1 - T);
  case 1: return 3 * T * (1 - T) * (1 - T);
  case 2: return 3 * T * T * (1 - T);
  default: return T * T * T;
  }
}

// The patch point at (U, V): U runs along the rows of the control net (U = 0
// is row 0), V along its columns. Each coordinate is its own sum over i
// (outer) and j (inner) of (B_i(u) * c) * B_j(v), accumulated from zero in
// that order; the three sums run side by side, which keeps each one's order.
inline void SurfacePoint(TPoint3D& P, double U, double V) {
  const double Bu[4] = {Bernstein(0, U), Bernstein(1, U), Bernstein(2, U), Bernstein(3, U)};
  const double Bv[4] = {Bernstein(0, V), Bernstein(1, V), Bernstein(2, V), Bernstein(3, V)};
  double X = 0, Y = 0, Z = 0;
  for (int I = 0; I < 4; ++I) {
    for (int J = 0; J < 4; ++J) {
      const TPoint3D& C = ControlPoints[I][J];
      X += Bu[I] * C.x * Bv[J];
      Y += Bu[I] * C.y * Bv[J];
      Z += Bu[I] * C.z * Bv[J];
    }
  }
  P = {X, Y, Z};
}
