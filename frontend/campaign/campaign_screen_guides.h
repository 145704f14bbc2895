#pragma once

// Two small guides of the campaign screen.
// CampaignIdleReminder: a player who has left the screen alone for 10 seconds (no panel open, the
// level panel neither open nor pinned, no round summary, transition or report and none of the
// hub's sub-screens over the screen, no hint showing or queued, no open guard holding the
// panels back) is pointed at the hub once;
// until then it looks again every second.
// CampaignEndWatcher: once a campaign is over for good (past its last round, nothing pending,
// the player out or holding a majority) the round control (the level panel) gives way to the
// end-of-campaign control; a player who has lost sees the end control at once. It looks again
// whenever the screen's state changes.
//
//   root->AddComponent<CampaignIdleReminder>();
//   auto watcher = root->AddComponent<CampaignEndWatcher>();
//   watcher->endObject = endControl;
//   watcher->roundButton = levelPanel;
//
// Main thread only.

#include <cstdint>

#include "base/event.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace simulation {
class Campaign;
}

namespace frontend {

class CampaignUI;

class CampaignIdleReminder final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignIdleReminder);

  static constexpr const char* kReminderKey = "campaign.guide.idle";
  static constexpr float kFirstWait = 10.0f;
  static constexpr float kRecheckWait = 1.0f;

  // True once the reminder was queued (it is shown once per screen).
  bool Reminded() const { return reminded_; }
  // The screen is idle: no open panel (the views between rounds count as panels), the level
  // panel neither open nor pinned, no hint shown, queued or travelling, every open guard holds.
  static bool IsIdle(const CampaignUI& screen);
  // The same, its hints aside: nothing stands over the screen.
  static bool IsClear(const CampaignUI& screen);

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator Remind();

  bool reminded_ = false;
};

class CampaignEndWatcher final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignEndWatcher);

  // Scene wiring: the control that starts the next round (optional) and the end control.
  platform::engine::Ref<platform::engine::GameObject> roundButton;
  platform::engine::Ref<platform::engine::GameObject> endObject;

  // Whether the campaign is over for good for the player: past the last round with nothing
  // pending, the player out or with a majority (a share of exactly 50 is none).
  static bool IsFinished(const simulation::Campaign& campaign);
  void Evaluate();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  base::Subscription stateChanged_;
};

}  // namespace frontend
