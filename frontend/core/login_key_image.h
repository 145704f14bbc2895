#pragma once

// Shows a sprite chosen by the signed-in account's type: when it starts, it looks the stored
// login result's account key up in Sprites and puts the sprite at that resource path on Target.
// Without a login result, or for an account key without an entry, the image keeps its sprite.
//
//   auto badge = go->AddComponent<LoginKeyImage>();
//   badge->Sprites["guest"] = "UI/guest";          // data/UI/guest.png
//   badge->Target = go->GetComponent<Image>();

#include <string>

#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class LoginKeyImage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginKeyImage);

  SerializableDictionary<std::string, std::string> Sprites;
  platform::engine::Ref<platform::engine::Image> Target;

  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace frontend
