// Speed of the picture, measured against the cheapest thing that touches
// the whole raster: a memset of its bytes.

#include "ControlNet.h"
#include "ImageFile.h"
#include "StartPicture.h"
#include "SurfacePicture.h"
#include "View3D.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include <malloc.h>

namespace {

// glibc serves a large block from fresh pages or from the heap depending on
// what earlier frees taught it, so the cost of a benchmark that allocates
// megabytes would depend on what ran before it. Here such blocks come from
// the heap, which keeps its pages, alike for every benchmark and its
// reference.
const bool SteadyAllocator = [] {
  mallopt(M_MMAP_THRESHOLD, 32 << 20); // the largest it takes
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 64 << 20);
  return true;
}();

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

#include "NumberText.h"
#include "PatchFile.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

// 10,000 patches on a 100 x 100 grid of shifted copies of the built-in
// net, each with its own 16 vertices, in each layout.
void AppendNumber(std::string& Text, double Value, char After) {
  AppendShortest(Text, Value);
  Text += After;
}

const std::string& LargePatchText(TPatchLayout Layout) {
  static std::string Texts[4];
  std::string& Text = Texts[static_cast<int>(Layout)];
  if (!Text.empty())
    return Text;
  TPatchSet Set(10000, BuiltInPatchSet()[0]);
  for (std::size_t P = 0; P < Set.size(); ++P)
    for (auto& C : Set[P].Points) {
      C.x += 0.25 * static_cast<double>(P % 100);
      C.y -= 0.125 * static_cast<double>(P / 100);
    }
  const std::size_t Vertices = 16 * Set.size();
  const auto PatchLines = [&](char Separator) {
    std::string Lines;
    for (std::size_t P = 0; P < Set.size(); ++P)
      for (std::size_t K = 0; K < 16; ++K)
        Lines += std::to_string(16 * P + K + 1) + (K == 15 ? '\n' : Separator);
    return Lines;
  };
  const auto VertexLines = [&](const char* Before, char Separator) {
    std::string Lines;
    for (const TPatch& Patch : Set)
      for (const TPoint3D& C : Patch.Points) {
        Lines += Before;
        AppendNumber(Lines, C.x, Separator);
        AppendNumber(Lines, C.y, Separator);
        AppendNumber(Lines, C.z, '\n');
      }
    return Lines;
  };
  switch (Layout) {
  case TPatchLayout::CountsFirst:
    Text = std::to_string(Set.size()) + "\n" + PatchLines(',') + std::to_string(Vertices) + "\n" +
           VertexLines("", ',');
    break;
  case TPatchLayout::VerticesFirst:
    Text = std::to_string(Vertices) + "\n" + VertexLines("", ' ') + std::to_string(Set.size()) + "\n" +
           PatchLines(' ');
    break;
  case TPatchLayout::PerPatchDegrees:
    Text = std::to_string(Set.size()) + "\n";
    for (std::size_t P = 0; P < Set.size(); ++P) {
      Text += "3 3\n";
      for (const TPoint3D& C : Set[P].Points) {
        AppendNumber(Text, C.x, ' ');
        AppendNumber(Text, C.y, ' ');
        AppendNumber(Text, C.z, '\n');
      }
    }
    break;
  case TPatchLayout::Obj:
    Text = VertexLines("v ", ' ') + "cstype bezier\ndeg 3 3\n";
    for (std::size_t P = 0; P < Set.size(); ++P) {
      Text += "surf 0 1 0 1";
      for (std::size_t J = 0; J < 4; ++J)
        for (std::size_t I = 0; I < 4; ++I) // u fastest
          Text += " " + std::to_string(16 * P + 4 * I + J + 1);
      Text += "\nend\n";
    }
    break;
  }
  return Text;
}

void ReadPatchFile10000(benchmark::State& State, TPatchLayout Layout) {
  const std::string& Text = LargePatchText(Layout);
  const std::string Name = Layout == TPatchLayout::Obj ? "large.obj" : "large.bpt";
  for (auto _ : State)
    benchmark::DoNotOptimize(ParsePatchText(Text, Name).size());
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Text.size()));
}

// The reference: split the same text into lines and fields (at commas and
// blanks), and convert each field with std::from_chars, checking nothing.
void SplitAndFromChars10000(benchmark::State& State, TPatchLayout Layout) {
  const std::string& Text = LargePatchText(Layout);
  for (auto _ : State) {
    double Sum = 0;
    std::string_view Rest = Text;
    while (!Rest.empty()) {
      const std::size_t End = Rest.find('\n');
      const std::string_view Line = Rest.substr(0, End);
      Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
      const char* From = Line.data();
      const char* const Last = Line.data() + Line.size();
      while (From < Last) {
        const char* To = From;
        while (To < Last && *To != ',' && *To != ' ')
          ++To;
        double Value = 0;
        std::from_chars(From, To, Value);
        Sum += Value;
        From = To + 1;
      }
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Text.size()));
}

#define QUILLMESH_LAYOUT_BENCHMARKS(Layout)                                                        \
  BENCHMARK_CAPTURE(ReadPatchFile10000, Layout, TPatchLayout::Layout)                              \
      ->Unit(benchmark::kMillisecond);                                                             \
  BENCHMARK_CAPTURE(SplitAndFromChars10000, Layout, TPatchLayout::Layout)                          \
      ->Unit(benchmark::kMillisecond)
QUILLMESH_LAYOUT_BENCHMARKS(CountsFirst);
QUILLMESH_LAYOUT_BENCHMARKS(VerticesFirst);
QUILLMESH_LAYOUT_BENCHMARKS(PerPatchDegrees);
QUILLMESH_LAYOUT_BENCHMARKS(Obj);

// The curves of one patch of degree m x n (no net, no clear), against the
// bicubic patch's: at most (m + 1)(n + 1) / 16 times as much, plus a
// constant. Range 2 is 1 for a rational patch.
void DegreePicture(benchmark::State& State) {
  static TView3D View;
  static const bool Ready = (SetUpPictureView(View), StartPicture(View, {}, BuiltInPatchSet()), true);
  benchmark::DoNotOptimize(Ready);
  TPatch Patch;
  Patch.DegreeU = static_cast<int>(State.range(0));
  Patch.DegreeV = static_cast<int>(State.range(1));
  Patch.Points.clear();
  for (int I = 0; I <= Patch.DegreeU; ++I)
    for (int J = 0; J <= Patch.DegreeV; ++J) {
      Patch.Points.push_back({-150 + 300.0 * J / Patch.DegreeV, -150 + 300.0 * I / Patch.DegreeU,
                              100.0 * ((I * 7 + J * 3) % 5) / 4 - 50});
      if (State.range(2) != 0)
        Patch.Weights.push_back(1 + 0.5 * ((I + J) % 2));
    }
  const TPatchSet Set{Patch};
  for (auto _ : State) {
    DrawSurface(View, Set, 20, 30, {TPictureStyle::Wire, false});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DegreePicture)
    ->Args({3, 3, 0})
    ->Args({3, 3, 1})
    ->Args({2, 2, 1})
    ->Args({5, 5, 0})
    ->Args({9, 9, 0})
    ->Args({15, 15, 0})
    ->Args({15, 15, 1})
    ->Unit(benchmark::kMicrosecond);

// A set's picture grows linearly: the picture of N copies of the built-in
// patch (without the clear) against N times the single patch's.
void SetPicture(benchmark::State& State) {
  static TView3D View;
  static const bool Ready = (SetUpPictureView(View), StartPicture(View, {}, BuiltInPatchSet()), true);
  benchmark::DoNotOptimize(Ready);
  const TPatchSet Set(static_cast<std::size_t>(State.range(0)), BuiltInPatchSet()[0]);
  for (auto _ : State) {
    DrawSurface(View, Set, 20, 30);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SetPicture)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace

#include "Fit.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "PictureFile.h"
#include "VectorFile.h"

#include <charconv>
#include <vector>

namespace {

// Counts the bytes a writer hands on, as a file would take them.
struct TCountedOutput : TByteOutput {
  std::size_t Bytes = 0;
  void Write(std::string_view More) override {
    benchmark::DoNotOptimize(More.data());
    Bytes += More.size();
  }
};

// Vector files of the default picture, drawn and written. The size is the
// file's.
void VectorPicture(benchmark::State& State, TImageFormat Format) {
  TView3D View;
  SetUpPictureView(View);
  const TPatchSet Patches = BuiltInPatchSet();
  std::size_t Bytes = 0;
  for (auto _ : State) {
    TCountedOutput Out;
    WriteVectorPicture(View, {}, Patches, Out, Format);
    Bytes = Out.Bytes;
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK_CAPTURE(VectorPicture, Svg, TImageFormat::Svg)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VectorPicture, Pdf, TImageFormat::Pdf)->Unit(benchmark::kMicrosecond);

// The lines of the 32-patch cup's wire picture, as a view reports them.
struct TLines : TPolylineSink {
  struct TLine {
    std::vector<TPair> Points;
    std::uint8_t R, G, B;
    int Width;
  };
  std::vector<TLine> Lines;
  void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                std::uint8_t B, int Width) override {
    Lines.push_back({{Points, Points + Count}, R, G, B, Width});
  }
};

const TLines& CupLines() {
  static const TLines Recorded = [] {
    const TPatchSet Cup = ReadPatchFile(QUILLMESH_SOURCE_DIR "/examples/cup.bpt");
    const TFittedWindow Window = FitWindow(Cup, 20, 30);
    TView3D View;
    SetUpPictureView(View);
    TLines Lines;
    View.Sink = &Lines;
    StartPicture(View, {TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1), 20, 30},
                 Cup);
    View.Sink = nullptr;
    return Lines;
  }();
  return Recorded;
}

// Writing the cup's SVG from its lines, against the reference: a loop
// that formats the same coordinates with std::to_chars (three decimals)
// into a buffer.
void CupSvgWriting(benchmark::State& State) {
  const TLines& Recorded = CupLines();
  std::size_t Bytes = 0;
  for (auto _ : State) {
    TCountedOutput Out;
    const auto Writer = MakeVectorWriter(TImageFormat::Svg, Out, PictureWidth, PictureHeight);
    for (const auto& Line : Recorded.Lines)
      Writer->Polyline(Line.Points.data(), Line.Points.size(), Line.R, Line.G, Line.B, Line.Width);
    Writer->Finish();
    Bytes = Out.Bytes;
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}
BENCHMARK(CupSvgWriting)->Unit(benchmark::kMicrosecond);

void CupToCharsReference(benchmark::State& State) {
  const TLines& Recorded = CupLines();
  std::vector<char> Buffer(1 << 16);
  for (auto _ : State) {
    char* At = Buffer.data();
    for (const auto& Line : Recorded.Lines)
      for (const TPair& P : Line.Points) {
        if (Buffer.data() + Buffer.size() - At < 64) {
          benchmark::DoNotOptimize(Buffer.data());
          At = Buffer.data();
        }
        At = std::to_chars(At, At + 32, P.first + 0.5, std::chars_format::fixed, 3).ptr;
        *At++ = ',';
        At = std::to_chars(At, At + 32, P.second + 0.5, std::chars_format::fixed, 3).ptr;
        *At++ = ' ';
      }
    benchmark::DoNotOptimize(At);
  }
}
BENCHMARK(CupToCharsReference)->Unit(benchmark::kMicrosecond);

} // namespace
