#pragma once
// The lit surface: each pixel the mesh covers gets a colour from the exact
// normal of the surface point seen there, with light from the viewer and
// ambient light. The side facing the viewer is a light blue-grey, the other
// side (seen through an opening) a warm light tone. Pixels the surface does
// not cover are left as they are.

#include "Patch.h"
#include "Raster.h"
#include "SurfacePicture.h"

#include <cstdint>
#include <span>
#include <vector>

class TSurfaceMesh;

// Full-light colours of the two sides, and the share of ambient light.
inline constexpr TRgb8 FrontColour{205, 217, 232};
inline constexpr TRgb8 BackColour{242, 222, 190};
inline constexpr double AmbientLight = 0.4;

// The colour of a side lit at the given cosine between its normal and the
// direction towards the viewer (0 ... 1).
TRgb8 ShadeOf(bool Front, double Cosine);

// A triangle of the mesh: the patch, the cell (A, B) and its half; or,
// with the top bit of Patch set, a triangle of finer cell number Patch (the
// rest of it) in the mesh's list, its cell (A, B) of the finer grid.
struct TShadedTriangle {
  static constexpr std::uint32_t Finer = 0x8000'0000u;
  std::uint32_t Patch;
  std::uint16_t A;
  std::uint16_t BHalf; // 2 B + the half
  int B() const { return BHalf >> 1; }
  int Half() const { return BHalf & 1; }
};

// Reusable depth and surface-point buffers, and the triangles that reach
// each band of rows (the bands are shaded on all threads at once).
struct TShadingBuffers {
  std::vector<float> Depth;
  std::vector<std::uint32_t> Patch; // the top bit: the back side is seen
  std::vector<float> U, V;
  std::vector<double> Columns; // each column's plane coordinate
  std::vector<std::vector<TShadedTriangle>> Bands;
};

// Shades Mesh (built for Patches) into Target, which is Scale times the
// picture in each direction: its pixel (i, j) shows the picture-plane point
// ((i + 0.5) / Scale - 0.5, (j + 0.5) / Scale - 0.5), so at Scale 1 pixel
// (i, j) shows the point (i, j), where a line through it is drawn.
void ShadeSurface(const TSurfaceMesh& Mesh, std::span<const TPatch> Patches, TBitmap& Target,
                  int Scale, TShadingBuffers& Work);

// ShadeSurface in two steps. The first finds, into Work, the surface point
// each pixel of a Width x Height target shows, and changes no pixel.
void CoverSurface(const TSurfaceMesh& Mesh, int Width, int Height, int Scale,
                  TShadingBuffers& Work);
// The second colours the pixels found covered: all of them, or with
// OnlyWhite only those still white. Lines drawn in between (never white)
// then need no lit surface beneath them: under a dense set of curves that
// is most of the normals a picture would evaluate.
void LightSurface(const TSurfaceMesh& Mesh, std::span<const TPatch> Patches, TBitmap& Target,
                  const TShadingBuffers& Work, bool OnlyWhite);
