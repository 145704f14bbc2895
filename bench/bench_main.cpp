// The benchmarks' main: Google Benchmark's own, with logging off first. Every named logger
// (base/logging.h) is off from here on, those already made and those made later, so that no
// suite times the writing of log lines (the level and campaign rules log as they play).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::off);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
