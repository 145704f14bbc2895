/*
 * Shows a title and a list of label and value rows. FillRows records the objects it makes in
 * rows_, which ClearRows destroys and RowTexts reads back.
 */
#include "frontend/menus/record_panel.h"

#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

Ref<GameObject> RecordPanel::Parent() { return RowParent ? RowParent : gameObject(); }

void RecordPanel::SetTitle(const std::string& title) {
  if (Title) Title->SetText(title);
}

void RecordPanel::ClearRows() {
  for (const Ref<GameObject>& row : rows_) {
    // A row may already be gone, for example together with its parent, and then its reference
    // tests false.
    if (row) platform::engine::Object::Destroy(row);
  }
  rows_.clear();
}

void RecordPanel::FillRows(const std::vector<std::pair<std::string, std::string>>& rows) {
  ClearRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are placed downwards by index: row 2 sits at y = -60 * 2 = -120.
    const auto text =
        popup_parts::CentredText(Parent(), std::string(kRowPrefix) + std::to_string(i),
                                 {0, -kRowHeight * static_cast<float>(i)}, {800, kRowHeight}, 32);
    text->SetText(Localization::Get(rows[i].first) + ": " + rows[i].second);
    rows_.push_back(text->gameObject());
  }
}

std::vector<std::string> RecordPanel::RowTexts() const {
  std::vector<std::string> texts;
  for (const Ref<GameObject>& row : rows_) {
    if (!row) continue;
    if (const auto text = row->GetComponent<platform::engine::Text>())
      texts.push_back(text->text());
  }
  return texts;
}

}  // namespace frontend
