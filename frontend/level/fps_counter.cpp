/*
 * Measures frame rates over a sliding window and shows them as coloured texts. FpsCounter records
 * a rate each frame into a ring buffer and recomputes its three figures from the whole buffer;
 * FpsDisplay polls those figures in its own Update.
 */
#include "frontend/level/fps_counter.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/engine/core/time.h"

namespace frontend {

void FpsCounter::Update() { Record(platform::engine::Time::unscaledDeltaTime()); }

void FpsCounter::Record(float unscaledDeltaTime) {
  if (frameRange <= 0) frameRange = 1;
  // A changed range discards the history. The index must restart too: after shrinking from 60 to
  // 4, an old index of 37 would write past the end.
  if (buffer_.size() != static_cast<std::size_t>(frameRange)) {
    buffer_.assign(static_cast<std::size_t>(frameRange), 0);
    index_ = 0;
  }
  // A zero frame time (or a rate beyond an int) records the largest rate an int holds.
  const float rate = unscaledDeltaTime > 0.0f ? 1.0f / unscaledDeltaTime : 0.0f;
  buffer_[static_cast<std::size_t>(index_)] =
      rate >= 2147483520.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(rate);
  index_ = (index_ + 1) % frameRange;
  float sum = 0.0f;
  int32_t highest = 0;
  int32_t lowest = std::numeric_limits<int32_t>::max();
  for (const int32_t value : buffer_) {
    sum += static_cast<float>(value);
    highest = std::max(highest, value);
    lowest = std::min(lowest, value);
  }
  average_ = static_cast<int32_t>(sum / static_cast<float>(frameRange));
  highest_ = highest;
  lowest_ = lowest;
}

// The strings are built once, on first use, and live until the program ends, so the returned
// reference stays valid.
const std::string& FpsDisplay::Entry(int32_t value) {
  static const std::array<std::string, 100> kEntries = [] {
    std::array<std::string, 100> entries;
    for (int32_t i = 0; i < 100; ++i) entries[static_cast<std::size_t>(i)] = std::to_string(i);
    return entries;
  }();
  return kEntries[static_cast<std::size_t>(std::clamp(value, 0, 99))];
}

void FpsDisplay::Show(const platform::engine::Ref<platform::engine::TMP_Text>& text,
                      int32_t value) const {
  if (!text) return;
  text->SetText(Entry(value));
  for (const Step& step : steps) {
    // The unclamped value is compared, and the first match wins. With minimums 50, 25 and 0, a
    // value of 49 takes the second step; steps listed in ascending order would stop at 0.
    if (step.minimum <= value) {
      text->SetColor(step.colour);
      return;
    }
  }
}

void FpsDisplay::Awake() {
  if (!counter) counter = GetComponent<FpsCounter>();
}

void FpsDisplay::Update() {
  if (!counter) return;
  Show(highestText, counter->HighestFps());
  Show(averageText, counter->AverageFps());
  Show(lowestText, counter->LowestFps());
}

}  // namespace frontend
