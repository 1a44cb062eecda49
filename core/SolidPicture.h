#pragma once
// The picture of a solid surface: the lines the surface leaves visible,
// the outline, and for the shaded style the lit surface beneath them. The
// lines come from the same sequence as the wire picture's; only what is
// drawn of them differs. They are gathered first (the outline needs the
// whole mesh), their visible parts found, then they are drawn in order.

#include "ControlNet.h"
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
  // set) and, when Shaded, lights the surface into the raster (and, for a
  // recording that asks for it, into a finer image of its own).
  void Begin(TView3D& View, std::span<const TControlNet> Patches, bool Shaded);
  // One line of the picture: points 0 ... Count - 1 joined, with the
  // canvas pen or as one-pixel lines. OnMesh says where a curve runs on the
  // mesh; none for a control net's line.
  void Line(TView3D& View, const TPointArray& Points, std::uint16_t Count, TRgb8 Colour, bool Pen,
            const TGridLine* OnMesh);
  // Adds the surface's outline (where the normal is perpendicular to the
  // view direction, found in each triangle of the mesh between its
  // corners' facing values; black, one pixel wide) and draws the visible
  // parts of every line, in order.
  void Finish(TView3D& View);

  const TSurfaceMesh& Mesh() const { return Surface; }

private:
  TSurfaceMesh Surface;
  TShadingBuffers Shading;

  struct TPending {
    std::size_t First, Count; // in Points
    TRgb8 Colour;
    bool Pen;
    std::optional<TGridLine> OnMesh; // its segments are not hidden by their own cells
    std::optional<TCell> Near;       // nor by this cell's neighbourhood (the outline)
  };
  std::vector<TPlanePoint> Points;
  std::vector<TPending> Lines;
  // The visible spans of the lines' segments: Spans[Ends[k] ... Ends[k + 1]]
  // for the k-th segment of the picture.
  std::vector<TSpan> Spans;
  std::vector<std::uint32_t> Ends;
  TMeshQuery Query;
  std::vector<TPair> Piece;

  void AddOutline();
  void FindSpans();
  void DrawLine(TView3D& View, const TPending& Line, std::size_t& Segment);
};
