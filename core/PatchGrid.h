#pragma once
// The points of a patch on the grid of parameter values that the picture
// draws. For a bicubic polynomial patch every point is, bit for bit,
// SurfacePoint at those parameters: the sum keeps its order,
// (B_i(u) * c) * B_j(v) accumulated over i, then j, from zero. Any other
// patch takes the same sums over its own degrees, in homogeneous form if
// it is rational. What does not change along a curve is computed once a
// patch instead of once a point: the parameter values, the basis at each,
// and the products B_i(u) * c (times the weight).

#include "FloatError.h"
#include "Patch.h"
#include "Point3D.h"
#include "Uninitialised.h"

#include <cstddef>
#include <vector>

// The values a picture loop takes: 0, Step, 2 Step, ... by repeated
// addition while the value is at most 1 + Step (so that 1 plus a rounding
// error still counts), and End, the value that ended the loop.
struct TParameterRun {
  static constexpr std::size_t Capacity = 801; // a polyline's point array
  std::size_t Count = 0;
  double Values[Capacity];
  double End = 0;
  // Throws std::length_error if the run would not fit a polyline.
  void Make(double Step);
};

class TPatchGrid {
public:
  void Prepare(const TPatch& Patch, double StepU, double StepV);
  const TParameterRun& U() const { return RunU; }
  const TParameterRun& V() const { return RunV; }

  // Whether the patch is bicubic and polynomial: CubicPoints then serves.
  bool IsCubic() const { return Cubic; }

  // The points at (U[A1], V[B1]) and (U[A2], V[B2]).
  void Points(std::size_t A1, std::size_t B1, std::size_t A2, std::size_t B2, TPoint3D& P,
              TPoint3D& Q) const {
    if (Cubic) {
      CubicPoints(A1, B1, A2, B2, P, Q);
    } else {
      P = GeneralPoint(A1, B1);
      Q = GeneralPoint(A2, B2);
    }
  }
  void GeneralPoints(std::size_t A1, std::size_t B1, std::size_t A2, std::size_t B2, TPoint3D& P,
                     TPoint3D& Q) const {
    P = GeneralPoint(A1, B1);
    Q = GeneralPoint(A2, B2);
  }

  // Points for a bicubic polynomial patch, side by side: the processor
  // overlaps their six chains of additions. Loops that call it choose it
  // once, outside, so that nothing branches in between.
  void CubicPoints(std::size_t A1, std::size_t B1, std::size_t A2, std::size_t B2, TPoint3D& P,
                   TPoint3D& Q) const {
    const double(&Wp)[4][4][3] = Weighted[A1].W;
    const double(&Wq)[4][4][3] = Weighted[A2].W;
    const double(&Bp)[4] = BasisV[B1].B;
    const double(&Bq)[4] = BasisV[B2].B;
    double Xp = 0, Yp = 0, Zp = 0, Xq = 0, Yq = 0, Zq = 0;
    for (int I = 0; I < 4; ++I) {
      for (int J = 0; J < 4; ++J) {
        Xp += Wp[I][J][0] * Bp[J];
        Yp += Wp[I][J][1] * Bp[J];
        Zp += Wp[I][J][2] * Bp[J];
        Xq += Wq[I][J][0] * Bq[J];
        Yq += Wq[I][J][1] * Bq[J];
        Zq += Wq[I][J][2] * Bq[J];
      }
    }
    P = {Xp, Yp, Zp};
    Q = {Xq, Yq, Zq};
  }

private:
  TPoint3D GeneralPoint(std::size_t A, std::size_t B) const {
    const double* W = &GeneralWeighted[A * Rows * Columns * Stride];
    const double* Basis = &GeneralBasisV[B * Columns];
    double X = 0, Y = 0, Z = 0, H = 0;
    for (std::size_t I = 0; I < Rows; ++I)
      for (std::size_t J = 0; J < Columns; ++J, W += Stride) {
        X += W[0] * Basis[J];
        Y += W[1] * Basis[J];
        Z += W[2] * Basis[J];
        if (Stride == 4)
          H += W[3] * Basis[J];
      }
    if (Stride == 3)
      return {X, Y, Z};
    return {CheckedDivide(X, H), CheckedDivide(Y, H), CheckedDivide(Z, H)};
  }

  TParameterRun RunU, RunV;
  bool Cubic = true;
  // Any other patch: its sizes, 3 (x, y, z) or 4 (and the weight) numbers
  // a point, the basis in v at each value of V, and the weighted points
  // times the basis in u at each value of U.
  std::size_t Rows = 0, Columns = 0, Stride = 3;
  std::vector<double> GeneralBasisV, GeneralWeighted;
  // A bicubic patch: the basis in v at each value of V, and B_i(u_a) * c_ij,
  // coordinate by coordinate, for each value u_a of U. Sized to the runs,
  // not to the longest one: each thread of a solid picture keeps a grid,
  // and room for 801 values took 346 KB of each.
  struct TBasisRow {
    double B[4];
  };
  struct TWeightedRow {
    double W[4][4][3];
  };
  TUninitialisedVector<TBasisRow> BasisV;
  TUninitialisedVector<TWeightedRow> Weighted;
};
