#pragma once

// Keeps the running online campaign's definition current: when the application regains focus in
// a level started from an online campaign, the campaign record of the current slot is asked for
// again, and a changed definition text replaces the one the campaign holds. A reply for a slot
// that is no longer current is dropped. Main thread only.
//
//   levelObject->AddComponent<CampaignDefinitionRefresher>();

#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class CampaignDefinitionRefresher final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignDefinitionRefresher);

  // The focus callback's work; the promise of the request (resolved at once when nothing is
  // asked).
  Promise<> Refresh(bool focused);

 protected:
  void OnApplicationFocus(bool focused) override { Refresh(focused).ThenOrReport(); }
};

}  // namespace frontend
