#include "View3D.h"

#include "FloatError.h"

double WindowTop(double Left, double Right, double Bottom, int Width, int Height) {
  const double Span = CheckedResult(Right - Left);
  const double Rows = CheckedResult(Span * Height);
  return CheckedResult(CheckedDivide(Rows, Width) + Bottom);
}

// The window [Left, Right] x [Bottom, Top] fills the raster: Left maps to
// column 0 and Right to column W, Top to row 0 and Bottom to row H. The
// edges themselves are not stored here.
void TView3D::SetWindow(double Left, double Right, double Bottom, double Top) {
  const int W = CanvasWidth();
  const int H = CanvasHeight();
  ScaleX = CheckedDivide(W, CheckedResult(Right - Left));
  ScaleY = CheckedDivide(H, CheckedResult(Top - Bottom));
  OffsetX = CheckedResult(-Left * ScaleX);
  OffsetY = CheckedResult(Top * ScaleY);
}

namespace {

double PlaneX(const TView3D& View, double X) {
  return CheckedResult(CheckedResult(View.ScaleX * X) + View.OffsetX);
}

// World y grows upwards, rows grow downwards.
double PlaneY(const TView3D& View, double Y) {
  return CheckedResult(View.OffsetY - CheckedResult(View.ScaleY * Y));
}

} // namespace

std::int32_t TView3D::ScreenX(double X) const { return RoundToInt32(PlaneX(*this, X)); }

std::int32_t TView3D::ScreenY(double Y) const { return RoundToInt32(PlaneY(*this, Y)); }

TPair TView3D::ToPlane(const TPoint3D& P) const {
  const TPair Q = Project(P);
  return {PlaneX(*this, Q.first), PlaneY(*this, Q.second)};
}
