#pragma once

// CampaignResultNotice: the campaign's result in the screen's side view once the campaign is
// decided, in one of two wordings: the player won (shown on the screen's player-won event) or
// lost (on its campaign-lost event). The level panel's bubble gives the result instead of the
// level (its decoration shown, its out-of-reach note, lock and play control hidden); when the
// player closes it, the end-of-campaign control shows.
//
//   auto won = root->AddComponent<CampaignResultNotice>();
//   won->endObject = endControl;                    // lost: notice->won = false
//
// Main thread only.

#include "base/event.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class CampaignUI;

class CampaignResultNotice final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignResultNotice);

  static constexpr const char* kWonKey = "campaign.result_notice.won";
  static constexpr const char* kLostKey = "campaign.result_notice.lost";

  // The wording, and the screen event it answers.
  bool won = true;
  // The campaign screen's end-of-campaign control.
  platform::engine::Ref<platform::engine::GameObject> endObject;

  void Show();
  bool Waiting() const { return wait_.isRunning(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator WaitForClose(platform::engine::Ref<platform::engine::GameObject>);

  base::Subscription decided_;
  platform::engine::Coroutine wait_;
};

}  // namespace frontend
