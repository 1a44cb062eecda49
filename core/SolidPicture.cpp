#include "SolidPicture.h"

#include "View3D.h"
#include "Workers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// Lines are gathered until they hold this many segments: enough to share
// among the threads (a 32-patch set's lines and outline make one batch,
// so no thread waits at a batch's end: with batches of 16,384 its picture
// took 15 % longer on eight threads), few enough to stay in cache.
constexpr std::size_t BatchSegments = 65536;
// Segments a job should hold at least: enough that taking a job costs
// little beside it, few enough that eight threads end together (512 made
// the 32-patch picture 6 % slower on eight, 1,024 some 20 %).
constexpr std::size_t JobSegments = 256;
// A segment off the surface's grid (the control net's) counts as this many
// towards a job's: it is longer and crosses more bins, and took 3.2 us to
// cut on the 32-patch cup where a curve's took 0.41. (Counted as one, the
// net's first job held 256 of them, some 0.8 ms of cutting, and no line
// could be drawn before it was done: the picture took 2.4 ms on fifteen
// threads, now 2.1.)
constexpr std::size_t FreeSegmentCost = 8;

// Light tells the pixels lines were drawn on from those the lit surface
// still needs by their colour.
constexpr bool NotWhite(TRgb8 Colour) {
  return Colour.R != 255 || Colour.G != 255 || Colour.B != 255;
}
static_assert(NotWhite(NetRowColour) && NotWhite(NetColumnColour) && NotWhite(MeshColour) &&
              NotWhite(OutlineColour));

// The part [Low, High] of P -> Q that lies over the raster's pixel
// centres (0 ... Width - 1 by 0 ... Height - 1); false if none does.
bool OverRaster(const TPlanePoint& P, const TPlanePoint& Q, int Width, int Height, double& Low,
                double& High) {
  Low = 0, High = 1;
  // Where the segment meets each side's half-plane, Step T <= Room.
  const auto Clip = [&](double Step, double Room) {
    if (Step == 0)
      return Room >= 0;
    const double T = Room / Step;
    if (Step < 0)
      Low = std::max(Low, T);
    else
      High = std::min(High, T);
    return Low <= High;
  };
  const double Dx = Q.X - P.X, Dy = Q.Y - P.Y;
  return Clip(-Dx, P.X) && Clip(Dx, Width - 1 - P.X) && Clip(-Dy, P.Y) &&
         Clip(Dy, Height - 1 - P.Y);
}

} // namespace

void TSolidPicture::Begin(TView3D& View, std::span<const TPatch> Patches, bool Shaded) {
  Lines.clear();
  Points.clear();
  Segments = 0;
  LightPending = false;
  Surface.Build(View, Patches);
  if (!Shaded)
    return;
  if (View.Sink != nullptr) {
    if (const int Scale = View.Sink->FillScale(); Scale > 0) {
      TBitmap Fine;
      Fine.Reset(View.CanvasWidth() * Scale, View.CanvasHeight() * Scale);
      std::fill_n(Fine.ScanLine(0), Fine.SizeInBytes(), std::uint8_t{255});
      ShadeSurface(Surface, Patches, Fine, Scale, Shading);
      View.Sink->Fill(std::move(Fine), Scale);
    }
  }
  // The raster's lit surface is coloured by Light, once the lines are
  // drawn over it.
  CoverSurface(Surface, View.Bitmap.Width(), View.Bitmap.Height(), 1, Shading);
  LitPatches = Patches;
  LightPending = true;
}

void TSolidPicture::Light(TView3D& View) {
  if (!std::exchange(LightPending, false))
    return;
  View.RasterChanged();
  LightSurface(Surface, LitPatches, View.Bitmap, Shading, true);
}

void TSolidPicture::Gather(TView3D& View, const TGathered& Line) {
  Lines.push_back(Line);
  Segments += Line.Count - 1;
  if (Segments >= BatchSegments)
    Finish(View);
}

void TSolidPicture::Line(TView3D& View, const TPointArray& Curve, std::uint16_t Count, TRgb8 Colour,
                         bool Pen, const TGridLine* OnMesh) {
  if (OnMesh != nullptr) {
    // A curve's points are the mesh's own, bit for bit, already projected
    // (the caller need not evaluate them). A copy of a patch draws its
    // curves as those of the patch it copies, which is part of the mesh.
    bool Backward = false;
    const TGridLine OnGrid = Surface.OriginalLine(*OnMesh, Backward);
    const bool Row = OnGrid.ConstantU;
    const auto Along = static_cast<std::uint32_t>(Row ? Surface.Columns() : Surface.Rows());
    const std::size_t Stride = Row ? 1 : static_cast<std::size_t>(Surface.Columns());
    const std::size_t Start = Row ? Surface.Index(OnGrid.Patch, OnGrid.Fixed, 0)
                                  : Surface.Index(OnGrid.Patch, 0, OnGrid.Fixed);
    const TGathered Made{Backward ? Start + (Along - 1) * Stride : Start,
                         Stride,
                         Along,
                         Colour,
                         Pen,
                         TGathered::AlongGrid,
                         OnGrid,
                         {},
                         Backward};
    Gather(View, Made);
    return;
  }
  const std::size_t First = Points.size();
  for (std::size_t K = 0; K < Count; ++K) {
    try {
      Points.push_back(Surface.Plane(View, Curve[K]));
    } catch (...) {
      // The picture stops here: what came before is drawn first.
      Points.resize(First);
      Finish(View);
      throw;
    }
  }
  if (Count < 2) {
    Points.resize(First);
    return;
  }
  Gather(View, {First, 1, Count, Colour, Pen, TGathered::Free, {}, {}});
}

void TSolidPicture::Outline(TView3D& View) {
  const TSurfaceMesh& M = Surface;
  // A piece of the outline, cut to the raster: a line with an end off the
  // raster is not drawn, and in a close-up a cell, and so a piece, can
  // reach far past it.
  const auto AddPiece = [&](const TPlanePoint& From, const TPlanePoint& To,
                            const TCellBlock& Around) {
    double Low = 0, High = 1;
    if (!OverRaster(From, To, View.CanvasWidth(), View.CanvasHeight(), Low, High))
      return;
    const std::size_t First = Points.size();
    Points.push_back(Low > 0 ? Between(From, To, Low) : From);
    Points.push_back(High < 1 ? Between(From, To, High) : To);
    Gather(View, {First, 1, 2, OutlineColour, false, TGathered::InCell, {}, Around});
  };
  // The outline's pieces in the cell whose corner (row 0, column 0) is
  // point Origin, in a grid of points Stride apart a row, Side cells a
  // side: in each triangle, between its corners' facing values.
  const auto Pieces = [&](std::size_t Origin, std::size_t Stride, int Side,
                          const TCellBlock& Around) {
    for (int I = 0; I < Side; ++I)
      for (int J = 0; J < Side; ++J) {
        // Most cells face one way at all four corners: no piece.
        const std::size_t Cell =
            Origin + static_cast<std::size_t>(I) * Stride + static_cast<std::size_t>(J);
        const int Front = (M.FacingAt(Cell) > 0) + (M.FacingAt(Cell + 1) > 0) +
                          (M.FacingAt(Cell + Stride) > 0) + (M.FacingAt(Cell + Stride + 1) > 0);
        if (Front == 0 || Front == 4)
          continue;
        for (const auto& Corner : TSurfaceMesh::Corners) {
          TPlanePoint Ends[2];
          int Found = 0;
          for (int K = 0; K < 3 && Found < 2; ++K) {
            // Each edge from its lower grid point to its higher one, so that
            // the two triangles sharing it find the same point.
            auto Lo = Corner[K], Hi = Corner[(K + 1) % 3];
            if (Hi[0] < Lo[0] || (Hi[0] == Lo[0] && Hi[1] < Lo[1]))
              std::swap(Lo, Hi);
            const std::size_t L = Origin + static_cast<std::size_t>(I + Lo[0]) * Stride +
                                  static_cast<std::size_t>(J + Lo[1]);
            const std::size_t H = Origin + static_cast<std::size_t>(I + Hi[0]) * Stride +
                                  static_cast<std::size_t>(J + Hi[1]);
            const double Gl = M.FacingAt(L), Gh = M.FacingAt(H);
            if ((Gl > 0) == (Gh > 0))
              continue;
            const double T = Gl / (Gl - Gh);
            const TPlanePoint& P = M.PointAt(L);
            const TPlanePoint& Q = M.PointAt(H);
            Ends[Found++] = Between(P, Q, T);
          }
          if (Found == 2)
            AddPiece(Ends[0], Ends[1], Around);
        }
      }
  };
  // Along a side two patches share, where the surface faces the viewer on
  // one side and away on the other: a crease seen edge on, or an outline
  // that runs along the side where the patches' normals differ a little.
  // No cell of either patch holds that change, so the side itself is the
  // outline there.
  const int Count = M.Rows();
  // The piece of P -> Q where facing values A -> B (one patch's) and C -> D
  // (the other's) differ in sign, between the places where each changes
  // sign (as each cell finds them on its edge).
  const auto SidePieces = [&](const TPlanePoint& P, const TPlanePoint& Q, double A, double B,
                              double C, double D, const TCellBlock& Around) {
    if ((A > 0) == (C > 0) && (B > 0) == (D > 0) && (A > 0) == (B > 0))
      return;
    double Cuts[4] = {0, 1, 0, 1};
    int Made = 2;
    if ((A > 0) != (B > 0))
      Cuts[Made++] = A / (A - B);
    if ((C > 0) != (D > 0))
      Cuts[Made++] = C / (C - D);
    std::sort(Cuts, Cuts + Made);
    for (int N = 0; N + 1 < Made; ++N) {
      const double T = (Cuts[N] + Cuts[N + 1]) / 2;
      if (!(Cuts[N] < Cuts[N + 1]) || (A + T * (B - A) > 0) == (C + T * (D - C) > 0))
        continue;
      AddPiece(Between(P, Q, Cuts[N]), Between(P, Q, Cuts[N + 1]), Around);
    }
  };
  // The cell along side S of a patch at step K, and its finer grid's
  // points along that side (Side + 1 of them), if it has one.
  const auto CellAlong = [&](std::size_t Patch, int S, int K) {
    return M.Index(Patch, S == 0 ? 0 : S == 1 ? Count - 2 : K, S == 2 ? 0 : S == 3 ? Count - 2 : K);
  };
  const auto FinerAlong = [&](const TSurfaceMesh::TFinerCell& Cell, int S, int J) {
    const int Side = static_cast<int>(Cell.Side);
    return S == 0   ? Cell.At(0, J)
           : S == 1 ? Cell.At(Side, J)
           : S == 2 ? Cell.At(J, 0)
                    : Cell.At(J, Side);
  };
  for (const TSurfaceMesh::TSeam& Seam : M.Seams()) {
    // With the two patches' normals the same way round, the side runs in
    // opposite directions round them, as a shared edge does in a mesh
    // (sides 1 and 2 run anticlockwise in the parameters, 0 and 3 not).
    const auto Turn = [](int S) { return S == 1 || S == 2 ? 1 : -1; };
    const double Same = -Turn(Seam.Side) * Turn(Seam.OtherSide) * (Seam.Reversed ? -1 : 1);
    for (int K = 0; K + 1 < Count; ++K) {
      const std::size_t Cell = CellAlong(Seam.Patch, Seam.Side, K);
      const std::size_t Row = Cell % (static_cast<std::size_t>(Count) * Count) / Count;
      const TCellBlock Around{Seam.Patch, static_cast<int>(Row) - 1,
                              static_cast<int>(Cell % Count) - 1, 3, 3};
      const int OtherK = Seam.Reversed ? Count - 2 - K : K;
      const TSurfaceMesh::TFinerCell* const Fine = M.FinerAt(Cell);
      const TSurfaceMesh::TFinerCell* const OtherFine =
          M.FinerAt(CellAlong(Seam.Other, Seam.OtherSide, OtherK));
      // In the steps of a finer grid where either cell has one (all have
      // the same side), else in one step. Each patch's point and facing
      // value at step J: its finer grid's, else on the chord.
      const int Steps = Fine != nullptr        ? static_cast<int>(Fine->Side)
                        : OtherFine != nullptr ? static_cast<int>(OtherFine->Side)
                                               : 1;
      const std::size_t Start = M.SideIndex(Seam.Patch, Seam.Side, K),
                        End = M.SideIndex(Seam.Patch, Seam.Side, K + 1);
      const std::size_t OtherStart = M.SideIndex(Seam.Other, Seam.OtherSide,
                                                 Seam.Reversed ? Count - 1 - K : K),
                        OtherEnd = M.SideIndex(Seam.Other, Seam.OtherSide,
                                               Seam.Reversed ? Count - 2 - K : K + 1);
      const auto Point = [&](int J) {
        if (Fine != nullptr)
          return M.PointAt(FinerAlong(*Fine, Seam.Side, J));
        return Between(M.PointAt(Start), M.PointAt(End), static_cast<double>(J) / Steps);
      };
      const auto Facing = [&](int J) {
        if (Fine != nullptr)
          return M.FacingAt(FinerAlong(*Fine, Seam.Side, J));
        const double T = static_cast<double>(J) / Steps;
        return M.FacingAt(Start) + T * (M.FacingAt(End) - M.FacingAt(Start));
      };
      const auto OtherFacing = [&](int J) {
        if (OtherFine != nullptr)
          return Same *
                 M.FacingAt(FinerAlong(*OtherFine, Seam.OtherSide, Seam.Reversed ? Steps - J : J));
        const double T = static_cast<double>(J) / Steps;
        return Same *
               (M.FacingAt(OtherStart) + T * (M.FacingAt(OtherEnd) - M.FacingAt(OtherStart)));
      };
      for (int J = 0; J < Steps; ++J)
        SidePieces(Point(J), Point(J + 1), Facing(J), Facing(J + 1), OtherFacing(J),
                   OtherFacing(J + 1), Around);
    }
  }
  const std::span<const TSurfaceMesh::TFinerCell> Finer = M.FinerCells();
  auto NextFiner = Finer.begin();
  for (std::size_t Patch = 0; Patch < M.PatchCount(); ++Patch) {
    for (int A = 0; A + 1 < M.Rows() && M.Original(Patch) == Patch; ++A) {
      for (int B = 0; B + 1 < M.Columns(); ++B) {
        const TCellBlock Around{Patch, A - 1, B - 1, 3, 3};
        const std::size_t First = M.Index(Patch, A, B);
        // Where the cell has a finer grid, the outline follows that.
        if (NextFiner != Finer.end() && NextFiner->Cell == First) {
          Pieces(NextFiner->Start, NextFiner->Side + 1, static_cast<int>(NextFiner->Side), Around);
          ++NextFiner;
        } else {
          Pieces(First, static_cast<std::size_t>(M.Columns()), 1, Around);
        }
      }
    }
  }
}

void TSolidPicture::Cut(TJob& Job, TMeshQuery& Query) const {
  Job.Spans.clear();
  Job.Ends.clear();
  Job.Ends.reserve(Job.Segments);
  for (std::size_t L = Job.FirstLine; L < Job.EndLine; ++L) {
    const TGathered& Line = Lines[L];
    for (std::size_t K = 0; K + 1 < Line.Count; ++K) {
      const std::optional<TCellBlock> Cell = Line.NearCells(K);
      if (!Line.Backward) {
        Surface.VisibleSpans(PointOf(Line, K), PointOf(Line, K + 1), Cell ? &*Cell : nullptr,
                             Job.Spans, Query);
      } else {
        // Cut as the original's segment, in the grid's order (the finer
        // cells before and after a segment are told apart by it), then
        // turned round.
        const std::size_t Had = Job.Spans.size();
        Surface.VisibleSpans(PointOf(Line, K + 1), PointOf(Line, K), Cell ? &*Cell : nullptr,
                             Job.Spans, Query);
        const auto Begin = Job.Spans.begin() + static_cast<std::ptrdiff_t>(Had);
        std::reverse(Begin, Job.Spans.end());
        for (auto Span = Begin; Span != Job.Spans.end(); ++Span)
          *Span = {1 - Span->To, 1 - Span->From};
      }
      std::uint32_t End = static_cast<std::uint32_t>(Job.Spans.size());
      if (End > (Job.Ends.empty() ? 0 : Job.Ends.back() & ~WholeSegment) &&
          Job.Spans.back().From == 0 && Job.Spans.back().To == 1) {
        Job.Spans.pop_back();
        End = (End - 1) | WholeSegment;
      }
      Job.Ends.push_back(End);
    }
  }
}

void TSolidPicture::Finish(TView3D& View) {
  // Whatever happens, nothing gathered is drawn twice.
  struct TForget {
    TSolidPicture& Picture;
    ~TForget() {
      Picture.Lines.clear();
      Picture.Points.clear();
      Picture.Segments = 0;
    }
  } Forget{*this};
  // Jobs of whole lines, JobSegments or more each, by cost.
  std::size_t Count = 0;
  for (std::size_t L = 0; L < Lines.size();) {
    if (Count == Jobs.size())
      Jobs.emplace_back();
    TJob& Job = Jobs[Count++];
    Job.FirstLine = L;
    Job.Segments = 0;
    std::size_t Cost = 0;
    for (; L < Lines.size() && Cost < JobSegments; ++L) {
      Job.Segments += Lines[L].Count - 1;
      Cost += (Lines[L].Count - 1) * (Lines[L].Near == TGathered::Free ? FreeSegmentCost : 1);
    }
    Job.EndLine = L;
  }
  TWorkers& Workers = PictureWorkers();
  Queries.resize(Workers.Threads());
  // The jobs are drawn in order, each once it and all before it are cut:
  // the caller draws between jobs of its own while the helpers go on
  // cutting, and draws the rest at the end.
  const std::unique_ptr<std::atomic<bool>[]> Ready(new std::atomic<bool>[Count]);
  for (std::size_t K = 0; K < Count; ++K)
    Ready[K].store(false, std::memory_order_relaxed);
  std::size_t Drawn = 0;
  // Once a line faults, nothing more is drawn: the picture stops there, as
  // it would drawing the jobs one after another.
  bool Stopped = false;
  const auto DrawReady = [&] {
    for (; !Stopped && Drawn < Count && Ready[Drawn].load(std::memory_order_acquire); ++Drawn) {
      Stopped = true;
      std::size_t Segment = 0;
      for (std::size_t L = Jobs[Drawn].FirstLine; L < Jobs[Drawn].EndLine; ++L)
        Draw(View, Lines[L], Jobs[Drawn], Segment);
      Stopped = false;
    }
  };
  Workers.Run(Count, [&](std::size_t K, unsigned Thread) {
    Cut(Jobs[K], Queries[Thread].Query);
    Ready[K].store(true, std::memory_order_release);
    if (Thread == 0)
      DrawReady();
  });
  DrawReady();
}

// Joins the visible spans of consecutive segments into pieces: a piece goes
// on across a point where one segment's visible part ends and the next
// one's begins, and ends where the line passes behind the surface.
void TSolidPicture::Draw(TView3D& View, const TGathered& Line, const TJob& Job,
                         std::size_t& Segment) {
  Piece.clear();
  const auto Flush = [&] {
    if (Piece.size() >= 2)
      View.PlanePolyLine(Piece.data(), Piece.size(), Line.Colour.R, Line.Colour.G, Line.Colour.B,
                         Line.Pen);
    Piece.clear();
  };
  bool Open = false; // the piece so far ends at the current segment's start
  for (std::size_t K = 0; K + 1 < Line.Count; ++K, ++Segment) {
    const TPlanePoint& P = PointOf(Line, K);
    const TPlanePoint& Q = PointOf(Line, K + 1);
    const auto At = [&](double T) -> TPair {
      if (T == 0)
        return {P.X, P.Y};
      if (T == 1)
        return {Q.X, Q.Y};
      return {P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)};
    };
    bool EndsOpen = false;
    const auto Take = [&](const TSpan& Span) {
      if (!(Open && Span.From == 0)) {
        Flush();
        Piece.push_back(At(Span.From));
      }
      Piece.push_back(At(Span.To));
      Open = EndsOpen = Span.To == 1;
    };
    const std::uint32_t End = Job.Ends[Segment];
    if ((End & WholeSegment) != 0) {
      Take({0, 1});
    } else {
      for (std::uint32_t S = Segment == 0 ? 0 : Job.Ends[Segment - 1] & ~WholeSegment; S < End; ++S)
        Take(Job.Spans[S]);
    }
    if (!EndsOpen)
      Flush();
    Open = EndsOpen;
  }
  Flush();
}
