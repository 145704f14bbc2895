#include "apps/levelsim/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace levelsim {

namespace {

// The first line after a short run would only flicker: show it once the run has lasted this
// long, then refresh it at this interval.
constexpr std::chrono::milliseconds kInterval{200};

}  // namespace

Progress::Progress(std::string label)
    : label_(std::move(label)),
      enabled_(isatty(STDERR_FILENO) == 1),
      next_(std::chrono::steady_clock::now() + kInterval) {}

Progress::~Progress() { Finish(); }

void Progress::Update(int32_t tick, int32_t total) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + kInterval;
  std::string text = "\rlevelsim: " + label_ + ": tick " + std::to_string(tick);
  if (total > 0) {
    const int64_t percent = std::min<int64_t>(100, int64_t{tick} * 100 / total);
    text += " of " + std::to_string(total) + " (" + std::to_string(percent) + "%)";
  }
  text += "\033[K";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  shown_ = true;
}

void Progress::Finish() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace levelsim
