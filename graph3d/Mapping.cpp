#include "Graph3d_2005.h"

#include "FloatError.h"

double WindowTop(double Left, double Right, double Bottom, int Width, int Height) {
  const double Span = CheckedResult(Right - Left);
  const double Rows = CheckedResult(Span * Height);
  return CheckedResult(CheckedDivide(Rows, Width) + Bottom);
}

// The window [Left, Right] x [Bottom, Top] fills the raster: Left maps to
// column 0 and Right to column W, Top to row 0 and Bottom to row H. The
// edges themselves are not stored here.
void TDraw3D::SetWindow(double Left, double Right, double Bottom, double Top) {
  const int W = Image->width();
  const int H = Image->height();
  ScaleX = CheckedDivide(W, CheckedResult(Right - Left));
  ScaleY = CheckedDivide(H, CheckedResult(Top - Bottom));
  OffsetX = CheckedResult(-Left * ScaleX);
  OffsetY = CheckedResult(Top * ScaleY);
}

std::int32_t TDraw3D::ScreenX(double X) const {
  return RoundToInt32(CheckedResult(CheckedResult(ScaleX * X) + OffsetX));
}

// World y grows upwards, rows grow downwards.
std::int32_t TDraw3D::ScreenY(double Y) const {
  return RoundToInt32(CheckedResult(OffsetY - CheckedResult(ScaleY * Y)));
}
