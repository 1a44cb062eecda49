#pragma once
// Patches by their definitions, for tests to check the program's own
// evaluation against: the control net of a bicubic patch for the reference
// evaluation, and a patch's point as the weighted Bernstein sum.

#include "ControlNet.h"
#include "Patch.h"

inline TControlNet NetOf(const TPatch& Patch) {
  TControlNet Net{};
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Net[I][J] = Patch.At(I, J);
  return Net;
}

// S(u, v) = sum B_i(u) B_j(v) w_ij P_ij / sum B_i(u) B_j(v) w_ij.
inline TPoint3D PatchPoint(const TPatch& Patch, double U, double V) {
  double Bu[TPatch::MaxDegree + 1], Du[TPatch::MaxDegree + 1];
  double Bv[TPatch::MaxDegree + 1], Dv[TPatch::MaxDegree + 1];
  BernsteinBasis(Patch.DegreeU, U, Bu, Du);
  BernsteinBasis(Patch.DegreeV, V, Bv, Dv);
  TPoint3D Sum{0, 0, 0};
  double Weight = 0;
  for (int I = 0; I <= Patch.DegreeU; ++I)
    for (int J = 0; J <= Patch.DegreeV; ++J) {
      const double B = Bu[I] * Bv[J] * Patch.WeightAt(I, J);
      const TPoint3D& P = Patch.At(I, J);
      Sum = {Sum.x + B * P.x, Sum.y + B * P.y, Sum.z + B * P.z};
      Weight += B;
    }
  return {Sum.x / Weight, Sum.y / Weight, Sum.z / Weight};
}
