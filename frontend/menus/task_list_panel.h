#pragma once

// The list of shared tasks: two lists of the online service's task records, one ClaimableEntry
// row per task the player has not claimed (the profile's ClaimedIdsA for the first list,
// ClaimedIdsB for the second), with the rows' confirm dialog and tooltips.
//
//   panel->confirmDialog = dialog;
//   panel->accept = [](const SharedTaskRecord& task, bool kind) { ... };
//   panel->Show(firstList, secondList);     // rows for the unclaimed tasks
//
// Rows are made under rowParent (this object when empty) as plain rows, one line per participant
// up to kPlainRowLines. Refresh makes the rows again from the last lists, so a claimed task's row
// does not come back. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/menus/shared_task_record.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

class ClaimableEntry;
class ConfirmDialog;

class TaskListPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TaskListPanel);

  static constexpr std::size_t kPlainRowLines = 4;

  // A row the list holds: its object, the task's id and the row's kind.
  struct RowRecord {
    platform::engine::Ref<platform::engine::GameObject> object;
    int32_t taskId = 0;
    bool kind = false;
  };

  platform::engine::Ref<ConfirmDialog> confirmDialog;
  // The list's mode: rows take the accept and decline actions on their own buttons, show the
  // starter's name and their extra object.
  bool modeFlag = false;
  platform::engine::Ref<platform::engine::GameObject> rowParent;
  platform::engine::Ref<platform::engine::Sprite> doneSprite;
  platform::engine::Ref<platform::engine::Sprite> finishedSprite;
  platform::engine::Ref<platform::engine::Sprite> resultSprite;
  // A row's two actions, for its task and kind (each may be empty).
  std::function<void(const SharedTaskRecord&, bool kind)> accept;
  std::function<void(const SharedTaskRecord&, bool kind)> decline;
  // The tooltips at the row's anchor (each may be empty).
  std::function<void(const ClaimableEntry&,
                     const platform::engine::Ref<platform::engine::GameObject>&)>
      showSimpleTooltip;
  std::function<void(const ClaimableEntry&,
                     const platform::engine::Ref<platform::engine::GameObject>&)>
      showDetailedTooltip;
  std::function<void()> hideSimpleTooltip;
  std::function<void()> hideDetailedTooltip;

  std::vector<RowRecord> Rows;

  void Show(std::vector<SharedTaskRecord> first, std::vector<SharedTaskRecord> second);
  // The rows again from the last lists, without the claimed tasks.
  void Refresh();
  // Every row record the entry stands for leaves the list.
  void RemoveRowsOf(const ClaimableEntry& entry);

  void ShowSimple(const ClaimableEntry& entry,
                  const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void ShowDetailed(const ClaimableEntry& entry,
                    const platform::engine::Ref<platform::engine::GameObject>& anchor);
  void HideSimple();
  void HideDetailed();

 private:
  platform::engine::Ref<ClaimableEntry> MakeRow();
  void AddRows(const std::vector<SharedTaskRecord>& tasks, bool kind);

  std::vector<SharedTaskRecord> first_;
  std::vector<SharedTaskRecord> second_;
};

}  // namespace frontend
