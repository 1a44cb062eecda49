#include "SurfaceMesh.h"

#include "Bezier.h"
#include "FloatError.h"
#include "PatchGrid.h"
#include "SurfacePicture.h"
#include "View3D.h"
#include "Workers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

TPoint3D Cross(const TPoint3D& P, const TPoint3D& Q) {
  return {P.y * Q.z - P.z * Q.y, P.z * Q.x - P.x * Q.z, P.x * Q.y - P.y * Q.x};
}

double Dot(const TPoint3D& P, const TPoint3D& Q) { return P.x * Q.x + P.y * Q.y + P.z * Q.z; }

// A power of two for tangents whose largest component is Largest (not
// negative): scaled by it, they give the same cosine bit for bit (scaling
// by a power of two is exact), and their squares and products neither
// overflow nor vanish however large or small the set's coordinates are.
// It takes Largest into [1, 2) (or near it at the ends of the range).
inline double UnitScale(double Largest) {
  std::uint64_t Bits;
  std::memcpy(&Bits, &Largest, sizeof Bits);
  const std::uint64_t Exponent = std::min<std::uint64_t>(Bits >> 52, 2045);
  const std::uint64_t Scale = (2046 - Exponent) << 52;
  double Result;
  std::memcpy(&Result, &Scale, sizeof Result);
  return Result;
}

double LargestOf(const TPoint3D& Su, const TPoint3D& Sv) {
  return std::max({std::fabs(Su.x), std::fabs(Su.y), std::fabs(Su.z), std::fabs(Sv.x),
                   std::fabs(Sv.y), std::fabs(Sv.z)});
}

TPoint3D Scaled(const TPoint3D& P, double Scale) { return {P.x * Scale, P.y * Scale, P.z * Scale}; }

// Whether tangents whose larger square is Larger need no scaling: their
// products then stay far from overflow and from the subnormal range.
// (Checked on the squares the cosine needs anyway, so that the usual case
// costs two comparisons; NaN and infinity go to the scaling, and stay.)
inline bool WithoutScaling(double Larger) { return Larger > 1e-120 && Larger < 1e120; }

// The cosine between the unit normal Su x Sv and Toward; nothing where the
// normal vanishes. At a pole one tangent is zero up to rounding (some 1e-16
// of the other): its direction, and so the normal's, is noise; so is the
// normal where the tangents are parallel up to rounding (a patch collapsed
// to a curve).
std::optional<double> Cosine(const TPoint3D& TangentU, const TPoint3D& TangentV,
                             const TPoint3D& Toward) {
  TPoint3D Su = TangentU, Sv = TangentV;
  double U = Dot(Su, Su), V = Dot(Sv, Sv);
  if (!WithoutScaling(std::max(U, V))) {
    const double Scale = UnitScale(LargestOf(Su, Sv));
    Su = Scaled(Su, Scale);
    Sv = Scaled(Sv, Scale);
    U = Dot(Su, Su);
    V = Dot(Sv, Sv);
  }
  if (!(std::min(U, V) > 1e-20 * std::max(U, V)))
    return std::nullopt;
  const TPoint3D N = Cross(Su, Sv);
  const double Length = std::sqrt(Dot(N, N));
  const double Value = Dot(N, Toward) / Length;
  if (Dot(N, N) > 1e-18 * (U * V) && std::isfinite(Value))
    return Value;
  return std::nullopt;
}

// Narrows [Low, High] to where the linear function with values A at 0 and
// B at 1 is positive; false once nothing is left.
inline bool Positive(double A, double B, double& Low, double& High) {
  if (A > 0 && B > 0)
    return true;
  if (!(A > 0) && !(B > 0))
    return false;
  const double T = A / (A - B);
  if (A > 0)
    High = std::min(High, T);
  else
    Low = std::max(Low, T);
  return Low < High;
}

// Narrows [Low, High] to where the linear function with values A at 0 and
// B at 1 is not negative; false once nothing of positive length is left.
inline bool NotNegative(double A, double B, double& Low, double& High) {
  if (A >= 0 && B >= 0)
    return true;
  if (A < 0 && B < 0)
    return false;
  const double T = A / (A - B);
  if (A >= 0)
    High = std::min(High, T);
  else
    Low = std::max(Low, T);
  return Low < High;
}

// floor(Value) clamped to [0, Last]: within it, the conversion's
// truncation is the floor, and below it both end at 0. (floor is a call
// into the maths library on the base x86-64 instruction set.)
inline int ClampedFloor(double Value, int Last) {
  return static_cast<int>(std::clamp(Value, 0.0, static_cast<double>(Last)));
}

struct TBox {
  double Left, Right, Top, Bottom;
};

// The box of the cell's listed triangles (Mask: bit h for
// triangle h, which is corners 0, h + 1, h + 2). Corner 1 belongs to
// triangle 0 alone, corner 3 to triangle 1 alone; one left out is
// replaced by a corner the box holds anyway.
[[gnu::always_inline]] inline TBox BoxOf(const TPlanePoint* const P[4], unsigned Mask) {
  const TPlanePoint& P1 = *P[(Mask & 1) != 0 ? 1 : 0];
  const TPlanePoint& P3 = *P[(Mask & 2) != 0 ? 3 : 2];
  return {std::min(std::min(P[0]->X, P1.X), std::min(P[2]->X, P3.X)),
          std::max(std::max(P[0]->X, P1.X), std::max(P[2]->X, P3.X)),
          std::min(std::min(P[0]->Y, P1.Y), std::min(P[2]->Y, P3.Y)),
          std::max(std::max(P[0]->Y, P1.Y), std::max(P[2]->Y, P3.Y))};
}

// Patches a job takes: up to 16 (runs of 4 measured the same on two
// processors), fewer where a small set would leave most threads idle.
std::size_t PatchesARun(std::size_t Patches, std::size_t Threads) {
  return std::clamp<std::size_t>(Patches / (2 * Threads), 1, 16);
}

} // namespace

// Where the normal vanishes (a pole, a collapsed edge) the limit from inside
// the patch: the normal a little towards the patch's centre.
double FacingCosine(const TPatch& Patch, double U, double V, const TPoint3D& Toward) {
  for (double Shift = 0; Shift <= 1e-3; Shift = Shift == 0 ? 1e-7 : Shift * 100) {
    TPoint3D Su, Sv;
    PatchTangents(Patch, U + (U < 0.5 ? Shift : -Shift), V + (V < 0.5 ? Shift : -Shift), Su, Sv);
    if (const auto Value = Cosine(Su, Sv, Toward))
      return *Value;
  }
  return 0;
}

void FacingCosines(const TPatch& Patch, const float* U, const float* V, std::size_t Count,
                   const TPoint3D& Toward, double* Cosines) {
  if (!Patch.PlainBicubic()) {
    for (std::size_t N = 0; N < Count; ++N)
      Cosines[N] = FacingCosine(Patch, U[N], V[N], Toward);
    return;
  }
  // The steps of FacingCosine's first try (PatchTangents of the bicubic
  // patch, then Cosine) on two points in the lanes of vectors: each lane
  // takes the scalar steps in their order, so its value is the same. A lane
  // whose normal vanishes takes FacingCosine's way from there.
  using TLanes = double __attribute__((vector_size(2 * sizeof(double))));
  constexpr std::size_t Lanes = 2;
  for (std::size_t Base = 0; Base < Count; Base += Lanes) {
    const std::size_t Used = std::min(Lanes, Count - Base);
    TLanes Tu, Tv;
    for (std::size_t N = 0; N < Lanes; ++N) {
      const std::size_t K = Base + std::min(N, Used - 1);
      const double Un = U[K], Vn = V[K];
      Tu[N] = Un + (Un < 0.5 ? 0.0 : -0.0);
      Tv[N] = Vn + (Vn < 0.5 ? 0.0 : -0.0);
    }
    const TLanes Bu[4] = {Bernstein(0, Tu), Bernstein(1, Tu), Bernstein(2, Tu), Bernstein(3, Tu)};
    const TLanes Du[4] = {BernsteinSlope(0, Tu), BernsteinSlope(1, Tu), BernsteinSlope(2, Tu),
                          BernsteinSlope(3, Tu)};
    const TLanes Bv[4] = {Bernstein(0, Tv), Bernstein(1, Tv), Bernstein(2, Tv), Bernstein(3, Tv)};
    const TLanes Dv[4] = {BernsteinSlope(0, Tv), BernsteinSlope(1, Tv), BernsteinSlope(2, Tv),
                          BernsteinSlope(3, Tv)};
    TLanes Ux{}, Uy{}, Uz{}, Vx{}, Vy{}, Vz{};
    for (int I = 0; I < 4; ++I)
      for (int J = 0; J < 4; ++J) {
        const TPoint3D& C = Patch.Points[static_cast<std::size_t>(I * 4 + J)];
        const TLanes A = Du[I] * Bv[J], B = Bu[I] * Dv[J];
        Ux = Ux + A * C.x;
        Uy = Uy + A * C.y;
        Uz = Uz + A * C.z;
        Vx = Vx + B * C.x;
        Vy = Vy + B * C.y;
        Vz = Vz + B * C.z;
      }
    // Cosine, in the lanes as well.
    TLanes SuSu = Ux * Ux + Uy * Uy + Uz * Uz, SvSv = Vx * Vx + Vy * Vy + Vz * Vz;
    bool Usual = true;
    for (std::size_t N = 0; N < Lanes; ++N)
      Usual = Usual && WithoutScaling(std::max(SuSu[N], SvSv[N]));
    if (!Usual) {
      TLanes Scale;
      for (std::size_t N = 0; N < Lanes; ++N)
        Scale[N] = WithoutScaling(std::max(SuSu[N], SvSv[N]))
                       ? 1
                       : UnitScale(LargestOf({Ux[N], Uy[N], Uz[N]}, {Vx[N], Vy[N], Vz[N]}));
      Ux *= Scale;
      Uy *= Scale;
      Uz *= Scale;
      Vx *= Scale;
      Vy *= Scale;
      Vz *= Scale;
      SuSu = Ux * Ux + Uy * Uy + Uz * Uz;
      SvSv = Vx * Vx + Vy * Vy + Vz * Vz;
    }
    const TLanes Nx = Uy * Vz - Uz * Vy, Ny = Uz * Vx - Ux * Vz, Nz = Ux * Vy - Uy * Vx;
    const TLanes NN = Nx * Nx + Ny * Ny + Nz * Nz;
    TLanes Length;
    for (std::size_t N = 0; N < Lanes; ++N)
      Length[N] = std::sqrt(NN[N]);
    const TLanes Value = (Nx * Toward.x + Ny * Toward.y + Nz * Toward.z) / Length;
    for (std::size_t N = 0; N < Used; ++N) {
      const bool Normal = std::min(SuSu[N], SvSv[N]) > 1e-20 * std::max(SuSu[N], SvSv[N]) &&
                          NN[N] > 1e-18 * (SuSu[N] * SvSv[N]) && std::isfinite(Value[N]);
      Cosines[Base + N] = Normal ? Value[N] : FacingCosine(Patch, U[Base + N], V[Base + N], Toward);
    }
  }
}

TPlanePoint TSurfaceMesh::Plane(const TView3D& View, const TPoint3D& P) const {
  const TPair Q = View.ToPlane(P);
  return {Q.first, Q.second, CheckedResult(CheckedResult(Dot(TowardViewer, P)) * DepthScale)};
}

void TSurfaceMesh::Build(TView3D& View, std::span<const TPatch> Set) {
  // Screen right is the first row of the projection, screen up the second;
  // the viewer looks along their cross product (the direction the
  // projection loses), from its positive side.
  const TPoint3D Right{View.AxisX.first, View.AxisY.first, View.AxisZ.first};
  const TPoint3D Up{View.AxisX.second, View.AxisY.second, View.AxisZ.second};
  const TPoint3D Back = Cross(Right, Up);
  const double Length = CheckedSqrt(Dot(Back, Back));
  TowardViewer = {CheckedDivide(Back.x, Length), Back.y / Length, Back.z / Length};
  DepthScale = std::fabs(View.ScaleX);

  Patches = Set.size();
  TParameterRun Run;
  Run.Make(CurveStep);
  RowCount = ColumnCount = static_cast<int>(Run.Count);
  Us.assign(Run.Values, Run.Values + RowCount);
  Vs.assign(Run.Values, Run.Values + ColumnCount);
  const std::size_t PerPatch = static_cast<std::size_t>(RowCount) * ColumnCount;
  Points.resize(Patches * PerPatch);
  Facings.resize(Points.size());

  // The patches in runs, on all threads; a fault is the one the first
  // patch to fault raises, as in one pass.
  TWorkers& Workers = PictureWorkers();
  const std::size_t Threads = Workers.Threads();
  while (Evaluators.size() < Threads)
    Evaluators.push_back(std::unique_ptr<TEvaluator>(new TEvaluator));
  for (const auto& E : Evaluators) {
    E->BasisU.resize(static_cast<std::size_t>(RowCount));
    E->BasisV.resize(static_cast<std::size_t>(ColumnCount));
  }
  const std::size_t RunPatches = PatchesARun(Patches, Threads);
  const std::size_t Jobs = (Patches + RunPatches - 1) / RunPatches;
  Magnitudes.assign(Jobs, 1.0);
  const TView3D& Viewing = View; // read by every thread
  Workers.Run(Jobs, [&](std::size_t Job, unsigned Thread) {
    TEvaluator& E = *Evaluators[Thread];
    double Magnitude = 1;
    for (std::size_t Patch = Job * RunPatches; Patch < std::min(Patches, (Job + 1) * RunPatches);
         ++Patch) {
      E.Grid.Prepare(Set[Patch], CurveStep, CurveStep);
      for (int A = 0; A < RowCount; ++A)
        BernsteinBasis(Set[Patch].DegreeU, Us[A], E.BasisU[A].B, E.BasisU[A].D);
      for (int B = 0; B < ColumnCount; ++B)
        BernsteinBasis(Set[Patch].DegreeV, Vs[B], E.BasisV[B].B, E.BasisV[B].D);
      std::size_t K = Patch * PerPatch;
      for (int A = 0; A < RowCount; ++A) {
        for (int B = 0; B < ColumnCount; ++B, ++K) {
          TPoint3D P, Unused;
          E.Grid.Points(A, B, A, B, P, Unused);
          const TPlanePoint Q = Plane(Viewing, P);
          Magnitude = std::max({Magnitude, std::fabs(Q.X), std::fabs(Q.Y), std::fabs(Q.D)});
          Points[K] = Q;
          TPoint3D Su, Sv;
          PatchTangents(Set[Patch], E.BasisU[A].B, E.BasisU[A].D, E.BasisV[B].B, E.BasisV[B].D, Su,
                        Sv);
          const auto Value = Cosine(Su, Sv, TowardViewer);
          Facings[K] = Value ? *Value : FacingCosine(Set[Patch], Us[A], Vs[B], TowardViewer);
        }
      }
    }
    Magnitudes[Job] = Magnitude;
  });
  double Magnitude = 1;
  for (const double Each : Magnitudes)
    Magnitude = std::max(Magnitude, Each);
  // Rounding leaves the depth of a point on a shared edge some 1e-16 of
  // the coordinates' size off; a surface counts as in front only when it
  // is clearly so.
  DepthTolerance = 1e-8 * Magnitude;
  FindWherePatchesMeet(Set, 1e-9 * Magnitude);
  Refine(View, Set);
  SortIntoBins(View.CanvasWidth(), View.CanvasHeight());
}

namespace {

// Value rounded to a float not above it, or not below it.
inline float FloatBelow(double Value) {
  constexpr float Most = std::numeric_limits<float>::max();
  if (!(Value >= -Most))
    return -std::numeric_limits<float>::infinity(); // (NaN as well)
  if (Value > Most)
    return Most;
  const auto Near = static_cast<float>(Value);
  if (!(Near > Value))
    return Near;
  // The next float down (nextafter is a call into the maths library).
  if (Near == 0)
    return -std::numeric_limits<float>::denorm_min();
  std::uint32_t Bits;
  std::memcpy(&Bits, &Near, sizeof Bits);
  Bits = Near > 0 ? Bits - 1 : Bits + 1;
  float Below;
  std::memcpy(&Below, &Bits, sizeof Below);
  return Below;
}
inline float FloatAbove(double Value) { return -FloatBelow(-Value); }

} // namespace

void TSurfaceMesh::Refine(const TView3D& View, std::span<const TPatch> Set) {
  Finer.clear();
  FinerBands.clear();
  GridPoints = Points.size();
  const int CellRows = RowCount - 1, CellColumns = ColumnCount - 1;
  if (CellRows < 2 || CellColumns < 2)
    return;
  // How far the chords may lie from the surface in the picture, in pixels
  // (less than the half pixel a line may be off there), and how far a
  // finer grid's. (Off the picture plane, towards the viewer, a chord's
  // error moves a cut only where two sheets meet at a grazing angle.)
  constexpr double Enough = 0.4, Error = 0.05;
  // Where the surface turns away from the viewer, the outline runs and
  // sheets fold over each other; along a side of a patch that no other
  // goes on from, the surface ends. There a chord's error moves the edge
  // of what the surface covers, and the chords must lie closer.
  constexpr double EnoughAtEdge = 0.15;
  // A chord of length h lies some h^2 |S''| / 8 off the surface: an eighth
  // of the grid's second difference along it. Each grid point's largest,
  // along u, along v, and along the diagonal its cell's triangles share
  // (with that cell's twist), taken about the nearest grid point that has
  // neighbours both ways; a cell's is its corners' largest.
  const std::size_t PerPatch = static_cast<std::size_t>(RowCount) * ColumnCount;
  const std::size_t CellsPerPatch = static_cast<std::size_t>(CellRows) * CellColumns;
  std::vector<char> Refined(Patches * CellsPerPatch);
  const auto RefinedAt = [&](std::size_t Patch, int A, int B) -> char& {
    return Refined[Patch * CellsPerPatch + static_cast<std::size_t>(A) * CellColumns +
                   static_cast<std::size_t>(B)];
  };
  // Whether side S of a patch (numbered as for Across) goes on into no
  // other patch smoothly: the surface ends there, or creases.
  const auto Ends = [this](std::size_t Patch, bool Reached, int S) {
    return Reached && Across[Patch * 4 + static_cast<std::size_t>(S)].Patch == NoPatch;
  };
  // Patches in runs, on all threads; each run's worst error (squared, in
  // eighths of a pixel).
  const std::size_t Threads = PictureWorkers().Threads();
  const std::size_t RunPatches = PatchesARun(Patches, Threads);
  std::vector<double> Worsts((Patches + RunPatches - 1) / RunPatches, 0.0);
  // A patch's grid of bends for each thread, taken here: memory a helper
  // takes for itself waits on the heap's lock.
  std::vector<double> Bends(Threads * PerPatch);
  PictureWorkers().Run(Worsts.size(), [&](std::size_t Run, unsigned Thread) {
    double* const Bend = &Bends[Thread * PerPatch];
    double Worst = 0;
    for (std::size_t Patch = Run * RunPatches; Patch < std::min(Patches, (Run + 1) * RunPatches);
         ++Patch) {
      if (Originals[Patch].Of != Patch)
        continue; // a copy: the first is refined, and stands for it
      const TPlanePoint* const Grid = &Points[Index(Patch, 0, 0)];
      const auto P = [Grid, this](int Row, int Column) -> const TPlanePoint& {
        return Grid[static_cast<std::size_t>(Row) * ColumnCount + static_cast<std::size_t>(Column)];
      };
      for (int A = 0; A < RowCount; ++A)
        for (int B = 0; B < ColumnCount; ++B) {
          const int Ca = std::clamp(A, 1, RowCount - 2), Cb = std::clamp(B, 1, ColumnCount - 2);
          const int Ta = std::min(A, RowCount - 2), Tb = std::min(B, ColumnCount - 2);
          const double Ux = P(Ca - 1, B).X - 2 * P(Ca, B).X + P(Ca + 1, B).X;
          const double Uy = P(Ca - 1, B).Y - 2 * P(Ca, B).Y + P(Ca + 1, B).Y;
          const double Vx = P(A, Cb - 1).X - 2 * P(A, Cb).X + P(A, Cb + 1).X;
          const double Vy = P(A, Cb - 1).Y - 2 * P(A, Cb).Y + P(A, Cb + 1).Y;
          const double Tx = P(Ta + 1, Tb + 1).X - P(Ta + 1, Tb).X - P(Ta, Tb + 1).X + P(Ta, Tb).X;
          const double Ty = P(Ta + 1, Tb + 1).Y - P(Ta + 1, Tb).Y - P(Ta, Tb + 1).Y + P(Ta, Tb).Y;
          const double Dx = Ux + 2 * Tx + Vx, Dy = Uy + 2 * Ty + Vy;
          Bend[static_cast<std::size_t>(A) * ColumnCount + B] =
              std::max({Ux * Ux + Uy * Uy, Vx * Vx + Vy * Vy, Dx * Dx + Dy * Dy});
        }
      const double* const Facing = &Facings[Index(Patch, 0, 0)];
      for (int A = 0; A < CellRows; ++A)
        for (int B = 0; B < CellColumns; ++B) {
          const std::size_t K = static_cast<std::size_t>(A) * ColumnCount + B;
          const double Off =
              std::max({Bend[K], Bend[K + 1], Bend[K + ColumnCount], Bend[K + ColumnCount + 1]});
          if (!(Off > 64 * EnoughAtEdge * EnoughAtEdge))
            continue;
          const int Front = (Facing[K] > 0) + (Facing[K + 1] > 0) + (Facing[K + ColumnCount] > 0) +
                            (Facing[K + ColumnCount + 1] > 0);
          const bool AtEnd = Ends(Patch, A == 0, 0) || Ends(Patch, A + 1 == CellRows, 1) ||
                             Ends(Patch, B == 0, 2) || Ends(Patch, B + 1 == CellColumns, 3);
          const double Limit = (Front > 0 && Front < 4) || AtEnd ? EnoughAtEdge : Enough;
          if (Off > 64 * Limit * Limit) {
            RefinedAt(Patch, A, B) = 1;
            Worst = std::max(Worst, Off);
          }
        }
    }
    Worsts[Run] = Worst;
  });
  const double Worst = Worsts.empty() ? 0 : *std::max_element(Worsts.begin(), Worsts.end());
  if (Worst == 0)
    return;
  // The error of a chord falls with the square of its length. One side
  // for every finer cell, so that two side by side share their points.
  // (Clamped before it becomes an int: a huge set's squares can be
  // infinite.)
  const int Side = static_cast<int>(std::clamp(std::ceil(std::sqrt(std::sqrt(Worst) / 8 / Error)),
                                               2.0, static_cast<double>(MostFinerSide)));
  // Whether the cell across side S of cell (A, B) (sides numbered as for
  // Across) has a finer grid: its points there are then the surface's, as
  // this cell's are; else both have the chord.
  const auto FinerAcross = [&](std::size_t Patch, int A, int B, int S) {
    const int Row = A + (S == 0 ? -1 : S == 1 ? 1 : 0);
    const int Column = B + (S == 2 ? -1 : S == 3 ? 1 : 0);
    if (Row >= 0 && Row < CellRows && Column >= 0 && Column < CellColumns)
      return RefinedAt(Patch, Row, Column) != 0;
    // Across the patch's side, into the patch that goes on smoothly there.
    const TAcross& Other = Across[Patch * 4 + static_cast<std::size_t>(S)];
    if (Other.Patch == NoPatch)
      return false;
    const int Along = S < 2 ? B : A;
    const int Count = S < 2 ? CellColumns : CellRows;
    const int K = Other.Reversed ? Count - 1 - Along : Along;
    const int Edge = Other.Side % 2 == 0 ? 0 : (Other.Side < 2 ? CellRows : CellColumns) - 1;
    return Other.Side < 2 ? RefinedAt(Other.Patch, Edge, K) != 0
                          : RefinedAt(Other.Patch, K, Edge) != 0;
  };
  // The finer cells in order, each with its place in Points and FinerBands;
  // then filled on all threads.
  const std::size_t Each = static_cast<std::size_t>(Side + 1) * (Side + 1);
  for (std::size_t Patch = 0; Patch < Patches; ++Patch)
    for (int A = 0; A < CellRows; ++A)
      for (int B = 0; B < CellColumns; ++B)
        if (RefinedAt(Patch, A, B)) {
          TFinerCell Cell{};
          Cell.Cell = static_cast<std::uint32_t>(Index(Patch, A, B));
          Cell.Start = static_cast<std::uint32_t>(GridPoints + Finer.size() * Each);
          Cell.Side = static_cast<std::uint32_t>(Side);
          Cell.Bands = static_cast<std::uint32_t>(Finer.size() * 2 * Side);
          Finer.push_back(Cell);
        }
  if (GridPoints + Finer.size() * Each > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many patches for one picture");
  Points.resize(GridPoints + Finer.size() * Each);
  Facings.resize(Points.size());
  FinerBands.resize(Finer.size() * 2 * Side);
  TWorkers& Workers = PictureWorkers();
  constexpr std::size_t RunCells = 32;
  Workers.Run((Finer.size() + RunCells - 1) / RunCells, [&](std::size_t Run, unsigned) {
    TBasis BasisU[MostFinerSide + 1], BasisV[MostFinerSide + 1];
    double FinerU[MostFinerSide + 1], FinerV[MostFinerSide + 1];
    for (std::size_t Number = Run * RunCells; Number < std::min(Finer.size(), (Run + 1) * RunCells);
         ++Number) {
      TFinerCell& Cell = Finer[Number];
      const std::size_t Patch = Cell.Cell / PerPatch;
      const int A = static_cast<int>(Cell.Cell % PerPatch / ColumnCount);
      const int B = static_cast<int>(Cell.Cell % ColumnCount);
      const TPatch& Surface = Set[Patch];
      // Where the surface ends at the patch's side (no patch has it), the
      // finer grid follows the surface's own edge: that, not its chord, is
      // where lines behind it pass from sight.
      const auto Free = [&](bool Reached, int S) {
        return Reached && !Across[Patch * 4 + static_cast<std::size_t>(S)].Met;
      };
      const bool ExactSide[4] = {FinerAcross(Patch, A, B, 0) || Free(A == 0, 0),
                                 FinerAcross(Patch, A, B, 1) || Free(A + 1 == CellRows, 1),
                                 FinerAcross(Patch, A, B, 2) || Free(B == 0, 2),
                                 FinerAcross(Patch, A, B, 3) || Free(B + 1 == CellColumns, 3)};
      // Where a side of the patch goes on into no other patch smoothly, no
      // neighbour's outline meets this cell's there: the facing values on
      // its chord are the surface's own, so that the outline reaches that
      // side where the surface's outline does.
      const bool OwnFacing[4] = {Ends(Patch, A == 0, 0), Ends(Patch, A + 1 == CellRows, 1),
                                 Ends(Patch, B == 0, 2), Ends(Patch, B + 1 == CellColumns, 3)};
      const std::size_t Corner[2][2] = {{Index(Patch, A, B), Index(Patch, A, B + 1)},
                                        {Index(Patch, A + 1, B), Index(Patch, A + 1, B + 1)}};
      const double U0 = Us[A], U1 = Us[A + 1], V0 = Vs[B], V1 = Vs[B + 1];
      // The bases at the finer grid's values, once a row and a column.
      for (int K = 0; K <= Side; ++K) {
        FinerU[K] = U0 + (U1 - U0) * K / Side;
        FinerV[K] = V0 + (V1 - V0) * K / Side;
        BernsteinBasis(Surface.DegreeU, FinerU[K], BasisU[K].B, BasisU[K].D);
        BernsteinBasis(Surface.DegreeV, FinerV[K], BasisV[K].B, BasisV[K].D);
      }
      double Nearest = -std::numeric_limits<double>::infinity();
      Cell.Left = Cell.Top = std::numeric_limits<double>::infinity();
      Cell.Right = Cell.Bottom = -std::numeric_limits<double>::infinity();
      for (int I = 0; I <= Side; ++I)
        for (int J = 0; J <= Side; ++J) {
          const bool RowEnd = I == 0 || I == Side, ColumnEnd = J == 0 || J == Side;
          TPlanePoint P;
          double Facing;
          const auto SurfaceFacing = [&] {
            TPoint3D Su, Sv;
            PatchTangents(Surface, BasisU[I].B, BasisU[I].D, BasisV[J].B, BasisV[J].D, Su, Sv);
            const auto Value = Cosine(Su, Sv, TowardViewer);
            return Value ? *Value : FacingCosine(Surface, FinerU[I], FinerV[J], TowardViewer);
          };
          if (RowEnd && ColumnEnd) {
            const std::size_t K = Corner[I == Side][J == Side];
            P = Points[K];
            Facing = Facings[K];
          } else if ((RowEnd && !ExactSide[I == Side ? 1 : 0]) ||
                     (ColumnEnd && !ExactSide[J == Side ? 3 : 2])) {
            // On the chord the neighbour's triangles have for this side.
            const std::size_t K0 = RowEnd ? Corner[I == Side][0] : Corner[0][J == Side];
            const std::size_t K1 = RowEnd ? Corner[I == Side][1] : Corner[1][J == Side];
            const double T = static_cast<double>(RowEnd ? J : I) / Side;
            P = Between(Points[K0], Points[K1], T);
            Facing = (RowEnd ? OwnFacing[I == Side ? 1 : 0] : OwnFacing[J == Side ? 3 : 2])
                         ? SurfaceFacing()
                         : Facings[K0] + T * (Facings[K1] - Facings[K0]);
          } else {
            P = Plane(View, PatchPoint(Surface, BasisU[I].B, BasisV[J].B));
            Facing = SurfaceFacing();
          }
          Points[Cell.At(I, J)] = P;
          Facings[Cell.At(I, J)] = Facing;
          Cell.Left = std::min(Cell.Left, P.X);
          Cell.Right = std::max(Cell.Right, P.X);
          Cell.Top = std::min(Cell.Top, P.Y);
          Cell.Bottom = std::max(Cell.Bottom, P.Y);
          Nearest = std::max(Nearest, P.D);
        }
      // Each row's and each column's box, so that a query passes over
      // those beside its segment.
      for (int Way = 0; Way < 2; ++Way)
        for (int K = 0; K < Side; ++K) {
          TBand Band{
              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
          for (int Along = 0; Along <= Side; ++Along)
            for (int Next = K; Next <= K + 1; ++Next) {
              const TPlanePoint& P = Points[Way == 0 ? Cell.At(Next, Along) : Cell.At(Along, Next)];
              Band = {std::min(Band.Left, P.X), std::max(Band.Right, P.X), std::min(Band.Top, P.Y),
                      std::max(Band.Bottom, P.Y)};
            }
          FinerBands[Cell.Bands + static_cast<std::size_t>(Way * Side + K)] = Band;
        }
      Cell.Nearest = FloatAbove(Nearest);
    }
  });
}

void TSurfaceMesh::FindWherePatchesMeet(std::span<const TPatch> Set, double Tolerance) {
  Across.assign(Patches * 4, TAcross{});
  SeamList.clear();
  Originals.resize(Patches);
  for (std::size_t Patch = 0; Patch < Patches; ++Patch)
    Originals[Patch] = {Patch};
  const auto Same = [Tolerance](const TPlanePoint& P, const TPlanePoint& Q) {
    return std::fabs(P.X - Q.X) <= Tolerance && std::fabs(P.Y - Q.Y) <= Tolerance &&
           std::fabs(P.D - Q.D) <= Tolerance;
  };
  const auto Key = [](const TPlanePoint& P) { return P.X + 0.7071 * P.Y + 0.5 * P.D; };
  const double KeyTolerance = 2.3 * Tolerance;
  // Patches given more than once: every grid point the same as an earlier
  // patch's, in any of the grid's orders (its parameters reversed or
  // swapped). A copy's first point is then one of the other's corners, so
  // the candidates are the patches with a corner whose key lies close to it.
  {
    struct TCorner {
      double Key;
      std::size_t Patch;
      int Corner; // bit 0: in the last row; bit 1: in the last column
    };
    std::vector<TCorner> Ends;
    Ends.reserve(Patches * 4);
    for (std::size_t Patch = 0; Patch < Patches; ++Patch)
      for (int Corner = 0; Corner < 4; ++Corner)
        Ends.push_back({Key(Point(Patch, (Corner & 1) != 0 ? RowCount - 1 : 0,
                                  (Corner & 2) != 0 ? ColumnCount - 1 : 0)),
                        Patch, Corner});
    std::sort(Ends.begin(), Ends.end(),
              [](const TCorner& L, const TCorner& R) { return L.Key < R.Key; });
    for (std::size_t Patch = 1; Patch < Patches; ++Patch) {
      const double Wanted = Key(Point(Patch, 0, 0));
      auto Candidate =
          std::lower_bound(Ends.begin(), Ends.end(), Wanted - KeyTolerance,
                           [](const TCorner& Corner, double Value) { return Corner.Key < Value; });
      // Of several matches, the first patch, then the plainest order (a
      // patch may be symmetric).
      int Rank = 8;
      for (; Candidate != Ends.end() && Candidate->Key <= Wanted + KeyTolerance; ++Candidate) {
        const std::size_t Of = Candidate->Patch;
        if (Of >= Patch || Originals[Of].Of != Of || Originals[Patch].Of < Of)
          continue;
        for (const bool Transposed : {false, true}) {
          const int Kind = 2 * Candidate->Corner + Transposed;
          if ((Transposed && RowCount != ColumnCount) ||
              (Originals[Patch].Of == Of && Kind >= Rank))
            continue;
          const TCopy Copy{Of, Transposed, (Candidate->Corner & 1) != 0,
                           (Candidate->Corner & 2) != 0};
          bool Match = true;
          for (int A = 0; A < RowCount && Match; ++A)
            for (int B = 0; B < ColumnCount && Match; ++B)
              Match = Same(Point(Patch, A, B), Points[CopiedIndex(Copy, A, B)]);
          if (Match) {
            Originals[Patch] = Copy;
            Rank = Kind;
          }
        }
      }
    }
  }
  if (RowCount != ColumnCount || RowCount < 2)
    return;
  const int Count = RowCount;
  const auto At = [&](std::size_t Patch, int S, int K) -> const TPlanePoint& {
    return Points[SideIndex(Patch, S, K)];
  };
  // The grid point next to point K of side S, one step into the patch.
  const auto InsideIndex = [&](std::size_t Patch, int S, int K) {
    return S == 0   ? Index(Patch, 1, K)
           : S == 1 ? Index(Patch, RowCount - 2, K)
           : S == 2 ? Index(Patch, K, 1)
                    : Index(Patch, K, ColumnCount - 2);
  };
  // The sides that are lines, not points (a pole), ordered by a mix of
  // their middle point's coordinates: a side meets another only where
  // those lie within the tolerance, so only where the keys lie within a
  // few times it. (A mix, not x alone, keeps a column of patches upright
  // in the picture from sharing one key.)
  struct TSide {
    double Key;
    std::size_t Index; // 4 * patch + side
  };
  std::vector<TSide> Sides;
  Sides.reserve(Patches * 4);
  for (std::size_t Patch = 0; Patch < Patches; ++Patch)
    for (int S = 0; S < 4 && Originals[Patch].Of == Patch; ++S)
      if (!Same(At(Patch, S, 0), At(Patch, S, Count / 2)) ||
          !Same(At(Patch, S, Count / 2), At(Patch, S, Count - 1)))
        Sides.push_back({Key(At(Patch, S, Count / 2)), Patch * 4 + static_cast<std::size_t>(S)});
  std::sort(Sides.begin(), Sides.end(),
            [](const TSide& L, const TSide& R) { return L.Key < R.Key; });
  // The unit normal of a patch at point K along side S; none where it
  // vanishes (a pole, a collapsed side): there one tangent is zero up to
  // rounding, and the direction of their product is noise.
  const auto Normal = [&](std::size_t Patch, int S, int K) -> std::optional<TPoint3D> {
    const double U = S == 0 ? Us.front() : S == 1 ? Us.back() : Us[K];
    const double V = S == 2 ? Vs.front() : S == 3 ? Vs.back() : Vs[K];
    TPoint3D TangentU, TangentV;
    PatchTangents(Set[Patch], U, V, TangentU, TangentV);
    const double Scale = UnitScale(LargestOf(TangentU, TangentV));
    const TPoint3D Su = Scaled(TangentU, Scale), Sv = Scaled(TangentV, Scale);
    const double Uu = Dot(Su, Su), Vv = Dot(Sv, Sv);
    const TPoint3D N = Cross(Su, Sv);
    const double Length = std::sqrt(Dot(N, N));
    if (!(std::min(Uu, Vv) > 1e-20 * std::max(Uu, Vv)) || !(Length > 1e-9 * std::sqrt(Uu * Vv)) ||
        !std::isfinite(Length))
      return std::nullopt;
    return TPoint3D{N.x / Length, N.y / Length, N.z / Length};
  };
  // Smooth: where both normals are known, they lie within 2 degrees of one
  // another (either way round: the patches' parameters may run either
  // way). Checked at the ends, the middle and the quarters: along a side
  // the normals turn smoothly. (Across a kink of a few degrees, seen edge
  // on, the next patch folds over lines next to the side, and hides them
  // as the surface does.)
  const auto Smooth = [&](std::size_t P, int S, std::size_t Q, int T, bool Reversed) {
    int Known = 0;
    for (const int I : {0, (Count - 1) / 4, (Count - 1) / 2, 3 * (Count - 1) / 4, Count - 1}) {
      const auto Np = Normal(P, S, I), Nq = Normal(Q, T, Reversed ? Count - 1 - I : I);
      if (!Np || !Nq)
        continue;
      if (!(std::fabs(Dot(*Np, *Nq)) >= 0.99939))
        return false;
      ++Known;
    }
    return Known > 0;
  };
  for (std::size_t J = 0; J < Sides.size(); ++J) {
    const std::size_t P = Sides[J].Index / 4;
    const int S = static_cast<int>(Sides[J].Index % 4);
    for (std::size_t K = J + 1; K < Sides.size() && Sides[K].Key - Sides[J].Key <= KeyTolerance &&
                                Across[Sides[J].Index].Patch == NoPatch;
         ++K) {
      const std::size_t Q = Sides[K].Index / 4;
      const int T = static_cast<int>(Sides[K].Index % 4);
      if (Q == P || Across[Sides[K].Index].Patch != NoPatch)
        continue;
      for (const bool Reversed : {false, true}) {
        bool Match = true;
        for (int I = 0; I < Count && Match; ++I)
          Match = Same(At(P, S, I), At(Q, T, Reversed ? Count - 1 - I : I));
        // Two patches whose next rows in from the side are the same too lie
        // over one another there (a patch given twice): the surface does
        // not go on from one into the other, and neither side is a seam.
        bool Inside = Match;
        for (int I = 0; I < Count && Inside; ++I)
          Inside = Same(Points[InsideIndex(P, S, I)],
                        Points[InsideIndex(Q, T, Reversed ? Count - 1 - I : I)]);
        if (Inside)
          break;
        if (Match) {
          Across[Sides[J].Index].Met = Across[Sides[K].Index].Met = true;
          SeamList.push_back({P, S, Q, T, Reversed});
          if (Smooth(P, S, Q, T, Reversed)) {
            Across[Sides[J].Index] = {Q, T, Reversed, true};
            Across[Sides[K].Index] = {P, S, Reversed, true};
          }
          break;
        }
      }
    }
  }
}

TGridLine TSurfaceMesh::OriginalLine(const TGridLine& Line, bool& Backward) const {
  const TCopy& Copy = Originals[Line.Patch];
  // Transposed, a row of the copy is a column of the original.
  const bool ConstantU = Line.ConstantU != Copy.Transposed;
  const bool FlipFixed = ConstantU ? Copy.FlipRows : Copy.FlipColumns;
  Backward = ConstantU ? Copy.FlipColumns : Copy.FlipRows;
  const int Last = (ConstantU ? RowCount : ColumnCount) - 1;
  return {Copy.Of, ConstantU, FlipFixed ? Last - Line.Fixed : Line.Fixed};
}

bool TSurfaceMesh::NearCellsAcross(const TCellBlock& Block, TNearCells Near[2]) const {
  Near[0] = Near[1] = TNearCells{};
  if (Across.empty() || Block.Rows <= 0)
    return false;
  const int Last = RowCount - 2; // the last cell row (and column)
  int Found = 0;
  // The block reaches one row (or column) past side S; along the side it
  // spans cells From ... To of the patch.
  const auto Add = [&](int S, int From, int To) {
    const TAcross& Other = Across[Block.Patch * 4 + static_cast<std::size_t>(S)];
    From = std::max(From, 0);
    To = std::min(To, Last);
    if (Other.Patch == NoPatch || From > To || Found == 2)
      return;
    TNearCells& Cells = Near[Found++];
    // The cells of the other patch along its side, as that patch indexes
    // them: a row of cells (one range) or a column (one range a cell).
    for (int Row = 0; Row < 3; ++Row) {
      const int K = std::min(From + Row, To);
      const int Along = Other.Reversed ? Last - K : K;
      const int Edge = Other.Side % 2 == 0 ? 0 : Last;
      const bool RowSide = Other.Side < 2;
      const int A = RowSide ? Edge : Along, B = RowSide ? Along : Edge;
      Cells.Starts[Row] = (Other.Patch * RowCount + static_cast<std::size_t>(A)) * ColumnCount +
                          static_cast<std::size_t>(B);
      if (RowSide && !Other.Reversed)
        Cells.Starts[Row] = Cells.Starts[0];
    }
    if (Other.Side < 2 && !Other.Reversed)
      Cells.Columns = static_cast<std::size_t>(To - From + 1);
    else
      Cells.Columns = 1;
  };
  if (Block.A < 0)
    Add(0, Block.B, Block.B + Block.Columns - 1);
  if (Block.A + Block.Rows - 1 > Last)
    Add(1, Block.B, Block.B + Block.Columns - 1);
  if (Block.B < 0)
    Add(2, Block.A, Block.A + Block.Rows - 1);
  if (Block.B + Block.Columns - 1 > Last)
    Add(3, Block.A, Block.A + Block.Rows - 1);
  return Found > 0;
}

namespace {

// A coordinate in 32nds of a pixel rounded down, or up, and clamped to 16
// bits (1,024 pixels each way: the raster and its margin lie well within).
// Both keep order, so a cell's box so rounded outwards lies beside a
// segment's box so rounded outwards only where the two lie apart
// unrounded; far off the picture, where the clamping bites, nothing is
// passed over that way. (NaN goes outwards as well. Eighths of a pixel
// were too coarse for the cells of a set of thousands of patches.)
inline std::int16_t UnitsBelow(double Value) {
  const double Scaled = !(32 * Value >= -32768.0) ? -32768.0 : std::min(32 * Value, 32767.0);
  const int Whole = static_cast<int>(Scaled);
  return static_cast<std::int16_t>(Whole > Scaled ? Whole - 1 : Whole);
}
inline std::int16_t UnitsAbove(double Value) {
  const double Scaled = !(32 * Value <= 32767.0) ? 32767.0 : std::max(32 * Value, -32768.0);
  const int Whole = static_cast<int>(Scaled);
  return static_cast<std::int16_t>(Whole < Scaled ? Whole + 1 : Whole);
}

} // namespace

TSurfaceMesh::TBins TSurfaceMesh::BinsOf(double Left, double Right, double Top,
                                         double Bottom) const {
  const auto Index = [this](double Value, double Origin, int Count) {
    return static_cast<std::int32_t>(ClampedFloor((Value - Origin) / BinSize, Count - 1));
  };
  return {Index(Left, BinX0, BinColumns), Index(Right, BinX0, BinColumns), Index(Top, BinY0, BinRows),
          Index(Bottom, BinY0, BinRows)};
}

void TSurfaceMesh::SortIntoBins(int Width, int Height) {
  // The raster and two pixels around it: a line drawn on the raster, even
  // with the 2-pixel pen, lies there.
  BinX0 = BinY0 = -2;
  if (Points.size() > std::numeric_limits<std::uint32_t>::max() / 4)
    throw std::length_error("too many patches for one picture");
  // Bins about three quarters of a cell's side: a segment then meets only
  // the few cells of each sheet right over it, however many patches the
  // set has. (Larger bins hold more cells beside the segment, each read
  // and rejected; smaller ones repeat each cell in more bins, which costs
  // memory to fill and to read. From 0.6 to 0.9 of a side the time is the
  // same; a whole side is slower, though it saves page faults in a fresh
  // process.)
  double Sides = 0;
  std::size_t Counted = 0;
  for (std::size_t First = 0; First < GridPoints; ++First) {
    if (static_cast<int>(First % ColumnCount) + 1 == ColumnCount ||
        static_cast<int>(First / ColumnCount % RowCount) + 1 == RowCount)
      continue;
    const TPlanePoint &P = Points[First], &Q = Points[First + ColumnCount + 1];
    if (std::max(P.X, Q.X) < BinX0 || std::min(P.X, Q.X) > Width + 2 ||
        std::max(P.Y, Q.Y) < BinY0 || std::min(P.Y, Q.Y) > Height + 2)
      continue;
    Sides += std::max(std::fabs(Q.X - P.X), std::fabs(Q.Y - P.Y));
    ++Counted;
  }
  BinSize = std::clamp(Counted > 0 ? 0.75 * Sides / static_cast<double>(Counted) : 8.0, 0.5, 8.0);
  // A cell's bins are kept in 16 bits: fewer than 32,768 a side, however
  // large the raster.
  BinSize = std::max(BinSize, (std::max(Width, Height) + 4) / 32000.0);
  BinColumns = static_cast<int>(std::ceil((Width + 4) / BinSize));
  BinRows = static_cast<int>(std::ceil((Height + 4) / BinSize));
  const double X1 = BinX0 + BinColumns * BinSize, Y1 = BinY0 + BinRows * BinSize;
  BinStart.resize(static_cast<std::size_t>(BinColumns) * BinRows + 1);

  // The cells with a triangle that covers some area and meets the region,
  // each counted in the bins its bounding box meets, then filled into them,
  // and each bin's list sorted nearest first. (The order among cells with
  // equal keys does not matter: a query meets all or none of them, and what
  // they hide makes the same union; they keep the grid's order all the
  // same.)
  // Listed on all threads, each a run of patches into its own stretch of
  // Order (as long as its cells), then the stretches moved together in
  // order: the cells in the order of the grid.
  TWorkers& Workers = PictureWorkers();
  const std::size_t Runs = Workers.Threads();
  const std::size_t CellsPerPatch = static_cast<std::size_t>(RowCount - 1) * (ColumnCount - 1);
  CellPlaces.resize(GridPoints);
  Order.resize(Patches * CellsPerPatch);
  std::vector<std::size_t> RunCells(Runs, 0), RunEntries(Runs, 0);
  Workers.Run(Runs, [&](std::size_t Run, unsigned) {
    const std::size_t FirstPatch = Patches * Run / Runs, EndPatch = Patches * (Run + 1) / Runs;
    TBinEntry* const Listed = Order.data() + FirstPatch * CellsPerPatch;
    std::size_t Cells = 0, Entries = 0;
    auto NextFiner = std::lower_bound(
        Finer.begin(), Finer.end(), Index(FirstPatch, 0, 0),
        [](const TFinerCell& Cell, std::size_t Wanted) { return Cell.Cell < Wanted; });
    for (std::size_t Patch = FirstPatch; Patch < EndPatch; ++Patch)
      for (int A = 0; A + 1 < RowCount && Originals[Patch].Of == Patch; ++A)
        for (int B = 0; B + 1 < ColumnCount; ++B) {
          const std::size_t First = (Patch * RowCount + A) * ColumnCount + B;
          if (NextFiner != Finer.end() && NextFiner->Cell == First) {
            // Listed in the finer cells' bins instead.
            ++NextFiner;
            continue;
          }
          const TPlanePoint* P[4];
          CellCorners(First, P);
          // The triangles that cover some area and meet the region: the
          // cell stands for them alone.
          unsigned Mask = 0;
          for (unsigned Half = 0; Half < 2; ++Half) {
            const TPlanePoint &P0 = *P[0], &P1 = *P[Half + 1], &P2 = *P[Half + 2];
            if (std::max({P0.X, P1.X, P2.X}) < BinX0 || std::min({P0.X, P1.X, P2.X}) > X1 ||
                std::max({P0.Y, P1.Y, P2.Y}) < BinY0 || std::min({P0.Y, P1.Y, P2.Y}) > Y1)
              continue;
            if (CoveredArea(P0, P1, P2) != 0)
              Mask |= 1u << Half;
          }
          if (Mask == 0)
            continue;
          const TBox Box = BoxOf(P, Mask);
          // The key rounded towards the viewer.
          const double Nearest = std::max(
              {P[0]->D, P[(Mask & 1) != 0 ? 1 : 0]->D, P[2]->D, P[(Mask & 2) != 0 ? 3 : 2]->D});
          Listed[Cells++] = {FloatAbove(Nearest), static_cast<std::uint32_t>(4 * First + Mask)};
          const TBins Bins = BinsOf(Box.Left, Box.Right, Box.Top, Box.Bottom);
          CellPlaces[First] = {{UnitsBelow(Box.Left), UnitsAbove(Box.Right), UnitsBelow(Box.Top),
                                UnitsAbove(Box.Bottom)},
                               static_cast<std::int16_t>(Bins.C0),
                               static_cast<std::int16_t>(Bins.C1),
                               static_cast<std::int16_t>(Bins.R0),
                               static_cast<std::int16_t>(Bins.R1)};
          Entries += static_cast<std::size_t>(Bins.C1 - Bins.C0 + 1) * (Bins.R1 - Bins.R0 + 1);
        }
    RunCells[Run] = Cells;
    RunEntries[Run] = Entries;
  });
  // The entries the bins will hold, so that their space is taken once.
  std::size_t Entries = 0, Cells = 0;
  for (std::size_t Run = 0; Run < Runs; ++Run) {
    const std::size_t Start = Patches * Run / Runs * CellsPerPatch;
    std::copy(Order.begin() + static_cast<std::ptrdiff_t>(Start),
              Order.begin() + static_cast<std::ptrdiff_t>(Start + RunCells[Run]),
              Order.begin() + static_cast<std::ptrdiff_t>(Cells));
    Cells += RunCells[Run];
    Entries += RunEntries[Run];
  }
  Order.resize(Cells);
  // (The bins' starts are 32-bit.)
  if (Entries > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("too many patches for one picture");
  BinEntries.resize(Entries);

  // Bands of bin rows, each counted and then filled by one job from the
  // list in the grid's order, each of its bins' lists then sorted nearest
  // first: no thread needs a table of counts of its own (eight threads'
  // tables took longer to clear and sum than the listing itself), and no
  // thread sorts the whole list (0.24 ms of a 32-patch picture on one
  // thread, while the others waited).
  const std::size_t Bins = static_cast<std::size_t>(BinColumns) * BinRows;
  const int Bands = static_cast<int>(std::min<std::size_t>(Workers.Threads(), BinRows));
  // Band K's bin rows, [first, end).
  const auto BandRows = [&](std::size_t Band) {
    const int K = static_cast<int>(Band);
    return std::pair{BinRows * K / Bands, BinRows * (K + 1) / Bands};
  };
  // Calls Visit(bin, k) for each entry k of the list and each bin of Band
  // its cell's box meets.
  const auto EachBinIn = [&](std::size_t Band, const auto& Visit) {
    const auto [Row0, RowEnd] = BandRows(Band);
    for (std::size_t K = 0; K < Order.size(); ++K) {
      const TCellPlace& Box = CellPlaces[Order[K].Cell >> 2];
      const int R1 = std::min<int>(Box.R1, RowEnd - 1);
      for (int R = std::max<int>(Box.R0, Row0); R <= R1; ++R)
        for (int C = Box.C0; C <= Box.C1; ++C)
          Visit(static_cast<std::size_t>(R) * BinColumns + static_cast<std::size_t>(C), K);
    }
  };
  Workers.Run(static_cast<std::size_t>(Bands), [&](std::size_t Band, unsigned) {
    const auto [Row0, RowEnd] = BandRows(Band);
    std::fill(BinStart.begin() + static_cast<std::ptrdiff_t>(Row0) * BinColumns,
              BinStart.begin() + static_cast<std::ptrdiff_t>(RowEnd) * BinColumns, 0u);
    EachBinIn(Band, [this](std::size_t Bin, std::size_t) { ++BinStart[Bin]; });
  });
  // Each count becomes where its bin starts; the fill then moves each start
  // to where the bin ends, which is where the next one starts.
  std::uint32_t Total = 0;
  for (std::size_t Bin = 0; Bin < Bins; ++Bin)
    Total += std::exchange(BinStart[Bin], Total);
  // Nearest first, and among equal keys in the grid's order, as a stable
  // sort of the list would leave them (the key's bits as an integer that
  // orders as the float does, so that -0 comes after +0).
  const auto NearerFirst = [](const TBinEntry& L, const TBinEntry& R) {
    const auto Key = [](float Nearest) {
      std::uint32_t Bits;
      std::memcpy(&Bits, &Nearest, sizeof Bits);
      return (Bits & 0x8000'0000u) != 0 ? Bits : ~(Bits | 0x8000'0000u);
    };
    const std::uint32_t A = Key(L.Nearest), B = Key(R.Nearest);
    return A != B ? A < B : L.Cell < R.Cell;
  };
  Workers.Run(static_cast<std::size_t>(Bands), [&](std::size_t Band, unsigned) {
    const auto [Row0, RowEnd] = BandRows(Band);
    const std::size_t First = static_cast<std::size_t>(Row0) * BinColumns,
                      End = static_cast<std::size_t>(RowEnd) * BinColumns;
    // The band's bins lie one after another: each starts where the one
    // before it ends.
    std::uint32_t Start = BinStart[First];
    EachBinIn(Band,
              [this](std::size_t Bin, std::size_t K) { BinEntries[BinStart[Bin]++] = Order[K]; });
    for (std::size_t Bin = First; Bin < End; ++Bin) {
      std::sort(BinEntries.begin() + Start, BinEntries.begin() + BinStart[Bin], NearerFirst);
      Start = BinStart[Bin];
    }
  });
  for (std::size_t Bin = Bins; Bin > 0; --Bin)
    BinStart[Bin] = BinStart[Bin - 1];
  BinStart[0] = 0;

  // The finer cells in bins of their own, nearest first: they are few, and
  // the query's loop over the others stays as tight as it was.
  FinerEntries.clear();
  FinerStart.clear();
  std::vector<TBinEntry> Listed;
  for (std::size_t K = 0; K < Finer.size(); ++K) {
    const TFinerCell& Cell = Finer[K];
    if (Cell.Right >= BinX0 && Cell.Left <= X1 && Cell.Bottom >= BinY0 && Cell.Top <= Y1)
      Listed.push_back({Cell.Nearest, static_cast<std::uint32_t>(K)});
  }
  if (Listed.empty())
    return;
  std::sort(Listed.begin(), Listed.end(),
            [](const TBinEntry& L, const TBinEntry& R) { return L.Nearest > R.Nearest; });
  FinerStart.assign(Bins + 1, 0);
  const auto EachFinerBin = [&](const auto& Visit) {
    for (const TBinEntry& Entry : Listed) {
      const TFinerCell& Cell = Finer[Entry.Cell];
      const TBins Box = BinsOf(Cell.Left, Cell.Right, Cell.Top, Cell.Bottom);
      for (std::int32_t R = Box.R0; R <= Box.R1; ++R)
        for (std::int32_t C = Box.C0; C <= Box.C1; ++C)
          Visit(static_cast<std::size_t>(R) * BinColumns + C, Entry);
    }
  };
  EachFinerBin([&](std::size_t Bin, const TBinEntry&) { ++FinerStart[Bin + 1]; });
  for (std::size_t Bin = 0; Bin < Bins; ++Bin)
    FinerStart[Bin + 1] += FinerStart[Bin];
  FinerEntries.resize(FinerStart[Bins]);
  std::vector<std::uint32_t> Next(FinerStart.begin(), FinerStart.end() - 1);
  EachFinerBin([&](std::size_t Bin, const TBinEntry& Entry) { FinerEntries[Next[Bin]++] = Entry; });
}

namespace {

// A quick rejection: triangle P0 P1 P2 lies beside the segment's box.
// (Touching it is not beside it: a segment along the edge two triangles
// share is under both.)
inline bool BesideBox(const TPlanePoint& P0, const TPlanePoint& P1, const TPlanePoint& P2,
                      const TPlanePoint& From, const TPlanePoint& To) {
  return std::min({P0.X, P1.X, P2.X}) > std::max(From.X, To.X) ||
         std::max({P0.X, P1.X, P2.X}) < std::min(From.X, To.X) ||
         std::min({P0.Y, P1.Y, P2.Y}) > std::max(From.Y, To.Y) ||
         std::max({P0.Y, P1.Y, P2.Y}) < std::min(From.Y, To.Y);
}

// Another: the segment's line, through From with normal (Nx, Ny), leaves
// the triangle's corners strictly on one side, so passes through no point
// of it. (A segment that is a point in the picture, as at a pole, has no
// line: the edge tests decide whether the triangle covers that point.)
inline double SideOf(const TPlanePoint& P, const TPlanePoint& From, double Nx, double Ny) {
  return Nx * (P.X - From.X) + Ny * (P.Y - From.Y);
}
inline bool OneSide(double S0, double S1, double S2) {
  return (S0 > 0 && S1 > 0 && S2 > 0) || (S0 < 0 && S1 < 0 && S2 < 0);
}

} // namespace

bool TSurfaceMesh::HideBy(const TPlanePoint& P0, const TPlanePoint& P1, const TPlanePoint& P2,
                          const TPlanePoint& From, const TPlanePoint& To,
                          std::vector<TSpan>& Hidden) const {
  if (BesideBox(P0, P1, P2, From, To))
    return false;
  if (From.X != To.X || From.Y != To.Y) {
    const double Nx = From.Y - To.Y, Ny = To.X - From.X;
    if (OneSide(SideOf(P0, From, Nx, Ny), SideOf(P1, From, Nx, Ny), SideOf(P2, From, Nx, Ny)))
      return false;
  }
  return HideWithin(P0, P1, P2, From, To, Hidden);
}

bool TSurfaceMesh::HideWithin(const TPlanePoint& Q0, const TPlanePoint& Q1, const TPlanePoint& Q2,
                              const TPlanePoint& From, const TPlanePoint& To,
                              std::vector<TSpan>& Hidden) const {
  const TPlanePoint *P0 = &Q0, *P1 = &Q1, *P2 = &Q2;
  const double Area = (P1->X - P0->X) * (P2->Y - P0->Y) - (P1->Y - P0->Y) * (P2->X - P0->X);
  if (Area == 0)
    return false;
  const double Sign = Area > 0 ? 1 : -1;
  // Twice the signed area of (Q, R, P): zero on the edge Q -> R. Taken
  // from the edge's lesser end (by x, then y), so that the two triangles
  // that share it get exactly opposite values: a segment that runs along
  // it, up to rounding, passes from one to the other at one point, with
  // no gap between them.
  const auto Edge = [](const TPlanePoint& Q, const TPlanePoint& R, const TPlanePoint& P) {
    const bool Swap = R.X < Q.X || (R.X == Q.X && R.Y < Q.Y);
    const TPlanePoint& A = Swap ? R : Q;
    const TPlanePoint& B = Swap ? Q : R;
    const double W = (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X);
    return Swap ? -W : W;
  };
  const double W0a = Edge(*P1, *P2, From), W0b = Edge(*P1, *P2, To);
  const double W1a = Edge(*P2, *P0, From), W1b = Edge(*P2, *P0, To);
  const double W2a = Edge(*P0, *P1, From), W2b = Edge(*P0, *P1, To);
  double Low = 0, High = 1;
  // Inside or on an edge: a segment that runs along the edge two triangles
  // share (a cell's diagonal, seen edge on) is under both, and must not
  // pass between them. (Along the triangle's own corners it is not hidden:
  // it lies in its depth plane, not in front of it.)
  if (!NotNegative(Sign * W0a, Sign * W0b, Low, High) ||
      !NotNegative(Sign * W1a, Sign * W1b, Low, High) ||
      !NotNegative(Sign * W2a, Sign * W2b, Low, High))
    return false;
  // The triangle's depth over the segment's ends (the same linear function
  // of the plane, so linear along the segment), less the segment's own.
  const double Dd1 = P1->D - P0->D, Dd2 = P2->D - P0->D;
  const double InFrontA = P0->D + (W1a * Dd1 + W2a * Dd2) / Area - From.D - DepthTolerance;
  const double InFrontB = P0->D + (W1b * Dd1 + W2b * Dd2) / Area - To.D - DepthTolerance;
  if (!Positive(InFrontA, InFrontB, Low, High))
    return false;
  Hidden.push_back({Low, High});
  return true;
}

namespace {

// Merges the last of Hidden into the others, which are disjoint and in
// order, with gaps wider than Slack between them (a narrower gap closes up:
// SlackOf). Kept merged, the parts stay few where many triangles hide the
// same part of a segment (layers stacked one over another), and whether
// they cover it is one comparison.
void Merge(std::vector<TSpan>& Hidden, double Slack) {
  TSpan New = Hidden.back();
  Hidden.pop_back();
  // The first part that reaches New (parts are in order of their ends too).
  const auto First =
      std::lower_bound(Hidden.begin(), Hidden.end(), New.From,
                       [Slack](const TSpan& Part, double From) { return Part.To + Slack < From; });
  auto Last = First;
  for (; Last != Hidden.end() && Last->From <= New.To + Slack; ++Last) {
    New.From = std::min(New.From, Last->From);
    New.To = std::max(New.To, Last->To);
  }
  if (First == Last) {
    Hidden.insert(First, New);
  } else {
    *First = New;
    Hidden.erase(First + 1, Last);
  }
}

// Whether the merged parts leave no gap in [0, 1] wider than Slack.
bool Covers(const std::vector<TSpan>& Hidden, double Slack) {
  return Hidden.size() == 1 && Hidden[0].From <= Slack && Hidden[0].To >= 1;
}

// A gap between two hidden parts of From -> To narrower than a billionth
// of a pixel is rounding where two triangles meet, not a visible part.
double SlackOf(const TPlanePoint& From, const TPlanePoint& To) {
  return 1e-9 /
         std::max(std::sqrt((To.X - From.X) * (To.X - From.X) + (To.Y - From.Y) * (To.Y - From.Y)),
                  1e-9);
}

} // namespace

bool TSurfaceMesh::HideByFiner(const TFinerCell& Cell, const TPlanePoint& From,
                               const TPlanePoint& To, const TCellBlock& Block,
                               const TNearCells* AcrossSides, std::vector<TSpan>& Hidden,
                               double& Slack) const {
  // Near a line on the mesh, a point is not hidden by the surface within a
  // grid step of it along the line and across it: that is the surface's
  // own there, which its chord lies a little off. Further on, where the
  // surface folds back over it, it is. So a finer cell hides nothing of
  // the segment if it borders it or lies across a patch's side, and the
  // ones before and after it along the line hide only the part more than
  // a step from each of their finer cells.
  const std::size_t First = Cell.Cell;
  if (AcrossSides != nullptr && (AcrossSides[0].Holds(First) || AcrossSides[1].Holds(First)))
    return false;
  // For a cell along the line: whether it lies before the segment or
  // after it, and whether the line runs along its rows (I) or its columns.
  enum { Anywhere, Before, After } Where = Anywhere;
  bool AlongRows = false;
  if (NearCells(Block).Holds(First)) {
    const std::size_t InPatch = First % (static_cast<std::size_t>(RowCount) * ColumnCount);
    const int A = static_cast<int>(InPatch / ColumnCount);
    const int B = static_cast<int>(InPatch % ColumnCount);
    AlongRows = Block.Rows == 3 && Block.Columns == 2;
    const int Along = Block.Rows == 2 && Block.Columns == 3 ? B - Block.B
                      : AlongRows                           ? A - Block.A
                                                            : 1;
    if (Along == 1)
      return false;
    Where = Along == 0 ? Before : After;
  }
  if (Cell.Left > std::max(From.X, To.X) || Cell.Right < std::min(From.X, To.X) ||
      Cell.Top > std::max(From.Y, To.Y) || Cell.Bottom < std::min(From.Y, To.Y))
    return false;
  bool Added = false;
  const int Side = static_cast<int>(Cell.Side);
  const double Behind = std::min(From.D, To.D) + DepthTolerance;
  const double Left = std::min(From.X, To.X), Right = std::max(From.X, To.X);
  const double Top = std::min(From.Y, To.Y), Bottom = std::max(From.Y, To.Y);
  const auto Meets = [&](const TBand& Band) {
    return Band.Left <= Right && Band.Right >= Left && Band.Top <= Bottom && Band.Bottom >= Top;
  };
  bool Columns[MostFinerSide];
  for (int J = 0; J < Side; ++J)
    Columns[J] = Meets(FinerBands[Cell.Bands + static_cast<std::size_t>(Side + J)]);
  for (int I = 0; I < Side; ++I) {
    if (!Meets(FinerBands[Cell.Bands + static_cast<std::size_t>(I)]))
      continue;
    for (int J = 0; J < Side; ++J) {
      if (!Columns[J])
        continue;
      const TPlanePoint* P[4] = {&Points[Cell.At(I, J)], &Points[Cell.At(I + 1, J)],
                                 &Points[Cell.At(I + 1, J + 1)], &Points[Cell.At(I, J + 1)]};
      // The part of the segment more than a grid step from this finer
      // cell, along the line (in steps from the segment's start: the cell
      // after spans 1 ... 2, the one before -1 ... 0).
      double Low = 0, High = 1;
      const int Step = AlongRows ? I : J;
      if (Where == Before)
        Low = static_cast<double>(Step + 1) / Side;
      else if (Where == After)
        High = static_cast<double>(Step) / Side;
      if (!(Low < High))
        continue;
      const TBox Box = BoxOf(P, 3);
      if (Box.Left > Right || Box.Right < Left || Box.Top > Bottom || Box.Bottom < Top ||
          std::max({P[0]->D, P[1]->D, P[2]->D, P[3]->D}) <= Behind)
        continue;
      for (unsigned Half = 0; Half < 2; ++Half) {
        if (CoveredArea(*P[0], *P[Half + 1], *P[Half + 2]) == 0 ||
            !HideBy(*P[0], *P[Half + 1], *P[Half + 2], From, To, Hidden))
          continue;
        TSpan& Span = Hidden.back();
        Span.From = std::max(Span.From, Low);
        Span.To = std::min(Span.To, High);
        if (!(Span.From < Span.To)) {
          Hidden.pop_back();
          continue;
        }
        if (Slack == 0)
          Slack = SlackOf(From, To);
        Merge(Hidden, Slack);
        Added = true;
      }
    }
  }
  return Added && Covers(Hidden, Slack);
}

void TSurfaceMesh::VisibleSpans(const TPlanePoint& From, const TPlanePoint& To,
                                const TCellBlock* Near, std::vector<TSpan>& Visible,
                                TMeshQuery& Work) const {
  std::vector<TSpan>& Hidden = Work.Hidden;
  Hidden.clear();
  const double Top = std::min(From.Y, To.Y), Bottom = std::max(From.Y, To.Y);
  const TCellBox Units{UnitsBelow(std::min(From.X, To.X)), UnitsAbove(std::max(From.X, To.X)),
                       UnitsBelow(Top), UnitsAbove(Bottom)};
  const auto Clamp = [](double Value, int Count) { return ClampedFloor(Value, Count - 1); };
  const int FirstRow = Clamp((Top - BinY0) / BinSize, BinRows);
  const int LastRow = Clamp((Bottom - BinY0) / BinSize, BinRows);
  const double Behind = std::min(From.D, To.D) + DepthTolerance;
  // SlackOf, wanted only once a part is hidden.
  double Slack = 0;
  // (Without a block, an empty one.)
  const TCellBlock Block = Near != nullptr ? *Near : TCellBlock{0, 0, 0, 0, 0};
  const TNearCells NearLine = NearCells(Block);
  const bool HasLine = From.X != To.X || From.Y != To.Y;
  const double Nx = From.Y - To.Y, Ny = To.X - From.X;
  TNearCells NearOther[2];
  const bool AnyAcross = NearCellsAcross(Block, NearOther);
  bool Whole = false;
  // The bins the segment runs through, row by row.
  std::vector<std::pair<int, int>>& Columns = Work.Columns;
  Columns.clear();
  for (int Row = FirstRow; Row <= LastRow; ++Row) {
    // Where the segment runs within this row of bins.
    double Left = std::min(From.X, To.X), Right = std::max(From.X, To.X);
    if (From.Y != To.Y) {
      const double Y0 = std::max(Top, BinY0 + Row * BinSize);
      const double Y1 = std::min(Bottom, BinY0 + (Row + 1) * BinSize);
      const double T0 = (Y0 - From.Y) / (To.Y - From.Y), T1 = (Y1 - From.Y) / (To.Y - From.Y);
      const double X0 = From.X + T0 * (To.X - From.X), X1 = From.X + T1 * (To.X - From.X);
      Left = std::max(Left, std::min(X0, X1) - 1e-9);
      Right = std::min(Right, std::max(X0, X1) + 1e-9);
    }
    Columns.emplace_back(Clamp((Left - BinX0) / BinSize, BinColumns),
                         Clamp((Right - BinX0) / BinSize, BinColumns));
  }
  // Calls Visit(bin, row, column) for each bin the segment runs through,
  // row by row and each row from left to right, until the hidden parts
  // cover it.
  const auto EachBin = [&](const auto& Visit) {
    for (int Row = FirstRow; Row <= LastRow && !Whole; ++Row) {
      const auto [FirstColumn, LastColumn] = Columns[static_cast<std::size_t>(Row - FirstRow)];
      for (int Column = FirstColumn; Column <= LastColumn && !Whole; ++Column)
        Visit(static_cast<std::size_t>(Row) * BinColumns + Column, Row, Column);
    }
  };
  // Whether a cell listed in the bins of columns C0 ... C1 from row R0
  // down, and in bin (Row, Column), lay in a bin visited before it: then
  // it was met there. (Every cell in a bin before the first wholly behind
  // the segment is met.)
  const auto MetBefore = [&](int Row, int Column, int C0, int C1, int R0) {
    if (std::max(C0, Columns[static_cast<std::size_t>(Row - FirstRow)].first) < Column)
      return true;
    for (int R = std::max(R0, FirstRow); R < Row; ++R) {
      // (A row's range is empty where rounding leaves the segment no
      // column there.)
      const auto [First, Last] = Columns[static_cast<std::size_t>(R - FirstRow)];
      if (First <= Last && C0 <= Last && First <= C1)
        return true;
    }
    return false;
  };
  // The finer cells first, in bins of their own (few sets have any).
  if (!FinerStart.empty())
    EachBin([&](std::size_t Bin, int Row, int Column) {
      for (std::uint32_t K = FinerStart[Bin]; K < FinerStart[Bin + 1] && !Whole; ++K) {
        const TBinEntry Entry = FinerEntries[K];
        if (Entry.Nearest <= Behind)
          break;
        const TFinerCell& Cell = Finer[Entry.Cell];
        const TBins Bins = BinsOf(Cell.Left, Cell.Right, Cell.Top, Cell.Bottom);
        if (!MetBefore(Row, Column, Bins.C0, Bins.C1, Bins.R0))
          Whole = HideByFiner(Cell, From, To, Block, AnyAcross ? NearOther : nullptr, Hidden, Slack);
      }
    });
  EachBin([&](std::size_t Bin, int Row, int Column) {
    for (std::uint32_t K = BinStart[Bin]; K < BinStart[Bin + 1] && !Whole; ++K) {
      const TBinEntry Entry = BinEntries[K];
      // This cell and all after it lie wholly behind the segment.
      if (Entry.Nearest <= Behind)
        break;
      // Skipped: a cell near the line, one beside it, one met before.
      // Most are, and unpredictably which way: the first tests are
      // combined into one branch rather than taken one by one.
      const std::size_t First = Entry.Cell >> 2;
      const TCellPlace& Place = CellPlaces[First];
      const TCellBox Box = Place.Box;
      int Skip = NearLine.Holds(First);
      if (AnyAcross)
        Skip |= static_cast<int>(NearOther[0].Holds(First)) |
                static_cast<int>(NearOther[1].Holds(First));
      Skip |= Box.Left > Units.Right;
      Skip |= Box.Right < Units.Left;
      Skip |= Box.Top > Units.Bottom;
      Skip |= Box.Bottom < Units.Top;
      if (Skip != 0 || MetBefore(Row, Column, Place.C0, Place.C1, Place.R0))
        continue;
      const TPlanePoint* P[4];
      CellCorners(First, P);
      // The corners' sides of the segment's line, taken once for the two
      // triangles (HideBy's tests, in the other order).
      unsigned Listed = Entry.Cell & 3;
      if (HasLine) {
        const double S[4] = {SideOf(*P[0], From, Nx, Ny), SideOf(*P[1], From, Nx, Ny),
                             SideOf(*P[2], From, Nx, Ny), SideOf(*P[3], From, Nx, Ny)};
        if (OneSide(S[0], S[1], S[2]))
          Listed &= 2;
        if (OneSide(S[0], S[2], S[3]))
          Listed &= 1;
      }
      for (unsigned Half = 0; Half < 2; ++Half) {
        if ((Listed >> Half & 1) == 0 || BesideBox(*P[0], *P[Half + 1], *P[Half + 2], From, To) ||
            !HideWithin(*P[0], *P[Half + 1], *P[Half + 2], From, To, Hidden))
          continue;
        if (Slack == 0)
          Slack = SlackOf(From, To);
        Merge(Hidden, Slack);
        // Once the hidden parts cover the segment, the rest cannot matter.
        if (Covers(Hidden, Slack)) {
          Whole = true;
          break;
        }
      }
    }
  });

  // What is left of [0, 1] once the hidden intervals are taken out.
  if (Whole)
    return;
  double Start = 0;
  for (const TSpan& Span : Hidden) {
    if (Span.From > Start + Slack)
      Visible.push_back({Start, Span.From});
    Start = std::max(Start, Span.To);
  }
  if (Start < 1)
    Visible.push_back({Start, 1});
}
