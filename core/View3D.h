#pragma once
// The drawing state of a 3-D view and its operations: the raster, the world
// window mapped onto it, the orthographic axonometry, and the drawing of
// projected lines. Plain C++: the program's view window derives from it and
// only shows the raster; the renderer, the tests and the benchmarks use it
// as it is. Several views may live in one process.

#include "Canvas.h"
#include "Point3D.h"
#include "Raster.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TPatchGrid;
class TSolidPicture;

// Receives every polyline a view draws, in drawing order, as unrounded
// plane points (see TView3D::ToPlane): vector writers write them as they come. It
// receives what the raster shows: a one-pixel line comes in runs of the
// segments the raster draws (a segment with an end off the raster is left
// out there).
class TPolylineSink {
public:
  virtual ~TPolylineSink() = default;
  virtual void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                        std::uint8_t B, int Width) = 0;
  // How many times finer than the raster the sink wants the lit surface of
  // a shaded picture, as an image of its own; 0: not at all.
  virtual int FillScale() const { return 0; }
  // The lit surface at that scale, on white, before any line.
  virtual void Fill(TBitmap&& /*Image*/, int /*Scale*/) {}
};

class TView3D {
public:
  TView3D();
  virtual ~TView3D();
  // The canvas refers to the raster: a view stays where it was made.
  TView3D(const TView3D&) = delete;
  TView3D& operator=(const TView3D&) = delete;

  TBitmap Bitmap;
  TCanvas Canvas{Bitmap};

  // Mapping from world to pixels (see SetWindow).
  double ScaleX = 0, ScaleY = 0;
  double OffsetX = 0, OffsetY = 0;
  // Images of the unit axis vectors (see SetAxonometry).
  TPair AxisX{0, 0}, AxisY{0, 0}, AxisZ{0, 0};
  // The world window: left, right, bottom, top.
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  // The surface picture's parameters and working polyline.
  double ParamU = 0, StepU = 0, ParamV = 0, StepV = 0;
  TPointArray Curve{};

  // Raster
  virtual void SetCanvasSize(int W, int H);
  int CanvasWidth() const { return Bitmap.Width(); }
  int CanvasHeight() const { return Bitmap.Height(); }
  void ClearCanvas(std::uint8_t R, std::uint8_t G, std::uint8_t B);

  // World window
  void SetWindow(double Left, double Right, double Bottom, double Top);
  std::int32_t ScreenX(double X) const;
  std::int32_t ScreenY(double Y) const;

  // Axonometry
  void SetAxonometry(double Alfa, double Beta);
  TPair Project(const TPoint3D& P) const;

  // The unrounded pixel position of a world point: the projection mapped
  // with the window by the same arithmetic as ScreenX and ScreenY, before
  // rounding. Vector output draws these.
  TPair ToPlane(const TPoint3D& P) const;

  // One-pixel lines written into the raster
  void PixelLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t R, std::uint8_t G, std::uint8_t B);
  void Line3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
              std::uint8_t B);
  void PolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R, std::uint8_t G,
                  std::uint8_t B);

  // Pen lines through the canvas
  void CanvasLine3D(const TPoint3D& From, const TPoint3D& To, std::uint8_t R, std::uint8_t G,
                    std::uint8_t B);
  void CanvasPolyLine3D(const TPointArray& Points, std::uint16_t Count, std::uint8_t R,
                        std::uint8_t G, std::uint8_t B);

  // A polyline given by plane points (see ToPlane), drawn as PolyLine3D
  // (one pixel wide) or, with Pen, as CanvasPolyLine3D draws its segments,
  // and reported as they report theirs. The solid styles draw their
  // visible pieces with it.
  void PlanePolyLine(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                     std::uint8_t B, bool Pen);

  // Where drawn polylines are also reported; none by default.
  TPolylineSink* Sink = nullptr;

  // The picture's working grid of surface points, made at the view's first
  // picture and kept.
  TPatchGrid& Grid();
  // The solid styles' mesh and working buffers, made at the first solid
  // picture and kept for the next, unless PatchCount is far below the
  // count they were last made for: they keep the capacity of the largest
  // set drawn, some 28 KB a patch.
  TSolidPicture& Solid(std::size_t PatchCount);
  // Lets the solid styles' buffers go: a wire picture needs none.
  void ReleaseSolid();

  // Called by the picture sequence when a picture is complete (not when a
  // fault stopped it), with its angles: where the view is shown, the time
  // to repaint it.
  virtual void PictureDone(double /*Alfa*/, double /*Beta*/) {}

  // Called before any drawing operation writes into the raster, so that
  // whoever shows it knows it must refresh what it shows (before, so that
  // a fault halfway leaves the flag set for the part already drawn).
  virtual void RasterChanged() {}

private:
  std::unique_ptr<TPatchGrid> PatchGrid;
  std::unique_ptr<TSolidPicture> SolidWork;
  std::size_t SolidPatchCount = 0;
  std::vector<TPixelPoint> Pixels;
  std::vector<TPair> PlaneWork;

  TPixelPoint ToPixel(const TPoint3D& P) const;
  void DrawPixelLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t R, std::uint8_t G,
                     std::uint8_t B);
  void PenLine(TPixelPoint From, TPixelPoint To, std::uint8_t R, std::uint8_t G, std::uint8_t B);
  // Reports points 0 ... Count - 1 to the sink, as the line just drawn.
  void Report(const TPointArray& Points, std::uint16_t Count, std::uint8_t R, std::uint8_t G,
              std::uint8_t B, int Width);
  // Reports a line given by its plane points and their pixels.
  void ReportPlane(const TPair* Plane, const TPixelPoint* Pixel, std::size_t Count, std::uint8_t R,
                   std::uint8_t G, std::uint8_t B, int Width);

  // Calls Segment(P1, P2) with the pixels of points k and k + 1 for
  // k = 0 ... Count - 2. A point shared by two segments is projected once;
  // the order in which points are projected and segments drawn, and so
  // where a fault stops the line, is that of drawing them one by one.
  template <class TSegment>
  void EachSegment(const TPointArray& Points, std::uint16_t Count, TSegment Segment) {
    const std::size_t Used = Count < Points.size() ? Count : Points.size();
    if (Used < 2)
      return;
    TPixelPoint From = ToPixel(Points[0]);
    for (std::size_t K = 1; K < Used; ++K) {
      const TPixelPoint To = ToPixel(Points[K]);
      Segment(From, To);
      From = To;
    }
  }
};

// The top edge that makes world units square on a Width x Height area:
// (Right - Left) * Height / Width + Bottom, the product formed first.
double WindowTop(double Left, double Right, double Bottom, int Width, int Height);
