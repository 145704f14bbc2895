/*
 * Keeps the last two task lists and builds their rows from them, replacing all rows on every
 * refresh instead of editing them in place. Rows is both the record of what to destroy next time
 * and the row counter that places new rows, so the first list's rows stand above the second's.
 * Clicks travel from a row's button to its entry, and from there through the actions made here to
 * the panel's accept and decline.
 */
#include "frontend/menus/task_list_panel.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "frontend/core/save_profile.h"
#include "frontend/menus/claimable_entry.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace parts = popup_parts;

void TaskListPanel::Show(std::vector<SharedTaskRecord> first,
                         std::vector<SharedTaskRecord> second) {
  first_ = std::move(first);
  second_ = std::move(second);
  Refresh();
}

void TaskListPanel::Refresh() {
  for (const RowRecord& row : Rows) {
    if (row.object) platform::engine::Object::Destroy(row.object);
  }
  // Must come before AddRows: MakeRow places a row by the number of records, so leftover records
  // would push the new rows down.
  Rows.clear();
  AddRows(first_, false);
  AddRows(second_, true);
}

void TaskListPanel::AddRows(const std::vector<SharedTaskRecord>& tasks, bool kind) {
  SaveProfile& profile = SaveProfile::Current();
  const std::set<int32_t>& claimed = kind ? profile.ClaimedIdsB : profile.ClaimedIdsA;
  const Ref<TaskListPanel> self(this);
  for (const SharedTaskRecord& task : tasks) {
    if (claimed.contains(task.Id)) continue;
    const Ref<ClaimableEntry> row = MakeRow();
    using Hook = std::function<void(const SharedTaskRecord&, bool)> TaskListPanel::*;
    // The action keeps a pointer to the member, not the function in it, so a hook set or replaced
    // after the rows were made is still the one called. The task is copied, so it stays valid when
    // Show replaces the lists.
    const auto action = [self, task, kind](Hook member) -> ClaimableEntry::Action {
      return [self, task, kind, member] {
        if (!self) return;
        const auto& hook = (*self).*member;
        if (hook) hook(task, kind);
      };
    };
    row->Setup(self, task, kind, action(&TaskListPanel::accept), action(&TaskListPanel::decline));
    // Added only after MakeRow has used the old count, and skipped tasks add nothing, so claimed
    // tasks leave no gap.
    Rows.push_back({row->gameObject(), task.Id, kind});
  }
}

Ref<ClaimableEntry> TaskListPanel::MakeRow() {
  const Ref<GameObject> parent = rowParent ? rowParent : gameObject();
  const Ref<GameObject> go = parts::Child(parent, "Task");
  // A row is 90 high and the step is 100, which leaves 10 between rows; with two records present
  // the third row is placed at -200.
  const float y = -100.0f * static_cast<float>(Rows.size());
  parts::PlaceCentred(go, {0, y}, {1000, 90});
  go->AddComponent<platform::engine::Image>()->SetColor(parts::kFieldColour);
  const Ref<platform::engine::Button> rowButton = go->AddComponent<platform::engine::Button>();
  const Ref<ClaimableEntry> row = go->AddComponent<ClaimableEntry>();
  for (std::size_t i = 0; i < kPlainRowLines; ++i) {
    // For i = 3 this gives 30, so the name is centred at 50 and its mark at -25, to the left of
    // it.
    const float x = -420.0f + 150.0f * static_cast<float>(i);
    const std::string index = std::to_string(i);
    row->ParticipantNames.push_back(
        parts::CentredText(go, "Name" + index, {x + 20.0f, 20.0f}, {110, 36}, 22));
    const Ref<GameObject> mark = parts::Child(go, "Mark" + index);
    parts::PlaceCentred(mark, {x - 55.0f, 20.0f}, {30, 30});
    row->ParticipantMarks.push_back(mark->AddComponent<platform::engine::Image>());
  }
  row->StatusText = parts::CentredText(go, "Status", {-150, -25}, {600, 36}, 22);
  const Ref<GameObject> result = parts::Child(go, "Result");
  parts::PlaceCentred(result, {200, 0}, {60, 60});
  row->ResultImage = result->AddComponent<platform::engine::Image>();
  row->ActionObject = parts::Child(go, "Action");
  parts::PlaceCentred(row->ActionObject, {280, 0}, {20, 20});
  row->ExtraObject = parts::Child(go, "Extra");
  parts::PlaceCentred(row->ExtraObject, {310, 0}, {20, 20});
  auto first = parts::MakeButton(go, "First", {370, 0}, {80, 64});
  first.label->SetText("+");
  auto second = parts::MakeButton(go, "Second", {455, 0}, {80, 64});
  second.label->SetText("-");
  row->FirstButton = first.button;
  row->SecondButton = second.button;
  row->TooltipAnchor = go;
  row->DoneSprite = doneSprite;
  row->FinishedSprite = finishedSprite;
  row->ResultSprite = resultSprite;
  const Ref<ClaimableEntry> entry = row;
  rowButton->onClick.AddListener([entry] {
    if (entry) entry->OnClick();
  });
  return row;
}

void TaskListPanel::RemoveRowsOf(const ClaimableEntry& entry) {
  // Only the records go. The row's object is not destroyed here, and the other rows keep their
  // places until Refresh.
  std::erase_if(Rows, [&entry](const RowRecord& row) { return entry.IsRowOf(row.object); });
}

void TaskListPanel::ShowSimple(const ClaimableEntry& entry, const Ref<GameObject>& anchor) {
  if (showSimpleTooltip) showSimpleTooltip(entry, anchor);
}

void TaskListPanel::ShowDetailed(const ClaimableEntry& entry, const Ref<GameObject>& anchor) {
  if (showDetailedTooltip) showDetailedTooltip(entry, anchor);
}

void TaskListPanel::HideSimple() {
  if (hideSimpleTooltip) hideSimpleTooltip();
}

void TaskListPanel::HideDetailed() {
  if (hideDetailedTooltip) hideDetailedTooltip();
}

}  // namespace frontend
