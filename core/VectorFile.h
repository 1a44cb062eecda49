#pragma once
// The picture as lines: SVG and PDF. A recording of the polylines a view
// draws (unrounded plane points, colours, widths, in drawing order), and
// writers that stroke them on a white 500 x 505 page.

#include "Raster.h"
#include "View3D.h"

#include <cstdint>
#include <string>
#include <vector>

struct TRecordedLine {
  std::vector<TPair> Points; // raster coordinates: x right, y down
  std::uint8_t R = 0, G = 0, B = 0;
  int Width = 1;
};

// A shaded picture's lit surface as an image FillScale times finer than
// the raster, under the lines (lossless: it goes into the file as PNG).
struct TRecordedFill {
  TBitmap Image;
  int Scale = 0;
};

class TPictureRecording : public TPolylineSink {
public:
  std::vector<TRecordedLine> Lines;
  TRecordedFill Shading;
  void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                std::uint8_t B, int Width) override;
  int FillScale() const override { return 4; }
  void Fill(TBitmap&& Image, int Scale) override;
};

// A pixel covers [x, x + 1) x [y, y + 1) of the page, and a point at plane
// position p is drawn in pixel round(p): its stroke goes through p + 0.5,
// so that it lies within half a pixel of the raster's line.
inline constexpr double PixelCentre = 0.5;

std::string EncodeSvg(const std::vector<TRecordedLine>& Lines, int Width, int Height,
                      const TRecordedFill& Fill = {});
std::string EncodePdf(const std::vector<TRecordedLine>& Lines, int Width, int Height,
                      const TRecordedFill& Fill = {});
