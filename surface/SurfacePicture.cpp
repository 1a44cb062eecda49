#include "SurfacePicture.h"

#include "Bezier.h"
#include "ControlNet.h"
#include "Graph3d_2005.h"

#include <cstdint>

namespace {

constexpr std::uint8_t Rows[3] = {200, 0, 0};
constexpr std::uint8_t Columns[3] = {0, 180, 0};
constexpr std::uint8_t Mesh[3] = {0, 0, 200};

QString Describe(const TDraw3D& View, double Alfa, double Beta) {
  return QStringLiteral("Bicubic Bezier surface with its control net, viewed at a horizontal "
                        "angle of %1 and a vertical angle of %2 degrees; world window x from "
                        "%3 to %4, y from %5 to %6")
      .arg(Alfa)
      .arg(Beta)
      .arg(View.X1)
      .arg(View.X2)
      .arg(View.Y1)
      .arg(View.Y2);
}

// One family of iso-parametric curves: of constant u (u the outer
// parameter) or of constant v. The parameters advance by repeated addition;
// the bound 1 + step keeps the last value (1 plus a rounding error) in the
// loop, so each loop runs 21 times. They are kept in locals while the
// points are evaluated and stored in the view before each curve is drawn,
// where a fault may stop the picture.
void DrawCurves(TDraw3D& View, bool ConstantU) {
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
          SurfacePoints(Curve[N], Curve[N + 1], Outer, Inner, Outer, Next);
        else
          SurfacePoints(Curve[N], Curve[N + 1], Inner, Outer, Next, Outer);
        N = static_cast<std::uint16_t>(N + 2);
        Inner = Next + InnerStep;
      } else {
        if (ConstantU)
          SurfacePoint(Curve[N], Outer, Inner);
        else
          SurfacePoint(Curve[N], Inner, Outer);
        ++N;
        Inner = Next;
      }
    }
    OuterField = Outer;
    InnerField = Inner;
    View.PolyLine3D(View.Curve, N, Mesh[0], Mesh[1], Mesh[2]);
    Outer = Outer + OuterStep;
    OuterField = Outer;
  }
}

} // namespace

// A fault anywhere abandons the picture where it happens: what was drawn
// stays in the raster and the final repaint is not made.
void DrawSurface(TDraw3D& View, double Alfa, double Beta) {
  const int W = View.Image->width();
  const int H = View.Image->height();
  View.Y2 = WindowTop(View.X1, View.X2, View.Y1, W, H);
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetAxonometry(Alfa, Beta);

  for (int I = 0; I < 4; ++I) {
    for (int J = 0; J < 4; ++J)
      View.Curve[J] = ControlPoints[I][J];
    View.CanvasPolyLine3D(View.Curve, 4, Rows[0], Rows[1], Rows[2]);
  }
  for (int J = 0; J < 4; ++J) {
    for (int I = 0; I < 4; ++I)
      View.Curve[I] = ControlPoints[I][J];
    View.CanvasPolyLine3D(View.Curve, 4, Columns[0], Columns[1], Columns[2]);
  }

  View.StepU = 0.05;
  View.StepV = 0.05;
  DrawCurves(View, true);
  DrawCurves(View, false);

  View.Image->Repaint();
  View.Image->setAccessibleDescription(Describe(View, Alfa, Beta));
}
