#include "PatchGrid.h"

#include "Bezier.h"

#include <algorithm>
#include <stdexcept>

void TParameterRun::Make(double Step) {
  Count = 0;
  double T = 0;
  while (T <= 1 + Step) {
    if (Count == Capacity)
      throw std::length_error("too many curve points");
    Values[Count++] = T;
    T = T + Step;
  }
  End = T;
}

void TPatchGrid::Prepare(const TPatch& Patch, double StepU, double StepV) {
  RunU.Make(StepU);
  RunV.Make(StepV);
  Cubic = Patch.PlainBicubic();
  if (Cubic) {
    BasisV.resize(RunV.Count);
    Weighted.resize(RunU.Count);
    for (std::size_t B = 0; B < RunV.Count; ++B)
      for (int J = 0; J < 4; ++J)
        BasisV[B].B[J] = Bernstein(J, RunV.Values[B]);
    for (std::size_t A = 0; A < RunU.Count; ++A) {
      for (int I = 0; I < 4; ++I) {
        const double Bu = Bernstein(I, RunU.Values[A]);
        for (int J = 0; J < 4; ++J) {
          const TPoint3D& C = Patch.At(I, J);
          Weighted[A].W[I][J][0] = Bu * C.x;
          Weighted[A].W[I][J][1] = Bu * C.y;
          Weighted[A].W[I][J][2] = Bu * C.z;
        }
      }
    }
    return;
  }
  Rows = static_cast<std::size_t>(Patch.Rows());
  Columns = static_cast<std::size_t>(Patch.Columns());
  Stride = Patch.Rational() ? 4 : 3;
  double Basis[TPatch::MaxDegree + 1], Slope[TPatch::MaxDegree + 1];
  GeneralBasisV.resize(RunV.Count * Columns);
  for (std::size_t B = 0; B < RunV.Count; ++B) {
    BernsteinBasis(Patch.DegreeV, RunV.Values[B], Basis, Slope);
    std::copy(Basis, Basis + Columns, &GeneralBasisV[B * Columns]);
  }
  GeneralWeighted.resize(RunU.Count * Rows * Columns * Stride);
  double* W = GeneralWeighted.data();
  for (std::size_t A = 0; A < RunU.Count; ++A) {
    BernsteinBasis(Patch.DegreeU, RunU.Values[A], Basis, Slope);
    for (int I = 0; I < Patch.Rows(); ++I)
      for (int J = 0; J < Patch.Columns(); ++J, W += Stride) {
        const double Weight = Patch.WeightAt(I, J);
        const double F = Basis[I] * Weight;
        const TPoint3D& C = Patch.At(I, J);
        W[0] = F * C.x;
        W[1] = F * C.y;
        W[2] = F * C.z;
        if (Stride == 4)
          W[3] = F;
      }
  }
}
