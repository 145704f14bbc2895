// The benchmarks' main: Google Benchmark's own, with logging off first. Every named logger
// (base/logging.h) is off from here on, those already made and those made later, so that no
// suite times the writing of log lines (the level and campaign rules log as they play).
//
// After the run, for every recording that both BM_ReplayRecording and BM_LevelScriptResume
// measured in it, the resume's time over the bare replay's (medians over repetitions) is printed;
// above kResumeBound the run fails (exit 1), so that a view that slows the resume shows at once.
// The resume runs in the game's level scene, so it pays the level's start as well (its set-up
// and views, a cost of every start): where BM_LevelScriptStart measured that start with nothing
// to restore, the resume is held against the bare replay and that start together (a sum, so
// the noise of the two does not grow as a difference would). All are measured in one run on the
// same machine, so the ratio holds on a loaded one.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kResumeBound = 1.5;
constexpr const char* kReplay = "BM_ReplayRecording/";
constexpr const char* kResume = "BM_LevelScriptResume/";
constexpr const char* kStart = "BM_LevelScriptStart/";

// The console's report, keeping the CPU seconds per iteration of every timed run by its name.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // In colour on a terminal only, as Google Benchmark's own console report.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations <= 0) continue;
      // The process's CPU time: a run preempted on a loaded machine does not count the wait (on
      // a quiet one the level benchmarks' CPU and real times are equal).
      const double seconds =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      // With repetitions reported as aggregates only, their median stands for them.
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.function_name].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints each recording's ratio; false when one is above the bound.
  bool CheckRatios() const {
    std::map<std::string, double> times = medians_;
    for (const auto& [name, values] : seconds_) times.emplace(name, Median(values));
    bool within = true;
    for (const auto& [name, replay] : times) {
      if (name.rfind(kReplay, 0) != 0) continue;
      const std::string recording = name.substr(std::string(kReplay).size());
      const auto resume = times.find(kResume + recording);
      if (resume == times.end() || !(replay > 0.0)) continue;
      const auto start = times.find(kStart + recording);
      const double ratio = resume->second / (replay + (start != times.end() ? start->second : 0.0));
      const bool ok = ratio <= kResumeBound;
      std::printf("resume/replay %-10s %.2fx %s (resume %.1f ms", recording.c_str(), ratio,
                  ok ? "ok" : "ABOVE THE BOUND", resume->second * 1e3);
      if (start != times.end()) std::printf(", its level start %.1f ms", start->second * 1e3);
      std::printf(", bare replay %.1f ms)\n", replay * 1e3);
      within = within && ok;
    }
    if (!within) {
      std::printf("a resume takes over %.1fx its bare replay and its level's start\n",
                  kResumeBound);
    }
    return within;
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  }

  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_level(spdlog::level::off);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.CheckRatios() ? 0 : 1;
}
