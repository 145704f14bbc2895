#pragma once

// RecordPanel: the main menu's panel that shows one online record: a title and rows of a
// localized label and a value. Filling replaces the rows; clearing destroys them.
//
//   panel->SetTitle("Week 12");
//   panel->FillRows({{"record.row.alice", "1200"}, {"record.row.bob", "900"}});

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class RecordPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RecordPanel);

  // The row objects' names: kRowPrefix + the row's index.
  static constexpr std::string_view kRowPrefix = "Row";
  static constexpr float kRowHeight = 60.0f;

  platform::engine::Ref<platform::engine::Text> Title;
  // The parent of the rows (this object when unset).
  platform::engine::Ref<platform::engine::GameObject> RowParent;

  void SetTitle(const std::string& title);
  void ClearRows();
  // One row per pair, in order: the label is the key's localized text.
  void FillRows(const std::vector<std::pair<std::string, std::string>>& rows);
  // The rows' texts as shown ("label: value"), in order.
  std::vector<std::string> RowTexts() const;

 private:
  platform::engine::Ref<platform::engine::GameObject> Parent();
  std::vector<platform::engine::Ref<platform::engine::GameObject>> rows_;
};

}  // namespace frontend
