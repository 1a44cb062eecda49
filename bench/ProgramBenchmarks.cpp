// The program's share: an angle change as the panel handles it, with the
// immediate repaint of the shown view on the offscreen platform.

#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d_2005.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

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

// The repaint's share of it: converting the raster for the screen and
// painting it.
void Repaint(benchmark::State& State) {
  Application().CreateForm(Control_Panel);
  Control_Panel->Construction();
  QApplication::processEvents();
  for (auto _ : State) {
    Draw3D->Image->Invalidate();
    Draw3D->Image->Repaint();
  }
  Application().DestroyForms();
}
BENCHMARK(Repaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
