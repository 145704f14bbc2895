#pragma once

// Keeps its object at another object's world position: a label or marker that rides on a moving
// world view.
//
//   follower->SetTarget(wagonView);   // moves there at once
//   // each frame, after every Update, the follower takes the target's position again
//
// A follower without a target fails each frame with the engine's null-reference error (logged
// by the engine): a follower is always given one.

#include "platform/engine/core/component.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class FollowTarget final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FollowTarget);

  platform::engine::Ref<platform::engine::Component> target;

  void SetTarget(platform::engine::Ref<platform::engine::Component> newTarget);

 protected:
  void LateUpdate() override;
};

}  // namespace frontend
