#pragma once

// LevelCatalogue: the main menu's list of single levels. Each entry has a number (the last
// decimal digit of the seeds its level is played with, so a stored seed finds its entry again),
// the preset asset that gives the level's configuration and overrides, and the preset record the
// menu publishes for replays of that level name (SceneLoader's Presets). The level list screen is
// the parent of the catalogue's object.
//
//   if (const LevelCatalogue::Entry* entry = catalogue->FindByNumber(seed % 10)) ...

#include <cstdint>
#include <vector>

#include "frontend/app/level_preset.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class LevelCatalogue final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelCatalogue);

  struct Entry {
    int32_t Number = 0;
    platform::engine::Ref<LevelPreset> Preset;
    ReplayPreset Record;
  };

  std::vector<Entry> Entries;

  // The first entry of the number, or none.
  const Entry* FindByNumber(int32_t number) const {
    for (const Entry& entry : Entries) {
      if (entry.Number == number) return &entry;
    }
    return nullptr;
  }
};

}  // namespace frontend
