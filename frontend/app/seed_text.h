#pragma once

// SeedText: a label that shows the seed of the level being played, "Level code: 1234567", so
// that a player can share a seeded level. It refreshes whenever it is enabled: with
// OnlyWhenShowSeed it shows the seed only for a launch that asked for it (SceneLoader's
// ShowSeed: a level started from the seed entry); it shows it only while the launch state holds
// a level set-up (whatever HasLevelSetup says); otherwise the text is empty. The seed prints as
// the unsigned 64-bit value it is.
//
//   seedText->TargetText = label;
//   seedText->OnlyWhenShowSeed = true;     // the level's HUD
//
// Without TargetText the refresh logs an error and shows nothing. Main thread only.

#include <string>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class SeedText final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SeedText);

  // The label before the seed, and what stands between them.
  static constexpr const char* kLabelKey = "level.seed.label";
  static constexpr const char* kSeparator = ": ";

  platform::engine::Ref<platform::engine::Text> TargetText;
  bool OnlyWhenShowSeed = false;

  void Refresh();
  // The text for a seed: the label, the separator, the seed in decimal.
  static std::string TextFor(uint64_t seed);

 protected:
  void OnEnable() override;
};

}  // namespace frontend
