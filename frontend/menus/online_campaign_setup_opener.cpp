/*
 * Hides its own object, then shows the set-up screen and initialises it on every opening.
 */
#include "frontend/menus/online_campaign_setup_opener.h"

#include "platform/engine/core/game_object.h"

namespace frontend {

void OnlineCampaignSetupOpener::Open() {
  gameObject()->SetActive(false);
  // With no set-up assigned, the opener is already hidden by now.
  if (!setup) return;
  setup->gameObject()->SetActive(true);
  setup->Init();
}

}  // namespace frontend
