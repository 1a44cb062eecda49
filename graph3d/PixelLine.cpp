#include "Graph3d_2005.h"

#include <algorithm>
#include <utility>

// The integer midpoint line, written pixel by pixel into the raster.
// Callers need not clip: a segment with either end off the raster is left
// out entirely.
void TDraw3D::PixelLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B) {
  const int W = Image->width();
  const int H = Image->height();
  if (!(0 <= P1.x && P1.x < W && 0 <= P1.y && P1.y < H && 0 <= P2.x && P2.x < W && 0 <= P2.y &&
        P2.y < H))
    return;

  if (P2.x < P1.x)
    std::swap(P1, P2);
  const int Dx = P2.x - P1.x; // >= 0
  const int Dy = P2.y - P1.y;

  // Both ends are on the raster, and so is every pixel between them.
  TBitmap& Raster = Image->Bitmap;
  std::uint8_t* const Base = Raster.ScanLine(0);
  const std::ptrdiff_t Stride = Raster.BytesPerLine();
  auto Plot = [&](int X, int Y) {
    std::uint8_t* Pixel = Base + Y * Stride + 3 * X;
    Pixel[0] = B;
    Pixel[1] = G;
    Pixel[2] = R;
  };

  Plot(P1.x, P1.y);
  int X = P1.x, Y = P1.y;
  if (Dx == 0 && Dy > 0) {
    while (Y < P2.y)
      Plot(X, ++Y);
  } else if (Dx == 0) {
    while (Y > P2.y)
      Plot(X, --Y);
  } else if (Dy == 0) {
    while (X < P2.x)
      Plot(++X, Y);
  } else if (Dy == Dx) {
    while (X < P2.x)
      Plot(++X, ++Y);
  } else if (Dy == -Dx) {
    while (X < P2.x)
      Plot(++X, --Y);
  } else {
    const int M = Dy > 0 ? Dy : -Dy;
    const int S = Dy > 0 ? 1 : -1;
    // The minor step is taken when e is strictly positive. It is written as
    // arithmetic rather than a branch: along a line its pattern is too
    // irregular for the branch predictor.
    if (M > Dx) {
      // Steep: one row per step, a column step when e > 0.
      int E = 2 * Dx - M;
      while (Y != P2.y) {
        Y += S;
        const int Step = E > 0;
        X += Step;
        E += 2 * Dx - 2 * M * Step;
        Plot(X, Y);
      }
    } else {
      // Shallow: one column per step, a row step when e > 0.
      int E = 2 * M - Dx;
      while (X < P2.x) {
        ++X;
        const int Step = E > 0;
        Y += S * Step;
        E += 2 * M - 2 * Dx * Step;
        Plot(X, Y);
      }
    }
  }
}

TPixelPoint TDraw3D::ToPixel(const TPoint3D& P) const {
  const TPair Q = Project(P);
  return {ScreenX(Q.first), ScreenY(Q.second)};
}

void TDraw3D::Line3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
                     std::uint8_t B) {
  const TPixelPoint P1 = ToPixel(From);
  const TPixelPoint P2 = ToPixel(To);
  PixelLine(P1, P2, R, G, B);
}

void TDraw3D::PolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                         std::uint8_t G, std::uint8_t B) {
  EachSegment(Points, Count, [&](TPixelPoint P1, TPixelPoint P2) { PixelLine(P1, P2, R, G, B); });
}
