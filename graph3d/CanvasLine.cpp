/*
 * Strokes the segments between 3-D points with the image canvas's pen, changing its colour but not
 * its width.
 */
#include "Graph3d_2005.h"

#include <algorithm>

void TDraw3D::CanvasLine3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
                           std::uint8_t B) {
  const TPixelPoint P1 = ToPixel(From);
  const TPixelPoint P2 = ToPixel(To);
  TCanvas& Canvas = Image->Canvas;
  // Red is the low byte: (255, 128, 0) gives 255 + 32768 = 33023.
  Canvas.Pen.Color = R + 256 * G + 65536 * B;
  Canvas.MoveTo(P1.x, P1.y);
  Canvas.LineTo(P2.x, P2.y);
}

void TDraw3D::CanvasPolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                               std::uint8_t G, std::uint8_t B) {
  const std::size_t Used = std::min<std::size_t>(Count, Points.size());
  // Written as K + 1 because Used - 1 would wrap around when Used is 0.
  for (std::size_t K = 0; K + 1 < Used; ++K)
    CanvasLine3D(Points[K], Points[K + 1], R, G, B);
}
