// Properties of a patch-file reader (the layout QUILLMESH_FUZZ_LAYOUT names)
// for any input text: it either gives a set of finite patches within the
// model's limits that writes and reads back the same, or throws its own
// error whose message names the file and a line of the text.

#include "FuzzCheck.h"
#include "PatchWriter.h"
#include "PatchFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#ifndef QUILLMESH_FUZZ_LAYOUT
#define QUILLMESH_FUZZ_LAYOUT CountsFirst
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TPatchSet Set;
  try {
    Set = ParsePatchText(Text, "f", TPatchLayout::QUILLMESH_FUZZ_LAYOUT);
  } catch (const EPatchFileError& Error) {
    const std::string Message = Error.what();
    FUZZ_REQUIRE(Message.rfind("f:", 0) == 0);
    const std::size_t Line = std::stoul(Message.substr(2));
    const std::size_t Lines = 1 + static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n'));
    FUZZ_REQUIRE(Line >= 1 && Line <= Lines);
    return 0;
  }
  FUZZ_REQUIRE(!Set.empty() && Set.size() <= TPatchFileLimits::MaxPatches);
  for (const TPatch& Patch : Set) {
    FUZZ_REQUIRE(Patch.DegreeU >= 1 && Patch.DegreeU <= TPatch::MaxDegree);
    FUZZ_REQUIRE(Patch.DegreeV >= 1 && Patch.DegreeV <= TPatch::MaxDegree);
    FUZZ_REQUIRE(Patch.Points.size() == static_cast<std::size_t>(Patch.Rows() * Patch.Columns()));
    FUZZ_REQUIRE(Patch.Weights.empty() || Patch.Weights.size() == Patch.Points.size());
    for (const TPoint3D& C : Patch.Points)
      FUZZ_REQUIRE(std::isfinite(C.x) && std::isfinite(C.y) && std::isfinite(C.z));
    for (const double W : Patch.Weights)
      FUZZ_REQUIRE(std::isfinite(W) && W > 0);
  }
  const TPatchSet Back = ParsePatchText(WritePatchText(Set), "back");
  FUZZ_REQUIRE(Back.size() == Set.size());
  for (std::size_t P = 0; P < Set.size(); ++P) {
    const TPatch &A = Set[P], &B = Back[P];
    FUZZ_REQUIRE(A.DegreeU == B.DegreeU && A.DegreeV == B.DegreeV && A.Weights == B.Weights);
    for (std::size_t K = 0; K < A.Points.size(); ++K)
      FUZZ_REQUIRE(A.Points[K].x == B.Points[K].x && A.Points[K].y == B.Points[K].y &&
                   A.Points[K].z == B.Points[K].z);
  }
  return 0;
}
