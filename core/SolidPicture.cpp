#include "SolidPicture.h"

#include "View3D.h"

#include <utility>

void TSolidPicture::Begin(TView3D& View, std::span<const TControlNet> Patches, bool Shaded) {
  Points.clear();
  Lines.clear();
  Surface.Build(View, Patches);
  if (!Shaded)
    return;
  View.RasterChanged();
  ShadeSurface(Surface, Patches, View.Bitmap, 1, Shading);
  if (View.Sink != nullptr) {
    if (const int Scale = View.Sink->FillScale(); Scale > 0) {
      TBitmap Fine;
      Fine.Reset(View.CanvasWidth() * Scale, View.CanvasHeight() * Scale);
      std::fill_n(Fine.ScanLine(0), Fine.SizeInBytes(), std::uint8_t{255});
      ShadeSurface(Surface, Patches, Fine, Scale, Shading);
      View.Sink->Fill(std::move(Fine), Scale);
    }
  }
}

void TSolidPicture::Line(TView3D& View, const TPointArray& Points3D, std::uint16_t Count,
                         TRgb8 Colour, bool Pen, const TGridLine* OnMesh) {
  const std::size_t First = Points.size();
  for (std::size_t K = 0; K < Count; ++K)
    Points.push_back(Surface.Plane(View, Points3D[K]));
  TPending Line{First, Count, Colour, Pen, std::nullopt, std::nullopt};
  if (OnMesh != nullptr)
    Line.OnMesh = *OnMesh;
  Lines.push_back(Line);
}

void TSolidPicture::AddOutline() {
  const TSurfaceMesh& M = Surface;
  for (std::size_t Patch = 0; Patch < M.PatchCount(); ++Patch) {
    for (int A = 0; A + 1 < M.Rows(); ++A) {
      for (int B = 0; B + 1 < M.Columns(); ++B) {
        for (const auto& Corner : TSurfaceMesh::Corners) {
          const std::size_t First = Points.size();
          for (int K = 0; K < 3 && Points.size() - First < 2; ++K) {
            // Each edge from its lower grid point to its higher one, so that
            // the two triangles sharing it find the same point.
            auto Lo = Corner[K], Hi = Corner[(K + 1) % 3];
            if (Hi[0] < Lo[0] || (Hi[0] == Lo[0] && Hi[1] < Lo[1]))
              std::swap(Lo, Hi);
            const double Gl = M.Facing(Patch, A + Lo[0], B + Lo[1]);
            const double Gh = M.Facing(Patch, A + Hi[0], B + Hi[1]);
            if ((Gl > 0) == (Gh > 0))
              continue;
            const double T = Gl / (Gl - Gh);
            const TPlanePoint& P = M.Point(Patch, A + Lo[0], B + Lo[1]);
            const TPlanePoint& Q = M.Point(Patch, A + Hi[0], B + Hi[1]);
            Points.push_back({P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y), P.D + T * (Q.D - P.D)});
          }
          if (Points.size() - First == 2)
            Lines.push_back({First, 2, OutlineColour, false, std::nullopt, TCell{Patch, A, B}});
          else
            Points.resize(First);
        }
      }
    }
  }
}

void TSolidPicture::FindSpans() {
  Spans.clear();
  Ends.assign(1, 0);
  for (const TPending& Line : Lines) {
    for (std::size_t K = 0; K + 1 < Line.Count; ++K) {
      std::optional<TCell> Near = Line.Near;
      if (Line.OnMesh)
        Near = Line.OnMesh->CellOf(static_cast<int>(K));
      Surface.VisibleSpans(Points[Line.First + K], Points[Line.First + K + 1],
                           Near ? &*Near : nullptr, Spans, Query);
      Ends.push_back(static_cast<std::uint32_t>(Spans.size()));
    }
  }
}

// Joins the visible spans of consecutive segments into pieces: a piece goes
// on across a point where one segment's visible part ends and the next
// one's begins, and ends where the line passes behind the surface.
void TSolidPicture::DrawLine(TView3D& View, const TPending& Line, std::size_t& Segment) {
  Piece.clear();
  const auto Flush = [&] {
    if (Piece.size() >= 2)
      View.PlanePolyLine(Piece.data(), Piece.size(), Line.Colour.R, Line.Colour.G, Line.Colour.B,
                         Line.Pen);
    Piece.clear();
  };
  bool Open = false; // the piece so far ends at the current segment's start
  for (std::size_t K = 0; K + 1 < Line.Count; ++K, ++Segment) {
    const TPlanePoint& P = Points[Line.First + K];
    const TPlanePoint& Q = Points[Line.First + K + 1];
    const auto At = [&](double T) -> TPair {
      if (T == 0)
        return {P.X, P.Y};
      if (T == 1)
        return {Q.X, Q.Y};
      return {P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)};
    };
    bool EndsOpen = false;
    for (std::uint32_t S = Ends[Segment]; S < Ends[Segment + 1]; ++S) {
      const TSpan Span = Spans[S];
      if (!(Open && Span.From == 0)) {
        Flush();
        Piece.push_back(At(Span.From));
      }
      Piece.push_back(At(Span.To));
      Open = EndsOpen = Span.To == 1;
    }
    if (!EndsOpen)
      Flush();
    Open = EndsOpen;
  }
  Flush();
}

void TSolidPicture::Finish(TView3D& View) {
  AddOutline();
  FindSpans();
  std::size_t Segment = 0;
  for (const TPending& Line : Lines)
    DrawLine(View, Line, Segment);
}
