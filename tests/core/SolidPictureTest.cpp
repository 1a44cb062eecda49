// The solid styles against facts known without the picture code: a square
// over another hides exactly its projection; on a closed convex body a
// curve shows exactly where its face looks at the viewer; a surface seen
// from above, where nothing can hide anything, draws as its wireframe; the
// lit surface has the colour its normal gives; the raster holds exactly the
// pieces a vector file gets.

#include "SolidPicture.h"
#include "Fit.h"
#include "FloatError.h"
#include "ImageFile.h"
#include "NumberText.h"
#include "PatchDefinition.h"
#include "PatchFile.h"
#include "PictureRecording.h"
#include "SurfaceMesh.h"
#include "SurfacePicture.h"
#include "ViewFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <malloc.h>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMESH_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLMESH_ADDRESS_SANITIZER 1
#endif
#ifdef QUILLMESH_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// A flat bicubic patch: the bilinear map of its four corners (rows from
// C00 towards C10, columns towards C01).
TPatch FlatPatch(TPoint3D C00, TPoint3D C10, TPoint3D C01) {
  TControlNet Net{};
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      const double S = I / 3.0, T = J / 3.0;
      Net[I][J] = {C00.x + S * (C10.x - C00.x) + T * (C01.x - C00.x),
                   C00.y + S * (C10.y - C00.y) + T * (C01.y - C00.y),
                   C00.z + S * (C10.z - C00.z) + T * (C01.z - C00.z)};
    }
  return PatchOfNet(Net);
}

class SolidPictureTest : public ViewFixture {
protected:
  // Sets the window and the axonometry, then builds the mesh of Set.
  TSurfaceMesh& Mesh(std::span<const TPatch> Set, double Alfa, double Beta, double X1 = -300,
                     double X2 = 300, double Y1 = -200) {
    View.X1 = X1, View.X2 = X2, View.Y1 = Y1;
    View.SetWindow(X1, X2, Y1, WindowTop(X1, X2, Y1, 500, 505));
    View.SetAxonometry(Alfa, Beta);
    Built.Build(View, Set);
    return Built;
  }

  // The visible spans of the segment of curve Line of Patch from grid point
  // K to K + 1, as the picture finds them.
  std::vector<TSpan> Visible(const TGridLine& Line, int K) {
    const TSurfaceMesh& M = Built;
    const auto At = [&](int Step) {
      return Line.ConstantU ? M.Point(Line.Patch, Line.Fixed, Step)
                            : M.Point(Line.Patch, Step, Line.Fixed);
    };
    std::vector<TSpan> Spans;
    const TCellBlock Cell = Line.NearOf(K);
    M.VisibleSpans(At(K), At(K + 1), &Cell, Spans, Query);
    return Spans;
  }

  TSurfaceMesh Built;
  TMeshQuery Query;
};

// Inside the convex polygon Corners (in order), by more than Margin pixels.
bool Inside(const std::vector<TPair>& Corners, TPair P, double Margin) {
  double Sign = 0;
  for (std::size_t K = 0; K < Corners.size(); ++K) {
    const TPair& A = Corners[K];
    const TPair& B = Corners[(K + 1) % Corners.size()];
    const double Length = std::hypot(B.first - A.first, B.second - A.second);
    const double Side = ((B.first - A.first) * (P.second - A.second) -
                         (B.second - A.second) * (P.first - A.first)) /
                        Length;
    if (Sign == 0)
      Sign = Side > 0 ? 1 : -1;
    if (Side * Sign <= Margin)
      return false;
  }
  return true;
}

double DistanceToEdges(const std::vector<TPair>& Corners, TPair P) {
  double Best = INFINITY;
  for (std::size_t K = 0; K < Corners.size(); ++K) {
    const TPair& A = Corners[K];
    const TPair& B = Corners[(K + 1) % Corners.size()];
    const double Dx = B.first - A.first, Dy = B.second - A.second;
    const double T = std::clamp(
        ((P.first - A.first) * Dx + (P.second - A.second) * Dy) / (Dx * Dx + Dy * Dy), 0.0, 1.0);
    Best = std::min(Best, std::hypot(A.first + T * Dx - P.first, A.second + T * Dy - P.second));
  }
  return Best;
}

// Moved along the direction towards the viewer by Distance: the same
// picture, with every depth Distance (times the scale) larger.
TPoint3D Moved(const TPoint3D& P, const TPoint3D& Toward, double Distance) {
  return {P.x + Distance * Toward.x, P.y + Distance * Toward.y, P.z + Distance * Toward.z};
}

// A flat triangle with a corner at C00 as a patch whose first row (Column:
// its first column) is that one point: the cells along it have one
// triangle of no area.
TPatch FlatTriangle(TPoint3D C00, TPoint3D C10, TPoint3D C01, bool Column) {
  TControlNet Net{};
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      // s t C01 + s C10 (rows collapse) or s t C10 + t C01 (columns), from C00.
      const double S = I / 3.0, T = J / 3.0;
      const double A = Column ? S * T : S, B = Column ? T : S * T;
      Net[I][J] = {C00.x + A * (C10.x - C00.x) + B * (C01.x - C00.x),
                   C00.y + A * (C10.y - C00.y) + B * (C01.y - C00.y),
                   C00.z + A * (C10.z - C00.z) + B * (C01.z - C00.z)};
    }
  return PatchOfNet(Net);
}

TEST_F(SolidPictureTest, ASquareAboveAnotherHidesExactlyItsProjection) {
  // Also with the pair moved towards or away from the viewer, so that all
  // depths are positive or all negative: the cells are ordered by depth,
  // and the order must hold across zero. And with the upper square cut to
  // a triangle whose first row or column is a pole, where a cell has one
  // triangle of area.
  enum TUpper { Square, RowPole, ColumnPole };
  for (const auto& [Alfa, Beta, Distance, Shape] :
       {std::tuple{20.0, 30.0, 0.0, Square}, std::tuple{65.0, 70.0, 0.0, Square},
        std::tuple{20.0, 30.0, -1000.0, Square}, std::tuple{65.0, 70.0, 1000.0, Square},
        std::tuple{20.0, 30.0, 0.0, RowPole}, std::tuple{65.0, 70.0, 0.0, ColumnPole}}) {
    const TPoint3D Toward = TowardViewer(Alfa, Beta);
    const auto Placed = [&Toward, Distance = Distance](TPoint3D P) {
      return Moved(P, Toward, Distance);
    };
    const TPoint3D C00{-60, -60, 100}, C10{-60, 60, 100}, C01{60, -60, 100}, C11{60, 60, 100};
    const TPatchSet Set = {
        FlatPatch(Placed({-150, -150, 0}), Placed({-150, 150, 0}), Placed({150, -150, 0})),
        Shape == Square ? FlatPatch(Placed(C00), Placed(C10), Placed(C01))
                        : FlatTriangle(Placed(C00), Placed(C10), Placed(C01), Shape == ColumnPole)};
    Mesh(Set, Alfa, Beta);
    std::vector<TPair> Upper;
    for (const TPoint3D& C : Shape == Square    ? std::vector{C00, C10, C11, C01}
                             : Shape == RowPole ? std::vector{C00, C10, C11}
                                                : std::vector{C00, C11, C01})
      Upper.push_back(View.ToPlane(Placed(C)));
    if (Distance != 0) { // the case meant: every depth of one sign
      bool OneSign = true;
      for (std::size_t Patch = 0; Patch < 2; ++Patch)
        for (int A = 0; A < 21; ++A)
          for (int B = 0; B < 21; ++B)
            OneSign = OneSign && (Built.Point(Patch, A, B).D > 0) == (Distance > 0);
      EXPECT_TRUE(OneSign) << Distance;
    }
    int Cuts = 0;
    for (const bool ConstantU : {true, false})
      for (int Fixed = 0; Fixed < 21; ++Fixed)
        for (int K = 0; K < 20; ++K) {
          // The upper square is never hidden.
          const auto Top = Visible({1, ConstantU, Fixed}, K);
          ASSERT_EQ(Top.size(), 1u);
          EXPECT_EQ(Top[0].From, 0);
          EXPECT_EQ(Top[0].To, 1);
          // The lower one is drawn exactly outside the upper's projection,
          // and cut on its edges.
          const TPlanePoint& P = ConstantU ? Built.Point(0, Fixed, K) : Built.Point(0, K, Fixed);
          const TPlanePoint& Q =
              ConstantU ? Built.Point(0, Fixed, K + 1) : Built.Point(0, K + 1, Fixed);
          const auto At = [&](double T) {
            return TPair{P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)};
          };
          double Start = 0;
          for (const TSpan& Span : Visible({0, ConstantU, Fixed}, K)) {
            for (int Step = 0; Step <= 8; ++Step) {
              const double T = Span.From + Step * (Span.To - Span.From) / 8;
              EXPECT_FALSE(Inside(Upper, At(T), 1e-6))
                  << Alfa << " " << Distance << " " << Fixed << " " << K;
            }
            for (const double Cut : {Span.From, Span.To})
              if (Cut > 0 && Cut < 1) {
                EXPECT_LT(DistanceToEdges(Upper, At(Cut)), 1e-6);
                ++Cuts;
              }
            if (Span.From > Start) { // a hidden part before this span
              EXPECT_TRUE(Inside(Upper, At((Start + Span.From) / 2), -1e-6));
            }
            Start = Span.To;
          }
        }
    EXPECT_GT(Cuts, 10) << Alfa << " " << Distance; // the test is not empty
  }
}

// A line under a square, seen along a triangle edge of the square's mesh
// (a cell's diagonal or side): the two triangles that share the edge hide
// it together, and nothing of it shows between them.
TEST_F(SolidPictureTest, ALineAlongAnEdgeTwoTrianglesShareIsHiddenByBoth) {
  for (const auto& [Alfa, Beta] : {std::pair{45.0, 60.0}, std::pair{20.0, 30.0}}) {
    const TPoint3D Toward = TowardViewer(Alfa, Beta);
    const auto Below = [&Toward](TPoint3D P) { return Moved(P, Toward, -10); };
    // The square's grid steps 6 along y (u) and x (v); its cells' shared
    // diagonals run along x - y = 6 m. The diamond inscribed in it, moved
    // away from the viewer, has its u curves on those diagonals; the same
    // square moved away has all its curves on the square's cell sides.
    const TPoint3D C00{-60, -60, 100}, C10{-60, 60, 100}, C01{60, -60, 100};
    const TPatchSet Set = {
        FlatPatch(C00, C10, C01),
        FlatPatch(Below({-60, 0, 100}), Below({0, -60, 100}), Below({0, 60, 100})),
        FlatPatch(Below(C00), Below(C10), Below(C01))};
    Mesh(Set, Alfa, Beta);
    for (const std::size_t Patch : {std::size_t{1}, std::size_t{2}})
      for (const bool ConstantU : {true, false})
        // (The square's sides lie on the upper one's edge, where either
        // answer is right.)
        for (int Fixed = 1; Fixed < 20; ++Fixed)
          for (int K = 0; K < 20; ++K)
            for (const TSpan& Span : Visible({Patch, ConstantU, Fixed}, K))
              EXPECT_LT(Span.To - Span.From, 1e-6)
                  << Alfa << " patch " << Patch << (ConstantU ? " u " : " v ") << Fixed << " " << K
                  << ": " << Span.From << " ... " << Span.To;
  }
}

// A cube of six flat faces.
TPatchSet Cube() {
  const double S = 100;
  return {FlatPatch({-S, -S, -S}, {-S, S, -S}, {S, -S, -S}),
          FlatPatch({-S, -S, S}, {S, -S, S}, {-S, S, S}),
          FlatPatch({-S, -S, -S}, {S, -S, -S}, {-S, -S, S}),
          FlatPatch({-S, S, -S}, {-S, S, S}, {S, S, -S}),
          FlatPatch({-S, -S, -S}, {-S, -S, S}, {-S, S, -S}),
          FlatPatch({S, -S, -S}, {S, S, -S}, {S, -S, S})};
}

TEST_F(SolidPictureTest, OnAClosedConvexBodyACurveShowsWhereItsFaceLooksAtTheViewer) {
  const TPatchSet Set = Cube();
  const TPoint3D Normals[] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (const auto& [Alfa, Beta] :
       {std::pair{20.0, 30.0}, std::pair{50.0, 10.0}, std::pair{80.0, 75.0}}) {
    Mesh(Set, Alfa, Beta);
    const TPoint3D Toward = TowardViewer(Alfa, Beta);
    EXPECT_NEAR(Built.Toward().x, Toward.x, 1e-12);
    EXPECT_NEAR(Built.Toward().y, Toward.y, 1e-12);
    EXPECT_NEAR(Built.Toward().z, Toward.z, 1e-12);
    for (std::size_t Face = 0; Face < Set.size(); ++Face) {
      const TPoint3D& N = Normals[Face];
      const bool Front = N.x * Toward.x + N.y * Toward.y + N.z * Toward.z > 0;
      const std::vector<TPair> Edges = {{Built.Point(Face, 0, 0).X, Built.Point(Face, 0, 0).Y},
                                        {Built.Point(Face, 20, 0).X, Built.Point(Face, 20, 0).Y},
                                        {Built.Point(Face, 20, 20).X, Built.Point(Face, 20, 20).Y},
                                        {Built.Point(Face, 0, 20).X, Built.Point(Face, 0, 20).Y}};
      for (const bool ConstantU : {true, false})
        // Curves inside the face; its edges are shared with faces of both kinds.
        for (int Fixed = 1; Fixed < 20; ++Fixed)
          for (int K = 0; K < 20; ++K) {
            const auto Spans = Visible({Face, ConstantU, Fixed}, K);
            if (Front) {
              ASSERT_EQ(Spans.size(), 1u) << Face << " " << Fixed << " " << K;
              EXPECT_EQ(Spans[0].From, 0);
              EXPECT_EQ(Spans[0].To, 1);
            } else {
              // Hidden, but within half a pixel of the face's edges, which
              // the front faces share.
              const TPlanePoint& P =
                  ConstantU ? Built.Point(Face, Fixed, K) : Built.Point(Face, K, Fixed);
              const TPlanePoint& Q =
                  ConstantU ? Built.Point(Face, Fixed, K + 1) : Built.Point(Face, K + 1, Fixed);
              for (const TSpan& Span : Spans)
                for (const double T : {Span.From, Span.To})
                  EXPECT_LT(DistanceToEdges(Edges, {P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)}),
                            0.5)
                      << Face << " " << Fixed << " " << K;
            }
          }
    }
  }
}

// Where two faces meet at an edge, one facing the viewer and the other
// away, that edge is the outline: no cell of either face holds the change,
// and the edge is drawn in black, whole, and nothing else is.
TEST_F(SolidPictureTest, TheOutlineOfACubeIsItsEdgesBetweenFacesSeenAndUnseen) {
  const TPatchSet Set = Cube();
  const double S = 100;
  for (const auto& [Alfa, Beta] :
       {std::pair{20.0, 30.0}, std::pair{50.0, 10.0}, std::pair{80.0, 75.0}}) {
    TPictureRecording Lines;
    View.Sink = &Lines;
    StartPicture(View, {-300, 300, -200, Alfa, Beta}, Set, {TPictureStyle::Hidden, false});
    View.Sink = nullptr;
    const TPoint3D Toward = TowardViewer(Alfa, Beta);
    // The edges along each axis, at each pair of signs of the others: an
    // edge of the outline where the two faces it joins face different
    // ways.
    std::vector<std::pair<TPair, TPair>> Outline;
    for (int Axis = 0; Axis < 3; ++Axis)
      for (const double First : {-1.0, 1.0})
        for (const double Second : {-1.0, 1.0}) {
          const auto Corner = [&](double Along) {
            double C[3];
            C[Axis] = Along;
            C[(Axis + 1) % 3] = First;
            C[(Axis + 2) % 3] = Second;
            return TPoint3D{S * C[0], S * C[1], S * C[2]};
          };
          const double Towards[3] = {Toward.x, Toward.y, Toward.z};
          if ((First * Towards[(Axis + 1) % 3] > 0) != (Second * Towards[(Axis + 2) % 3] > 0))
            Outline.push_back({View.ToPlane(Corner(-1)), View.ToPlane(Corner(1))});
        }
    ASSERT_EQ(Outline.size(), 6u) << Alfa; // a hexagon
    const auto Distance = [](TPair P, const std::pair<TPair, TPair>& Edge) {
      const auto [A, B] = Edge;
      const double Dx = B.first - A.first, Dy = B.second - A.second;
      const double T = std::clamp(
          ((P.first - A.first) * Dx + (P.second - A.second) * Dy) / (Dx * Dx + Dy * Dy), 0.0, 1.0);
      return std::hypot(P.first - A.first - T * Dx, P.second - A.second - T * Dy);
    };
    std::vector<double> Drawn(Outline.size(), 0.0);
    for (const TRecordedLine& Line : Lines.Lines) {
      if (Line.R != 0 || Line.G != 0 || Line.B != 0)
        continue;
      for (std::size_t N = 0; N + 1 < Line.Points.size(); ++N) {
        const TPair &P = Line.Points[N], &Q = Line.Points[N + 1];
        const TPair Middle{(P.first + Q.first) / 2, (P.second + Q.second) / 2};
        std::size_t Nearest = 0;
        for (std::size_t E = 1; E < Outline.size(); ++E)
          if (Distance(Middle, Outline[E]) < Distance(Middle, Outline[Nearest]))
            Nearest = E;
        EXPECT_LT(Distance(P, Outline[Nearest]), 0.01) << Alfa;
        EXPECT_LT(Distance(Q, Outline[Nearest]), 0.01) << Alfa;
        Drawn[Nearest] += std::hypot(Q.first - P.first, Q.second - P.second);
      }
    }
    for (std::size_t E = 0; E < Outline.size(); ++E) {
      const auto [A, B] = Outline[E];
      EXPECT_NEAR(Drawn[E], std::hypot(B.first - A.first, B.second - A.second), 0.01)
          << Alfa << " edge " << E;
    }
  }
}

// Four bumpy patches of a height field, meeting at their edges, seen from
// above more steeply than any slope: nothing hides anything.
TPatchSet HeightField() {
  TPatchSet Set;
  for (int P = 0; P < 4; ++P) {
    TControlNet Net{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J) {
        const double X = -150 + 100 * (P % 2) + 100 * J / 3.0;
        const double Y = -150 + 100 * (P / 2) + 100 * I / 3.0;
        Net[I][J] = {X, Y, 20 * std::sin(X / 40) * std::cos(Y / 50)};
      }
    Set.push_back(PatchOfNet(Net));
  }
  return Set;
}

TEST_F(SolidPictureTest, WhereNothingIsHiddenTheHiddenPictureIsTheWireframe) {
  const TPatchSet Set = HeightField();
  TCountingView Wire;
  SetUpPictureView(Wire);
  StartPicture(Wire, {-300, 300, -200, 30, 70}, Set, {TPictureStyle::Wire, false});
  StartPicture(View, {-300, 300, -200, 30, 70}, Set, {TPictureStyle::Hidden, false});
  EXPECT_EQ(Painted(View), Painted(Wire));
  EXPECT_EQ(Histogram(View), Histogram(Wire));
}

// A patch collapsed to a segment covers nothing. (Rounding leaves its
// triangles slivers a hair off their line, whose depths are noise: they
// once cut up the patch's own curves and net.)
TEST_F(SolidPictureTest, APatchCollapsedToASegmentHidesNothing) {
  TPatch Segment = PatchOfNet({});
  const TPoint3D A{-100, -30, 10}, B{100, 70, 50};
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      const double T = (I * I + 3.0 * J) / 18; // unevenly along it
      Segment[I][J] = {A.x + T * (B.x - A.x), A.y + T * (B.y - A.y), A.z + T * (B.z - A.z)};
    }
  const TPatchSet Set = {Segment};
  TCountingView Wire;
  SetUpPictureView(Wire);
  StartPicture(Wire, {-300, 300, -200, 20, 30}, Set, {TPictureStyle::Wire, true});
  for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded}) {
    StartPicture(View, {-300, 300, -200, 20, 30}, Set, {Style, true});
    EXPECT_EQ(Histogram(View), Histogram(Wire)) << static_cast<int>(Style);
  }
}

// A patch given twice is the same surface: its curves lie on both copies
// and neither hides them, and the two copies' sides are not seams where
// one goes on into the other (taken as such, their outline ran along all
// four sides).
TEST_F(SolidPictureTest, APatchGivenTwiceDrawsAsOnce) {
  const TPatchSet Once = BuiltInPatchSet();
  const TPatchSet Twice = {Once[0], Once[0]};
  for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded}) {
    StartPicture(View, {-300, 300, -200, 20, 30}, Once, {Style, true});
    TCountingView Other;
    SetUpPictureView(Other);
    StartPicture(Other, {-300, 300, -200, 20, 30}, Twice, {Style, true});
    EXPECT_EQ(Histogram(Other), Histogram(View)) << static_cast<int>(Style);
    EXPECT_EQ(Painted(Other), Painted(View)) << static_cast<int>(Style);
  }
}

// The same with the copy's parameters reversed or swapped: its curves are
// the first copy's, some drawn the other way, which can add a pixel at an
// end. (Taken as another surface, the copy hid some 700 pixels of the
// first's curves where the mesh is refined.)
TEST_F(SolidPictureTest, APatchGivenAgainInAnotherOrderDrawsAsOnce) {
  const TPatchSet Once = BuiltInPatchSet();
  const TControlNet Net = NetOf(Once[0]);
  // The picture of the patch alone in each style and view, its lines
  // recorded, and their visible length.
  struct TReference {
    TPictureStyle Style;
    double Alfa;
    TCountingView View;
    double Length = 0;
  };
  const auto BlueLength = [](const TPictureRecording& Lines) {
    double Length = 0;
    for (const TRecordedLine& Line : Lines.Lines)
      for (std::size_t N = 1; N < Line.Points.size() && Line.B == 200; ++N)
        Length += std::hypot(Line.Points[N].first - Line.Points[N - 1].first,
                             Line.Points[N].second - Line.Points[N - 1].second);
    return Length;
  };
  std::vector<std::unique_ptr<TReference>> References;
  for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded})
    for (const double Alfa : {20.0, 200.0}) {
      auto& Made = *References.emplace_back(new TReference{Style, Alfa, {}});
      SetUpPictureView(Made.View);
      TPictureRecording Lines;
      Made.View.Sink = &Lines;
      StartPicture(Made.View, {-300, 300, -200, Alfa, 30}, Once, {Style, false});
      Made.View.Sink = nullptr;
      Made.Length = BlueLength(Lines);
    }
  for (int Order = 1; Order < 8; ++Order) {
    // Bit 0: u reversed; bit 1: v reversed; bit 2: u and v swapped.
    TControlNet Turned{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J) {
        const int A = (Order & 4) != 0 ? J : I, B = (Order & 4) != 0 ? I : J;
        Turned[I][J] = Net[(Order & 1) != 0 ? 3 - A : A][(Order & 2) != 0 ? 3 - B : B];
      }
    const TPatchSet Twice = {Once[0], PatchOfNet(Turned)};
    // Each of the copy's grid lines runs along the line of the first patch
    // it is mapped to, point for point.
    const TSurfaceMesh& M = Mesh(Twice, 20, 30);
    ASSERT_EQ(M.Original(1), 0U) << Order;
    const int Last = M.Rows() - 1;
    for (const bool ConstantU : {true, false})
      for (int Fixed = 0; Fixed <= Last; ++Fixed) {
        bool Backward = false;
        const TGridLine On = M.OriginalLine({1, ConstantU, Fixed}, Backward);
        EXPECT_EQ(On.Patch, 0U);
        for (int K = 0; K <= Last; ++K) {
          const TPlanePoint& Own = ConstantU ? M.Point(1, Fixed, K) : M.Point(1, K, Fixed);
          const int Along = Backward ? Last - K : K;
          const TPlanePoint& There =
              On.ConstantU ? M.Point(0, On.Fixed, Along) : M.Point(0, Along, On.Fixed);
          EXPECT_NEAR(Own.X, There.X, 1e-6) << Order << " " << ConstantU << " " << Fixed;
          EXPECT_NEAR(Own.Y, There.Y, 1e-6) << Order << " " << ConstantU << " " << Fixed;
        }
      }
    for (const auto& Reference : References) {
      const TView3D& Alone = Reference->View;
      TCountingView Other;
      SetUpPictureView(Other);
      TPictureRecording Lines;
      Other.Sink = &Lines;
      StartPicture(Other, {-300, 300, -200, Reference->Alfa, 30}, Twice, {Reference->Style, false});
      Other.Sink = nullptr;
      // The copy's curves show exactly where the first one's do.
      EXPECT_NEAR(BlueLength(Lines), 2 * Reference->Length, 1e-6 * Reference->Length)
          << Order << " " << Reference->Alfa;
      int Added = 0;
      for (int Y = 0; Y < 505; ++Y)
        for (int X = 0; X < 500; ++X) {
          if (PixelAt(Other, X, Y) == PixelAt(Alone, X, Y))
            continue;
          // Only a curve's pixel, next to one the picture of one patch
          // paints (a line leaves out its last pixel, so one drawn the
          // other way ends a pixel further on).
          EXPECT_EQ(PixelAt(Other, X, Y), (TRgb{0, 0, 200}))
              << Order << " " << Reference->Alfa << " " << X << " " << Y;
          bool Beside = false;
          for (int Dy = -1; Dy <= 1; ++Dy)
            for (int Dx = -1; Dx <= 1; ++Dx)
              Beside = Beside || (std::min(X + Dx, Y + Dy) >= 0 && X + Dx < 500 && Y + Dy < 505 &&
                                  PixelAt(Alone, X + Dx, Y + Dy) != TRgb{255, 255, 255});
          EXPECT_TRUE(Beside) << Order << " " << Reference->Alfa << " " << X << " " << Y;
          ++Added;
        }
      EXPECT_LE(Added, 4) << Order << " " << Reference->Alfa;
    }
  }
}

TEST_F(SolidPictureTest, TheOutlineOfACylinderIsItsTwoSideLines) {
  // A tube of radius 100 round the z axis, from four quarter patches.
  TPatchSet Tube;
  for (int Q = 0; Q < 4; ++Q) {
    const std::array<TPair, 4> Arc = QuarterArc(Q);
    TControlNet Net{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J)
        Net[I][J] = {100 * Arc[J].first, 100 * Arc[J].second, -150 + 100.0 * I};
    Tube.push_back(PatchOfNet(Net));
  }
  // At 89 and 1 degrees each side line lies just inside a patch, next to
  // the edge it shares with the next one.
  for (const double Alfa : {20.0, 89.0, 1.0}) {
    TPictureRecording Lines;
    View.Sink = &Lines;
    StartPicture(View, {-300, 300, -200, Alfa, 30}, Tube, {TPictureStyle::Hidden, false});
    View.Sink = nullptr;
    // The true outline: the tube's side lines, where the radius is
    // perpendicular to the view direction, at +-100 along the horizontal
    // direction in the picture plane.
    const TPoint3D Toward = TowardViewer(Alfa, 30);
    const double H = std::hypot(Toward.x, Toward.y);
    const TPoint3D Side{-Toward.y / H * 100, Toward.x / H * 100, 0};
    const TPair Left = View.ToPlane(Side), Right = View.ToPlane({-Side.x, -Side.y, 0});
    // The length of outline drawn along each side line.
    double Along[2] = {0, 0};
    for (const TRecordedLine& Line : Lines.Lines) {
      if (Line.R != 0 || Line.G != 0 || Line.B != 0)
        continue;
      EXPECT_EQ(Line.Width, 1);
      for (std::size_t N = 0; N < Line.Points.size(); ++N) {
        const TPair& P = Line.Points[N];
        // Within a pixel of one of the two vertical side lines.
        const double ToLeft = std::fabs(P.first - Left.first);
        const double ToRight = std::fabs(P.first - Right.first);
        EXPECT_LT(std::min(ToLeft, ToRight), 1.0) << Alfa;
        if (N > 0)
          Along[ToLeft < ToRight ? 0 : 1] += std::fabs(P.second - Line.Points[N - 1].second);
      }
    }
    // Each side line is drawn whole: the tube is 300 long, foreshortened
    // by the view's elevation.
    const double Length = 300 * std::cos(30 * std::numbers::pi / 180) * std::fabs(View.ScaleY);
    EXPECT_GT(Along[0], 0.95 * Length) << Alfa;
    EXPECT_GT(Along[1], 0.95 * Length) << Alfa;
  }
}

// A spout's tip: four quarter patches round a tilted axis, from an open
// ring to one point, repeated along the patches' last rows. There the
// normals vanish (what is computed of them is rounding), and the sides the
// patches share are smooth for all that: an outline that lies just inside
// a patch, next to such a side, is not hidden by the patch beyond it. Seen
// low from the side, every pixel on the edge of what the tip covers has
// the outline within a pixel, but at the open ring, whose curve is its
// edge.
TEST_F(SolidPictureTest, TheOutlineOfASpoutsTipRunsAlongItsWholeSide) {
  const double Length = std::sqrt(1.64);
  const TPoint3D Across{0, 1, 0}, Up{-0.8 / Length, 0, 1 / Length};
  const TPoint3D Centres[4] = {{180, 0, 105}, {192, 0, 121}, {203, 0, 136}, {222, 0, 152}};
  const double Radii[4] = {15, 11, 6, 0};
  TPatchSet Tip;
  for (int Q = 0; Q < 4; ++Q) {
    const std::array<TPair, 4> Arc = QuarterArc(Q);
    TControlNet Net{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J) {
        const double X = Radii[I] * Arc[J].first, Y = Radii[I] * Arc[J].second;
        Net[I][J] = {Centres[I].x + X * Across.x + Y * Up.x, Centres[I].y + X * Across.y,
                     Centres[I].z + Y * Up.z};
      }
    Tip.push_back(PatchOfNet(Net));
  }
  const double Alfa = 85, Beta = 10;
  const TFittedWindow Window = FitWindow(Tip, Alfa, Beta);
  const TStartInputs Inputs{TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1),
                            Alfa, Beta};
  TView3D Lit;
  SetUpPictureView(Lit);
  StartPicture(Lit, Inputs, Tip, {TPictureStyle::Shaded, false});
  StartPicture(View, Inputs, Tip, {TPictureStyle::Hidden, false});
  // The open ring in the picture, finely.
  std::vector<TPair> Ring;
  for (const TPatch& Patch : Tip)
    for (int N = 0; N <= 200; ++N)
      Ring.push_back(View.ToPlane(PatchPoint(Patch, 0, N / 200.0)));
  const auto Covered = [&](int X, int Y) { return PixelAt(Lit, X, Y) != TRgb{255, 255, 255}; };
  int Edge = 0, Bare = 0;
  std::string First;
  for (int Y = 1; Y + 1 < View.CanvasHeight(); ++Y)
    for (int X = 1; X + 1 < View.CanvasWidth(); ++X) {
      if (!Covered(X, Y) ||
          (Covered(X - 1, Y) && Covered(X + 1, Y) && Covered(X, Y - 1) && Covered(X, Y + 1)))
        continue;
      if (std::any_of(Ring.begin(), Ring.end(), [&](const TPair& P) {
            return std::hypot(P.first - X, P.second - Y) < 2.5;
          }))
        continue;
      ++Edge;
      bool Black = false;
      for (int Dy = -1; Dy <= 1; ++Dy)
        for (int Dx = -1; Dx <= 1; ++Dx)
          Black = Black || PixelAt(View, X + Dx, Y + Dy) == TRgb{0, 0, 0};
      if (!Black && Bare++ == 0)
        First = std::to_string(X) + ", " + std::to_string(Y);
    }
  EXPECT_EQ(Bare, 0) << "the first at " << First;
  EXPECT_GT(Edge, 500); // the tip's two sides, each some 300 pixels long
}

// A curve that shrinks to a point (at a pole) is drawn as that point where
// it shows, and hidden like any point where the surface covers it.
TEST_F(SolidPictureTest, APoleIsHiddenWhereTheSurfaceCoversIt) {
  const TPatchSet Cup = ReadPatchFile(QUILLMESH_SOURCE_DIR "/examples/cup.bpt");
  const TPoint3D Pole{0, 0, -165}; // the bottom's centre
  // Seen from the side its wall hides it; from above, through the open
  // top, it shows.
  for (const auto& [Beta, Shows] : {std::pair{30.0, false}, std::pair{80.0, true}}) {
    TPictureRecording Lines;
    View.Sink = &Lines;
    StartPicture(View, {-300, 300, -200, 20, Beta}, Cup, {TPictureStyle::Hidden, true});
    View.Sink = nullptr;
    const TPair At = View.ToPlane(Pole);
    int Points = 0; // pieces drawn as the pole alone
    for (const TRecordedLine& Line : Lines.Lines)
      Points += std::all_of(Line.Points.begin(), Line.Points.end(), [&](const TPair& P) {
        return std::hypot(P.first - At.first, P.second - At.second) < 1e-6;
      });
    if (Shows)
      EXPECT_GT(Points, 0);
    else
      EXPECT_EQ(Points, 0);
  }
}

TEST_F(SolidPictureTest, TheRasterHoldsExactlyThePiecesAVectorFileGets) {
  TPatchSet Set = Cube();
  for (const TPictureStyle Style : {TPictureStyle::Wire, TPictureStyle::Hidden}) {
    // A close window: parts of the picture leave the raster.
    TPictureRecording Lines;
    View.Sink = &Lines;
    StartPicture(View, {-120, 60, -150, 30, 40}, Set, {Style, true});
    View.Sink = nullptr;
    TCountingView Again;
    SetUpPictureView(Again);
    for (const TRecordedLine& Line : Lines.Lines) {
      for (const TPair& P : Line.Points)
        if (Line.Width == 1) { // a one-pixel segment off the raster is left out
          EXPECT_TRUE(0 <= RoundToInt32(P.first) && RoundToInt32(P.first) < 500 &&
                      0 <= RoundToInt32(P.second) && RoundToInt32(P.second) < 505);
        }
      Again.PlanePolyLine(Line.Points.data(), Line.Points.size(), Line.R, Line.G, Line.B,
                          Line.Width > 1);
    }
    EXPECT_EQ(Histogram(Again), Histogram(View)) << static_cast<int>(Style);
    EXPECT_EQ(Painted(Again), Painted(View)) << static_cast<int>(Style);
  }
}

TEST_F(SolidPictureTest, TheLitSurfaceHasTheColourItsNormalGives) {
  // The same square facing up and, its rows and columns swapped, down.
  const TPoint3D C00{-100, -100, 0}, C10{-100, 100, 0}, C01{100, -100, 0};
  const double Cosine = TowardViewer(20, 30).z; // the normal is (0, 0, 1)
  for (const bool Up : {true, false}) {
    const TPatchSet Set = {Up ? FlatPatch(C00, C01, C10) : FlatPatch(C00, C10, C01)};
    StartPicture(View, {-300, 300, -200, 20, 30}, Set, {TPictureStyle::Shaded, false});
    const TPair Centre = View.ToPlane({5, 5, 0}); // between the curves
    const TRgb8 Expected = ShadeOf(Up, Cosine);
    EXPECT_EQ(PixelAt(View, RoundToInt32(Centre.first), RoundToInt32(Centre.second)),
              (TRgb{Expected.R, Expected.G, Expected.B}));
    EXPECT_EQ(PixelAt(View, 5, 5), (TRgb{255, 255, 255})); // not covered
  }
  // A square (bilinear, as a file gives it) that covers the whole picture
  // leaves no pixel white, also
  // where an edge two of its triangles share runs through pixel centres
  // (seen from above at 45 degrees, a cell's diagonal is upright).
  for (const auto& [Alfa, X1] : {std::pair{45.0, -47.0}, std::pair{135.0, -43.0}}) {
    TPatch Square;
    Square.DegreeU = Square.DegreeV = 1;
    Square.Points = {{-100, -100, 0}, {-100, 100, 0}, {100, -100, 0}, {100, 100, 0}};
    const TPatchSet Whole = {Square};
    StartPicture(View, {X1, X1 + 100, -45, Alfa, 89}, Whole, {TPictureStyle::Shaded, false});
    int White = 0;
    for (int Y = 0; Y < View.CanvasHeight(); ++Y)
      for (int X = 0; X < View.CanvasWidth(); ++X)
        White += PixelAt(View, X, Y) == TRgb{255, 255, 255};
    EXPECT_EQ(White, 0) << Alfa;
  }
  // Lit from the viewer: full light where the normal points at it.
  const TRgb8 Full = ShadeOf(true, 1);
  EXPECT_EQ(Full.R, FrontColour.R);
  EXPECT_EQ(Full.B, FrontColour.B);
  EXPECT_LT(ShadeOf(false, 0).R, BackColour.R);
}

// The lit surface asks for many normals at once; each must be the one a
// single point gets, to the last bit, whatever the run's length, where the
// normal vanishes (a pole) and for patches off the bicubic path.
TEST(FacingCosinesTest, EachIsTheSinglePointsValue) {
  TPatch Curved = BuiltInPatchSet()[0];
  TPatch Pole = Curved;
  for (int J = 0; J < 4; ++J)
    Pole[0][J] = Pole[0][0]; // the first row collapsed: no normal at u = 0
  TPatch Rational = Curved;
  Rational.Weights.assign(16, 1.0);
  Rational.Weights[5] = 3;
  TPatch Quadratic;
  Quadratic.DegreeU = 2;
  Quadratic.Points.assign(Curved.Points.begin(), Curved.Points.begin() + 12);
  // The pole (u = 0) in the first lane and in the second.
  const std::vector<float> U = {0, 0.5f, 1, 0, 0.4999999f, 0.75f, 1e-7f, 0.999f, 0.3f};
  const std::vector<float> V = {0.3f, 0, 1, 0.5f, 0.7f, 0.5000001f, 0.1f, 0.6f, 0};
  const TPoint3D Toward = TowardViewer(20, 30);
  for (const TPatch* Patch : {&Curved, &Pole, &Rational, &Quadratic})
    for (std::size_t Count = 1; Count <= U.size(); ++Count) {
      std::vector<double> Cosines(Count);
      FacingCosines(*Patch, U.data(), V.data(), Count, Toward, Cosines.data());
      for (std::size_t K = 0; K < Count; ++K)
        EXPECT_EQ(Cosines[K], FacingCosine(*Patch, U[K], V[K], Toward))
            << "point " << K << " of " << Count;
    }
}

TEST_F(SolidPictureTest, DegenerateSetsDrawWithoutFault) {
  TPatch Pole = FlatPatch({-100, -100, 0}, {-100, 100, 50}, {100, -100, 0});
  for (int J = 0; J < 4; ++J)
    Pole[0][J] = {0, 0, 80}; // the first row collapsed to one point
  TPatch Point = PatchOfNet({});
  for (TPoint3D& C : Point.Points)
    C = {10, 20, 30};
  const TPatch EdgeOn = FlatPatch({0, -100, -100}, {0, 100, -100}, {0, -100, 100});
  const TPatchSet Set = {Pole, Point, EdgeOn,
                         FlatPatch({-100, -100, 0}, {-100, 100, 0}, {100, -100, 0}),
                         FlatPatch({-100, -100, 0}, {-100, 100, 0}, {100, -100, 0})};
  for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded})
    for (const auto& [Alfa, Beta] :
         {std::pair{20.0, 30.0}, std::pair{90.0, 1.0}, std::pair{200.0, 89.0}}) {
      View.Done = 0;
      EXPECT_NO_THROW(StartPicture(View, {-300, 300, -200, Alfa, Beta}, Set, {Style, true}));
      EXPECT_EQ(View.Done, 1);
      EXPECT_GT(Painted(View).size(), 1000u);
    }
}

// Scaling the set and the window by a power of two scales every step of the
// picture exactly, so the solid styles draw the same raster at any size of
// coordinates. (Products of huge tangents once overflowed, and tiny ones
// vanished: the lit surface came out flat and the outline went missing.)
TEST_F(SolidPictureTest, TheSolidPicturesAreTheSameAtAnyScale) {
  const auto Bytes = [](const TView3D& Of) {
    const std::uint8_t* const First = Of.Bitmap.ScanLine(0);
    return std::vector<std::uint8_t>(First, First + Of.Bitmap.SizeInBytes());
  };
  for (const TPatchSet& Set : {BuiltInPatchSet(), Cube()})
    for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded}) {
      StartPicture(View, {-300, 300, -200, 20, 30}, Set, {Style, true});
      const std::vector<std::uint8_t> Plain = Bytes(View);
      for (const double Scale : {std::ldexp(1.0, 250), std::ldexp(1.0, -300)}) {
        TPatchSet Scaled = Set;
        for (TPatch& Patch : Scaled)
          for (TPoint3D& P : Patch.Points)
            P = {P.x * Scale, P.y * Scale, P.z * Scale};
        TCountingView Other;
        SetUpPictureView(Other);
        StartPicture(Other, {-300 * Scale, 300 * Scale, -200 * Scale, 20, 30}, Scaled,
                     {Style, true});
        EXPECT_TRUE(Bytes(Other) == Plain) << Scale << " " << static_cast<int>(Style);
      }
    }
}

TEST_F(SolidPictureTest, FaultsAreTheWireframesFaults) {
  TPatchSet Set = BuiltInPatchSet();
  Set[0][3][3] = {1e12, 0, 0}; // beyond the pixel range
  for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded}) {
    EXPECT_THROW(StartPicture(View, {}, Set, {Style, true}), EFloatError);
    EXPECT_THROW(StartPicture(View, {0, 0, 0, 20, 30}, BuiltInPatchSet(), {Style, true}),
                 EFloatError);
  }
}

// The lit surface is coloured once the lines are drawn, only where none
// lies; a fault that stops the lines must not leave it uncoloured.
TEST_F(SolidPictureTest, APictureStoppedByAFaultKeepsItsLitSurface) {
  TPatchSet Set = BuiltInPatchSet();
  TPatch Wild = Set[0];
  // Its surface stays finite in the picture plane, far beyond the pixel
  // range: the picture stops at its net, after the first patch's.
  Wild[1][1] = {1e12, 0, 0};
  Set.push_back(Wild);
  EXPECT_THROW(StartPicture(View, {-300, 300, -200, 20, 30}, Set, {TPictureStyle::Shaded, true}),
               EFloatError);
  std::size_t Lit = 0, Lines = 0, Curves = 0;
  for (int J = 0; J < View.Bitmap.Height(); ++J)
    for (int I = 0; I < View.Bitmap.Width(); ++I) {
      const std::uint8_t* Pixel = View.Bitmap.ScanLine(J) + 3 * I;
      const TRgb8 Colour{Pixel[2], Pixel[1], Pixel[0]};
      const auto Is = [&](TRgb8 C) { return C.R == Colour.R && C.G == Colour.G && C.B == Colour.B; };
      if (Is(NetRowColour) || Is(NetColumnColour))
        ++Lines;
      else if (Is(MeshColour))
        ++Curves;
      else if (!Is({255, 255, 255}))
        ++Lit;
    }
  EXPECT_EQ(Curves, 0u); // no curve comes before the second net
  EXPECT_GT(Lines, 500u);
  EXPECT_GT(Lit, 20000u);
}

namespace {

// The bytes the program has allocated and not freed.
std::size_t HeapInUse() {
#ifdef QUILLMESH_ADDRESS_SANITIZER
  // The sanitizer's allocator replaces the C library's.
  return __sanitizer_get_current_allocated_bytes();
#else
  // Mapped blocks included: large buffers are mapped.
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
#endif
}

} // namespace

// The solid styles' mesh and bins take some 28 KB a patch and outlive the
// picture, so that the next one reuses them. They must not stay once a wire
// picture needs none, nor keep the size of a large set while a small one is
// drawn.
TEST_F(SolidPictureTest, TheSolidBuffersAreLetGoWhenNoLongerNeeded) {
  const auto InUse = [] { return static_cast<double>(HeapInUse()); };
  TPatchSet Large; // 1,000 squares side by side
  for (int I = 0; I < 40; ++I)
    for (int J = 0; J < 25; ++J) {
      const double X = -200 + 10 * I, Y = -125 + 10 * J;
      Large.push_back(FlatPatch({X, Y, 0}, {X, Y + 10, 0}, {X + 10, Y, 0}));
    }
  const TStartInputs Inputs{-300, 300, -200, 20, 30};
  const double Before = InUse();
  StartPicture(View, Inputs, Large, {TPictureStyle::Hidden, true});
  const double Solid = InUse() - Before;
  ASSERT_GT(Solid, 10e6); // the buffers this test is about
  StartPicture(View, Inputs, Large, {TPictureStyle::Wire, true});
  EXPECT_LT(InUse() - Before, Solid / 10);
  StartPicture(View, Inputs, Large, {TPictureStyle::Shaded, true});
  StartPicture(View, Inputs, BuiltInPatchSet(), {TPictureStyle::Shaded, true});
  // (The lit surface's buffers, the raster's size, stay.)
  EXPECT_LT(InUse() - Before, Solid / 4);
}

TEST(PictureStyleTest, NamesOnTheCommandLine) {
  EXPECT_EQ(StyleNamed("wire"), TPictureStyle::Wire);
  EXPECT_EQ(StyleNamed("hidden"), TPictureStyle::Hidden);
  EXPECT_EQ(StyleNamed("shaded"), TPictureStyle::Shaded);
  EXPECT_FALSE(StyleNamed("Hidden"));
  EXPECT_FALSE(StyleNamed(""));
}

} // namespace
