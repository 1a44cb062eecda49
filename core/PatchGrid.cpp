#include "PatchGrid.h"

#include "Bezier.h"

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

void TPatchGrid::Prepare(const TControlNet& Net, double StepU, double StepV) {
  RunU.Make(StepU);
  RunV.Make(StepV);
  for (std::size_t B = 0; B < RunV.Count; ++B)
    for (int J = 0; J < 4; ++J)
      BasisV[B][J] = Bernstein(J, RunV.Values[B]);
  for (std::size_t A = 0; A < RunU.Count; ++A) {
    for (int I = 0; I < 4; ++I) {
      const double Bu = Bernstein(I, RunU.Values[A]);
      for (int J = 0; J < 4; ++J) {
        Weighted[A][I][J][0] = Bu * Net[I][J].x;
        Weighted[A][I][J][1] = Bu * Net[I][J].y;
        Weighted[A][I][J][2] = Bu * Net[I][J].z;
      }
    }
  }
}
