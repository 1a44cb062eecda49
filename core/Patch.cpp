#include "Patch.h"

#include "Bezier.h"
#include "FloatError.h"

#include <algorithm>

void TPatch::DropUniformWeights() {
  if (!Weights.empty() &&
      std::all_of(Weights.begin(), Weights.end(), [&](double W) { return W == Weights.front(); }))
    Weights.clear();
}

TPatch PatchOfNet(const TControlNet& Net) {
  TPatch Patch;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Patch[I][J] = Net[I][J];
  return Patch;
}

TPatchSet BuiltInPatchSet() {
  TControlNet Net;
  LoadControlPoints(Net);
  return {PatchOfNet(Net)};
}

void BernsteinBasis(int Degree, double T, double* B, double* D) {
  if (Degree == 3) {
    for (int K = 0; K < 4; ++K) {
      B[K] = Bernstein(K, T);
      D[K] = BernsteinSlope(K, T);
    }
    return;
  }
  // B holds the basis of degree K after step K; the derivative of degree
  // N is N times the difference of neighbours of degree N - 1.
  const double S = 1 - T;
  B[0] = 1;
  for (int K = 1; K <= Degree; ++K) {
    if (K == Degree)
      for (int I = 0; I <= Degree; ++I)
        D[I] = Degree * ((I > 0 ? B[I - 1] : 0.0) - (I < Degree ? B[I] : 0.0));
    B[K] = T * B[K - 1];
    for (int I = K - 1; I > 0; --I)
      B[I] = S * B[I] + T * B[I - 1];
    B[0] = S * B[0];
  }
}

namespace {

// The sums of a rational patch in homogeneous form: the weighted point sum
// and the weight sum, for the bases given.
struct THomogeneous {
  TPoint3D Point;
  double Weight = 0;
};

THomogeneous Sum(const TPatch& Patch, const double* Bu, const double* Bv) {
  THomogeneous H;
  for (int I = 0; I < Patch.Rows(); ++I)
    for (int J = 0; J < Patch.Columns(); ++J) {
      const double F = Bu[I] * Bv[J] * Patch.WeightAt(I, J);
      const TPoint3D& C = Patch.At(I, J);
      H.Point = {H.Point.x + F * C.x, H.Point.y + F * C.y, H.Point.z + F * C.z};
      H.Weight += F;
    }
  return H;
}

} // namespace

namespace {

// The polynomial patch's tangents: the sums in the order of the general
// loop below, so bit for bit its values; with the sizes known, the
// compiler unrolls them (the lit surface asks this for every pixel).
template <int Rows, int Columns>
void PolynomialTangents(const TPoint3D* Points, const double* Bu, const double* Du,
                        const double* Bv, const double* Dv, TPoint3D& Su, TPoint3D& Sv) {
  // Sums in locals: through the references, which might alias the
  // points, each step would store and load them again.
  TPoint3D U{}, V{};
  for (int I = 0; I < Rows; ++I)
    for (int J = 0; J < Columns; ++J) {
      const TPoint3D& C = Points[I * Columns + J];
      const double A = Du[I] * Bv[J], B = Bu[I] * Dv[J];
      U = {U.x + A * C.x, U.y + A * C.y, U.z + A * C.z};
      V = {V.x + B * C.x, V.y + B * C.y, V.z + B * C.z};
    }
  Su = U;
  Sv = V;
}

} // namespace

void PatchTangents(const TPatch& Patch, const double* Bu, const double* Du, const double* Bv,
                   const double* Dv, TPoint3D& Su, TPoint3D& Sv) {
  if (Patch.PlainBicubic()) {
    PolynomialTangents<4, 4>(Patch.Points.data(), Bu, Du, Bv, Dv, Su, Sv);
    return;
  }
  if (!Patch.Rational()) {
    TPoint3D U{}, V{};
    for (int I = 0; I < Patch.Rows(); ++I)
      for (int J = 0; J < Patch.Columns(); ++J) {
        const TPoint3D& C = Patch.At(I, J);
        const double A = Du[I] * Bv[J], B = Bu[I] * Dv[J];
        U = {U.x + A * C.x, U.y + A * C.y, U.z + A * C.z};
        V = {V.x + B * C.x, V.y + B * C.y, V.z + B * C.z};
      }
    Su = U;
    Sv = V;
    return;
  }
  // S = P / W, so S_u W^2 = P_u W - P W_u.
  const THomogeneous H = Sum(Patch, Bu, Bv), Hu = Sum(Patch, Du, Bv), Hv = Sum(Patch, Bu, Dv);
  const auto Tangent = [&](const THomogeneous& Hd) {
    return TPoint3D{Hd.Point.x * H.Weight - H.Point.x * Hd.Weight,
                    Hd.Point.y * H.Weight - H.Point.y * Hd.Weight,
                    Hd.Point.z * H.Weight - H.Point.z * Hd.Weight};
  };
  Su = Tangent(Hu);
  Sv = Tangent(Hv);
}

void PatchTangents(const TPatch& Patch, double U, double V, TPoint3D& Su, TPoint3D& Sv) {
  double Bu[TPatch::MaxDegree + 1], Du[TPatch::MaxDegree + 1];
  double Bv[TPatch::MaxDegree + 1], Dv[TPatch::MaxDegree + 1];
  BernsteinBasis(Patch.DegreeU, U, Bu, Du);
  BernsteinBasis(Patch.DegreeV, V, Bv, Dv);
  PatchTangents(Patch, Bu, Du, Bv, Dv, Su, Sv);
}

TPoint3D PatchPoint(const TPatch& Patch, const double* Bu, const double* Bv) {
  const THomogeneous H = Sum(Patch, Bu, Bv);
  return {H.Point.x / H.Weight, H.Point.y / H.Weight, H.Point.z / H.Weight};
}

void TurnUp(TPatchSet& Set, TUpAxis Up) {
  if (Up == TUpAxis::Z)
    return;
  for (TPatch& Patch : Set)
    for (TPoint3D& P : Patch.Points)
      P = Up == TUpAxis::Y ? TPoint3D{P.x, -P.z, P.y} : TPoint3D{P.y, P.z, P.x};
}

bool UpAxisNamed(std::string_view Name, TUpAxis& Up) {
  if (Name == "x")
    Up = TUpAxis::X;
  else if (Name == "y")
    Up = TUpAxis::Y;
  else if (Name == "z")
    Up = TUpAxis::Z;
  else
    return false;
  return true;
}
