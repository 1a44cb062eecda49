// The program's share: an angle change as the panel handles it, with the
// immediate repaint of the shown view on the offscreen platform. Less the
// FullPicture benchmark, what remains is the repaint: the screen copy of
// the raster, its paint and the loop's turn.

#include "Application.h"
#include "ControlPanel.h"
#include "DocumentCommands.h"
#include "Document.h"
#include "Graph3d_2005.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Angle changes after a Start, each with its repaint.
void AngleChanges(benchmark::State& State) {
  Control_Panel->Construction();
  QApplication::processEvents();
  for (auto _ : State) {
    Control_Panel->ChangeView();
    QApplication::processEvents();
  }
  Application().DestroyForms();
  Document = TDocument();
}

void ChangeView(benchmark::State& State) {
  Application().CreateForm(Control_Panel);
  AngleChanges(State);
}
BENCHMARK(ChangeView)->Unit(benchmark::kMicrosecond);

// The same for the 32-patch cup in each style: turning by hand needs it
// under 16 ms for 60 frames a second.
void ChangeViewCup(benchmark::State& State, TPictureStyle Style) {
  Application().CreateForm(Control_Panel);
  Control_Panel->Commands().OpenSurface(QStringLiteral(QUILLMESH_SOURCE_DIR "/examples/cup.bpt"));
  Document.Options.Style = Style;
  AngleChanges(State);
}
BENCHMARK_CAPTURE(ChangeViewCup, Wire, TPictureStyle::Wire)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangeViewCup, Hidden, TPictureStyle::Hidden)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChangeViewCup, Shaded, TPictureStyle::Shaded)->Unit(benchmark::kMicrosecond);

// A zoom step and a pan step of the cup, from the call the wheel or the
// drag makes to the repainted view: trial picture, fields, picture. Zooms
// alternate in and out, pans left and right, so that the window stays.
void NavigateCup(benchmark::State& State, TPictureStyle Style, bool Pan) {
  Application().CreateForm(Control_Panel);
  Control_Panel->Commands().OpenSurface(QStringLiteral(QUILLMESH_SOURCE_DIR "/examples/cup.bpt"));
  Document.Options.Style = Style;
  Control_Panel->Construction();
  QApplication::processEvents();
  bool Out = false;
  for (auto _ : State) {
    if (Pan) {
      const TStartInputs& Shown = Document.OnScreen()->Inputs;
      const double Step = (Out ? 1 : -1) * (Shown.X2 - Shown.X1) / 50;
      Control_Panel->Commands().MoveWindow(Shown.X1 + Step, Shown.X2 + Step, Shown.Y1);
    } else {
      Control_Panel->Commands().ZoomAtPixel(Out ? 1.25 : 1 / 1.25, 200, 250);
    }
    Out = !Out;
    QApplication::processEvents();
  }
  Application().DestroyForms();
  Document = TDocument();
}
BENCHMARK_CAPTURE(NavigateCup, ZoomWire, TPictureStyle::Wire, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NavigateCup, ZoomHidden, TPictureStyle::Hidden, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NavigateCup, PanWire, TPictureStyle::Wire, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(NavigateCup, PanHidden, TPictureStyle::Hidden, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
