// Whole processes: the renderer writing the default PNG, and a minimal C
// program that only writes a white PNG of the same size, run side by side.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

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
BENCHMARK(RendererProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A 32-patch set in each style: the hidden picture's whole process against
// the wireframe's.
void CupProcess(benchmark::State& State, const char* Style) {
  RunProcess(State, {QUILLMESH_RENDER, "--net", QUILLMESH_SOURCE_DIR "/examples/cup.bpt", "--fit",
                     "--style", Style, "--output", "/tmp/quillmesh-bench-cup.png"});
}
BENCHMARK_CAPTURE(CupProcess, Wire, "wire")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK_CAPTURE(CupProcess, Hidden, "hidden")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void WhitePngProcess(benchmark::State& State) {
  RunProcess(State, {WHITE_PNG, "/tmp/quillmesh-bench-white.png"});
}
BENCHMARK(WhitePngProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A 72-frame PNG sequence in one process, against 72 white PNGs written by
// the C program in one process.
void RendererSequence(benchmark::State& State) {
  RunProcess(State, {QUILLMESH_RENDER, "--alfa", "1:356:5", "--beta", "30", "--output",
                     "/tmp/quillmesh-bench-%03d.png"});
}
BENCHMARK(RendererSequence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void WhitePngSequence(benchmark::State& State) {
  RunProcess(State, {WHITE_PNG, "72", "/tmp/quillmesh-bench-white-%03d.png"});
}
BENCHMARK(WhitePngSequence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
