/*
 * Passes one of three constant addresses to the engine's URL opener, and starts a sound and an
 * animator state together, skipping a reference that is unset.
 */
#include "frontend/ui/widgets/link_buttons.h"

#include <string>

#include "platform/engine/core/application.h"

namespace frontend {

using platform::engine::Application;

void LinkButtons::OpenFirstLink() { Application::OpenURL(std::string(kFirstLink)); }
void LinkButtons::OpenSecondLink() { Application::OpenURL(std::string(kSecondLink)); }
void LinkButtons::OpenThirdLink() { Application::OpenURL(std::string(kThirdLink)); }

void SoundTrigger::Play() {
  if (audioSource) audioSource->Play();
  if (animator) animator->Play(kTriggeredState);
}

}  // namespace frontend
