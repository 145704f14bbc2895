/*
 * Writes the seed label each time the component is enabled, reading the launch state afresh and
 * keeping no copy of it.
 */
#include "frontend/app/seed_text.h"

#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/debug.h"

namespace frontend {

void SeedText::OnEnable() { Refresh(); }

std::string SeedText::TextFor(uint64_t seed) {
  return Localization::Get(kLabelKey) + kSeparator + std::to_string(seed);
}

void SeedText::Refresh() {
  if (!TargetText) {
    platform::engine::Debug::LogError("SeedText: no target text on " +
                                      std::string(gameObject()->name()));
    return;
  }
  const LaunchState& launch = SceneLoader::State();
  // The has_value part also guards the dereference below, which is evaluated only when show is
  // true.
  const bool show = (!OnlyWhenShowSeed || launch.ShowSeed) && launch.LevelSetup.has_value();
  TargetText->SetText(show ? TextFor(launch.LevelSetup->Seed) : std::string());
}

}  // namespace frontend
