/*
 * Copies a target's world position onto this object, once when the target is set and again in each
 * LateUpdate.
 */
#include "frontend/ui/widgets/follow_target.h"

#include <utility>

#include "platform/engine/core/transform.h"

namespace frontend {

void FollowTarget::SetTarget(platform::engine::Ref<platform::engine::Component> newTarget) {
  target = std::move(newTarget);
  transform()->SetPosition(target->transform()->position());
}

void FollowTarget::LateUpdate() { transform()->SetPosition(target->transform()->position()); }

}  // namespace frontend
