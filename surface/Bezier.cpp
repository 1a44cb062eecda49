#include "Bezier.h"

#include "ControlNet.h"

// The products are formed left to right as written; the pictures depend on
// the last bit of these values, so the order is part of the contract.
double Bernstein(int K, double T) {
  switch (K) {
  case 0: return (1 - T) * (1 - T) * (1 - T);
  case 1: return 3 * T * (1 - T) * (1 - T);
  case 2: return 3 * T * T * (1 - T);
  default: return T * T * T;
  }
}

// Each coordinate is its own sum over i (outer) and j (inner) of
// (B_i(u) * c) * B_j(v), accumulated from zero in that order.
void SurfacePoint(TPoint3D& P, double U, double V) {
  double Bu[4], Bv[4];
  for (int K = 0; K < 4; ++K)
    Bu[K] = Bernstein(K, U), Bv[K] = Bernstein(K, V);
  double X = 0, Y = 0, Z = 0;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      X += Bu[I] * ControlPoints[I][J].x * Bv[J];
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Y += Bu[I] * ControlPoints[I][J].y * Bv[J];
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Z += Bu[I] * ControlPoints[I][J].z * Bv[J];
  P = {X, Y, Z};
}
