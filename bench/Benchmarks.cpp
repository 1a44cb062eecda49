// Speed of the picture, measured against the cheapest thing that touches
// the whole raster: a memset of its bytes.

#include "Application.h"
#include "ControlNet.h"
#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "SurfacePicture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

TDraw3D& DefaultView() {
  static TDraw3D* View = [] {
    auto* Made = new TDraw3D;
    Made->SetCanvasSize(500, 505);
    Made->Image->Canvas.Pen.Width = 2;
    Made->X1 = -300;
    Made->X2 = 300;
    Made->Y1 = -200;
    return Made;
  }();
  return *View;
}

void Memset(benchmark::State& State) {
  QImage Raster(500, 505, QImage::Format_BGR888);
  for (auto _ : State) {
    std::memset(Raster.bits(), 255, static_cast<std::size_t>(Raster.sizeInBytes()));
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * Raster.sizeInBytes());
}
BENCHMARK(Memset);

void ClearCanvas(benchmark::State& State) {
  TDraw3D& View = DefaultView();
  for (auto _ : State) {
    View.ClearCanvas(255, 255, 255);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClearCanvas);

void FullPicture(benchmark::State& State) {
  TDraw3D& View = DefaultView();
  LoadControlPoints();
  for (auto _ : State) {
    View.ClearCanvas(255, 255, 255);
    DrawSurface(View, 20, 30);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullPicture);

// An angle change as the panel handles it, with the immediate repaint of
// the shown view on the offscreen platform.
void ChangeView(benchmark::State& State) {
  Application().CreateForm(Control_Panel);
  Control_Panel->Construction();
  QApplication::processEvents();
  for (auto _ : State) {
    Control_Panel->ChangeView();
    QApplication::processEvents();
  }
  Application().DestroyForms();
}
BENCHMARK(ChangeView)->Unit(benchmark::kMicrosecond);

// Whole processes: the renderer writing the default PNG, and a minimal Qt
// program that only writes a white PNG of the same size, run side by side.
void RunProcess(benchmark::State& State, std::vector<std::string> Arguments) {
  std::vector<char*> Argv;
  for (std::string& Argument : Arguments)
    Argv.push_back(Argument.data());
  Argv.push_back(nullptr);
  for (auto _ : State) {
    pid_t Child = 0;
    if (posix_spawn(&Child, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) {
      State.SkipWithError("cannot start the program");
      return;
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
      State.SkipWithError("the program failed");
      return;
    }
  }
}

void RendererProcess(benchmark::State& State) {
  RunProcess(State, {QUILLMESH_RENDER, "--output", "/tmp/quillmesh-bench.png"});
}
BENCHMARK(RendererProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void WhitePngProcess(benchmark::State& State) {
  RunProcess(State, {WHITE_PNG, "/tmp/quillmesh-bench-white.png"});
}
BENCHMARK(WhitePngProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void WhitePngProcessWithoutApplication(benchmark::State& State) {
  RunProcess(State, {WHITE_PNG, "/tmp/quillmesh-bench-white.png", "--no-application"});
}
BENCHMARK(WhitePngProcessWithoutApplication)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
