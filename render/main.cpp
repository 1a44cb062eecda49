// quillmesh-render: draws the picture without a display and writes it to a
// file, through the same core operations as the program's Start.

#include "RenderOptions.h"

#include "ControlNet.h"
#include "FloatError.h"
#include "Fit.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "PictureFile.h"
#include "QuotedText.h"
#include "View3D.h"
#include "Workers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// A fresh process pays a page fault for each 4 KB page it first touches,
// some 11 microseconds on a virtual machine, and a solid picture of a few
// dozen patches works in 2 to 3 MB: more time in faults than in finding
// the hidden lines. So the heap is grown once, by 8 MB that the kernel may
// back with 2 MB pages, and every thread takes its memory from it. (glibc
// only; the kernel must offer transparent huge pages on request.)
void TakeHeapInLargePages() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX) && defined(MADV_HUGEPAGE)
  constexpr std::size_t Large = std::size_t{2} << 20, Heap = std::size_t{8} << 20;
  if (mallopt(M_ARENA_MAX, 1) == 0 ||
      mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0 || // large blocks from the heap too
      mallopt(M_TRIM_THRESHOLD, 256 << 20) == 0)  // and the heap kept as it shrinks
    return;
  void* const Block = std::malloc(Heap);
  if (Block == nullptr)
    return;
  const std::uintptr_t Start = reinterpret_cast<std::uintptr_t>(Block);
  const std::uintptr_t First = (Start + Large - 1) & ~(Large - 1);
  const std::uintptr_t Length = (Start + Heap - First) & ~(Large - 1);
  // Only advice: where the kernel has no large pages, nothing changes.
  madvise(reinterpret_cast<void*>(First), Length, MADV_HUGEPAGE);
  // (The heap's next blocks start at Start again, so up to 2 MB of them
  // before First lie in small pages: moving them past it measured the
  // same.)
  std::free(Block);
#endif
}

int Render(const TRenderOptions& Options) {
  // The solid styles' helper threads start while the file is read.
  if (Options.Picture.Style != TPictureStyle::Wire)
    PictureWorkers();
  TPatchSet Patches;
  try {
    Patches = Options.Net.empty() ? BuiltInPatchSet() : ReadPatchFile(Options.Net);
    TurnUp(Patches, Options.Up);
  } catch (const EPatchFileError& Bad) {
    std::fprintf(stderr, "%s\n", Bad.what());
    return 1;
  }
  TView3D View;
  SetUpPictureView(View);
  // All frames in this one process; a fault stops the sequence, and the
  // frames before it stay written.
  const std::vector<TFrame> Frames = FramesOf(Options);
  if (const auto Note = Options.Fit ? std::nullopt : EdgeNote(Options.X1, Options.X2, Options.Y1))
    std::fprintf(stderr, "quillmesh-render: %s\n", Note->c_str());
  for (std::size_t K = 0; K < Frames.size(); ++K) {
    const TFrame& Frame = Frames[K];
    if (const auto Note = AngleNote(Frame.Alfa, Frame.Beta)) {
      if (Options.Frames)
        std::fprintf(stderr, "quillmesh-render: frame %zu: %s\n", K, Note->c_str());
      else
        std::fprintf(stderr, "quillmesh-render: %s\n", Note->c_str());
    }
    try {
      TStartInputs Inputs{Options.X1, Options.X2, Options.Y1, Frame.Alfa, Frame.Beta};
      if (Options.Fit) {
        // The edges as the program's fields would read the fitted texts.
        const TFittedWindow Window = FitWindow(Patches, Frame.Alfa, Frame.Beta);
        Inputs.X1 = TextToReal(Window.X1);
        Inputs.X2 = TextToReal(Window.X2);
        Inputs.Y1 = TextToReal(Window.Y1);
      }
      WritePictureFile(View, Inputs, Patches, Frame.Output, Options.Format, Options.Picture);
    } catch (const EFloatError& Fault) {
      // A file whose picture faults is named, as the program names it when
      // it refuses to open it.
      const std::string File = Options.Net.empty() ? std::string() : EscapedText(Options.Net) + ": ";
      if (Options.Frames)
        std::fprintf(stderr, "%sframe %zu (alfa %s, beta %s): %s.\n", File.c_str(), K,
                     ShortestText(Frame.Alfa).c_str(), ShortestText(Frame.Beta).c_str(), Fault.what());
      else
        std::fprintf(stderr, "%s%s.\n", File.c_str(), Fault.what());
      return 1;
    }
  }
  return 0;
}

} // namespace

// Every failure ends in a message and exit code 1 (2 for a usage error);
// nothing escapes main to abort the process.
int main(int argc, char** argv) {
  TakeHeapInLargePages();
  try {
    std::string Error;
    const auto Options =
        ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), Error);
    if (!Options) {
      std::fprintf(stderr, "quillmesh-render: %s (try --help)\n", Error.c_str());
      return 2;
    }
    if (Options->Help) {
      std::fputs(RenderUsage, stdout);
      return 0;
    }
    if (Options->Version) {
      std::puts("quillmesh-render " QUILLMESH_VERSION);
      return 0;
    }
    return Render(*Options);
  } catch (const std::bad_alloc&) {
    std::fputs("quillmesh-render: out of memory\n", stderr);
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "quillmesh-render: %s\n", Failure.what());
  } catch (...) {
    std::fputs("quillmesh-render: unexpected error\n", stderr);
  }
  return 1;
}
