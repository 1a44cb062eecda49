#include "View3D.h"

#include "FloatError.h"
#include "PatchGrid.h"
#include "SolidPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>

TView3D::TView3D() = default;
TView3D::~TView3D() = default;

TPatchGrid& TView3D::Grid() {
  // Not cleared: its tables are filled before they are read, and are sized
  // for the longest run, most of which a picture never touches.
  if (!PatchGrid)
    PatchGrid = std::make_unique_for_overwrite<TPatchGrid>();
  return *PatchGrid;
}

TSolidPicture& TView3D::Solid(std::size_t PatchCount) {
  if (SolidWork && PatchCount < SolidPatchCount / 4)
    ReleaseSolid();
  if (!SolidWork)
    SolidWork = std::make_unique<TSolidPicture>();
  SolidPatchCount = std::max(SolidPatchCount, PatchCount);
  return *SolidWork;
}

void TView3D::ReleaseSolid() {
  SolidWork.reset();
  SolidPatchCount = 0;
}

void TView3D::SetCanvasSize(int W, int H) {
  RasterChanged();
  Bitmap.Reset(W, H);
}

void TView3D::ClearCanvas(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  const int W = Bitmap.Width();
  const int H = Bitmap.Height();
  if (W <= 0 || H <= 0)
    return;
  RasterChanged();
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(W);
  std::uint8_t* First = Bitmap.ScanLine(0);
  // A grey (white above all) is one byte repeated, and the rows lie back
  // to back: a single fill of the whole raster.
  if (R == G && G == B) {
    std::memset(First, R, Bitmap.SizeInBytes());
    return;
  }
  // Otherwise write the first row pixel by pixel and copy it to the others.
  for (int X = 0; X < W; ++X)
    Bitmap.SetPixel(X, 0, R, G, B);
  for (int Y = 1; Y < H; ++Y)
    std::memcpy(Bitmap.ScanLine(Y), First, RowBytes);
}

// The world window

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

// The axonometry

// The axis images come from the trace triangle of the picture plane, the
// descriptive-geometry construction: the plane n.p = 1 meets the axes at
// X, Y and Z; the angles of that triangle seen from n (the foot of the
// perpendicular from the origin) give the directions of the axis images,
// and the angles at the trace points give their foreshortening.

namespace {

// Q - P: the vector from P to Q.
TPoint3D Difference(const TPoint3D& P, const TPoint3D& Q) {
  return {CheckedResult(Q.x - P.x), CheckedResult(Q.y - P.y), CheckedResult(Q.z - P.z)};
}

double Dot(const TPoint3D& P, const TPoint3D& Q) {
  return CheckedResult(CheckedResult(CheckedResult(P.x * Q.x) + CheckedResult(P.y * Q.y)) +
                       CheckedResult(P.z * Q.z));
}

double Length(const TPoint3D& P) { return CheckedSqrt(Dot(P, P)); }

double Cosine(const TPoint3D& P, const TPoint3D& Q) {
  return CheckedDivide(CheckedDivide(Dot(P, Q), Length(P)), Length(Q));
}

// sqrt(1 - c^2) for a cosine c. Where the true value is 0 (two axis images
// collinear: reduced angle exactly 90) rounding leaves the argument a few
// units of rounding either side of zero. Below zero would be a fault, above
// it the square root would blow that noise up to about 1e-8; both are zero.
double Sine(double C) {
  double Argument = 1.0 - C * C;
  if (std::fabs(Argument) <= 8 * std::numeric_limits<double>::epsilon())
    Argument = 0.0;
  return CheckedSqrt(Argument);
}

double Radians(double Degrees) {
  return CheckedResult(CheckedResult(Degrees * std::numbers::pi) * (1.0 / 180.0));
}

} // namespace

void TView3D::SetAxonometry(double Alfa, double Beta) {
  // 1. Bring the horizontal angle into the first quadrant (at most twice).
  double A = Alfa;
  if (A > 90)
    A = A - 90;
  if (A > 90)
    A = A - 90;

  // 2.-3. The unit viewing direction.
  const double Az = Radians(A);
  const double El = Radians(Beta);
  const TPoint3D N{std::cos(Az) * std::cos(El), std::sin(Az) * std::cos(El), std::sin(El)};

  // 4. The trace points and the origin.
  const TPoint3D X{CheckedDivide(1, N.x), 0, 0};
  const TPoint3D Y{0, CheckedDivide(1, N.y), 0};
  const TPoint3D Z{0, 0, CheckedDivide(1, N.z)};
  const TPoint3D O{0, 0, 0};

  // 5. The angles between the axis images, and the foreshortening ratios.
  const double Cxz = Cosine(Difference(N, X), Difference(N, Z));
  const double Cyz = Cosine(Difference(N, Y), Difference(N, Z));
  const double Cx = Cosine(Difference(X, O), Difference(X, N));
  const double Cy = Cosine(Difference(Y, O), Difference(Y, N));

  // 6. The z axis is vertical, x to its left, y to its right.
  AxisX = {-Cx * Sine(Cxz), Cx * Cxz};
  AxisY = {Cy * Sine(Cyz), Cy * Cyz};
  AxisZ = {0, std::cos(El)};

  // 7. Quarter turns for horizontal angles beyond the first quadrant.
  if (Alfa >= 270) {
    AxisX.first = -AxisX.first;
    AxisY.second = -AxisY.second;
  } else if (Alfa > 90) {
    double R = Alfa;
    do {
      R = R - 90;
      const TPair OldX = AxisX;
      AxisX = {-AxisY.first, -AxisY.second};
      AxisY = OldX;
    } while (R > 90);
  }
}

TPair TView3D::Project(const TPoint3D& P) const {
  return {CheckedResult(AxisX.first * P.x + AxisY.first * P.y + AxisZ.first * P.z),
          CheckedResult(AxisX.second * P.x + AxisY.second * P.y + AxisZ.second * P.z)};
}

// One-pixel lines

// The integer midpoint line, written pixel by pixel into the raster.
// Callers need not clip: a segment with either end off the raster is left
// out entirely.
//
// After the ends are put in order (left end first), the pixels are those of
// this table, taking the first case that holds, with M = |Dy|:
//
//   Dx = 0, Dy > 0    vertical, downwards     one row per step
//   Dx = 0            vertical, upwards       one row per step (none if Dy = 0)
//   Dy = 0            horizontal              one column per step
//   Dy = Dx           diagonal, downwards     a row and a column per step
//   Dy = -Dx          diagonal, upwards       a row and a column per step
//   M > Dx            steep                   e := 2 Dx - M; one row per step, and a
//                                             column when e > 0; e += 2 Dx - 2 M [step]
//   otherwise         shallow                 e := 2 M - Dx; one column per step, and a
//                                             row when e > 0; e += 2 M - 2 Dx [step]
//
// The first five are the midpoint walk itself with an e that never (straight
// lines: e <= 0 throughout) or always (diagonals: e = M > 0 throughout) calls
// for the minor step. So one walk along the longer axis writes every case,
// without the per-segment branches that a mixed mesh makes the processor
// mispredict.
void TView3D::PixelLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B) {
  RasterChanged();
  DrawPixelLine(P1, P2, R, G, B);
}

void TView3D::DrawPixelLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t R, std::uint8_t G,
                            std::uint8_t B) {
  TBitmap& Raster = Bitmap;
  const int W = Raster.Width();
  const int H = Raster.Height();
  if (!(0 <= P1.x && P1.x < W && 0 <= P1.y && P1.y < H && 0 <= P2.x && P2.x < W && 0 <= P2.y &&
        P2.y < H))
    return;

  if (P2.x < P1.x)
    std::swap(P1, P2);
  const int Dx = P2.x - P1.x; // >= 0
  const int Dy = P2.y - P1.y;
  const int M = Dy < 0 ? -Dy : Dy;
  const bool Steep = M > Dx;
  const int Major = Steep ? M : Dx;
  const int Minor = Steep ? Dx : M;

  // Both ends are on the raster, and so is every pixel between them.
  const std::ptrdiff_t Stride = Raster.BytesPerLine();
  const std::ptrdiff_t RowStep = Dy < 0 ? -Stride : Stride;
  const std::ptrdiff_t MajorStep = Steep ? RowStep : 3;
  const std::ptrdiff_t MinorStep = Steep ? 3 : RowStep;
  std::uint8_t* Pixel = Raster.ScanLine(P1.y) + 3 * P1.x;
  auto Write = [&] {
    Pixel[0] = B;
    Pixel[1] = G;
    Pixel[2] = R;
  };

  Write();
  int E = 2 * Minor - Major;
  // The two ways a step can go, chosen by selection rather than a branch
  // (along a line the pattern is too irregular for the branch predictor)
  // and rather than a multiplication, which would lengthen the chain from
  // one error term to the next that bounds this loop.
  const int Straight = 2 * Minor, Diagonal = 2 * Minor - 2 * Major;
  const std::ptrdiff_t StraightStep = MajorStep, DiagonalStep = MajorStep + MinorStep;
  for (int K = 0; K < Major; ++K) {
    const bool Turn = E > 0;
    Pixel += Turn ? DiagonalStep : StraightStep;
    E += Turn ? Diagonal : Straight;
    Write();
  }
}

void TView3D::Report(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                     std::uint8_t G, std::uint8_t B, int Width) {
  const std::size_t Used = Count < Points.size() ? Count : Points.size();
  if (Used < 2)
    return;
  PlaneWork.resize(Used);
  Pixels.resize(Used);
  for (std::size_t K = 0; K < Used; ++K) {
    PlaneWork[K] = ToPlane(Points[K]);
    Pixels[K] = ToPixel(Points[K]);
  }
  ReportPlane(PlaneWork.data(), Pixels.data(), Used, R, G, B, Width);
}

void TView3D::ReportPlane(const TPair* Plane, const TPixelPoint* Pixel, std::size_t Count,
                          std::uint8_t R, std::uint8_t G, std::uint8_t B, int Width) {
  // The pen clips its lines to the raster: they are reported whole.
  if (Width > 1) {
    Sink->Polyline(Plane, Count, R, G, B, Width);
    return;
  }
  const int W = CanvasWidth(), H = CanvasHeight();
  const auto OnRaster = [W, H](TPixelPoint P) { return 0 <= P.x && P.x < W && 0 <= P.y && P.y < H; };
  std::size_t Start = 0;
  for (std::size_t K = 1; K < Count; ++K) {
    if (OnRaster(Pixel[K - 1]) && OnRaster(Pixel[K]))
      continue;
    if (K - 1 > Start)
      Sink->Polyline(Plane + Start, K - Start, R, G, B, 1);
    Start = K;
  }
  if (Count - 1 > Start)
    Sink->Polyline(Plane + Start, Count - Start, R, G, B, 1);
}

void TView3D::PlanePolyLine(const TPair* Points, std::size_t Count, std::uint8_t R,
                            std::uint8_t G, std::uint8_t B, bool Pen) {
  RasterChanged();
  Pixels.resize(Count);
  for (std::size_t K = 0; K < Count; ++K)
    Pixels[K] = {RoundToInt32(Points[K].first), RoundToInt32(Points[K].second)};
  for (std::size_t K = 1; K < Count; ++K) {
    if (Pen)
      PenLine(Pixels[K - 1], Pixels[K], R, G, B);
    else
      DrawPixelLine(Pixels[K - 1], Pixels[K], R, G, B);
  }
  if (Sink != nullptr)
    ReportPlane(Points, Pixels.data(), Count, R, G, B, Pen ? Canvas.Pen.Width : 1);
}

TPixelPoint TView3D::ToPixel(const TPoint3D& P) const {
  const TPair Q = Project(P);
  return {ScreenX(Q.first), ScreenY(Q.second)};
}

void TView3D::Line3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
                     std::uint8_t B) {
  const TPixelPoint P1 = ToPixel(From);
  const TPixelPoint P2 = ToPixel(To);
  PixelLine(P1, P2, R, G, B);
}

void TView3D::PolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                         std::uint8_t G, std::uint8_t B) {
  RasterChanged();
  EachSegment(Points, Count,
              [&](TPixelPoint P1, TPixelPoint P2) { DrawPixelLine(P1, P2, R, G, B); });
  if (Sink != nullptr) [[unlikely]]
    Report(Points, Count, R, G, B, 1);
}

// Pen lines through the canvas

void TView3D::PenLine(TPixelPoint From, TPixelPoint To, std::uint8_t R, std::uint8_t G,
                      std::uint8_t B) {
  Canvas.Pen.Color = R + 256 * G + 65536 * B;
  Canvas.MoveTo(From.x, From.y);
  Canvas.LineTo(To.x, To.y);
}

void TView3D::CanvasLine3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
  const TPixelPoint P1 = ToPixel(From);
  const TPixelPoint P2 = ToPixel(To);
  RasterChanged();
  PenLine(P1, P2, R, G, B);
}

// One move-to and one line-to per segment.
void TView3D::CanvasPolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                               std::uint8_t G, std::uint8_t B) {
  RasterChanged();
  EachSegment(Points, Count, [&](TPixelPoint P1, TPixelPoint P2) { PenLine(P1, P2, R, G, B); });
  if (Sink != nullptr) [[unlikely]]
    Report(Points, Count, R, G, B, Canvas.Pen.Width);
}
