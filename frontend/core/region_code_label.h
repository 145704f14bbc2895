#pragma once

// Shows the SDK manager's region code (empty until the SDK has located the player) in a text,
// every frame, so a support screen always shows the region the front end acts on.
//
//   auto label = go->AddComponent<RegionCodeLabel>();
//   label->Label = go->GetComponent<Text>();

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class RegionCodeLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RegionCodeLabel);

  platform::engine::Ref<platform::engine::Text> Label;

 protected:
  void Update() override;
};

}  // namespace frontend
