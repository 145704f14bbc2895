// The sensitive-word engine at the sizes of a shipped list: 100,000 words loaded from list
// files, then a 100-character chat line, a 10 KB text and a 10 KB text of punctuation only
// filtered against them. Budgets: the load within 1 s, a line within 50 µs, a text within 5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "accountsdk/services/wordfilter/char_util.h"
#include "accountsdk/services/wordfilter/word_filter.h"

namespace wordfilter_bench {

namespace {

namespace fs = std::filesystem;
using accountsdk::CWordFilter;

constexpr int kWords = 100000;

// Common Chinese characters and Latin letters the words and texts are drawn from.
char32_t Chinese(std::mt19937& random) { return 0x4E00 + random() % 3000; }
char32_t Latin(std::mt19937& random) { return U'a' + random() % 26; }

// A list of kWords words, two thirds Chinese (2–4 characters), the rest Latin or mixed (3–8),
// in ten files of one folder; made once per process.
const std::string& ListFolder() {
  static const std::string folder = [] {
    const fs::path path =
        fs::temp_directory_path() / ("wordfilter-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    std::mt19937 random(7);
    const auto& chars = accountsdk::CharUtil::Instance();
    for (int file = 0; file < 10; ++file) {
      std::ofstream out(path / ("list" + std::to_string(file) + ".txt"), std::ios::binary);
      for (int i = 0; i < kWords / 10; ++i) {
        std::u32string word;
        if (random() % 3 != 0) {
          for (int k = 2 + static_cast<int>(random() % 3); k > 0; --k) word += Chinese(random);
        } else {
          for (int k = 3 + static_cast<int>(random() % 6); k > 0; --k) {
            word += random() % 4 == 0 ? Chinese(random) : Latin(random);
          }
        }
        out << chars.WideToUtf8(word) << "\n";
      }
    }
    std::atexit([] {
      fs::remove_all(fs::temp_directory_path() /
                     ("wordfilter-bench-" + std::to_string(::getpid())));
    });
    return path.string();
  }();
  return folder;
}

const CWordFilter& Loaded() {
  static const CWordFilter* engine = [] {
    auto* e = new CWordFilter();
    e->LoadFilesWithPath(ListFolder(), true);
    return e;
  }();
  return *engine;
}

// Chat-like text: Chinese, Latin letters, blanks and punctuation.
std::u32string Text(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  const std::u32string punctuation = U" ,.!?-*，。！";
  std::u32string text;
  while (text.size() < length) {
    const auto pick = random() % 10;
    if (pick < 5) {
      text += Chinese(random);
    } else if (pick < 8) {
      text += Latin(random);
    } else {
      text += punctuation[random() % punctuation.size()];
    }
  }
  return text;
}

void BM_WordFilterLoad(benchmark::State& state) {
  const std::string& folder = ListFolder();
  for (auto _ : state) {
    CWordFilter engine;
    benchmark::DoNotOptimize(engine.LoadFilesWithPath(folder, true));
  }
  state.SetItemsProcessed(state.iterations() * kWords);
}
double Min(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(BM_WordFilterLoad)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Min);

// range(0): the text's length in characters; range(1): 1 for punctuation only.
void BM_WordFilterFilter(benchmark::State& state) {
  const CWordFilter& engine = Loaded();
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::u32string text = state.range(1) == 1 ? std::u32string(length, U'!') : Text(length, 11);
  for (auto _ : state) {
    std::u32string copy = text;
    benchmark::DoNotOptimize(engine.Filter(copy));
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WordFilterFilter)
    ->Args({100, 0})
    ->Args({10 * 1024, 0})
    ->Args({10 * 1024, 1})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);

}  // namespace

}  // namespace wordfilter_bench
