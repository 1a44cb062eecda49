#include "View3D.h"

#include "FloatError.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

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
