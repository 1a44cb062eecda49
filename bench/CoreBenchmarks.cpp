// Speed of the picture, measured against the cheapest thing that touches
// the whole raster: a memset of its bytes.

#include "ControlNet.h"
#include "ImageFile.h"
#include "StartPicture.h"
#include "View3D.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

TView3D& DefaultView() {
  static TView3D* View = [] {
    auto* Made = new TView3D;
    SetUpPictureView(*Made);
    StartPicture(*Made, {}, BuiltInPatchSet());
    return Made;
  }();
  return *View;
}

void Memset(benchmark::State& State) {
  TBitmap Raster;
  Raster.Reset(PictureWidth, PictureHeight);
  for (auto _ : State) {
    std::memset(Raster.ScanLine(0), 255, Raster.SizeInBytes());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Raster.SizeInBytes()));
}
BENCHMARK(Memset);

void ClearCanvas(benchmark::State& State) {
  TView3D& View = DefaultView();
  for (auto _ : State) {
    View.ClearCanvas(255, 255, 255);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClearCanvas);

// The full default picture, as an angle change draws it.
void FullPicture(benchmark::State& State) {
  TView3D& View = DefaultView();
  const TPatchSet Patches = BuiltInPatchSet();
  for (auto _ : State) {
    RedrawPicture(View, Patches, 20, 30);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FullPicture);

// PNG encoding of the default picture: our setting, then libpng's default.
void EncodePicturePng(benchmark::State& State, TPngSettings Settings) {
  TView3D& View = DefaultView();
  RedrawPicture(View, BuiltInPatchSet(), 20, 30);
  std::size_t Bytes = 0;
  for (auto _ : State)
    Bytes = EncodePng(View.Bitmap, Settings).size();
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK_CAPTURE(EncodePicturePng, Ours, TPngSettings{})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EncodePicturePng, LibpngDefault, TPngSettings::Plain())
    ->Unit(benchmark::kMicrosecond);

} // namespace
