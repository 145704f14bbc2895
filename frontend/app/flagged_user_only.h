#pragma once

// FlaggedUserOnly: keeps its object shown only while the online service has a signed-in user
// whose account is flagged. It follows every sign-in and sign-out while it exists: it refreshes
// and subscribes when it starts, and unsubscribes when it is destroyed (so the listener is never
// added twice, however often the object is switched on and off).
//
//   developerButton->gameObject()->AddComponent<FlaggedUserOnly>();
//
// Main thread only.

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class FlaggedUserOnly final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FlaggedUserOnly);

  void Subscribe();
  void Unsubscribe();
  void Refresh();

 protected:
  void Start() override { Subscribe(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  base::Subscription loginChanged_;
};

}  // namespace frontend
