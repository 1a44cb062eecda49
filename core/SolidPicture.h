#pragma once
// The picture of a solid surface: the lines the surface leaves visible,
// the outline, and for the shaded style the lit surface beneath them. The
// lines come from the same sequence as the wire picture's; only what is
// drawn of them differs. Each is cut and drawn as it comes, in order.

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
  // set) and, when Shaded, lights the surface into the raster (and, for a
  // sink that asks for it, into a finer image of its own).
  void Begin(TView3D& View, std::span<const TPatch> Patches, bool Shaded);
  // Draws the visible parts of one line of the picture: points 0 ...
  // Count - 1 joined, with the canvas pen or as one-pixel lines. OnMesh
  // says where a curve runs on the mesh (its segments are then not hidden
  // by their own cells); none for a control net's line.
  void Line(TView3D& View, const TPointArray& Points, std::uint16_t Count, TRgb8 Colour, bool Pen,
            const TGridLine* OnMesh);
  // Draws the visible parts of the surface's outline: where the normal is
  // perpendicular to the view direction, found in each triangle of the
  // mesh between its corners' facing values; black, one pixel wide.
  void Outline(TView3D& View);

  const TSurfaceMesh& Mesh() const { return Surface; }

private:
  TSurfaceMesh Surface;
  TShadingBuffers Shading;
  TMeshQuery Query;
  std::vector<TPlanePoint> Plane;
  std::vector<TSpan> Spans;
  std::vector<TPair> Piece;

  // Segment k of Points is not hidden by the cells near Near(k), if any.
  template <class TNear>
  void DrawVisible(TView3D& View, const TPlanePoint* Points, std::size_t Count, TRgb8 Colour,
                   bool Pen, TNear Near);
};
