#pragma once
// A tensor-product Bezier patch of any degree from 1 to 15 in each
// parameter, optionally rational, and the set of patches a surface is.
//
// The net is (DegreeU + 1) rows of (DegreeV + 1) points, row by row: row I
// belongs to the Bernstein polynomial of index I in u (row 0 at u = 0),
// point J of a row to index J in v. A rational patch carries one positive
// weight per point; a polynomial patch none.

#include "ControlNet.h"
#include "Point3D.h"

#include <span>
#include <string_view>
#include <vector>

struct TPatch {
  static constexpr int MaxDegree = 15;

  int DegreeU = 3, DegreeV = 3;
  std::vector<TPoint3D> Points = std::vector<TPoint3D>(16); // a new patch: bicubic, all zero
  std::vector<double> Weights; // empty, or one per point

  int Rows() const { return DegreeU + 1; }
  int Columns() const { return DegreeV + 1; }
  const TPoint3D& At(int I, int J) const { return Points[static_cast<std::size_t>(I * Columns() + J)]; }
  // Row I of the net: Patch[I][J] is At(I, J).
  TPoint3D* operator[](int I) { return Points.data() + I * Columns(); }
  const TPoint3D* operator[](int I) const { return Points.data() + I * Columns(); }
  double WeightAt(int I, int J) const {
    return Weights.empty() ? 1.0 : Weights[static_cast<std::size_t>(I * Columns() + J)];
  }
  bool Rational() const { return !Weights.empty(); }
  // The bicubic polynomial patch: the picture's own fast and bit-exact path.
  bool PlainBicubic() const { return DegreeU == 3 && DegreeV == 3 && Weights.empty(); }

  // Weights that are all equal describe the polynomial patch exactly; they
  // are dropped, so that such a patch draws the plain patch's picture.
  void DropUniformWeights();
};

using TPatchSet = std::vector<TPatch>;

// The bicubic polynomial patch of a control net.
TPatch PatchOfNet(const TControlNet& Net);

// The built-in surface: its one patch.
TPatchSet BuiltInPatchSet();

// The Bernstein polynomials of Degree at T (B[0 ... Degree]) and their
// derivatives (D). Degree 3 gives exactly Bernstein() and BernsteinSlope();
// others come from the triangular recurrence, stable on [0, 1].
void BernsteinBasis(int Degree, double T, double* B, double* D);

// Two tangents of Patch from the bases in u (Bu, Du) and v (Bv, Dv): Su
// along u, Sv along v. For a rational patch they are the true partial
// derivatives times the square of the denominator, a positive factor: their
// directions and the direction of Su x Sv are exact.
void PatchTangents(const TPatch& Patch, const double* Bu, const double* Du, const double* Bv,
                   const double* Dv, TPoint3D& Su, TPoint3D& Sv);
void PatchTangents(const TPatch& Patch, double U, double V, TPoint3D& Su, TPoint3D& Sv);
// The point of Patch from the bases in u (Bu) and v (Bv) at a parameter
// pair (the picture's grid has faster ways to its own points).
TPoint3D PatchPoint(const TPatch& Patch, const double* Bu, const double* Bv);

// The axis a model's "up" is along. Reading turns the model so that this
// axis points up (along z).
enum class TUpAxis { X, Y, Z };
// Turns every point of Set: Y maps (x, y, z) to (x, -z, y), X maps it to
// (y, z, x); Z leaves it.
void TurnUp(TPatchSet& Set, TUpAxis Up);
// "x", "y" or "z"; false for any other name.
bool UpAxisNamed(std::string_view Name, TUpAxis& Up);
