#pragma once
// Patches by their definitions, for tests to check the program's own
// evaluation against: the control net of a bicubic patch for the reference
// evaluation, and a patch's point as the weighted Bernstein sum.

#include "ControlNet.h"
#include "Patch.h"

#include <array>
#include <cmath>
#include <numbers>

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

// The control points of quarter Quarter (0 to 3, anticlockwise from the x
// axis) of the unit circle as a cubic arc: ends on the circle, inner
// points along the tangents at 4 (sqrt 2 - 1) / 3 of the radius.
inline std::array<TPair, 4> QuarterArc(int Quarter) {
  const double K = 4 * (std::sqrt(2.0) - 1) / 3;
  const double A = Quarter * std::numbers::pi / 2, B = A + std::numbers::pi / 2;
  return {TPair{std::cos(A), std::sin(A)},
          TPair{std::cos(A) - K * std::sin(A), std::sin(A) + K * std::cos(A)},
          TPair{std::cos(B) + K * std::sin(B), std::sin(B) - K * std::cos(B)},
          TPair{std::cos(B), std::sin(B)}};
}
