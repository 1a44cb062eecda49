// Runs a fuzz target's properties over stored inputs (the seed corpus and
// every input that once broke them), without the fuzzing engine.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

int main(int argc, char** argv) {
  int Inputs = 0;
  for (int K = 1; K < argc; ++K) {
    for (const auto& Entry : std::filesystem::directory_iterator(argv[K])) {
      if (!Entry.is_regular_file() || Entry.path().filename() == ".keep")
        continue;
      std::ifstream File(Entry.path(), std::ios::binary);
      const std::vector<char> Bytes((std::istreambuf_iterator<char>(File)), {});
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
      ++Inputs;
    }
  }
  std::printf("%d inputs replayed\n", Inputs);
  return Inputs > 0 ? 0 : 1;
}
