#include "Shading.h"

#include "RowBands.h"
#include "SurfaceMesh.h"
#include "Workers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t Uncovered = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t BackSide = 0x8000'0000u;
// How far outside a triangle, in its barycentric weights, a sample still
// counts as on it.
constexpr double EdgeMargin = 1e-9;

// The ceiling and floor of a value within the int range: the conversion's
// truncation, corrected by one where it went the wrong way. (std::ceil and
// std::floor are calls into the maths library on the base x86-64
// instruction set, and each triangle asks four.)
int CeilOf(double Value) {
  const int T = static_cast<int>(Value);
  return Value > T ? T + 1 : T;
}
int FloorOf(double Value) {
  const int T = static_cast<int>(Value);
  return Value < T ? T - 1 : T;
}

std::uint8_t Lit(std::uint8_t Full, double Light) {
  return static_cast<std::uint8_t>(Full * Light + 0.5);
}

// A target's rows in bands, several a thread so that the threads share the
// work evenly.
TRowBands BandsOf(int H, const TWorkers& Workers) {
  return {H, 8 * static_cast<int>(Workers.Threads())};
}

} // namespace

TRgb8 ShadeOf(bool Front, double Cosine) {
  const TRgb8 Full = Front ? FrontColour : BackColour;
  const double Light = AmbientLight + (1 - AmbientLight) * std::clamp(Cosine, 0.0, 1.0);
  return {Lit(Full.R, Light), Lit(Full.G, Light), Lit(Full.B, Light)};
}

void CoverSurface(const TSurfaceMesh& Mesh, int W, int H, int Scale, TShadingBuffers& Work) {
  const std::size_t Pixels = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  // (Cleared band by band, on all threads, below.)
  Work.Depth.resize(Pixels);
  Work.Patch.resize(Pixels);
  Work.U.resize(Pixels);
  Work.V.resize(Pixels);
  if (Pixels == 0)
    return;
  const double S = Scale;
  // Sample index k shows the plane coordinate (k + 0.5) / S - 0.5.
  const auto Plane = [S](int K) { return (K + 0.5) / S - 0.5; };
  // (Clamped first, then rounded: the same as the other way round, as
  // the bounds are whole numbers; and then in the int range.)
  const auto First = [S](double Value, int Count) {
    return CeilOf(std::clamp((Value + 0.5) * S - 0.5, 0.0, static_cast<double>(Count)));
  };
  const auto Last = [S](double Value, int Count) {
    return FloorOf(std::clamp((Value + 0.5) * S - 0.5, -1.0, static_cast<double>(Count - 1)));
  };
  // A triangle's corners, with their parameters; and its patch.
  const auto Corners = [&Mesh](const TShadedTriangle& T, const TPlanePoint* P[3], double Us[3],
                               double Vs[3]) -> std::size_t {
    if ((T.Patch & TShadedTriangle::Finer) == 0) {
      for (int K = 0; K < 3; ++K) {
        const int A = T.A + TSurfaceMesh::Corners[T.Half()][K][0];
        const int B = T.B() + TSurfaceMesh::Corners[T.Half()][K][1];
        P[K] = &Mesh.Point(T.Patch, A, B);
        Us[K] = Mesh.U(A);
        Vs[K] = Mesh.V(B);
      }
      return T.Patch;
    }
    const TSurfaceMesh::TFinerCell& Cell = Mesh.FinerCells()[T.Patch & ~TShadedTriangle::Finer];
    const std::size_t PerPatch = static_cast<std::size_t>(Mesh.Rows()) * Mesh.Columns();
    const int A = static_cast<int>(Cell.Cell % PerPatch) / Mesh.Columns();
    const int B = static_cast<int>(Cell.Cell % PerPatch) % Mesh.Columns();
    const double Side = Cell.Side;
    for (int K = 0; K < 3; ++K) {
      const int I = T.A + TSurfaceMesh::Corners[T.Half()][K][0];
      const int J = T.B() + TSurfaceMesh::Corners[T.Half()][K][1];
      P[K] = &Mesh.PointAt(Cell.At(I, J));
      Us[K] = Mesh.U(A) + (Mesh.U(A + 1) - Mesh.U(A)) * I / Side;
      Vs[K] = Mesh.V(B) + (Mesh.V(B + 1) - Mesh.V(B)) * J / Side;
    }
    return Cell.Cell / PerPatch;
  };

  // The columns' plane coordinates, looked up rather than divided out for
  // every sample a triangle's box holds.
  Work.Columns.resize(static_cast<std::size_t>(W));
  for (int I = 0; I < W; ++I)
    Work.Columns[static_cast<std::size_t>(I)] = Plane(I);
  const std::vector<double>& Columns = Work.Columns;

  // Each triangle goes to the bands its rows of samples meet, in the
  // order of the triangles, so that within a band the nearer of two
  // samples at one depth is still the earlier triangle's. The triangles
  // are sorted on all threads, each a run of patches into bands of its
  // own; a band takes the runs' lists in order.
  TWorkers& Workers = PictureWorkers();
  const std::size_t Runs = Workers.Threads();
  const TRowBands Bands = BandsOf(H, Workers);
  Work.Bands.resize(Runs * static_cast<std::size_t>(Bands.Count));
  // Where a cell has a finer grid, its triangles instead of the cell's.
  const std::span<const TSurfaceMesh::TFinerCell> Finer = Mesh.FinerCells();
  Workers.Run(Runs, [&](std::size_t Run, unsigned) {
    std::vector<TShadedTriangle>* const RunBands =
        &Work.Bands[Run * static_cast<std::size_t>(Bands.Count)];
    for (int Band = 0; Band < Bands.Count; ++Band)
      RunBands[Band].clear();
    const auto Add = [&](const TShadedTriangle& T) {
      const TPlanePoint* P[3];
      double Us[3], Vs[3];
      Corners(T, P, Us, Vs);
      const int J0 = First(std::min({P[0]->Y, P[1]->Y, P[2]->Y}), H);
      const int J1 = Last(std::max({P[0]->Y, P[1]->Y, P[2]->Y}), H);
      for (int K = J0 / Bands.Rows; J0 <= J1 && K <= J1 / Bands.Rows; ++K)
        RunBands[K].push_back(T);
    };
    const std::size_t FirstPatch = Mesh.PatchCount() * Run / Runs;
    const std::size_t EndPatch = Mesh.PatchCount() * (Run + 1) / Runs;
    std::size_t NextFiner = static_cast<std::size_t>(
        std::lower_bound(Finer.begin(), Finer.end(), Mesh.Index(FirstPatch, 0, 0),
                         [](const TSurfaceMesh::TFinerCell& Cell, std::size_t Wanted) {
                           return Cell.Cell < Wanted;
                         }) -
        Finer.begin());
    for (std::size_t Patch = FirstPatch; Patch < EndPatch; ++Patch)
      for (int A = 0; A + 1 < Mesh.Rows() && Mesh.Original(Patch) == Patch; ++A)
        for (int B = 0; B + 1 < Mesh.Columns(); ++B) {
          if (NextFiner < Finer.size() && Finer[NextFiner].Cell == Mesh.Index(Patch, A, B)) {
            const int Side = static_cast<int>(Finer[NextFiner].Side);
            for (int I = 0; I < Side; ++I)
              for (int J = 0; J < Side; ++J)
                for (int Half = 0; Half < 2; ++Half)
                  Add({static_cast<std::uint32_t>(NextFiner) | TShadedTriangle::Finer,
                       static_cast<std::uint16_t>(I), static_cast<std::uint16_t>(2 * J + Half)});
            ++NextFiner;
            continue;
          }
          for (int Half = 0; Half < 2; ++Half)
            Add({static_cast<std::uint32_t>(Patch), static_cast<std::uint16_t>(A),
                 static_cast<std::uint16_t>(2 * B + Half)});
        }
  });

  Workers.Run(static_cast<std::size_t>(Bands.Count), [&](std::size_t Band, unsigned) {
    const int Top = Bands.Top(Band), Bottom = Bands.Bottom(Band);
    if (Top > Bottom)
      return;
    const auto BandStart = static_cast<std::ptrdiff_t>(Top) * W;
    const auto BandEnd = static_cast<std::ptrdiff_t>(Bottom + 1) * W;
    std::fill(Work.Depth.begin() + BandStart, Work.Depth.begin() + BandEnd,
              -std::numeric_limits<float>::infinity());
    std::fill(Work.Patch.begin() + BandStart, Work.Patch.begin() + BandEnd, Uncovered);
    for (std::size_t Run = 0; Run < Runs; ++Run)
      for (const TShadedTriangle& T :
           Work.Bands[Run * static_cast<std::size_t>(Bands.Count) + Band]) {
        const TPlanePoint* P[3];
        double Us[3], Vs[3];
        const std::size_t Patch = Corners(T, P, Us, Vs);
        const double Area = CoveredArea(*P[0], *P[1], *P[2]);
        if (Area == 0)
          continue;
        // With y down, a triangle whose corners run the parameters' way
        // round clockwise shows the side Su x Sv points to.
        const std::uint32_t Side = Area < 0 ? 0 : BackSide;
        const int I0 = First(std::min({P[0]->X, P[1]->X, P[2]->X}), W);
        const int I1 = Last(std::max({P[0]->X, P[1]->X, P[2]->X}), W);
        const int J0 = std::max(Top, First(std::min({P[0]->Y, P[1]->Y, P[2]->Y}), H));
        const int J1 = std::min(Bottom, Last(std::max({P[0]->Y, P[1]->Y, P[2]->Y}), H));
        // The barycentric weight of each corner as a linear function of the
        // plane point: L = Ax X + Ay Y + C.
        double Ax[3], Ay[3], C[3];
        for (int K = 0; K < 3; ++K) {
          const TPlanePoint& Q = *P[(K + 1) % 3];
          const TPlanePoint& R = *P[(K + 2) % 3];
          Ax[K] = -(R.Y - Q.Y) / Area;
          Ay[K] = (R.X - Q.X) / Area;
          C[K] = ((R.Y - Q.Y) * Q.X - (R.X - Q.X) * Q.Y) / Area;
        }
        for (int J = J0; J <= J1; ++J) {
          const double Y = Plane(J);
          const double Row0 = Ay[0] * Y + C[0], Row1 = Ay[1] * Y + C[1], Row2 = Ay[2] * Y + C[2];
          for (int I = I0; I <= I1; ++I) {
            const double X = Columns[static_cast<std::size_t>(I)];
            const double L0 = Ax[0] * X + Row0, L1 = Ax[1] * X + Row1, L2 = Ax[2] * X + Row2;
            // (A sample on the edge two triangles share can come out a
            // rounding error outside both: a hair's margin keeps it.)
            if (L0 < -EdgeMargin || L1 < -EdgeMargin || L2 < -EdgeMargin)
              continue;
            const auto Depth = static_cast<float>(L0 * P[0]->D + L1 * P[1]->D + L2 * P[2]->D);
            const std::size_t K = static_cast<std::size_t>(J) * W + I;
            if (Depth <= Work.Depth[K])
              continue;
            Work.Depth[K] = Depth;
            Work.Patch[K] = static_cast<std::uint32_t>(Patch) | Side;
            Work.U[K] = static_cast<float>(L0 * Us[0] + L1 * Us[1] + L2 * Us[2]);
            Work.V[K] = static_cast<float>(L0 * Vs[0] + L1 * Vs[1] + L2 * Vs[2]);
          }
        }
      }
  });
}

void LightSurface(const TSurfaceMesh& Mesh, std::span<const TPatch> Patches, TBitmap& Target,
                  const TShadingBuffers& Work, bool OnlyWhite) {
  const int W = Target.Width();
  TWorkers& Workers = PictureWorkers();
  const TRowBands Bands = BandsOf(Target.Height(), Workers);
  Workers.Run(static_cast<std::size_t>(Bands.Count), [&](std::size_t Band, unsigned) {
    const int Top = Bands.Top(Band), Bottom = Bands.Bottom(Band);
    // The normals of a run of samples of one patch at once.
    constexpr int Run = 8;
    double Cosines[Run];
    for (int J = Top; J <= Bottom; ++J) {
      std::uint8_t* Row = Target.ScanLine(J);
      const std::size_t RowStart = static_cast<std::size_t>(J) * W;
      const auto Wanted = [&](int I) {
        return Work.Patch[RowStart + I] != Uncovered &&
               (!OnlyWhite || (Row[3 * I] & Row[3 * I + 1] & Row[3 * I + 2]) == 255);
      };
      for (int I = 0; I < W;) {
        if (!Wanted(I)) {
          ++I;
          continue;
        }
        const std::size_t K = RowStart + I;
        const std::uint32_t Patch = Work.Patch[K] & ~BackSide;
        int End = I + 1;
        while (End < W && End - I < Run && Wanted(End) &&
               (Work.Patch[RowStart + End] & ~BackSide) == Patch)
          ++End;
        FacingCosines(Patches[Patch], &Work.U[K], &Work.V[K], static_cast<std::size_t>(End - I),
                      Mesh.Toward(), Cosines);
        for (int N = 0; I < End; ++I, ++N) {
          const TRgb8 C =
              ShadeOf((Work.Patch[RowStart + I] & BackSide) == 0, std::fabs(Cosines[N]));
          Row[3 * I] = C.B;
          Row[3 * I + 1] = C.G;
          Row[3 * I + 2] = C.R;
        }
      }
    }
  });
}

void ShadeSurface(const TSurfaceMesh& Mesh, std::span<const TPatch> Patches, TBitmap& Target,
                  int Scale, TShadingBuffers& Work) {
  CoverSurface(Mesh, Target.Width(), Target.Height(), Scale, Work);
  LightSurface(Mesh, Patches, Target, Work, false);
}
