#pragma once
// The picture of a solid surface: the lines the surface leaves visible,
// the outline, and for the shaded style the lit surface beneath them. The
// lines come from the same sequence as the wire picture's; only what is
// drawn of them differs. They are gathered a few thousand segments at a
// time, cut on all threads at once (a segment's cut depends on the mesh
// alone), and drawn in the order they came.

#include "Patch.h"
#include "Point3D.h"
#include "Shading.h"
#include "SurfaceMesh.h"
#include "SurfacePicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TView3D;

class TSolidPicture {
public:
  // Builds the occluding mesh of Patches in View (window and axonometry
  // set) and, when Shaded, finds what of the surface each pixel of the
  // raster shows (and, for a sink that asks for it, lights the surface
  // into a finer image of its own).
  void Begin(TView3D& View, std::span<const TPatch> Patches, bool Shaded);
  // For the shaded style, colours the lit surface into the raster's white
  // pixels: those no line has been drawn on. Call it once the picture is
  // drawn, or stops at a fault (Patches must still be those given to
  // Begin); then it does nothing until the next Begin.
  void Light(TView3D& View);
  // Draws the visible parts of one line of the picture: points 0 ...
  // Count - 1 joined, with the canvas pen or as one-pixel lines. OnMesh
  // says where a curve runs on the mesh: its points are then the mesh's
  // own grid line (Points is not read), and its segments are not hidden by
  // their own cells. None for a control net's line.
  void Line(TView3D& View, const TPointArray& Points, std::uint16_t Count, TRgb8 Colour, bool Pen,
            const TGridLine* OnMesh);
  // Draws the visible parts of the surface's outline: where the normal is
  // perpendicular to the view direction, found in each triangle of the
  // mesh between its corners' facing values; black, one pixel wide.
  void Outline(TView3D& View);
  // Draws what Line and Outline have gathered and not drawn yet. Call it
  // after the last line, and before passing on a fault that stops the
  // picture, so that the picture stops where the lines drawn one by one
  // would have stopped.
  void Finish(TView3D& View);

  const TSurfaceMesh& Mesh() const { return Surface; }

private:
  TSurfaceMesh Surface;
  TShadingBuffers Shading;
  bool LightPending = false;
  std::span<const TPatch> LitPatches;

  // A gathered line: its points (a grid line's in the mesh, Stride apart
  // from First there; any other's in Points from First on), and what its
  // segments are not hidden by: the cells along a grid line, or one cell
  // (a piece of the outline), or nothing (a control net's line).
  struct TGathered {
    std::size_t First, Stride;
    std::uint32_t Count;
    TRgb8 Colour;
    bool Pen;
    enum { Free, AlongGrid, InCell } Near;
    TGridLine Grid;
    TCellBlock Around; // an outline piece's cell and its neighbours
    // Along the grid line from its last point to its first (a copy's line
    // whose parameter runs the other way): point K is First - K Stride.
    bool Backward = false;
    std::optional<TCellBlock> NearCells(std::size_t K) const {
      if (Near == AlongGrid)
        return Grid.NearOf(static_cast<int>(Backward ? Count - 2 - K : K));
      if (Near == InCell)
        return Around;
      return std::nullopt;
    }
  };
  std::vector<TGathered> Lines;
  std::vector<TPlanePoint> Points;
  std::size_t Segments = 0;
  // Each job's lines and segments, and the visible spans of the segments
  // in order: segment s's spans end at Ends[s] (without WholeSegment). A
  // segment wholly visible has no span of its own, only WholeSegment in
  // its end: most visible segments are, and their spans took more memory
  // than the rest of the cut. (Each job on cache lines of its own, as each
  // thread's query state is: threads writing to one line would pass it to
  // and fro.)
  struct alignas(64) TJob {
    std::size_t FirstLine, EndLine, Segments;
    std::vector<TSpan> Spans;
    std::vector<std::uint32_t> Ends;
  };
  static constexpr std::uint32_t WholeSegment = 0x8000'0000u;
  std::vector<TJob> Jobs;
  struct alignas(64) TThreadQuery {
    TMeshQuery Query;
  };
  std::vector<TThreadQuery> Queries; // one for each thread
  std::vector<TPair> Piece;

  // Adds Line; draws what is gathered once it is a batch.
  void Gather(TView3D& View, const TGathered& Line);
  const TPlanePoint& PointOf(const TGathered& Line, std::size_t K) const {
    if (Line.Near != TGathered::AlongGrid)
      return Points[Line.First + K];
    return Surface.PointAt(Line.Backward ? Line.First - K * Line.Stride
                                         : Line.First + K * Line.Stride);
  }
  void Cut(TJob& Job, TMeshQuery& Query) const;
  // Draws Line, whose first segment is the job's segment Segment; moves
  // Segment past the line.
  void Draw(TView3D& View, const TGathered& Line, const TJob& Job, std::size_t& Segment);
};
