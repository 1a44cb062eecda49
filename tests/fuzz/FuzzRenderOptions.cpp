// The renderer's command line (arguments separated by NUL bytes): either a
// usage error of one line with no raw control characters, or options whose
// frames are bounded and named.

#include "FuzzCheck.h"
#include "RenderOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  std::vector<std::string> Arguments(1);
  for (std::size_t K = 0; K < Size; ++K) {
    if (Data[K] == 0)
      Arguments.emplace_back();
    else
      Arguments.back() += static_cast<char>(Data[K]);
  }
  std::string Error;
  const auto Options = ParseRenderOptions(Arguments, Error);
  if (!Options) {
    FUZZ_REQUIRE(!Error.empty());
    for (const char C : Error)
      FUZZ_REQUIRE(static_cast<unsigned char>(C) >= 0x20 && C != 0x7F);
    return 0;
  }
  if (Options->Help || Options->Version)
    return 0;
  const std::vector<TFrame> Frames = FramesOf(*Options);
  FUZZ_REQUIRE(!Frames.empty() && Frames.size() <= MaxFrames);
  FUZZ_REQUIRE(!Frames.front().Output.empty());
  // What the renderer says of unusual angles and edges is one plain line.
  for (const auto& Note : {AngleNote(Frames.front().Alfa, Frames.front().Beta),
                           EdgeNote(Options->X1, Options->X2, Options->Y1)})
    if (Note)
      for (const char C : *Note)
        FUZZ_REQUIRE(static_cast<unsigned char>(C) >= 0x20 && C != 0x7F);
  return 0;
}
