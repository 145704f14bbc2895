#pragma once

// OnlineCampaignSetupOpener: opens the online campaign set-up from the object it sits on. On the
// account screen it is the main section (the player's lists), whose New campaign button calls
// Open: the lists give way to the set-up, which starts afresh (the player in the first seat, a
// new seed code).
//
//   opener->setup = setupScreen;
//   button->onClick.AddListener([opener] { opener->Open(); });
//
// Main thread only.

#include "frontend/menus/online_campaign_setup.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class OnlineCampaignSetupOpener final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineCampaignSetupOpener);

  platform::engine::Ref<OnlineCampaignSetup> setup;

  // Hides this object, shows the set-up's and initialises it.
  void Open();
};

}  // namespace frontend
