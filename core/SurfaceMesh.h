#pragma once
// The surface as a solid: an occluding mesh in the picture plane, and the
// parts of a line it leaves visible.
//
// The mesh joins the very grid points whose chords the picture draws as its
// curves (21 x 21 a patch), two triangles a cell. A curve is therefore an
// edge of the mesh and cannot be hidden by its own cells. A point of a line
// is hidden where a triangle covers it in the picture plane and lies in
// front of it by more than a depth tolerance far below a pixel. A triangle
// hides at most one interval of a straight segment: the segment clipped by
// the triangle's three edges and by its depth plane. So the cuts are exact
// up to rounding, and no back end has to find them again. Where the chords
// lie too far off the surface, a cell is also kept as a finer grid of the
// exact surface, which hides, outlines and is lit in its place.

#include "Patch.h"
#include "PatchGrid.h"
#include "Point3D.h"
#include "Uninitialised.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

class TView3D;

// The cosine between the patch's unit normal Su x Sv at (U, V) and Toward
// (a unit vector): positive where the patch faces that way. Where the
// normal vanishes (a pole, a collapsed edge), the limit from inside the
// patch; 0 if there is none.
double FacingCosine(const TPatch& Patch, double U, double V, const TPoint3D& Toward);

// FacingCosine at Count parameter pairs of one patch, into Cosines: the
// same values, bit for bit. Several points at once keep the processor's
// arithmetic units busy, where one point at a time waits on its chains of
// sums (the lit surface asks this for every pixel).
void FacingCosines(const TPatch& Patch, const float* U, const float* V, std::size_t Count,
                   const TPoint3D& Toward, double* Cosines);

// A point in the picture plane, in unrounded pixels (x right, y down, the
// pixel of a point is its rounded position), with its depth: how far it
// lies towards the viewer, in pixels.
struct TPlanePoint {
  double X = 0, Y = 0, D = 0;
};

// The point a fraction T of the way from P to Q.
inline TPlanePoint Between(const TPlanePoint& P, const TPlanePoint& Q, double T) {
  return {P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y), P.D + T * (Q.D - P.D)};
}

// Twice the signed area of triangle P0 P1 P2 in the picture plane; 0 for a
// sliver whose corners lie on one line up to rounding (where a patch
// collapses to a curve, or is seen exactly edge on). Such a triangle covers
// nothing, and its barycentric weights would be rounding noise.
inline double CoveredArea(const TPlanePoint& P0, const TPlanePoint& P1, const TPlanePoint& P2) {
  const double Area = (P1.X - P0.X) * (P2.Y - P0.Y) - (P1.Y - P0.Y) * (P2.X - P0.X);
  const auto Square = [](const TPlanePoint& P, const TPlanePoint& Q) {
    return (Q.X - P.X) * (Q.X - P.X) + (Q.Y - P.Y) * (Q.Y - P.Y);
  };
  const double Longest = std::max({Square(P0, P1), Square(P1, P2), Square(P2, P0)});
  return std::fabs(Area) > 1e-10 * Longest ? Area : 0;
}

// The part of a segment from fraction From to fraction To of its length.
struct TSpan {
  double From, To;
};

// A block of grid cells of one patch: rows A ... A + Rows - 1, columns B
// ... B + Columns - 1 (up to 3 each). A line that lies on the mesh (a
// curve's segment, a piece of the outline) is not hidden by the triangles
// of the cells it borders or lies in, nor of their neighbours along it:
// only a fold of the mesh within a cell could hide it there, and near a
// fold the chords lie a little off the surface.
struct TCellBlock {
  std::size_t Patch;
  int A, B, Rows, Columns;
};

// A curve of the picture as a line of the mesh: the patch, and the grid row
// (a curve of constant u) or column (constant v) it runs along. Its
// segment k borders cells (Fixed - 1, k) and (Fixed, k), or (k, Fixed - 1)
// and (k, Fixed).
struct TGridLine {
  std::size_t Patch;
  bool ConstantU;
  int Fixed;
  // The cells segment K borders, and those before and after them.
  TCellBlock NearOf(int K) const {
    return ConstantU ? TCellBlock{Patch, Fixed - 1, K - 1, 2, 3}
                     : TCellBlock{Patch, K - 1, Fixed - 1, 3, 2};
  }
};

// A caller's working state for queries of a mesh, which the queries
// themselves leave unchanged.
struct TMeshQuery {
  // The columns of bins the segment runs through in each row of bins it
  // meets, from its first row.
  std::vector<std::pair<int, int>> Columns;
  std::vector<TSpan> Hidden;
};

class TSurfaceMesh {
public:
  // Evaluates the grid of every patch with the view's window and axonometry
  // already set (the points the picture's curves join, bit for bit),
  // projects it, and sorts the cells into bins over the raster.
  // Faults as the view's projection raises them.
  void Build(TView3D& View, std::span<const TPatch> Patches);

  // The projection of a world point, with its depth.
  TPlanePoint Plane(const TView3D& View, const TPoint3D& P) const;

  std::size_t PatchCount() const { return Patches; }
  int Rows() const { return RowCount; }       // values of u
  int Columns() const { return ColumnCount; } // values of v
  const TPlanePoint& Point(std::size_t Patch, int A, int B) const {
    return Points[Index(Patch, A, B)];
  }
  std::size_t Index(std::size_t Patch, int A, int B) const {
    return (Patch * RowCount + A) * ColumnCount + B;
  }
  const TPlanePoint& PointAt(std::size_t K) const { return Points[K]; }
  // The cosine between the unit normal Su x Sv and the direction towards
  // the viewer at a grid point: positive where the patch faces the viewer.
  double Facing(std::size_t Patch, int A, int B) const {
    return Facings[(Patch * RowCount + A) * ColumnCount + B];
  }
  double U(int A) const { return Us[A]; }
  double V(int B) const { return Vs[B]; }
  // The unit vector towards the viewer, in world coordinates.
  const TPoint3D& Toward() const { return TowardViewer; }

  // The two triangles of cell (A, B): corners (A, B), (A + 1, B),
  // (A + 1, B + 1), and (A, B), (A + 1, B + 1), (A, B + 1).
  static constexpr int Corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};

  // A cell whose chords lie too far off the surface in the picture plane
  // (see Refine), kept also as a finer grid of the exact surface: where
  // the surface is seen edge on, at its outline, at a free edge or where it
  // folds over lines near it, a chord's error moves what it hides by as
  // much or more. Side x Side cells, their
  // points row by row from PointAt(Start), Side + 1 a row (row I at u
  // I / Side of the way across the cell, point J at v J / Side). Its
  // corners are the grid's own points; along a side it shares with a cell
  // that is not refined, its points lie on the chord between them, so
  // that the two cells meet without a gap.
  static constexpr int MostFinerSide = 16;
  struct TFinerCell {
    std::uint32_t Cell; // the index of its first corner, (A, B), in Points
    std::uint32_t Start;
    std::uint32_t Side;
    std::uint32_t Bands; // its rows' boxes, then its columns', in FinerBands
    float Nearest;       // rounded towards the viewer
    double Left, Right, Top, Bottom;
    std::size_t At(int I, int J) const {
      return Start + static_cast<std::size_t>(I) * (Side + 1) + static_cast<std::size_t>(J);
    }
  };
  // By Cell.
  std::span<const TFinerCell> FinerCells() const { return Finer; }
  // The finer grid of the cell whose first corner is First in Points, if
  // it has one.
  const TFinerCell* FinerAt(std::size_t First) const {
    const auto Found = std::lower_bound(
        Finer.begin(), Finer.end(), First,
        [](const TFinerCell& Cell, std::size_t Wanted) { return Cell.Cell < Wanted; });
    return Found != Finer.end() && Found->Cell == First ? &*Found : nullptr;
  }

  // A side two patches have in common, smoothly or at a crease: side Side
  // of Patch is side OtherSide of Other, its grid points in the same order
  // or, if Reversed, the other way round. (Sides: 0 the first row of grid
  // points, 1 the last row, 2 the first column, 3 the last column.)
  struct TSeam {
    std::size_t Patch;
    int Side;
    std::size_t Other;
    int OtherSide;
    bool Reversed;
  };
  std::span<const TSeam> Seams() const { return SeamList; }
  // The index in Points of grid point K along side S of Patch.
  std::size_t SideIndex(std::size_t Patch, int S, int K) const {
    return S == 0   ? Index(Patch, 0, K)
           : S == 1 ? Index(Patch, RowCount - 1, K)
           : S == 2 ? Index(Patch, K, 0)
                    : Index(Patch, K, ColumnCount - 1);
  }
  double FacingAt(std::size_t K) const { return Facings[K]; }
  // The first patch of the set with the same grid points as Patch (itself
  // unless it is given more than once), in the same order or with its
  // parameters turned another way (reversed, swapped). Only that one is
  // part of the mesh: its cells hide, outline and are lit for all its
  // copies.
  std::size_t Original(std::size_t Patch) const { return Originals[Patch].Of; }
  // The line of the original that a copy's grid line lies on, and whether
  // it runs the other way along it.
  TGridLine OriginalLine(const TGridLine& Line, bool& Backward) const;

  // Appends to Visible, in order, the parts of the segment From -> To that
  // no triangle hides. Near, if given, names cells whose triangles do not
  // count: for a line on the mesh there, they can hide it only where the
  // mesh folds within a cell, which is the mesh's own error, not the
  // surface's. (A finer grid of a cell before or after the segment along a
  // curve does count, for the part of the segment more than a grid step
  // from each of its cells: there the surface folds back over its curve.)
  void VisibleSpans(const TPlanePoint& From, const TPlanePoint& To, const TCellBlock* Near,
                    std::vector<TSpan>& Visible, TMeshQuery& Work) const;

private:
  std::size_t Patches = 0;
  int RowCount = 0, ColumnCount = 0;
  std::vector<TPlanePoint> Points;
  TUninitialisedVector<double> Facings;
  std::vector<double> Us, Vs;
  struct TBasis {
    // the basis and its slopes at one parameter value
    double B[TPatch::MaxDegree + 1], D[TPatch::MaxDegree + 1];
  };
  // Each thread's grid and bases, for evaluating patches. (Made with
  // plain new: the grid's tables are large, and filled before they are
  // read, so clearing them first would only cost time.)
  struct TEvaluator {
    TPatchGrid Grid;
    std::vector<TBasis> BasisU, BasisV;
  };
  std::vector<std::unique_ptr<TEvaluator>> Evaluators;
  std::vector<double> Magnitudes;
  TPoint3D TowardViewer;
  double DepthScale = 1;
  double DepthTolerance = 0;

  // Bins of BinSize x BinSize pixels over the raster and a margin (the size
  // follows the cells' size, see SortIntoBins); each holds the cells whose
  // bounding boxes meet it (BinStart[k] ... BinStart[k + 1] in
  // BinEntries), nearest first by their nearest corner, so that a query
  // stops at the first cell wholly behind its segment. A cell, not each of
  // its triangles, is listed: the two share their box and three corners,
  // so one entry is read, met and rejected for both. It is named by four
  // times the index of its first corner in Points, plus a bit for each of
  // its triangles that covers some area and meets the bins' region; its
  // box and its key are those triangles'. A finer cell is listed instead
  // in the same bins of FinerStart and FinerEntries, named by its place in
  // Finer, with its finer grid's box and key.
  struct TBinEntry {
    float Nearest; // rounded towards the viewer
    std::uint32_t Cell;
  };
  double BinSize = 4;
  double BinX0 = 0, BinY0 = 0;
  int BinColumns = 0, BinRows = 0;
  TUninitialisedVector<std::uint32_t> BinStart;
  TUninitialisedVector<TBinEntry> BinEntries;
  std::vector<std::uint32_t> FinerStart; // empty if no finer cell is listed
  std::vector<TBinEntry> FinerEntries;
  // Each listed cell's bounding box (as its bin entries name it), in 32nds
  // of a pixel rounded outwards (see UnitsBelow), and the bins it is listed
  // in, by the index of its first corner. A query rejects most cells it
  // reads by their boxes, which take 8 bytes where the corners take 96,
  // and by the bins tells a cell it met in an earlier bin. (A mark a cell
  // for each thread's queries instead took 4 bytes a grid point a thread:
  // 141 MB for 10,000 patches on eight threads.)
  struct TCellBox {
    std::int16_t Left, Right, Top, Bottom;
  };
  struct TBins {
    std::int32_t C0, C1, R0, R1; // first and last column, first and last row
  };
  struct TCellPlace {
    TCellBox Box;
    std::int16_t C0, C1, R0, R1; // its TBins (a side has under 32,768 bins)
  };
  TUninitialisedVector<TCellPlace> CellPlaces;
  // The bins a box (in pixels) meets.
  TBins BinsOf(double Left, double Right, double Top, double Bottom) const;
  // SortIntoBins' list of the cells to place.
  TUninitialisedVector<TBinEntry> Order;
  // The corners of the cell whose first corner is First in Points, in the
  // order (A, B), (A + 1, B), (A + 1, B + 1), (A, B + 1): triangle h of the
  // cell is corners 0, h + 1, h + 2.
  void CellCorners(std::size_t First, const TPlanePoint* P[4]) const {
    const std::size_t Next = static_cast<std::size_t>(ColumnCount);
    P[0] = &Points[First];
    P[1] = &Points[First + Next];
    P[2] = &Points[First + Next + 1];
    P[3] = &Points[First + 1];
  }
  // A block of cells as the index ranges of their first corners in Points,
  // one a row of the block (a block of fewer rows repeats its first), so
  // that a cell is tested against it in a few steps without branches.
  // (Indices that would wrap to another row or patch name grid points of
  // the last row or column, which begin no cell.)
  struct TNearCells {
    std::size_t Starts[3];
    std::size_t Columns;
    bool Holds(std::size_t First) const {
      return ((First - Starts[0] < Columns) | (First - Starts[1] < Columns) |
              (First - Starts[2] < Columns)) != 0;
    }
  };
  TNearCells NearCells(const TCellBlock& Block) const {
    TNearCells Near{};
    const std::size_t Base =
        (Block.Patch * RowCount + static_cast<std::size_t>(Block.A)) * ColumnCount +
        static_cast<std::size_t>(Block.B);
    for (int Row = 0; Row < 3; ++Row)
      Near.Starts[Row] = Base + static_cast<std::size_t>(Row < Block.Rows ? Row : 0) * ColumnCount;
    Near.Columns = static_cast<std::size_t>(Block.Rows > 0 ? Block.Columns : 0);
    return Near;
  }
  // Where patches meet smoothly: for each side of each patch (0: the first
  // row of grid points, 1: the last row, 2: the first column, 3: the last
  // column), the patch across it (NoPatch if none, or if the two meet at a
  // crease), its side there, and whether the grid points run the other way
  // along it. Across such a side the surface goes on as within a patch, so
  // a line on the mesh next to it has cells of that patch near it too; at
  // a crease the other patch hides what it covers like any other.
  static constexpr std::size_t NoPatch = static_cast<std::size_t>(-1);
  struct TAcross {
    std::size_t Patch = NoPatch;
    int Side = 0;
    bool Reversed = false;
    bool Met = false; // another patch has this side, smoothly or at a crease
  };
  std::vector<TAcross> Across;
  std::vector<TSeam> SeamList;
  // A copy's grid point (A, B) is its original's point (B, A) if
  // Transposed, else (A, B), then with the row counted from the last if
  // FlipRows and the column if FlipColumns.
  struct TCopy {
    std::size_t Of;
    bool Transposed = false, FlipRows = false, FlipColumns = false;
  };
  std::vector<TCopy> Originals;
  // The index in Points of a copy's grid point (A, B).
  std::size_t CopiedIndex(const TCopy& Copy, int A, int B) const {
    int Row = Copy.Transposed ? B : A, Column = Copy.Transposed ? A : B;
    if (Copy.FlipRows)
      Row = RowCount - 1 - Row;
    if (Copy.FlipColumns)
      Column = ColumnCount - 1 - Column;
    return Index(Copy.Of, Row, Column);
  }
  std::vector<TFinerCell> Finer;
  struct TBand {
    double Left, Right, Top, Bottom;
  };
  std::vector<TBand> FinerBands;
  std::size_t GridPoints = 0; // the grids' points; the finer cells' follow
  // Finds the cells whose chords lie more than some tenths of a pixel off
  // the surface in the picture plane, from the grid's second differences,
  // and gives each a finer grid (all of one side), on all threads.
  void Refine(const TView3D& View, std::span<const TPatch> Set);
  // Merges into Hidden the parts of From -> To that the finer cell hides,
  // for a segment whose near cells are Block and, if given,
  // AcrossSides[0 ... 1], as the query does (setting Slack, if 0, as it
  // would). True once Hidden covers the segment. (Out of the query's loop,
  // which seldom needs it.)
  [[gnu::noinline]] bool HideByFiner(const TFinerCell& Cell, const TPlanePoint& From,
                                     const TPlanePoint& To, const TCellBlock& Block,
                                     const TNearCells* AcrossSides, std::vector<TSpan>& Hidden,
                                     double& Slack) const;
  void FindWherePatchesMeet(std::span<const TPatch> Set, double Tolerance);
  // The cells of other patches near a block of cells that reaches past its
  // patch's sides: those along the sides across which it reaches (the
  // patches meeting there smoothly). False if there are none.
  bool NearCellsAcross(const TCellBlock& Block, TNearCells Near[2]) const;
  void SortIntoBins(int Width, int Height);
  // Adds the part of From -> To that triangle P0 P1 P2 hides to Hidden;
  // true if it hides any. (Not for a sliver, which covers nothing: the bins
  // leave those out, as HideByFiner does.)
  bool HideBy(const TPlanePoint& P0, const TPlanePoint& P1, const TPlanePoint& P2,
              const TPlanePoint& From, const TPlanePoint& To, std::vector<TSpan>& Hidden) const;
  // HideBy for a triangle that meets the segment's box and its line.
  bool HideWithin(const TPlanePoint& P0, const TPlanePoint& P1, const TPlanePoint& P2,
                  const TPlanePoint& From, const TPlanePoint& To, std::vector<TSpan>& Hidden) const;
};
