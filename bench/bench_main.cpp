// The benchmarks' main: Google Benchmark's own, with logging off first. Every named logger
// (base/logging.h) is off from here on, those already made and those made later, so that no
// suite times the writing of log lines (the level and campaign rules log as they play).
//
// After the run, for every recording BM_ResumeOverReplay measured, the resume's time over the
// bare replay's is printed (its "ratio" counter; the median over repetitions); above kResumeBound
// the run fails (exit 1), so that a view that slows the resume shows at once. The resume runs in
// the game's level scene, so whatever the level's set-up and views cost beyond the replay itself
// counts against the bound; the level's start with nothing to restore is printed beside it, to
// tell a slow start from a slow restore. The three are timed in turns within each iteration of
// one benchmark: timed by separate benchmarks a few seconds apart, a busy machine slowed one and
// not the others, and a ratio read 1.54 in one run and 1.16 in the next.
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
constexpr const char* kRatioRun = "BM_ResumeOverReplay/";

// The console's report, keeping the counters of every BM_ResumeOverReplay run by recording.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  // In colour on a terminal only, as Google Benchmark's own console report.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred || run.iterations <= 0 || name.rfind(kRatioRun, 0) != 0) continue;
      const std::string recording = name.substr(std::string(kRatioRun).size());
      // With repetitions reported as aggregates only, their median stands for them.
      if (run.run_type == Run::RT_Iteration) {
        repetitions_[recording].push_back(Figures::Of(run));
      } else if (run.aggregate_name == "median") {
        medians_[recording] = Figures::Of(run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints each recording's ratio; false when one is above the bound.
  bool CheckRatios() const {
    std::map<std::string, Figures> figures = medians_;
    for (const auto& [recording, runs] : repetitions_) {
      figures.emplace(recording, Figures::MedianOf(runs));
    }
    bool within = true;
    for (const auto& [recording, f] : figures) {
      const bool ok = f.ratio <= kResumeBound;
      std::printf(
          "resume/replay %-10s %.2fx %s (resume %.2f ms, bare replay %.2f ms, the level's start "
          "alone %.2f ms)\n",
          recording.c_str(), f.ratio, ok ? "ok" : "ABOVE THE BOUND", f.resume, f.replay, f.start);
      within = within && ok;
    }
    if (!within) {
      std::printf("a resume takes over %.1fx its bare replay\n", kResumeBound);
    }
    return within;
  }

 private:
  struct Figures {
    double ratio = 0.0, resume = 0.0, start = 0.0, replay = 0.0;  // milliseconds

    static Figures Of(const Run& run) {
      const auto value = [&run](const char* counter) {
        const auto found = run.counters.find(counter);
        return found != run.counters.end() ? found->second.value : 0.0;
      };
      return {value("ratio"), value("resume_ms"), value("start_ms"), value("replay_ms")};
    }
    // Each figure's median on its own.
    static Figures MedianOf(const std::vector<Figures>& runs) {
      const auto median = [&runs](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& f : runs) values.push_back(f.*field);
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
      };
      return {median(&Figures::ratio), median(&Figures::resume), median(&Figures::start),
              median(&Figures::replay)};
    }
  };

  std::map<std::string, std::vector<Figures>> repetitions_;
  std::map<std::string, Figures> medians_;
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
