#include "SurfacePicture.h"

#include "Bezier.h"
#include "View3D.h"

namespace {

// One family of iso-parametric curves of one patch: of constant u (u the
// outer parameter) or of constant v. The parameters advance by repeated
// addition; the bound 1 + step keeps the last value (1 plus a rounding
// error) in the loop, so each loop runs 21 times. They are kept in locals
// while the points are evaluated and stored in the view before each curve
// is drawn, where a fault may stop the picture.
void DrawCurves(TView3D& View, const TControlNet& Net, bool ConstantU) {
  double& OuterField = ConstantU ? View.ParamU : View.ParamV;
  double& InnerField = ConstantU ? View.ParamV : View.ParamU;
  const double OuterStep = ConstantU ? View.StepU : View.StepV;
  const double InnerStep = ConstantU ? View.StepV : View.StepU;
  TPoint3D* const Curve = View.Curve.data();

  double Outer = 0;
  while (Outer <= 1 + OuterStep) {
    double Inner = 0;
    std::uint16_t N = 0;
    while (Inner <= 1 + InnerStep) {
      // Two points at a time where the loop has two more values: the same
      // values, added up the same way, evaluated side by side.
      const double Next = Inner + InnerStep;
      if (Next <= 1 + InnerStep) {
        if (ConstantU)
          SurfacePoints(Net, Curve[N], Curve[N + 1], Outer, Inner, Outer, Next);
        else
          SurfacePoints(Net, Curve[N], Curve[N + 1], Inner, Outer, Next, Outer);
        N = static_cast<std::uint16_t>(N + 2);
        Inner = Next + InnerStep;
      } else {
        if (ConstantU)
          SurfacePoint(Net, Curve[N], Outer, Inner);
        else
          SurfacePoint(Net, Curve[N], Inner, Outer);
        ++N;
        Inner = Next;
      }
    }
    OuterField = Outer;
    InnerField = Inner;
    View.PolyLine3D(View.Curve, N, MeshColour.R, MeshColour.G, MeshColour.B);
    Outer = Outer + OuterStep;
    OuterField = Outer;
  }
}

void DrawNet(TView3D& View, const TControlNet& Net) {
  for (int I = 0; I < 4; ++I) {
    for (int J = 0; J < 4; ++J)
      View.Curve[J] = Net[I][J];
    View.CanvasPolyLine3D(View.Curve, 4, NetRowColour.R, NetRowColour.G, NetRowColour.B);
  }
  for (int J = 0; J < 4; ++J) {
    for (int I = 0; I < 4; ++I)
      View.Curve[I] = Net[I][J];
    View.CanvasPolyLine3D(View.Curve, 4, NetColumnColour.R, NetColumnColour.G, NetColumnColour.B);
  }
}

} // namespace

// A fault anywhere abandons the picture where it happens: what was drawn
// stays in the raster and the picture is not reported done.
void DrawSurface(TView3D& View, std::span<const TControlNet> Patches, double Alfa, double Beta) {
  View.Y2 = WindowTop(View.X1, View.X2, View.Y1, View.CanvasWidth(), View.CanvasHeight());
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetAxonometry(Alfa, Beta);

  for (const TControlNet& Net : Patches)
    DrawNet(View, Net);
  for (const TControlNet& Net : Patches) {
    View.StepU = 0.05;
    View.StepV = 0.05;
    DrawCurves(View, Net, true);
    DrawCurves(View, Net, false);
  }

  View.PictureDone(Alfa, Beta);
}
