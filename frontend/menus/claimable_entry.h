#pragma once

// One row of the shared-task list (TaskListPanel): the other participants with their marks, a
// status line, the row's two actions and its tooltip. A finished task can be claimed: its id goes
// into the profile's claimed set of the row's kind (saved at once), so the row never comes back.
//
//   Ref<ClaimableEntry> row = go->AddComponent<ClaimableEntry>();   // parts wired by the list
//   row->Setup(panel, record, /*kind=*/false, accept, decline);
//   row->OnClick();       // a finished task: claimed; else the list's confirm dialog asks
//
// The player's own line (the signed-in name, letter case ignored) is not shown; it tells whether
// the player has done their part. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/menus/shared_task_record.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class TaskListPanel;

class ClaimableEntry final : public platform::engine::MonoBehaviour,
                             public platform::engine::IPointerEnterHandler,
                             public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(ClaimableEntry);
  using Action = std::function<void()>;

  // The status lines. A finished task's line is kFinishedPrefix followed by the mode's key.
  static constexpr std::string_view kFinishedPrefix = "tasks.status.finished.";
  static constexpr std::string_view kFinishedModeKey = "shared";
  static constexpr std::string_view kFinishedPlainKey = "own";
  // Waiting for the player: with the starter's name ({name}) in the list's mode.
  static constexpr std::string_view kWaitingFromKey = "tasks.status.waiting_from";
  static constexpr std::string_view kWaitingKey = "tasks.status.waiting";
  static constexpr std::string_view kDoneKey = "tasks.status.done";
  static constexpr std::string_view kStarterParameter = "name";
  // The confirm dialog's texts.
  static constexpr std::string_view kConfirmTitleKey = "tasks.confirm.title";
  static constexpr std::string_view kConfirmMessageKey = "tasks.confirm.message";
  static constexpr std::string_view kConfirmLabelKey = "tasks.confirm.accept";

  std::vector<platform::engine::Ref<platform::engine::Image>> ParticipantMarks;
  std::vector<platform::engine::Ref<platform::engine::Text>> ParticipantNames;
  platform::engine::Ref<platform::engine::Sprite> DoneSprite;
  platform::engine::Ref<platform::engine::Sprite> FinishedSprite;
  platform::engine::Ref<platform::engine::Button> FirstButton;
  platform::engine::Ref<platform::engine::Button> SecondButton;
  // Shown only in the list's mode.
  platform::engine::Ref<platform::engine::GameObject> ExtraObject;
  platform::engine::Ref<platform::engine::Text> StatusText;
  // Shown while the player still has something to do.
  platform::engine::Ref<platform::engine::GameObject> ActionObject;
  platform::engine::Ref<platform::engine::Sprite> ResultSprite;
  platform::engine::Ref<platform::engine::Image> ResultImage;
  platform::engine::Ref<platform::engine::GameObject> TooltipAnchor;

  bool UserDone = false;
  bool AnyFinished = false;
  platform::engine::Ref<TaskListPanel> Owner;
  int32_t TaskId = 0;
  // False for a row of the list's first kind, true for its second.
  bool Kind = false;
  Action FirstAction;
  Action SecondAction;
  int32_t KeptA = 0;
  int32_t KeptB = 0;

  void Setup(const platform::engine::Ref<TaskListPanel>& owner, const SharedTaskRecord& record,
             bool kind, Action firstAction, Action secondAction);
  void OnClick();
  void Claim();
  void ShowTooltip();
  void HideTooltip();
  void OnPointerEnter(platform::engine::PointerEventData&) override { ShowTooltip(); }
  void OnPointerExit(platform::engine::PointerEventData&) override { HideTooltip(); }
  // Whether the list's row record stands for this row.
  bool IsRowOf(const platform::engine::Ref<platform::engine::GameObject>& rowObject) const;

  // The name as compared with the player's: lower-cased by the current language's rules (the
  // Turkish dotted and dotless i included); bytes that are not UTF-8 are kept as they are.
  static std::string FoldName(std::string_view name);

 private:
  void FillParticipants(const SharedTaskRecord& record, const std::string& ownName);
  void ReadOwnState(const SharedTaskRecord& record, const std::string& ownName);
};

}  // namespace frontend
