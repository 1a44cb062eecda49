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

  // The parameters advance by repeated addition; the bound 1 + step keeps
  // the last value (1 plus a rounding error) in the loop, so each loop runs
  // 21 times. They are kept in locals while the points are evaluated and
  // stored in the view before each curve is drawn, where a fault may stop
  // the picture.
  View.StepU = 0.05;
  View.StepV = 0.05;
  const double StepU = View.StepU, StepV = View.StepV;
  TPoint3D* const Curve = View.Curve.data();

  double U = 0;
  while (U <= 1 + StepU) {
    double V = 0;
    std::uint16_t N = 0;
    while (V <= 1 + StepV) {
      SurfacePoint(Curve[N], U, V);
      ++N;
      V = V + StepV;
    }
    View.ParamU = U;
    View.ParamV = V;
    View.PolyLine3D(View.Curve, N, Mesh[0], Mesh[1], Mesh[2]);
    U = U + StepU;
    View.ParamU = U;
  }
  double V = 0;
  while (V <= 1 + StepV) {
    U = 0;
    std::uint16_t N = 0;
    while (U <= 1 + StepU) {
      SurfacePoint(Curve[N], U, V);
      ++N;
      U = U + StepU;
    }
    View.ParamU = U;
    View.ParamV = V;
    View.PolyLine3D(View.Curve, N, Mesh[0], Mesh[1], Mesh[2]);
    V = V + StepV;
    View.ParamV = V;
  }

  View.Image->Repaint();
  View.Image->setAccessibleDescription(Describe(View, Alfa, Beta));
}
