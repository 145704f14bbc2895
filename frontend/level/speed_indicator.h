#pragma once

// SpeedIndicator: the HUD's line that says how fast the level runs: normal speed (with the key
// that plays fast where the player has a keyboard and a mouse), or fast play and its factor
// (the fast-forward key held, the HUD's latch, or an ending the player asked for).
//
//   const Ref<SpeedIndicator> speed = panel->AddComponent<SpeedIndicator>();
//   speed->levelScript = script;  speed->text = label;
//
// It writes its text only when what it says changes. Main thread only.

#include <string>
#include <string_view>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelScript;

class SpeedIndicator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpeedIndicator);

  // Localisation keys: normal speed, normal speed with the fast-play key ({key}), and fast play
  // with its factor ({speed}).
  static constexpr std::string_view kNormalKey = "level.speed.normal";
  static constexpr std::string_view kNormalWithKeyKey = "level.speed.normal_key";
  static constexpr std::string_view kFastKey = "level.speed.fast";

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Text> text;

  // What the line says for a speed (1 is normal play) and the fast-play key's name (empty for
  // none: a touch screen, or the key taken away by the tutorial).
  static std::string TextFor(float speed, std::string_view fastKey);
  void Refresh();

 protected:
  void Update() override { Refresh(); }

 private:
  std::string shown_;
};

}  // namespace frontend
