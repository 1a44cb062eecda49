#include "SurfacePicture.h"
#include "PatchDefinition.h"
#include "ControlNet.h"
#include "FloatError.h"
#include "Bezier.h"
#include "StartPicture.h"
#include "ViewFixture.h"

#include <algorithm>

namespace {

constexpr TRgb White{255, 255, 255}, Red{200, 0, 0}, Green{0, 180, 0}, Blue{0, 0, 200};

class SurfacePictureTest : public ViewFixture {
protected:
  SurfacePictureTest() {
    View.X1 = -300;
    View.X2 = 300;
    View.Y1 = -200;
  }

  TFloatFault FaultOf(double Alfa, double Beta) {
    try {
      DrawSurface(View, Net, Alfa, Beta);
    } catch (const EFloatError& Error) {
      return Error.Fault();
    }
    ADD_FAILURE() << "no fault";
    return {};
  }

  TPatchSet Net = BuiltInPatchSet();
};

TEST_F(SurfacePictureTest, DefaultPicture) {
  DrawSurface(View, Net, 20, 30);
  EXPECT_EQ(View.Y2, 406.0);
  EXPECT_EQ(View.Done, 1); // reported complete, for the repaint

  // Where the corners of the net land.
  const std::pair<TPoint3D, std::pair<int, int>> Corners[] = {{{-150, -150, 150}, {175, 150}},
                                                              {{150, -150, 10}, {90, 368}},
                                                              {{-150, 150, -100}, {410, 373}},
                                                              {{150, 150, -100}, {325, 491}}};
  for (const auto& [Point, Pixel] : Corners) {
    const TPair Q = View.Project(Point);
    EXPECT_EQ(View.ScreenX(Q.first), Pixel.first);
    EXPECT_EQ(View.ScreenY(Q.second), Pixel.second);
    // The mesh passes through the corners and is drawn last, over the net.
    EXPECT_EQ(PixelAt(View, Pixel.first, Pixel.second), Blue);
  }

  // Only the four colours, all present, and nothing outside the net's
  // extent (the 2-pixel pen may spill one pixel up and left).
  const auto Counts = Histogram(View);
  EXPECT_EQ(Counts.size(), 4u);
  for (const TRgb& Colour : {White, Red, Green, Blue})
    EXPECT_GT(Counts.count(Colour), 0u);
  for (const auto& [X, Y] : Painted(View)) {
    ASSERT_GE(X, 89);
    ASSERT_LE(X, 411);
    ASSERT_GE(Y, 80);
    ASSERT_LE(Y, 492);
  }

  // The loops ran 21 times each by repeated addition, and the working
  // array holds the last curve of constant v (v = 1 plus a rounding error).
  EXPECT_EQ(View.ParamU, 1.0500000000000003);
  EXPECT_EQ(View.ParamV, 1.0500000000000003);
  EXPECT_EQ(View.StepU, 0.05);
  EXPECT_NEAR(View.Curve[0].x, 150, 1e-9);
  EXPECT_NEAR(View.Curve[0].y, -150, 1e-9);
  EXPECT_NEAR(View.Curve[20].x, 150, 1e-9);
  EXPECT_NEAR(View.Curve[20].y, 150, 1e-9);
  EXPECT_EQ(View.Curve[21].x, 0); // never written
}

TEST_F(SurfacePictureTest, ZeroNetCollapsesEveryCurveToTheOrigin) {
  Net = {PatchOfNet({})};
  DrawSurface(View, Net, 20, 30);
  TPixelSet BluePixels;
  for (const auto& [X, Y] : Painted(View))
    if (PixelAt(View, X, Y) == Blue)
      BluePixels.insert({X, Y});
  EXPECT_EQ(BluePixels, (TPixelSet{{250, 338}}));
}

TEST_F(SurfacePictureTest, ZeroWindowFailsBeforeDrawing) {
  View.X1 = View.X2 = View.Y1 = 0;
  EXPECT_EQ(FaultOf(20, 30), TFloatFault::DivisionByZero);
  EXPECT_TRUE(Painted(View).empty());
  EXPECT_EQ(View.Done, 0);
}

TEST_F(SurfacePictureTest, ZeroAngleFailsAfterTheWindowIsSet) {
  EXPECT_EQ(FaultOf(0, 30), TFloatFault::DivisionByZero);
  EXPECT_EQ(View.Y2, 406.0);
  EXPECT_EQ(View.OffsetX, 250.0);
  EXPECT_TRUE(Painted(View).empty());
  EXPECT_EQ(View.Done, 0);
}

TEST_F(SurfacePictureTest, FaultMidwayKeepsWhatWasDrawn) {
  // A point beyond the pixel range in the last row of the net: three red
  // rows are drawn, then the picture is abandoned.
  Net[0][3][3] = {1e12, 0, 0};
  EXPECT_EQ(FaultOf(20, 30), TFloatFault::InvalidOperation);
  const auto Counts = Histogram(View);
  EXPECT_GT(Counts.count(Red), 0u);
  EXPECT_EQ(Counts.count(Green), 0u);
  EXPECT_EQ(Counts.count(Blue), 0u);
  EXPECT_EQ(View.Done, 0);
}

} // namespace

namespace {

// The picture of a patch set by its definition, with the plain evaluator:
// the nets of all patches in order (rows red, then columns green), then
// the curves of all patches in order (21 of constant u, then 21 of
// constant v, parameters by repeated addition).
void ReferenceSetPicture(TView3D& View, const TPatchSet& Set, double Alfa, double Beta) {
  View.ClearCanvas(255, 255, 255);
  View.Y2 = WindowTop(View.X1, View.X2, View.Y1, 500, 505);
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetAxonometry(Alfa, Beta);
  TPointArray Line{};
  for (const TPatch& Net : Set) {
    for (int I = 0; I < 4; ++I) {
      for (int J = 0; J < 4; ++J)
        Line[J] = Net[I][J];
      View.CanvasPolyLine3D(Line, 4, 200, 0, 0);
    }
    for (int J = 0; J < 4; ++J) {
      for (int I = 0; I < 4; ++I)
        Line[I] = Net[I][J];
      View.CanvasPolyLine3D(Line, 4, 0, 180, 0);
    }
  }
  for (const TPatch& Net : Set)
    for (const bool ConstantU : {true, false})
      for (double Outer = 0; Outer <= 1.05; Outer = Outer + 0.05) {
        std::uint16_t N = 0;
        for (double Inner = 0; Inner <= 1.05; Inner = Inner + 0.05)
          SurfacePoint(NetOf(Net), Line[N++], ConstantU ? Outer : Inner, ConstantU ? Inner : Outer);
        EXPECT_EQ(N, 21);
        View.PolyLine3D(Line, N, 0, 0, 200);
      }
}

bool SameRaster(const TBitmap& A, const TBitmap& B) {
  return A.SizeInBytes() == B.SizeInBytes() &&
         std::equal(A.ScanLine(0), A.ScanLine(0) + A.SizeInBytes(), B.ScanLine(0));
}

TEST(PatchSetPicture, ASetIsDrawnNetsFirstThenCurvesInFileOrder) {
  // The built-in patch and two neighbours sharing its edges, one of them
  // tilted, so that later lines cross earlier ones.
  TPatchSet Set(3, BuiltInPatchSet()[0]);
  for (auto& C : Set[1].Points)
    C.x += 300;
  for (auto& C : Set[2].Points)
    C = {C.x, C.y - 300, C.z * 0.5 + C.x * 0.3};
  for (const auto& Angles : {std::pair{20.0, 30.0}, {200.0, 45.0}}) {
    TView3D Drawn, Expected;
    for (TView3D* View : {&Drawn, &Expected}) {
      SetUpPictureView(*View);
      View->X1 = -600;
      View->X2 = 800;
      View->Y1 = -500;
    }
    RedrawPicture(Drawn, Set, Angles.first, Angles.second);
    ReferenceSetPicture(Expected, Set, Angles.first, Angles.second);
    EXPECT_TRUE(SameRaster(Drawn.Bitmap, Expected.Bitmap)) << Angles.first;
  }
}

} // namespace
