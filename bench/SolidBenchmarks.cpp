// The solid styles on a 32-patch set (examples/cup.bpt), against a floor:
// a plain z-buffer fill of the same set's 21 x 21-point meshes, two
// triangles a cell, at 500 x 505, from evaluating the points on.

#include "Fit.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "PatchGrid.h"
#include "StartPicture.h"
#include "SurfacePicture.h"
#include "View3D.h"
#include "Workers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// The file is read on the first call and the set is kept for the rest of the run. The benchmarks
// below make that first call before their timing loops, so reading is not timed.
const TPatchSet& Cup() {
  static const TPatchSet Set = ReadPatchFile(QUILLMESH_SOURCE_DIR "/examples/cup.bpt");
  return Set;
}

// The window is fitted for angles 20 and 30, so these must stay the angles that CupPicture redraws
// with. FitWindow gives the bounds as text, hence TextToReal.
TStartInputs CupInputs() {
  const TFittedWindow Window = FitWindow(Cup(), 20, 30);
  return {TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1), 20, 30};
}

// One view, started once and shared by ZBufferFloor and the CupPicture runs. ZBufferFloor depends
// on that start, since it takes its projection and axes from this view.
TView3D& CupView() {
  static TView3D* View = [] {
    auto* Made = new TView3D;
    SetUpPictureView(*Made);
    StartPicture(*Made, CupInputs(), Cup());
    return Made;
  }();
  return *View;
}

void ZBufferFloor(benchmark::State& State) {
  TView3D& View = CupView();
  TPatchGrid Grid;
  std::vector<float> Depth(static_cast<std::size_t>(PictureWidth) * PictureHeight);
  std::vector<float> X, Y, D;
  // The dot product of a point with this vector is its depth. Larger values win in the buffer,
  // which is why it is cleared to minus infinity.
  const TPoint3D Toward{View.AxisX.first, View.AxisY.first, View.AxisZ.first};
  for (auto _ : State) {
    // Without this reset, later iterations would meet the depths of the first and store nothing
    // new.
    std::fill(Depth.begin(), Depth.end(), -std::numeric_limits<float>::infinity());
    for (const TPatch& Net : Cup()) {
      Grid.Prepare(Net, CurveStep, CurveStep);
      // Point (A, B) of the mesh is stored at A * M + B in X, Y and D.
      const int N = static_cast<int>(Grid.U().Count), M = static_cast<int>(Grid.V().Count);
      X.resize(static_cast<std::size_t>(N * M));
      Y.resize(X.size());
      D.resize(X.size());
      for (int A = 0; A < N; ++A)
        for (int B = 0; B < M; ++B) {
          TPoint3D P, Q;
          Grid.Points(A, B, A, B, P, Q);
          const TPair Plane = View.ToPlane(P);
          X[A * M + B] = static_cast<float>(Plane.first);
          Y[A * M + B] = static_cast<float>(Plane.second);
          D[A * M + B] = static_cast<float>(P.x * Toward.x + P.y * Toward.y + P.z * Toward.z);
        }
      const auto Fill = [&](int I0, int I1, int I2) {
        // Twice the signed area. Dividing by it makes the weights positive inside for either
        // winding, and a zero would divide by zero. For corners (0,0), (4,0), (0,4) it is 16, and
        // pixel (1,1) gets weights 0.5, 0.25 and 0.25.
        const float Area = (X[I1] - X[I0]) * (Y[I2] - Y[I0]) - (Y[I1] - Y[I0]) * (X[I2] - X[I0]);
        if (Area == 0)
          return;
        // The box holds only whole pixels, clipped to the raster: X from 10.3 to 12.8 gives
        // columns 11 and 12, while 10.3 to 10.8 gives 11 to 10, an empty loop.
        const int Left = std::max(0, static_cast<int>(std::ceil(std::min({X[I0], X[I1], X[I2]}))));
        const int Right = std::min(PictureWidth - 1,
                                   static_cast<int>(std::floor(std::max({X[I0], X[I1], X[I2]}))));
        const int Top = std::max(0, static_cast<int>(std::ceil(std::min({Y[I0], Y[I1], Y[I2]}))));
        const int Bottom = std::min(PictureHeight - 1,
                                    static_cast<int>(std::floor(std::max({Y[I0], Y[I1], Y[I2]}))));
        for (int J = Top; J <= Bottom; ++J)
          for (int I = Left; I <= Right; ++I) {
            const auto Fi = static_cast<float>(I), Fj = static_cast<float>(J);
            const float L0 =
                ((X[I2] - X[I1]) * (Fj - Y[I1]) - (Y[I2] - Y[I1]) * (Fi - X[I1])) / Area;
            const float L1 =
                ((X[I0] - X[I2]) * (Fj - Y[I2]) - (Y[I0] - Y[I2]) * (Fi - X[I2])) / Area;
            const float L2 = 1 - L0 - L1;
            // Pixels exactly on an edge count as inside. Two triangles may both fill them, which
            // does no harm because the maximum does not depend on order.
            if (L0 < 0 || L1 < 0 || L2 < 0)
              continue;
            const float Z = L0 * D[I0] + L1 * D[I1] + L2 * D[I2];
            float& Stored = Depth[static_cast<std::size_t>(J) * PictureWidth + I];
            Stored = std::max(Stored, Z);
          }
      };
      for (int A = 0; A + 1 < N; ++A)
        for (int B = 0; B + 1 < M; ++B) {
          // Both triangles share the diagonal from (A, B) to (A + 1, B + 1), so together they
          // cover the cell.
          Fill(A * M + B, (A + 1) * M + B, (A + 1) * M + B + 1);
          Fill(A * M + B, (A + 1) * M + B + 1, A * M + B + 1);
        }
    }
    benchmark::DoNotOptimize(Depth.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ZBufferFloor)->Unit(benchmark::kMicrosecond);

// The whole picture of the set, as an angle change draws it.
void CupPicture(benchmark::State& State, TPictureStyle Style) {
  TView3D& View = CupView();
  for (auto _ : State) {
    RedrawPicture(View, Cup(), 20, 30, {Style, true});
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(CupPicture, Wire, TPictureStyle::Wire)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CupPicture, Hidden, TPictureStyle::Hidden)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CupPicture, Shaded, TPictureStyle::Shaded)->Unit(benchmark::kMicrosecond);

// The same on the caller's thread alone: what the helper threads add.
void CupPictureOneThread(benchmark::State& State, TPictureStyle Style) {
  // The thread count outlives this call, so the default is put back for the benchmarks that
  // follow.
  SetPictureThreads(1);
  CupPicture(State, Style);
  SetPictureThreads(DefaultPictureThreads());
}
BENCHMARK_CAPTURE(CupPictureOneThread, Hidden, TPictureStyle::Hidden)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CupPictureOneThread, Shaded, TPictureStyle::Shaded)
    ->Unit(benchmark::kMicrosecond);

// Up to 10,000 patches: the cup's 32 repeated on a grid, smaller, so that
// the whole set of 10,000 fits the window; a smaller set fills the first
// rows of that grid, so each patch keeps its size in the picture. Cost per
// patch (items per second) should stay the same as the set grows.
void LargeSetPicture(benchmark::State& State, TPictureStyle Style) {
  // Sets are kept by size, so each is built once and reused by every style; a full set skips the
  // loop below.
  static std::map<std::int64_t, TPatchSet> Sets;
  const std::int64_t Count = State.range(0);
  TPatchSet& Set = Sets[Count];
  // K numbers the copies of the cup. For 2500 patches, 78 whole copies give 2496 and the next adds
  // 4; the break leaves the inner loop and the size test ends the outer one.
  for (int K = 0; std::cmp_less(Set.size(), Count); ++K)
    for (const TPatch& Net : Cup()) {
      TPatch Moved = Net;
      // Copies stand 40 apart, 18 to a row, from -340 to 340. K = 20 lands in column 2, row 1,
      // shifted by -260 and -300. 10,000 patches need 313 copies, within the grid's 324 places.
      for (TPoint3D& C : Moved.Points)
        C = {C.x * 0.1 + 40.0 * (K % 18) - 340, C.y * 0.1 + 40.0 * (K / 18 % 18) - 340, C.z * 0.1};
      Set.push_back(Moved);
      if (std::cmp_equal(Set.size(), Count))
        break;
    }
  static TView3D View;
  static const bool Ready = (SetUpPictureView(View), true);
  benchmark::DoNotOptimize(Ready);
  for (auto _ : State) {
    // The window is the same for every count; fitting it to each set would change the patches'
    // size in the picture.
    StartPicture(View, {-600, 600, -500, 20, 30}, Set, {Style, true});
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * Count);
}
BENCHMARK_CAPTURE(LargeSetPicture, Wire, TPictureStyle::Wire)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(LargeSetPicture, Hidden, TPictureStyle::Hidden)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(LargeSetPicture, Shaded, TPictureStyle::Shaded)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
