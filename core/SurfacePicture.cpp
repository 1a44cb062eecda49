#include "SurfacePicture.h"

#include "PatchGrid.h"
#include "View3D.h"

namespace {

// One family of iso-parametric curves of one patch: of constant u (u the
// outer parameter) or of constant v. The parameters advance by repeated
// addition (see TParameterRun); each loop runs 21 times. They are stored in
// the view before each curve is drawn, where a fault may stop the picture,
// as the loops that computed them would have left them.
void DrawCurves(TView3D& View, const TPatchGrid& Grid, bool ConstantU) {
  double& OuterField = ConstantU ? View.ParamU : View.ParamV;
  double& InnerField = ConstantU ? View.ParamV : View.ParamU;
  const TParameterRun& Outer = ConstantU ? Grid.U() : Grid.V();
  const TParameterRun& Inner = ConstantU ? Grid.V() : Grid.U();
  TPoint3D* const Curve = View.Curve.data();
  const std::size_t N = Inner.Count;

  for (std::size_t A = 0; A < Outer.Count; ++A) {
    // Two points at a time; an odd last point is evaluated twice.
    for (std::size_t B = 0; B < N; B += 2) {
      const std::size_t C = B + 1 < N ? B + 1 : B;
      if (ConstantU)
        Grid.Points(A, B, A, C, Curve[B], Curve[C]);
      else
        Grid.Points(B, A, C, A, Curve[B], Curve[C]);
    }
    OuterField = Outer.Values[A];
    InnerField = Inner.End;
    View.PolyLine3D(View.Curve, static_cast<std::uint16_t>(N), MeshColour.R, MeshColour.G,
                    MeshColour.B);
    OuterField = A + 1 < Outer.Count ? Outer.Values[A + 1] : Outer.End;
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
  TPatchGrid& Grid = View.Grid();
  for (const TControlNet& Net : Patches) {
    View.StepU = 0.05;
    View.StepV = 0.05;
    Grid.Prepare(Net, View.StepU, View.StepV);
    DrawCurves(View, Grid, true);
    DrawCurves(View, Grid, false);
  }

  View.PictureDone(Alfa, Beta);
}
