/*
 * Gives components their name, transform and active state by asking the game object they are
 * attached to. Unattached components get empty results instead of a failure.
 */
#include "platform/engine/core/component.h"

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace platform::engine {

const std::string& Component::name() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  return gameObject_ != nullptr ? gameObject_->name() : kNone;
}

void Component::SetName(std::string name) {
  if (gameObject_ != nullptr) gameObject_->SetName(std::move(name));
}

Ref<GameObject> Component::gameObject() const { return Ref<GameObject>(gameObject_); }

GameObject* Component::gameObjectPointer() const noexcept {
  return gameObject_ != nullptr && gameObject_->life_->alive ? gameObject_ : nullptr;
}

Ref<Transform> Component::transform() const {
  return gameObject_ != nullptr ? gameObject_->transform() : Ref<Transform>();
}

void Behaviour::SetEnabled(bool enabled) {
  // Setting the current value again sends no notification.
  if (enabled_ == enabled) return;
  // Stored before the calls below, so EnabledChanged overrides already read the new value.
  enabled_ = enabled;
  Engine::current().NoteStructureChange();
  EnabledChanged();
}

bool Behaviour::isActiveAndEnabled() const {
  const GameObject* go = gameObjectPointer();
  return enabled_ && go != nullptr && go->activeInHierarchy();
}

}  // namespace platform::engine
