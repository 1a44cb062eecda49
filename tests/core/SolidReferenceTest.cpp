// The hidden picture against an independent reference: the exact surface,
// evaluated here by de Casteljau's construction on a fine grid, and the
// depth of the surface in front of a point found by casting a ray through
// those fine triangles. Nothing of the picture's mesh, bins or cuts is
// used. Along every line of the wireframe:
// - a drawn point must not lie clearly behind the surface, unless the line
//   passes behind it within half a pixel;
// - a point that nothing lies clearly in front of within half a pixel must
//   be drawn.
// "Clearly" leaves a margin in depth for the chords, which lie a little
// off the curved surface they join points of.
//
// Some views still fail it, where the exact surface and the picture's
// chords part by more than the margins allow:
// - where a line runs nearly along the edge of what hides it, seen edge
//   on, a chord's error of a tenth of a pixel moves where it passes behind
//   by pixels: the cup's lip at 45 and 30 degrees and at 200 and 15, the
//   tube seen down its axis (85 degrees up), the saddle at 45 and 10;
// - a few points where a curve passes behind a fold of its own surface
//   within a grid step or two (the wave at 15 and 25 degrees, the pillow at
//   20 and 30, the sphere at 40 and 10: 2 to 5 quarter-pixel points).

#include "Fit.h"
#include "FloatError.h"
#include "NumberText.h"
#include "PatchDefinition.h"
#include "PatchFile.h"
#include "PictureRecording.h"
#include "SurfacePicture.h"
#include "ViewFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

// The point of Patch at (U, V): the weighted net interpolated linearly,
// again and again, first along each row, then down the column left.
TPoint3D Evaluate(const TPatch& Patch, double U, double V) {
  using THomogeneous = std::array<double, 4>;
  const auto Between = [](const THomogeneous& A, const THomogeneous& B, double T) {
    return THomogeneous{A[0] + T * (B[0] - A[0]), A[1] + T * (B[1] - A[1]),
                        A[2] + T * (B[2] - A[2]), A[3] + T * (B[3] - A[3])};
  };
  std::vector<THomogeneous> Column(static_cast<std::size_t>(Patch.Rows()));
  std::vector<THomogeneous> Row(static_cast<std::size_t>(Patch.Columns()));
  for (int I = 0; I < Patch.Rows(); ++I) {
    for (int J = 0; J < Patch.Columns(); ++J) {
      const TPoint3D& P = Patch.At(I, J);
      const double W = Patch.WeightAt(I, J);
      Row[J] = {W * P.x, W * P.y, W * P.z, W};
    }
    for (int N = Patch.Columns() - 1; N > 0; --N)
      for (int J = 0; J < N; ++J)
        Row[J] = Between(Row[J], Row[J + 1], V);
    Column[I] = Row[0];
  }
  for (int N = Patch.Rows() - 1; N > 0; --N)
    for (int I = 0; I < N; ++I)
      Column[I] = Between(Column[I], Column[I + 1], U);
  return {Column[0][0] / Column[0][3], Column[0][1] / Column[0][3], Column[0][2] / Column[0][3]};
}

double Dot(const TPoint3D& A, const TPoint3D& B) { return A.x * B.x + A.y * B.y + A.z * B.z; }

// The surface as Fine x Fine cells of two triangles a patch, in the picture
// plane with their depths (in pixels, larger towards the viewer), kept in
// square buckets for the rays.
class TReference {
public:
  TReference(const TView3D& Viewing, std::span<const TPatch> Set, const TPoint3D& Viewer, int Fine)
      : View(Viewing), Toward(Viewer), Scale(std::fabs(Viewing.ScaleX)) {
    Buckets.resize(static_cast<std::size_t>(Side * Side));
    std::vector<TCorner> Grid(static_cast<std::size_t>((Fine + 1) * (Fine + 1)));
    for (std::size_t Patch = 0; Patch < Set.size(); ++Patch) {
      for (int A = 0; A <= Fine; ++A)
        for (int B = 0; B <= Fine; ++B)
          Grid[A * (Fine + 1) + B] =
              Corner(Evaluate(Set[Patch], double(A) / Fine, double(B) / Fine));
      for (int A = 0; A < Fine; ++A)
        for (int B = 0; B < Fine; ++B) {
          const TCorner& P00 = Grid[A * (Fine + 1) + B];
          const TCorner& P10 = Grid[(A + 1) * (Fine + 1) + B];
          const TCorner& P11 = Grid[(A + 1) * (Fine + 1) + B + 1];
          const TCorner& P01 = Grid[A * (Fine + 1) + B + 1];
          const double U = (A + 0.5) / Fine, V = (B + 0.5) / Fine;
          Add({{P00, P10, P11}, Patch, U, V});
          Add({{P00, P11, P01}, Patch, U, V});
        }
    }
  }

  // The depth of a point.
  double Depth(const TPoint3D& P) const { return Scale * Dot(Toward, P); }

  // The depth of the surface nearest the viewer at P; -infinity where no
  // part of the surface lies over P. Own, if given, names a point (patch,
  // u, v) whose surface within a curve step of it does not count.
  struct TOwn {
    std::size_t Patch;
    double U, V;
  };
  double FrontDepth(TPair P, const TOwn* Own = nullptr) const {
    double Front = -INFINITY;
    const int Bx = BucketOf(P.first), By = BucketOf(P.second);
    if (Bx < 0 || By < 0)
      return Front;
    for (const TTriangle& Triangle : Buckets[static_cast<std::size_t>(By * Side + Bx)]) {
      if (Own != nullptr && Triangle.Patch == Own->Patch && std::fabs(Triangle.U - Own->U) < 0.05 &&
          std::fabs(Triangle.V - Own->V) < 0.05)
        continue;
      const auto& T = Triangle.C;
      const auto Edge = [&P](const TCorner& Q, const TCorner& R) {
        return (R.X - Q.X) * (P.second - Q.Y) - (R.Y - Q.Y) * (P.first - Q.X);
      };
      const double W0 = Edge(T[1], T[2]), W1 = Edge(T[2], T[0]), W2 = Edge(T[0], T[1]);
      const double Area = W0 + W1 + W2;
      if (Area == 0 || !((W0 >= 0 && W1 >= 0 && W2 >= 0) || (W0 <= 0 && W1 <= 0 && W2 <= 0)))
        continue;
      Front = std::max(Front, (W0 * T[0].D + W1 * T[1].D + W2 * T[2].D) / Area);
    }
    return Front;
  }

private:
  struct TCorner {
    double X, Y, D;
  };
  struct TTriangle {
    std::array<TCorner, 3> C;
    std::size_t Patch;
    double U, V; // the centre of its cell
  };
  static constexpr double BucketSize = 4, Origin = -100;
  static constexpr int Side = 180; // buckets across, from Origin: -100 ... 620

  TCorner Corner(const TPoint3D& P) const {
    const TPair Q = View.ToPlane(P);
    return {Q.first, Q.second, Depth(P)};
  }
  static int BucketOf(double Value) {
    const double K = std::floor((Value - Origin) / BucketSize);
    return K >= 0 && K < Side ? static_cast<int>(K) : -1;
  }
  void Add(const TTriangle& T) {
    const auto [X0, X1] = std::minmax({T.C[0].X, T.C[1].X, T.C[2].X});
    const auto [Y0, Y1] = std::minmax({T.C[0].Y, T.C[1].Y, T.C[2].Y});
    const auto Clamp = [](double Value) {
      return static_cast<int>(
          std::clamp(std::floor((Value - Origin) / BucketSize), 0.0, Side - 1.0));
    };
    for (int By = Clamp(Y0); By <= Clamp(Y1); ++By)
      for (int Bx = Clamp(X0); Bx <= Clamp(X1); ++Bx)
        Buckets[static_cast<std::size_t>(By * Side + Bx)].push_back(T);
  }

  const TView3D& View;
  TPoint3D Toward;
  double Scale;
  std::vector<std::vector<TTriangle>> Buckets;
};

// The pieces a picture drew, by colour, in buckets, to ask whether a point
// of a line was drawn.
class TDrawn {
public:
  explicit TDrawn(const std::vector<TRecordedLine>& Lines) : Buckets(Side * Side) {
    for (const TRecordedLine& Line : Lines)
      for (std::size_t K = 0; K + 1 < Line.Points.size(); ++K) {
        const TPiece Piece{Line.Points[K], Line.Points[K + 1], {Line.R, Line.G, Line.B}};
        const auto [X0, X1] = std::minmax(Piece.A.first, Piece.B.first);
        const auto [Y0, Y1] = std::minmax(Piece.A.second, Piece.B.second);
        for (int By = Clamp(Y0 - Near); By <= Clamp(Y1 + Near); ++By)
          for (int Bx = Clamp(X0 - Near); Bx <= Clamp(X1 + Near); ++Bx)
            Buckets[static_cast<std::size_t>(By * Side + Bx)].push_back(Piece);
      }
  }

  // Whether a piece of colour Colour runs through P along Direction.
  bool At(TPair P, TPair Direction, TRgb Colour) const {
    const double Length = std::hypot(Direction.first, Direction.second);
    for (const TPiece& Piece :
         Buckets[static_cast<std::size_t>(Clamp(P.second) * Side + Clamp(P.first))]) {
      if (Piece.Colour != Colour)
        continue;
      const double Dx = Piece.B.first - Piece.A.first, Dy = Piece.B.second - Piece.A.second;
      const double L = std::hypot(Dx, Dy);
      if (L == 0)
        continue;
      if (L > 0.01 && std::fabs(Dx * Direction.second - Dy * Direction.first) > 1e-6 * L * Length)
        continue; // another line crossing this one
      const double T = std::clamp(
          ((P.first - Piece.A.first) * Dx + (P.second - Piece.A.second) * Dy) / (L * L), 0.0, 1.0);
      if (std::hypot(Piece.A.first + T * Dx - P.first, Piece.A.second + T * Dy - P.second) < Near)
        return true;
    }
    return false;
  }

private:
  struct TPiece {
    TPair A, B;
    TRgb Colour;
  };
  static constexpr double BucketSize = 4, Origin = -100, Near = 1e-6;
  static constexpr int Side = 180;
  static int Clamp(double Value) {
    return static_cast<int>(std::clamp(std::floor((Value - Origin) / BucketSize), 0.0, Side - 1.0));
  }
  std::vector<std::vector<TPiece>> Buckets;
};

// A line of the wireframe: its points in space, joined in order.
struct TWireLine {
  std::vector<TPoint3D> Points;
  TRgb Colour;
  bool OnSurface = false; // a curve of Patch at ConstantU / Fixed, not the net
  std::size_t Patch = 0;
  bool ConstantU = false;
  double Fixed = 0;
};

// The wireframe as the picture defines it: each patch's net, rows and
// columns, and its 21 + 21 curves through points 1/20 apart.
std::vector<TWireLine> Wireframe(std::span<const TPatch> Set) {
  std::vector<TWireLine> Lines;
  const TRgb Rows{NetRowColour.R, NetRowColour.G, NetRowColour.B};
  const TRgb Columns{NetColumnColour.R, NetColumnColour.G, NetColumnColour.B};
  const TRgb Curves{MeshColour.R, MeshColour.G, MeshColour.B};
  for (std::size_t Index = 0; Index < Set.size(); ++Index) {
    const TPatch& Patch = Set[Index];
    for (int I = 0; I < Patch.Rows(); ++I) {
      Lines.push_back({{}, Rows});
      for (int J = 0; J < Patch.Columns(); ++J)
        Lines.back().Points.push_back(Patch.At(I, J));
    }
    for (int J = 0; J < Patch.Columns(); ++J) {
      Lines.push_back({{}, Columns});
      for (int I = 0; I < Patch.Rows(); ++I)
        Lines.back().Points.push_back(Patch.At(I, J));
    }
    for (const bool ConstantU : {true, false})
      for (int Fixed = 0; Fixed <= 20; ++Fixed) {
        Lines.push_back({{}, Curves, true, Index, ConstantU, Fixed / 20.0});
        for (int K = 0; K <= 20; ++K)
          Lines.back().Points.push_back(ConstantU ? Evaluate(Patch, Fixed / 20.0, K / 20.0)
                                                  : Evaluate(Patch, K / 20.0, Fixed / 20.0));
      }
  }
  return Lines;
}

struct TCheck {
  int Faults = 0;
  int HiddenLeftOut = 0, VisibleDrawn = 0; // the points that show the test is not empty
  std::string First;                       // the first fault, described
};

// Walks every line of the wireframe in steps of a quarter pixel and checks
// each point against the reference.
TCheck CheckPicture(const TView3D& View, std::span<const TPatch> Set, const TPoint3D& Toward,
                    const std::vector<TRecordedLine>& Drawn) {
  // Depth margins, in pixels: a chord lies within a fraction of a pixel of
  // the surface.
  constexpr double InFront = 0.25, Behind = 0.5;
  const TReference Reference(View, Set, Toward, 60);
  const TDrawn Pieces(Drawn);
  const std::vector<TWireLine> Lines = Wireframe(Set);
  // A curve's own surface within a grid step of a point of segment K, at
  // T along it: the surface its chord joins points of, which lies up to a
  // chord's error off it. None for a line of the net.
  const auto OwnOf = [&](const TWireLine& Line, std::size_t K,
                         double T) -> std::optional<TReference::TOwn> {
    if (!Line.OnSurface)
      return std::nullopt;
    const double Along = (static_cast<double>(K) + T) / 20;
    return TReference::TOwn{Line.Patch, Line.ConstantU ? Line.Fixed : Along,
                            Line.ConstantU ? Along : Line.Fixed};
  };
  // Clearly hidden: behind the surface everywhere within half a pixel. (A
  // curve's own surface near the point does not count: where the surface
  // bulges towards the viewer the chord lies behind it, yet the curve lies
  // on it.)
  const auto ClearlyHidden = [&](TPair P, double D, const std::optional<TReference::TOwn>& Own) {
    const TReference::TOwn* Near = Own ? &*Own : nullptr;
    bool Hidden = Reference.FrontDepth(P, Near) > D + Behind;
    for (int R = 1; R <= 2 && Hidden; ++R)
      for (int Q = 0; Q < 8 && Hidden; ++Q) {
        const double Angle = Q * std::numbers::pi / 4;
        Hidden = Reference.FrontDepth(
                     {P.first + 0.25 * R * std::cos(Angle), P.second + 0.25 * R * std::sin(Angle)},
                     Near) > D + Behind;
      }
    return Hidden;
  };
  // Where two segments of one colour run along each other in the picture
  // (a set's lines in its plane of symmetry, seen edge on; a curve that
  // turns back over itself), a point drawn of one may be the other's: it
  // is a fault only if neither shows there.
  const auto ShownByAnother = [&](std::size_t OwnLine, std::size_t OwnSegment, TPair P,
                                  TPair Direction, const TRgb& Colour) {
    for (std::size_t L = 0; L < Lines.size(); ++L) {
      if (Lines[L].Colour != Colour)
        continue;
      for (std::size_t K = 0; K + 1 < Lines[L].Points.size(); ++K) {
        if (L == OwnLine && K == OwnSegment)
          continue;
        const TPair A = View.ToPlane(Lines[L].Points[K]), B = View.ToPlane(Lines[L].Points[K + 1]);
        const double Dx = B.first - A.first, Dy = B.second - A.second;
        const double Length = std::hypot(Dx, Dy);
        if (Length < 1e-6 || std::fabs(Dx * Direction.second - Dy * Direction.first) >
                                 1e-6 * Length * std::hypot(Direction.first, Direction.second))
          continue;
        const double T =
            ((P.first - A.first) * Dx + (P.second - A.second) * Dy) / (Length * Length);
        if (T < 0 || T > 1 ||
            std::hypot(A.first + T * Dx - P.first, A.second + T * Dy - P.second) > 1e-6)
          continue;
        const double Da = Reference.Depth(Lines[L].Points[K]);
        const double Db = Reference.Depth(Lines[L].Points[K + 1]);
        if (!ClearlyHidden(P, Da + T * (Db - Da), OwnOf(Lines[L], K, T)))
          return true;
      }
    }
    return false;
  };
  TCheck Check;
  for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
    const TWireLine& Line = Lines[Index];
    for (std::size_t K = 0; K + 1 < Line.Points.size(); ++K) {
      const TPoint3D &A = Line.Points[K], &B = Line.Points[K + 1];
      const TPair Pa = View.ToPlane(A), Pb = View.ToPlane(B);
      const double Da = Reference.Depth(A), Db = Reference.Depth(B);
      const TPair Direction{Pb.first - Pa.first, Pb.second - Pa.second};
      const double Length = std::hypot(Direction.first, Direction.second);
      if (Length < 1e-6)
        continue;
      const auto At = [&](double T) {
        return TPair{Pa.first + T * Direction.first, Pa.second + T * Direction.second};
      };
      const int Steps = static_cast<int>(std::ceil(Length / 0.25));
      for (int S = 0; S < Steps; ++S) {
        const double T = (S + 0.5) / Steps;
        const TPair P = At(T);
        const double D = Da + T * (Db - Da);
        const bool IsDrawn = Pieces.At(P, Direction, Line.Colour);
        bool Fault = false;
        if (IsDrawn) {
          const bool Hidden = ClearlyHidden(P, D, OwnOf(Line, K, T));
          Fault = Hidden && !ShownByAnother(Index, K, P, Direction, Line.Colour);
          Check.VisibleDrawn += !Hidden;
        } else {
          // Clearly visible: every other part of the surface clearly
          // behind it within half a pixel (where an edge of the surface
          // runs along the line, a hair's breadth beside it, the line may
          // pass behind it anywhere); its own surface near it no more
          // than a chord's error in front.
          const std::optional<TReference::TOwn> Own = OwnOf(Line, K, T);
          const TReference::TOwn* Near = Own ? &*Own : nullptr;
          bool Visible = Reference.FrontDepth(P) <= D + InFront;
          for (int R = 0; R <= 2 && Visible; ++R)
            for (int Q = 0; Q < (R == 0 ? 1 : 8) && Visible; ++Q) {
              const double Angle = Q * std::numbers::pi / 4;
              Visible = Reference.FrontDepth({P.first + 0.25 * R * std::cos(Angle),
                                              P.second + 0.25 * R * std::sin(Angle)},
                                             Near) < D - InFront;
            }
          Fault = Visible;
          Check.HiddenLeftOut += !Visible;
        }
        if (Fault && Check.Faults++ == 0)
          Check.First = std::string(IsDrawn ? "drawn but hidden" : "visible but left out") +
                        " at (" + std::to_string(P.first) + ", " + std::to_string(P.second) +
                        "), depth " + std::to_string(D) + ", surface " +
                        std::to_string(Reference.FrontDepth(P)) + ", colour " +
                        std::to_string(Line.Colour[0]) + " " + std::to_string(Line.Colour[1]) +
                        " " + std::to_string(Line.Colour[2]);
      }
    }
  }
  return Check;
}

// Two wavy sheets that pass through each other, and a third across both.
TPatchSet CrossingSheets() {
  TPatchSet Set;
  for (int S = 0; S < 3; ++S) {
    TControlNet Net{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J) {
        const double X = -120 + 80.0 * J, Y = -120 + 80.0 * I;
        const double Wave = 40 * std::sin(0.9 * I + 1.3 * J + S);
        Net[I][J] = S == 2 ? TPoint3D{Y * 0.8, Wave, X}
                           : TPoint3D{X + 30 * S, Y - 20 * S, Wave + (S == 0 ? 0.3 * X : -0.2 * Y)};
      }
    Set.push_back(PatchOfNet(Net));
  }
  return Set;
}

// A rational quarter of a cylinder of degree 2 x 1 and a bulging patch of
// degree 5 x 2 in front of it.
TPatchSet OtherDegrees() {
  TPatch Quarter;
  Quarter.DegreeU = 2;
  Quarter.DegreeV = 1;
  Quarter.Points = {{100, 0, -100},  {100, 0, 100},  {100, 100, -100},
                    {100, 100, 100}, {0, 100, -100}, {0, 100, 100}};
  Quarter.Weights = {1, 1, std::sqrt(0.5), std::sqrt(0.5), 1, 1};
  TPatch Bulge;
  Bulge.DegreeU = 5;
  Bulge.DegreeV = 2;
  Bulge.Points.clear();
  for (int I = 0; I <= 5; ++I)
    for (int J = 0; J <= 2; ++J)
      Bulge.Points.push_back(
          {150 + 60.0 * (J == 1) * std::sin(I * 0.6), -100 + 50.0 * I, -80 + 80.0 * J});
  return {Quarter, Bulge};
}

// A tube of four straight lengths whose axis turns by 8 degrees at each
// join: four quarter patches a length, each ruled between the rings at its
// ends, a ring lying in the plane that halves the turn.
TPatchSet KinkedTube() {
  const double R = 40, Length = 120;
  const double Turn = 8 * std::numbers::pi / 180;
  const int Lengths = 4;
  std::vector<TPair> Axis{{0, 0}}, Directions;
  for (int N = 0; N < Lengths; ++N) {
    const double Angle = Turn * (N - (Lengths - 1) / 2.0);
    Directions.push_back({std::cos(Angle), std::sin(Angle)});
    Axis.push_back({Axis.back().first + Length * Directions.back().first,
                    Axis.back().second + Length * Directions.back().second});
  }
  // Control point J of quarter Q of the ring at axis point N.
  const auto Ring = [&](int N, int Q, int J) {
    const TPair& Before = Directions[static_cast<std::size_t>(std::max(N - 1, 0))];
    const TPair& After = Directions[static_cast<std::size_t>(std::min(N, Lengths - 1))];
    const double Tx = Before.first + After.first, Ty = Before.second + After.second;
    const double Norm = std::hypot(Tx, Ty), Sx = -Ty / Norm, Sy = Tx / Norm;
    const std::array<TPair, 4> Arc = QuarterArc(Q);
    const TPair& C = Axis[static_cast<std::size_t>(N)];
    return TPoint3D{C.first + R * Arc[J].first * Sx, C.second + R * Arc[J].first * Sy,
                    R * Arc[J].second};
  };
  TPatchSet Set;
  for (int N = 0; N < Lengths; ++N)
    for (int Q = 0; Q < 4; ++Q) {
      TControlNet Net{};
      for (int I = 0; I < 4; ++I)
        for (int J = 0; J < 4; ++J) {
          const TPoint3D P = Ring(N, Q, J), E = Ring(N + 1, Q, J);
          Net[I][J] = {P.x + I / 3.0 * (E.x - P.x), P.y + I / 3.0 * (E.y - P.y),
                       P.z + I / 3.0 * (E.z - P.z)};
        }
      Set.push_back(PatchOfNet(Net));
    }
  return Set;
}

TEST(SolidReferenceTest, TheHiddenPictureAgreesWithRaysCastThroughTheExactSurface) {
  const std::string Examples = QUILLMESH_SOURCE_DIR "/examples/";
  struct TCase {
    std::string Name;
    TPatchSet Set;
    double Alfa, Beta;
  };
  const std::vector<TCase> Cases = {
      {"cup", ReadPatchFile(Examples + "cup.bpt"), 20, 30},
      {"cup", ReadPatchFile(Examples + "cup.bpt"), 65, 70},
      // Seen along a plane of symmetry: lines in that plane, front and
      // back, fall on one another in the picture.
      {"cup", ReadPatchFile(Examples + "cup.bpt"), 90, 60},
      {"sphere", ReadPatchFile(Examples + "sphere.bpt"), 45, 30},
      // Curves just past the outline, where the chords lie up to a third
      // of a pixel inside the sphere's edge in the picture.
      {"sphere", ReadPatchFile(Examples + "sphere.bpt"), 5, 60},
      {"torus", ReadPatchFile(Examples + "torus.obj"), 30, 35},
      {"torus", ReadPatchFile(Examples + "torus.obj"), 10, 5},
      // Seen along its plane of symmetry, where lines behind the torus run
      // along edges that two triangles in front share.
      {"torus", ReadPatchFile(Examples + "torus.obj"), 45, 35},
      // Where the pillow folds over its own curves a few grid steps on.
      {"pillow", ReadPatchFile(Examples + "pillow.bpt"), 70, 10},
      {"pillow", ReadPatchFile(Examples + "pillow.bpt"), 205, 10},
      {"wave", ReadPatchFile(Examples + "wave.bpt"), 325, 60},
      // Seen low over its free edges: lines behind an edge pass from sight
      // where the surface ends, not where the chord between its grid
      // points does.
      {"wave", ReadPatchFile(Examples + "wave.bpt"), 85, 10},
      {"wave", ReadPatchFile(Examples + "wave.bpt"), 285, 10},
      {"tube", ReadPatchFile(Examples + "tube.bpt"), 80, 20},
      {"crossing sheets", CrossingSheets(), 25, 40},
      // Seen low along it, where beyond each join the next length folds
      // over the curves next to it: the kink is a crease, not smooth.
      {"kinked tube", KinkedTube(), 5, 10},
      {"other degrees", OtherDegrees(), 35, 15},
  };
  for (const TCase& Case : Cases) {
    TView3D View;
    SetUpPictureView(View);
    const TFittedWindow Window = FitWindow(Case.Set, Case.Alfa, Case.Beta);
    TPictureRecording Lines;
    View.Sink = &Lines;
    StartPicture(
        View,
        {TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1), Case.Alfa, Case.Beta},
        Case.Set, {TPictureStyle::Hidden, true});
    View.Sink = nullptr;
    const TCheck Check =
        CheckPicture(View, Case.Set, TowardViewer(Case.Alfa, Case.Beta), Lines.Lines);
    EXPECT_EQ(Check.Faults, 0) << Case.Name << " " << Case.Alfa << " " << Case.Beta << ": "
                               << Check.First;
    EXPECT_GT(Check.VisibleDrawn, 1000) << Case.Name;
    EXPECT_GT(Check.HiddenLeftOut, 100) << Case.Name;
  }
}

} // namespace
