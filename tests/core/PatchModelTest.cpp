// Patches of any degree, rational patches, the four file layouts and the up
// axis, checked against definitions: the textbook degree elevation, the
// circle, and sets written out by hand in each layout.

#include "FloatError.h"
#include "Patch.h"
#include "PatchDefinition.h"
#include "PatchFile.h"
#include "PatchGrid.h"
#include "PictureRecording.h"
#include "SurfacePicture.h"
#include "ViewFixture.h"

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

namespace {

// Raises the degree in u of Patch by one: c'_i = i/(m+1) c_{i-1} + (1 - i/(m+1)) c_i.
TPatch ElevateU(const TPatch& Patch) {
  // Weights are not carried over, so this holds for patches without weights. For a cubic M is 4:
  // row 1 becomes 1/4 c_0 + 3/4 c_1, row 0 stays c_0 and row 4 is c_3.
  TPatch Raised;
  Raised.DegreeU = Patch.DegreeU + 1;
  Raised.DegreeV = Patch.DegreeV;
  Raised.Points.assign(static_cast<std::size_t>(Raised.Rows() * Raised.Columns()), {});
  const double M = Raised.DegreeU;
  for (int I = 0; I <= Raised.DegreeU; ++I)
    for (int J = 0; J < Patch.Columns(); ++J) {
      const TPoint3D Before = I > 0 ? Patch[I - 1][J] : TPoint3D{};
      const TPoint3D Here = I < Patch.Rows() ? Patch[I][J] : TPoint3D{};
      const double A = I / M, B = 1 - A;
      Raised[I][J] = {A * Before.x + B * Here.x, A * Before.y + B * Here.y,
                      A * Before.z + B * Here.z};
    }
  return Raised;
}

// The same with u and v exchanged.
TPatch Transposed(const TPatch& Patch) {
  TPatch T;
  T.DegreeU = Patch.DegreeV;
  T.DegreeV = Patch.DegreeU;
  T.Points.assign(Patch.Points.size(), {});
  for (int I = 0; I < Patch.Rows(); ++I)
    for (int J = 0; J < Patch.Columns(); ++J)
      T[J][I] = Patch[I][J];
  return T;
}

TEST(PatchModel, AnElevatedPatchDrawsTheSameCurves) {
  const TPatch Cubic = BuiltInPatchSet()[0];
  // 3 x 3 raised to 5 x 4.
  const TPatch Raised = Transposed(ElevateU(Transposed(ElevateU(ElevateU(Cubic)))));
  // Read from the inside out: u goes from 3 to 5 in two steps, the patch is turned, its v raised
  // as u from 3 to 4, and turned back.
  ASSERT_EQ(Raised.DegreeU, 5);
  ASSERT_EQ(Raised.DegreeV, 4);
  TPatchGrid Plain, General;
  // Both grids get the same steps; the comparison by index below relies on A, B meaning the same
  // parameters in each.
  Plain.Prepare(Cubic, 0.05, 0.05);
  General.Prepare(Raised, 0.05, 0.05);
  for (std::size_t A = 0; A < Plain.U().Count; ++A)
    for (std::size_t B = 0; B < Plain.V().Count; ++B) {
      TPoint3D P, Q, Unused;
      Plain.Points(A, B, A, B, P, Unused);
      General.Points(A, B, A, B, Q, Unused);
      EXPECT_NEAR(P.x, Q.x, 1e-9);
      EXPECT_NEAR(P.y, Q.y, 1e-9);
      EXPECT_NEAR(P.z, Q.z, 1e-9);
    }
  // And the pictures agree pixel for pixel but for rounding at a few
  // pixel boundaries: far fewer than one in a hundred curve pixels.
  TView3D First, Second;
  SetUpPictureView(First);
  SetUpPictureView(Second);
  StartPicture(First, {}, std::vector{Cubic}, {TPictureStyle::Wire, false});
  StartPicture(Second, {}, std::vector{Raised}, {TPictureStyle::Wire, false});
  const TPixelSet A = Painted(First), B = Painted(Second);
  std::size_t Differ = 0;
  // Counts pixels of the first picture that the second lacks. An empty first picture fails too, as
  // 0 < 0 does not hold.
  for (const auto& P : A)
    Differ += B.count(P) == 0;
  EXPECT_LT(Differ, A.size() / 100);
}

// A quarter of the unit circle in the xy plane, swept along z: rational
// quadratic in u, linear in v.
TPatch QuarterCylinder() {
  TPatch Patch;
  Patch.DegreeU = 2;
  Patch.DegreeV = 1;
  // Stored row by row, two columns to a row: the two points of a row differ in z, and the rows are
  // the corners (1, 0), (1, 1) and (0, 1) of the circle's control polygon.
  Patch.Points = {{1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}, {0, 1, 0}, {0, 1, 1}};
  // The middle weight is cos 45 degrees, which makes the quadratic an exact circle. At u = 0.5 the
  // weight sum is 0.25 + 0.3536 + 0.25 = 0.8536, and x and y are each 0.6036 / 0.8536 = 0.7071.
  const double H = std::numbers::sqrt2 / 2;
  Patch.Weights = {1, 1, H, H, 1, 1};
  return Patch;
}

TEST(PatchModel, ARationalQuarterCircleLiesOnTheCircle) {
  const TPatch Patch = QuarterCylinder();
  TPatchGrid Grid;
  Grid.Prepare(Patch, 0.05, 0.05);
  for (std::size_t A = 0; A < Grid.U().Count; ++A)
    for (std::size_t B = 0; B < Grid.V().Count; ++B) {
      TPoint3D P, Unused;
      Grid.Points(A, B, A, B, P, Unused);
      EXPECT_NEAR(std::hypot(P.x, P.y), 1, 1e-12);
      const TPoint3D Q = PatchPoint(Patch, Grid.U().Values[A], Grid.V().Values[B]);
      EXPECT_NEAR(std::hypot(Q.x, Q.y), 1, 1e-12);
    }
  // The tangent along u is perpendicular to the radius.
  for (const double U : {0.0, 0.3, 0.5, 1.0}) {
    TPoint3D Su, Sv;
    PatchTangents(Patch, U, 0.5, Su, Sv);
    const TPoint3D P = PatchPoint(Patch, U, 0.5);
    // Dividing by the length of Su alone gives the cosine of the angle, since the radius has
    // length 1.
    EXPECT_NEAR((Su.x * P.x + Su.y * P.y) / std::hypot(Su.x, Su.y), 0, 1e-12) << U;
    EXPECT_EQ(Sv.x, 0);
    EXPECT_GT(Sv.z, 0);
  }
}

TEST(PatchModel, ElevenDegreesOfTheBasisSumToOneAndMatchTheCubic) {
  double B[16], D[16];
  for (int Degree = 1; Degree <= TPatch::MaxDegree; ++Degree)
    for (const double T : {0.0, 0.05, 0.5, 0.95, 1.0}) {
      BernsteinBasis(Degree, T, B, D);
      double Sum = 0, Slope = 0;
      for (int K = 0; K <= Degree; ++K) {
        EXPECT_GE(B[K], 0);
        Sum += B[K];
        // The basis sums to one for every T, so the derivatives have to sum to zero.
        Slope += D[K];
      }
      EXPECT_NEAR(Sum, 1, 1e-14);
      EXPECT_NEAR(Slope, 0, 1e-11);
      // The derivative against a difference quotient.
      double Bh[16], Dh[16];
      // A forward difference: at T = 1 it looks slightly past the end of the range, where the
      // polynomials are still defined. Its error grows with the second derivative, roughly as the
      // square of the degree, and so does the tolerance.
      BernsteinBasis(Degree, T + 1e-7, Bh, Dh);
      for (int K = 0; K <= Degree; ++K)
        EXPECT_NEAR((Bh[K] - B[K]) / 1e-7, D[K], 1e-4 * Degree * Degree);
    }
}

TEST(PatchModel, AnOverflowingRationalPointIsAFault) {
  TPatch Patch = QuarterCylinder();
  // Each weight and coordinate fits a double, but the weighted x of the first row, 1e300 * 1e300,
  // does not. The drawing must end in EFloatError, not in a picture with infinite points.
  Patch.Weights = {1e300, 1e300, 1e-300, 1e-300, 1, 1};
  for (TPoint3D& P : Patch.Points)
    P = {P.x * 1e300, P.y, P.z};
  TView3D View;
  SetUpPictureView(View);
  EXPECT_THROW(StartPicture(View, {}, std::vector{Patch}), EFloatError);
}

// Two bicubic patches meeting at an edge (x = 150), the second rational: one set
// written out in each layout.
struct TLayoutCase {
  const char* Name;
  std::string Text;
};

// Vertex K of patch P as text, the one source of points for every layout. P = 0, K = 5 gives I = J
// = 1 and "-50 -40 60", with z = 40 * (8 mod 5) - 60. All values are small whole numbers, so %g
// loses nothing.
std::string Coordinates(int P, int K) {
  const int I = K / 4, J = K % 4;
  const double X = 100.0 * J - 150 + 300.0 * P, Y = 80.0 * I - 120;
  const double Z = 40.0 * ((I * 3 + J * 5 + P * 7) % 5) - 60;
  char Text[96];
  std::snprintf(Text, sizeof Text, "%g %g %g", X, Y, Z);
  return Text;
}

// Patch 0 has weight 1 throughout; patch 1 cycles through 1, 1.25 and 1.5, which are exact in
// binary and in the printed text.
double WeightOf(int P, int K) { return P == 0 ? 1 : 1 + 0.25 * (K % 3); }

// Writes the same two patches four times. A rounding or an order that differed between the texts
// could show as a difference in the pictures compared later, so points and weights all come from
// Coordinates and WeightOf.
std::vector<TLayoutCase> OneSetInEachLayout() {
  std::string PatchBlock = "2\n", VerticesFirst = "32\n", Degrees = "2\n", Obj;
  for (int P = 0; P < 2; ++P)
    for (int K = 0; K < 16; ++K)
      PatchBlock += std::to_string(16 * P + K + 1) + (K == 15 ? "\n" : " ");
  std::string Vertices;
  for (int P = 0; P < 2; ++P)
    for (int K = 0; K < 16; ++K) {
      char Weight[32];
      std::snprintf(Weight, sizeof Weight, " %g\n", WeightOf(P, K));
      Vertices += Coordinates(P, K) + Weight;
    }
  const std::string CountsFirst = PatchBlock + "32\n" + Vertices;
  // These two layouts hold the same two blocks in opposite order, each block with its own count in
  // front.
  VerticesFirst += Vertices + PatchBlock;
  for (int P = 0; P < 2; ++P) {
    Degrees += "3 3\n";
    for (int K = 0; K < 16; ++K) {
      char Weight[32];
      std::snprintf(Weight, sizeof Weight, " %g\n", WeightOf(P, K));
      Degrees += Coordinates(P, K) + Weight;
    }
  }
  // OBJ: u varies fastest in a surf's list, and u is the row index here.
  Obj = "# two patches\no set\n";
  for (int P = 0; P < 2; ++P)
    for (int K = 0; K < 16; ++K) {
      char Weight[32];
      std::snprintf(Weight, sizeof Weight, " %g\n", WeightOf(P, K));
      Obj += "v " + Coordinates(P, K) + Weight;
    }
  Obj += "vt 0 0\ng both\ncstype bezier\ndeg 3 3\nsurf 0 1 0 1";
  // u runs in the inner loop, so the list reads 1, 5, 9, 13, 2 and so on. The "/1" names the
  // texture vertex from the vt line and must not disturb the vertex number.
  for (int J = 0; J < 4; ++J)
    for (int I = 0; I < 4; ++I)
      Obj += " " + std::to_string(4 * I + J + 1) + "/1";
  // The second surf has no parm lines and goes on after a backslash, so the reader has to take it
  // as one segment and join the lines. It is declared rat bezier because its weights count.
  Obj += "\nparm u 0 1\nparm v 0 1\nend\ncstype rat bezier\ndeg 3 3\nsurf 0 1 0 1 \\\n";
  // Runs from -16 to -1, vertices 17 to 32 when 32 have been read; adding 33 gives the absolute
  // number.
  for (int J = 0; J < 4; ++J)
    for (int I = 0; I < 4; ++I)
      Obj += " " + std::to_string(4 * I + J - 16); // relative: -16 is vertex 17
  Obj += "\nend\n";
  return {{"counts first", CountsFirst},
          {"vertices first", VerticesFirst},
          {"per-patch degrees", Degrees},
          {"OBJ", Obj}};
}

TEST(PatchLayouts, TheSameSetInEveryLayoutDrawsTheSamePicture) {
  const auto Cases = OneSetInEachLayout();
  std::vector<TPatchSet> Sets;
  for (const auto& Case : Cases) {
    // Only the OBJ text gets its own extension; the other three share a name, so their content has
    // to tell them apart.
    const std::string Name = Case.Name == std::string("OBJ") ? "set.obj" : "set.bpt";
    ASSERT_NO_THROW(Sets.push_back(ParsePatchText(Case.Text, Name))) << Case.Name << "\n"
                                                                     << Case.Text;
  }
  EXPECT_EQ(PatchLayoutOf(Cases[0].Text, "a.bpt"), TPatchLayout::CountsFirst);
  EXPECT_EQ(PatchLayoutOf(Cases[1].Text, "a.bpt"), TPatchLayout::VerticesFirst);
  EXPECT_EQ(PatchLayoutOf(Cases[2].Text, "a.bpt"), TPatchLayout::PerPatchDegrees);
  EXPECT_EQ(PatchLayoutOf(Cases[3].Text, "A.OBJ"), TPatchLayout::Obj);
  for (const TPatchSet& Set : Sets) {
    ASSERT_EQ(Set.size(), 2u);
    EXPECT_FALSE(Set[0].Rational()); // weights all 1: the plain patch
    EXPECT_TRUE(Set[1].Rational());
  }
  for (const TPictureStyle Style :
       {TPictureStyle::Wire, TPictureStyle::Hidden, TPictureStyle::Shaded}) {
    TView3D Reference;
    SetUpPictureView(Reference);
    StartPicture(Reference, {-400, 500, -300, 30, 40}, Sets[0], {Style, true});
    // Set 0 is the reference, so the comparison starts at 1. Byte equality needs the point order
    // and the treatment of weights to agree in every reader.
    for (std::size_t K = 1; K < Sets.size(); ++K) {
      TView3D View;
      SetUpPictureView(View);
      StartPicture(View, {-400, 500, -300, 30, 40}, Sets[K], {Style, true});
      EXPECT_TRUE(std::equal(View.Bitmap.ScanLine(0),
                             View.Bitmap.ScanLine(0) + View.Bitmap.SizeInBytes(),
                             Reference.Bitmap.ScanLine(0)))
          << Cases[K].Name << " "
          << "style " << static_cast<int>(Style);
    }
  }
}

TEST(PatchLayouts, WeightsThatAreAllOneDrawThePlainPatch) {
  std::string Plain = "1\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n16\n", Weighted = Plain;
  for (int K = 0; K < 16; ++K) {
    const std::string Point = std::to_string(60 * (K % 4)) + " " + std::to_string(50 * (K / 4)) +
                              " " + std::to_string((K * 37) % 90);
    Plain += Point + "\n";
    Weighted += Point + " 1\n";
  }
  const TPatchSet A = ParsePatchText(Plain, "a"), B = ParsePatchText(Weighted, "b");
  // Rational has to report false although weights were read, since dividing by a sum of ones could
  // bring rounding of its own into the picture.
  EXPECT_FALSE(B[0].Rational());
  TView3D First, Second;
  SetUpPictureView(First);
  SetUpPictureView(Second);
  StartPicture(First, {}, A);
  StartPicture(Second, {}, B);
  EXPECT_TRUE(std::equal(First.Bitmap.ScanLine(0),
                         First.Bitmap.ScanLine(0) + First.Bitmap.SizeInBytes(),
                         Second.Bitmap.ScanLine(0)));
}

std::string ErrorOf(const std::string& Text, const std::string& Name) {
  try {
    ParsePatchText(Text, Name);
  } catch (const EPatchFileError& Error) {
    return Error.what();
  }
  return "no error";
}

TEST(PatchLayouts, MalformedFilesOfEachLayoutNameTheLineAndTheReason) {
  const std::string Patch = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
  std::string Sixteen, Four;
  for (int K = 0; K < 16; ++K)
    Sixteen += "0 0 0\n";
  for (int K = 0; K < 4; ++K)
    Four += "0 0 0\n";
  const std::string ObjHead = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\ncstype bezier\ndeg 1 1\n";
  const struct {
    const char* Name;
    // The control points needed are segments * degree + 1 in each direction, multiplied: two
    // segments by one at degree 1 need 3 * 2 = 6, so the four of ObjHead are too few once parm u
    // lists three values. The message names the surf line, though the parm line follows it.
    std::string File, Text, Message;
  } Cases[] = {
      // Vertices first.
      {"vertices first: patches missing", "f.bpt", "16\n" + Sixteen,
       "f.bpt:17: the file ends before the number of patches"},
      {"vertices first: short patch line", "f.bpt", "16\n" + Sixteen + "1\n1 2 3\n",
       "f.bpt:19: a patch needs 16 vertex numbers, this line has 3"},
      {"vertices first: vertex number too large", "f.bpt",
       "16\n" + Sixteen + "1\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17\n",
       "f.bpt:19: vertex number 17 is outside 1 to 16"},
      {"vertices first: data after the patches", "f.bpt", "16\n" + Sixteen + "1\n" + Patch + "1\n",
       "f.bpt:20: unexpected data after the last patch"},
      {"vertices first: a weight that is not a number", "f.bpt", "2\n0 0 0 1\n0 0 0 x\n",
       "f.bpt:3: 'x' is not a number"},
      // Per-patch degrees.
      {"degrees: zero", "f.bpt", "1\n0 3\n", "f.bpt:2: degree '0' is outside 1 to 15"},
      {"degrees: sixteen", "f.bpt", "1\n3 16\n", "f.bpt:2: degree '16' is outside 1 to 15"},
      {"degrees: points missing", "f.bpt", "1\n1 1\n0 0 0\n",
       "f.bpt:3: the file ends after 1 of 4 control points"},
      {"degrees: second patch missing", "f.bpt", "2\n1 1\n" + Four,
       "f.bpt:6: the file ends after 1 of 2 patches"},
      {"degrees: not a degree", "f.bpt", "2\n1 1\n" + Four + "1 x\n",
       "f.bpt:7: 'x' is not a degree"},
      {"degrees: infinite weight", "f.bpt", "1\n1 1\n0 0 0 inf\n",
       "f.bpt:3: 'inf' is not a number"},
      {"degrees: negative weight", "f.bpt", "1\n1 1\n0 0 0 -2\n",
       "f.bpt:3: the weight '-2' is not positive"},
      {"degrees: data after the last patch", "f.bpt", "1\n1 1\n" + Four + "1\n",
       "f.bpt:7: unexpected data after the last patch"},
      // OBJ.
      {"obj: no surface", "f.obj", "v 0 0 0\nf 1 1 1\n",
       "f.obj:2: no Bezier surface in the file (cstype bezier, deg and surf ... end)"},
      {"obj: b-spline", "f.obj", "cstype bspline\n",
       "f.obj:1: the free-form type 'bspline' is not supported, only bezier and rat bezier"},
      {"obj: rational b-spline", "f.obj", "cstype rat bspline\n",
       "f.obj:1: the free-form type 'bspline' is not supported, only bezier and rat bezier"},
      {"obj: basis matrix", "f.obj", "cstype bmatrix\n",
       "f.obj:1: the free-form type 'bmatrix' is not supported, only bezier and rat bezier"},
      {"obj: taylor", "f.obj", "cstype taylor\n",
       "f.obj:1: the free-form type 'taylor' is not supported, only bezier and rat bezier"},
      {"obj: degree 16", "f.obj", "cstype bezier\ndeg 16 3\n",
       "f.obj:2: degree '16' is outside 1 to 15"},
      {"obj: surf before cstype", "f.obj", "v 0 0 0\ndeg 1 1\nsurf 0 1 0 1 1 1 1 1\nend\n",
       "f.obj:3: a surf needs cstype bezier or cstype rat bezier before it"},
      {"obj: surf with a curve's degree", "f.obj", "cstype bezier\ndeg 3\nsurf 0 1 0 1 1\n",
       "f.obj:3: a surf needs deg m n (two degrees) before it"},
      {"obj: too few control points", "f.obj", ObjHead + "surf 0 1 0 1 1 2 3\nend\n",
       "f.obj:7: a surface of degree 1 x 1 in 1 x 1 segments needs 4 control points, this one has "
       "3"},
      {"obj: parm makes two segments", "f.obj",
       ObjHead + "surf 0 2 0 1 1 2 3 4\nparm u 0 1 2\nend\n",
       "f.obj:7: a surface of degree 1 x 1 in 2 x 1 segments needs 6 control points, this one has "
       "4"},
      {"obj: no end", "f.obj", ObjHead + "surf 0 1 0 1 1 2 3 4\n", "f.obj:7: the surf has no end"},
      {"obj: vertex out of range", "f.obj", ObjHead + "surf 0 1 0 1 1 2 3 9\nend\n",
       "f.obj:7: vertex 9 is outside 1 to 4"},
      {"obj: relative before the first", "f.obj", ObjHead + "surf 0 1 0 1 1 2 3 -5\nend\n",
       "f.obj:7: vertex reference '-5' goes back before the first vertex"},
      {"obj: reference zero", "f.obj", ObjHead + "surf 0 1 0 1 0 2 3 4\nend\n",
       "f.obj:7: vertex reference 0: references count from 1"},
      {"obj: trimming", "f.obj", ObjHead + "surf 0 1 0 1 1 2 3 4\ntrim 0 1 1\nend\n",
       "f.obj:8: trimming ('trim') is not supported"},
      {"obj: a shell command", "f.obj", "csh rm -rf /\n",
       "f.obj:1: 'csh' is not supported: a patch file does not read other files or run commands"},
      {"obj: unknown statement", "f.obj", "frobnicate 1\n",
       "f.obj:1: unknown statement 'frobnicate'"},
      {"obj: zero weight in a rational surface", "f.obj",
       "v 0 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\ncstype rat bezier\ndeg 1 1\nsurf 0 1 0 1 1 2 3 "
       "4\nend\n",
       "f.obj:1: vertex 1 has a weight that is not positive, and the rational surf on line 7 uses "
       "it"},
      {"obj: a continued line reports its first line", "f.obj",
       ObjHead + "surf 0 1 0 1 \\\n 1 2 \\\n 3\nend\n",
       "f.obj:7: a surface of degree 1 x 1 in 1 x 1 segments needs 4 control points, this one has "
       "3"},
      {"obj: a bad word of a continued line is named on its own line", "f.obj",
       ObjHead + "surf 0 1 0 1 \\\n 1 2 \\\n 3 x\nend\n", "f.obj:9: 'x' is not a vertex reference"},
      {"obj: a bad degree on a continued line", "f.obj", "cstype bezier\ndeg 1 \\\n 0\n",
       "f.obj:3: degree '0' is outside 1 to 15"},
      {"obj: parameters that do not increase", "f.obj",
       ObjHead + "surf 0 1 0 1 1 2 3 4\nparm u 0 0\n", "f.obj:8: parameter values must increase"},
      {"obj: a coordinate that is not a number", "f.obj", "v 0 zero 0\n",
       "f.obj:1: 'zero' is not a number"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ErrorOf(Case.Text, Case.File), Case.Message) << Case.Name;
}

TEST(PatchLayouts, AnObjSurfaceOfSeveralSegmentsIsSplitIntoPatches) {
  // A bilinear surface of 2 x 1 segments: 3 x 2 control points, u fastest.
  const std::string Text = "v 0 0 0\nv 1 0 1\nv 2 0 0\nv 0 1 0\nv 1 1 1\nv 2 1 0\n"
                           "cstype bezier\ndeg 1 1\nsurf 0 2 0 1 1 2 3 4 5 6\nparm u 0 1 2\n"
                           "parm v 0 1\nend\n";
  // The two segments share the control points at the middle u: patch 0 takes vertices 1, 2, 4 and
  // 5, patch 1 takes 2, 3, 5 and 6.
  const TPatchSet Set = ParsePatchText(Text, "s.obj");
  ASSERT_EQ(Set.size(), 2u);
  EXPECT_EQ(Set[0][0][0].x, 0);
  EXPECT_EQ(Set[0][1][0].x, 1); // the second row: the next u
  EXPECT_EQ(Set[0][0][1].y, 1); // the second column: the next v
  EXPECT_EQ(Set[1][0][0].x, 1);
  EXPECT_EQ(Set[1][1][1].x, 2);
  EXPECT_EQ(Set[1][1][1].y, 1);
}

TEST(PatchLayouts, TheUpAxisTurnsTheModel) {
  TPatchSet Y = BuiltInPatchSet(), X = BuiltInPatchSet();
  TurnUp(Y, TUpAxis::Y);
  TurnUp(X, TUpAxis::X);
  const TPatch Original = BuiltInPatchSet()[0];
  for (std::size_t K = 0; K < 16; ++K) {
    const TPoint3D& P = Original.Points[K];
    EXPECT_EQ(Y[0].Points[K].x, P.x);
    // Y up sends (0, 1, 0) to (0, 0, 1), a quarter turn about x. The minus keeps it a turn;
    // without it the model would be mirrored. X up, below, is a cyclic exchange and needs no
    // minus.
    EXPECT_EQ(Y[0].Points[K].y, -P.z);
    EXPECT_EQ(Y[0].Points[K].z, P.y);
    EXPECT_EQ(X[0].Points[K].x, P.y);
    EXPECT_EQ(X[0].Points[K].y, P.z);
    EXPECT_EQ(X[0].Points[K].z, P.x);
  }
}

// An exact sphere of radius R about the origin: eight rational biquadratic
// octants, each the quarter meridian turned through a quarter turn.
TPatchSet Sphere(double R) {
  const double H = std::numbers::sqrt2 / 2;
  // The meridian runs from the pole (radius 0, height R) over the corner (R, R) to the equator (R,
  // 0). All three points of row 0 fall together at the pole, so the patch has an edge of length
  // zero there.
  const double Radius[3] = {0, R, R}, Height[3] = {R, R, 0}, Wm[3] = {1, H, 1};
  const double Ax[3] = {1, 1, 0}, Ay[3] = {0, 1, 1}, Wa[3] = {1, H, 1};
  TPatchSet Set;
  for (int Quarter = 0; Quarter < 4; ++Quarter)
    for (const double Side : {1.0, -1.0}) {
      TPatch Patch;
      Patch.DegreeU = Patch.DegreeV = 2;
      Patch.Points.clear();
      const double C = std::cos(Quarter * std::numbers::pi / 2),
                   S = std::sin(Quarter * std::numbers::pi / 2);
      for (int I = 0; I < 3; ++I)
        for (int J = 0; J < 3; ++J) {
          const double X = Radius[I] * Ax[J], Y = Radius[I] * Ay[J];
          // The x and y of the first quarter are turned by Quarter right angles; Side = -1 mirrors
          // z, which reverses Su x Sv against the outside for the lower four octants.
          Patch.Points.push_back({C * X - S * Y, S * X + C * Y, Side * Height[I]});
          // Weights multiply across the two directions, so the middle point gets 0.7071 * 0.7071 =
          // 0.5.
          Patch.Weights.push_back(Wm[I] * Wa[J]);
        }
      Set.push_back(Patch);
    }
  return Set;
}

// The image of the sphere of radius R about the origin: the axonometry is
// a linear map M to the raster, so it is the ellipse y^T (M M^T)^-1 y = R^2
// about the centre's image.
struct TSphereImage {
  TPair Centre;
  // G is M M^T, summed over the images of the three axes. It is symmetric, so only the upper
  // triangle is filled and G[1][0] stays 0.
  double G[2][2] = {}, Det = 0, R = 0;
  TSphereImage(const TView3D& View, double Radius) : Centre(View.ToPlane({0, 0, 0})), R(Radius) {
    for (const TPoint3D& E : {TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{0, 0, 1}}) {
      // An image minus the centre's image leaves the linear part alone: one column of M.
      const TPair Column = View.ToPlane(E);
      const double Cx = Column.first - Centre.first, Cy = Column.second - Centre.second;
      G[0][0] += Cx * Cx;
      G[0][1] += Cx * Cy;
      G[1][1] += Cy * Cy;
    }
    Det = G[0][0] * G[1][1] - G[0][1] * G[0][1];
  }
  // The radius of the world sphere whose image passes through the picture
  // point at (X, Y) from the centre's image.
  double RadiusAt(double X, double Y) const {
    // Solves the ellipse equation for R with the 2 x 2 inverse written out. If G were diag(4, 4),
    // a scale of 2, Det would be 16 and (6, 0) would give sqrt(4 * 36 / 16) = 3. The result grows
    // in proportion to the distance, which is why Reach can divide R by the value for a unit
    // vector.
    return std::sqrt((G[1][1] * X * X - 2 * G[0][1] * X * Y + G[0][0] * Y * Y) / Det);
  }
  // How far from the centre the outline lies in direction Angle.
  double Reach(double Angle) const { return R / RadiusAt(std::cos(Angle), std::sin(Angle)); }
};

TEST(PatchModel, TheOutlineOfARationalSphereIsItsCircle) {
  const double R = 150;
  const TPatchSet Set = Sphere(R);
  // (Seen from nearly above, the outline runs just inside the patches,
  // next to the edges where they meet. In the close window, part of the
  // circle some 1,900 pixels across, the chords of the picture's grid lie
  // up to 1.4 pixels inside it. In the closer one, the circle is some
  // 150,000 pixels across, and a cell of the grid thousands: the outline's
  // pieces reach far past the raster.)
  struct TWindow {
    double X1, X2, Y1;
  };
  const TWindow Whole{-300, 300, -200}, Close{120, 160, -20}, Closer{149.5, 150.5, -0.5};
  for (const auto& [Alfa, Beta, Window] :
       {std::tuple{20.0, 30.0, Whole}, std::tuple{200.0, 75.0, Whole},
        std::tuple{45.0, 89.0, Whole}, std::tuple{20.0, 30.0, Close},
        std::tuple{20.0, 30.0, Closer}}) {
    TView3D View;
    SetUpPictureView(View);
    TPictureRecording Lines;
    // The sink has to be in place before StartPicture, as the lines are recorded while the picture
    // is drawn.
    View.Sink = &Lines;
    StartPicture(View, {Window.X1, Window.X2, Window.Y1, Alfa, Beta}, Set,
                 {TPictureStyle::Hidden, false});
    // Built after StartPicture, which gives the view the window and angles the map depends on.
    const TSphereImage Image(View, R);
    const TPair Centre = Image.Centre;
    std::size_t Outline = 0;
    for (const TRecordedLine& Line : Lines.Lines) {
      if (Line.R != 0 || Line.G != 0 || Line.B != 0)
        continue;
      // Each piece along its length, half a pixel apart at most.
      for (std::size_t K = 1; K < Line.Points.size(); ++K) {
        const TPair &From = Line.Points[K - 1], &To = Line.Points[K];
        // A piece 3.2 pixels long gets 1 + 6 = 7 steps of 0.46 pixels. The 1 also keeps a piece of
        // length zero from dividing by zero.
        const int Steps =
            1 + static_cast<int>(2 * std::hypot(To.first - From.first, To.second - From.second));
        for (int Step = 0; Step <= Steps; ++Step) {
          const double T = static_cast<double>(Step) / Steps;
          const double X = From.first + T * (To.first - From.first) - Centre.first,
                       Y = From.second + T * (To.second - From.second) - Centre.second;
          // Scaling the point by R / RadiusAt puts it on the ellipse along the same ray, so this
          // is its distance from the ellipse along that ray, never less than the shortest one. For
          // example, 300.5 pixels out with RadiusAt = 150.25 it is 300.5 * 0.25 / 150.25 = 0.5.
          EXPECT_LT(std::hypot(X, Y) * std::fabs(1 - R / Image.RadiusAt(X, Y)), 1.0)
              << X << " " << Y;
          ++Outline;
        }
      }
    }
    // Without this a picture with no black lines would pass here, since the loops above would
    // check nothing.
    EXPECT_GT(Outline, 20u);
    // No crack: every point of the ellipse has an outline pixel within a
    // pixel and a half (the closed sphere's edge has no boundary curve).
    int OnRaster = 0;
    double Longest = 0;
    for (int Step = 0; Step < 64; ++Step)
      Longest = std::max(Longest, Image.Reach(Step * std::numbers::pi / 32));
    // Half a pixel apart round the ellipse, at most.
    const int Steps = static_cast<int>(std::ceil(4 * std::numbers::pi * Longest));
    for (int Step = 0; Step < Steps; ++Step) {
      const double Angle = Step * 2 * std::numbers::pi / Steps;
      const double Scale = Image.Reach(Angle);
      const double X = Centre.first + Scale * std::cos(Angle),
                   Y = Centre.second + Scale * std::sin(Angle);
      // The close windows show only part of the ellipse, so points off the raster are skipped,
      // with a margin of a pixel for the search below.
      if (X < 1 || X > View.CanvasWidth() - 2 || Y < 1 || Y > View.CanvasHeight() - 2)
        continue;
      ++OnRaster;
      bool Found = false;
      for (int Dy = -2; Dy <= 2 && !Found; ++Dy)
        for (int Dx = -2; Dx <= 2 && !Found; ++Dx) {
          const int Px = static_cast<int>(std::lround(X)) + Dx,
                    Py = static_cast<int>(std::lround(Y)) + Dy;
          // The distance is tested first, and the margin above then keeps PixelAt on the raster:
          // with X >= 1 a pixel within 1.5 has Px >= 0, although Dx = -2 alone could give -1.
          Found = std::hypot(Px - X, Py - Y) <= 1.5 && PixelAt(View, Px, Py) == TRgb{0, 0, 0};
        }
      EXPECT_TRUE(Found) << "angle " << Angle << " at " << X << ", " << Y;
    }
    EXPECT_GT(OnRaster, 6);
  }
}

// Seen close, the lit surface reaches its outline: it is filled from the
// same finer triangles the outline and the cuts follow, not from the
// picture's chords, which lie up to 1.4 pixels inside the circle here.
TEST(PatchModel, TheLitSphereSeenCloseReachesItsOutline) {
  const double R = 150;
  TView3D View;
  SetUpPictureView(View);
  StartPicture(View, {120, 160, -20, 20, 30}, Sphere(R), {TPictureStyle::Shaded, false});
  const TSphereImage Image(View, R);
  const TPair Centre = Image.Centre;
  int Checked = 0;
  // Steps of a tenth of a degree: on a circle about 1,900 pixels across, samples lie some 1.7
  // pixels apart.
  for (int Step = 0; Step < 3600; ++Step) {
    const double Angle = Step * std::numbers::pi / 1800;
    // The pixel whose centre lies a pixel inside the outline, if it lies
    // more than half a pixel inside.
    const double Scale = Image.Reach(Angle);
    const double X = Centre.first + (Scale - 1) * std::cos(Angle),
                 Y = Centre.second + (Scale - 1) * std::sin(Angle);
    if (X < 1 || X > View.CanvasWidth() - 2 || Y < 1 || Y > View.CanvasHeight() - 2)
      continue;
    const int Px = static_cast<int>(std::lround(X)), Py = static_cast<int>(std::lround(Y));
    // Rounding to a pixel can move the point outward again, so it is measured once more. With
    // Scale = 950 the limit is 150 * (1 - 0.5 / 950) = 149.92; a pixel beyond it is too near the
    // edge to demand a colour.
    if (Image.RadiusAt(Px - Centre.first, Py - Centre.second) > R * (1 - 0.5 / Scale))
      continue;
    ++Checked;
    // White is the unpainted background, so it would mean a gap between the filled surface and the
    // outline.
    EXPECT_NE(PixelAt(View, Px, Py), (TRgb{255, 255, 255})) << Px << ", " << Py;
  }
  EXPECT_GT(Checked, 100);
}

} // namespace

namespace {

TEST(Examples, EachExampleReadsInItsLayoutAndIsTheShapeItsCommentSays) {
  const struct {
    const char* File;
    TPatchLayout Layout;
    std::size_t Patches;
    bool Rational;
  } Cases[] = {{"cup.bpt", TPatchLayout::CountsFirst, 32, false},
               {"saddle.bpt", TPatchLayout::VerticesFirst, 4, false},
               {"sphere.bpt", TPatchLayout::PerPatchDegrees, 8, true},
               {"wave.bpt", TPatchLayout::PerPatchDegrees, 1, false},
               {"torus.obj", TPatchLayout::Obj, 16, true}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const std::string Path = std::string(QUILLMESH_SOURCE_DIR "/examples/") + Case.File;
    const TPatchSet Set = ReadPatchFile(Path);
    ASSERT_EQ(Set.size(), Case.Patches);
    EXPECT_EQ(Set[0].Rational(), Case.Rational);
    for (const TPictureStyle Style :
         {TPictureStyle::Wire, TPictureStyle::Hidden, TPictureStyle::Shaded}) {
      TView3D View;
      SetUpPictureView(View);
      EXPECT_NO_THROW(StartPicture(View, {-300, 300, -200, 20, 30}, Set, {Style, true}));
    }
    // The sphere and the torus are exact.
    for (const TPatch& Patch : Set)
      for (const double U : {0.0, 0.25, 0.6, 1.0})
        for (const double V : {0.0, 0.4, 0.75, 1.0}) {
          // Corners and inner points both count: a wrong weight moves the inner points while the
          // corners stay in place.
          const TPoint3D P = PatchPoint(Patch, U, V);
          if (Case.File == std::string("sphere.bpt")) {
            EXPECT_NEAR(std::sqrt(P.x * P.x + P.y * P.y + P.z * P.z), 150, 1e-9);
          } else if (Case.File == std::string("torus.obj")) {
            // The distance from the ring of radius 120 in the xy plane: at (170, 0, 0) it is
            // hypot(170 - 120, 0) = 50, the tube's radius.
            EXPECT_NEAR(std::hypot(std::hypot(P.x, P.y) - 120, P.z), 50, 1e-9);
          }
        }
  }
  // A degree above three, which only comes through if the reader takes the degrees from the file.
  EXPECT_EQ(ReadPatchFile(QUILLMESH_SOURCE_DIR "/examples/wave.bpt")[0].DegreeU, 5);
}

} // namespace
