#pragma once

// StatisticsOverlay: the debug overlay of the running campaign's statistics. A title, a button
// that folds the list away and back, and, while the campaign keeps a statistics record, one text
// per value: its caption and the value, lists as a caption text and one text per element, in
// the record's reading order (debt, interest, the extra cost, the period close amount and fee,
// the four incomes, the spending by kind with its by-level lists, and the per-market revenue,
// quantity and offer income). The texts are rebuilt only when a value changes.
//
//   Ref<StatisticsOverlay> overlay = BuildStatisticsOverlay(canvasObject);
//   overlay->Lines();   // {"Debt total: 0", ...} as shown
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class LevelStatistics;
}

namespace frontend {

class StatisticsOverlay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StatisticsOverlay);
  static constexpr const char* kTitle = "Campaign statistics";
  static constexpr const char* kButtonText = "Fold";

  platform::engine::Ref<platform::engine::Text> title;
  platform::engine::Ref<platform::engine::Button> button;
  // The texts go under it, one per line, from the top.
  platform::engine::Ref<platform::engine::GameObject> list;
  float lineHeight = 26.0f;

  // The lines of a statistics record, in the overlay's order.
  static std::vector<std::string> LinesOf(const simulation::LevelStatistics& statistics);
  const std::vector<std::string>& Lines() const { return lines_; }
  // How often the texts were built (they are kept while nothing changes).
  int32_t Builds() const { return builds_; }
  void Refresh();

 protected:
  void Start() override;
  void Update() override;

 private:
  void Rebuild();
  std::vector<int64_t> shownValues_;
  bool hadStatistics_ = false;
  std::vector<std::string> lines_;
  std::vector<platform::engine::Ref<platform::engine::Text>> texts_;
  int32_t builds_ = 0;
};

platform::engine::Ref<StatisticsOverlay> BuildStatisticsOverlay(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
