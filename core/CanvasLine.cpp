#include "View3D.h"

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
