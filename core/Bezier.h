#pragma once
// The cubic Bernstein basis and the points of the bicubic patch (the
// picture's reference definition). Inline:
// the picture evaluates 882 points, and letting the compiler see the loop
// around each call lets consecutive points overlap in the processor.

#include "ControlNet.h"
#include "Point3D.h"

// The cubic Bernstein polynomial of index K (0 ... 3) at T. The products
// are formed left to right as written; the pictures depend on the last bit
// of these values, so the order is part of the contract.
// (T may also be a vector of values, one in each lane: each lane then takes
// the same steps.)
template <class TValue> inline TValue Bernstein(int K, TValue T) {
  switch (K) {
  case 0: return (1 - T) * (1 - T) * (1 - T);
  case 1: return 3 * T * (1 - T) * (1 - T);
  case 2: return 3 * T * T * (1 - T);
  default: return T * T * T;
  }
}

// The derivative of Bernstein(K, T) with respect to T.
template <class TValue> inline TValue BernsteinSlope(int K, TValue T) {
  switch (K) {
  case 0: return -3 * (1 - T) * (1 - T);
  case 1: return 3 * (1 - T) * (1 - T) - 6 * T * (1 - T);
  case 2: return 6 * T * (1 - T) - 3 * T * T;
  default: return 3 * T * T;
  }
}

// Two points of the patch with control net Net, P at (Up, Vp) and Q at
// (Uq, Vq). U runs along the rows
// of the control net (U = 0 is row 0), V along its columns. Each coordinate
// is its own sum over i (outer) and j (inner) of (B_i(u) * c) * B_j(v),
// accumulated from zero in that order. The six sums run side by side: each
// keeps its order, and the processor overlaps their chains of additions,
// which is what bounds the time of one point.
inline void SurfacePoints(const TControlNet& Net, TPoint3D& P, TPoint3D& Q, double Up, double Vp, double Uq, double Vq) {
  const double Bup[4] = {Bernstein(0, Up), Bernstein(1, Up), Bernstein(2, Up), Bernstein(3, Up)};
  const double Bvp[4] = {Bernstein(0, Vp), Bernstein(1, Vp), Bernstein(2, Vp), Bernstein(3, Vp)};
  const double Buq[4] = {Bernstein(0, Uq), Bernstein(1, Uq), Bernstein(2, Uq), Bernstein(3, Uq)};
  const double Bvq[4] = {Bernstein(0, Vq), Bernstein(1, Vq), Bernstein(2, Vq), Bernstein(3, Vq)};
  double Xp = 0, Yp = 0, Zp = 0, Xq = 0, Yq = 0, Zq = 0;
  for (int I = 0; I < 4; ++I) {
    for (int J = 0; J < 4; ++J) {
      const TPoint3D& C = Net[I][J];
      Xp += Bup[I] * C.x * Bvp[J];
      Yp += Bup[I] * C.y * Bvp[J];
      Zp += Bup[I] * C.z * Bvp[J];
      Xq += Buq[I] * C.x * Bvq[J];
      Yq += Buq[I] * C.y * Bvq[J];
      Zq += Buq[I] * C.z * Bvq[J];
    }
  }
  P = {Xp, Yp, Zp};
  Q = {Xq, Yq, Zq};
}

// The point of the patch with control net Net at (U, V). (The second
// point's work is dead code here, and the compiler drops it.)
inline void SurfacePoint(const TControlNet& Net, TPoint3D& P, double U, double V) {
  TPoint3D Unused;
  SurfacePoints(Net, P, Unused, U, V, U, V);
}
