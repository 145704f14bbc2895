#pragma once

// BuriedItemMarker: a buried item of the level, marked by a sprite that pulses and turns at the
// item's place, scaled so that its half height is the configured find radius. When the item is
// found it leaves a found effect (not while a saved level is run forward), plays its clip
// (while the level plays sounds) and unlocks the buried-item achievement (not in a replay),
// then removes itself. It stands still while the level is paused.
//
//   marker->Setup(item, level);   // LevelBuriedItems does this for every item not found
//
// Main thread only.

#include <vector>

#include "base/event.h"
#include "frontend/core/pause_state.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"

namespace simulation {
class BuriedItem;
}

namespace frontend {

class LevelScript;

class BuriedItemMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BuriedItemMarker);

  static constexpr const char* kAchievementId = "buried_item";
  static constexpr float kEffectSeconds = 3.0f;

  platform::engine::Ref<platform::engine::Transform> spin;
  platform::engine::Ref<platform::engine::Prefab> foundEffect;
  platform::engine::Ref<platform::engine::AudioClip> foundSound;
  float pulseSpeed = 2.0f;
  float pulseAmount = 0.5f;
  float spinSpeed = 0.5f;

  void Setup(simulation::BuriedItem& item, platform::engine::Ref<LevelScript> level);
  void OnFound();
  float BaseScale() const { return baseScale_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  platform::engine::Ref<LevelScript> level_;
  base::Subscription found_;
  float baseScale_ = 1.0f;
  // Its animation stands still under the pause menu and goes on from there.
  HeldTime paused_;
};

// The level's buried-item markers (the view table's BuriedItemViews).
class LevelBuriedItems final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelBuriedItems);

  platform::engine::Ref<LevelScript> levelScript;

  static LevelBuriedItems& For(LevelScript& level);
  void Build();
  void Clear();
  std::vector<platform::engine::Ref<BuriedItemMarker>> Markers() const;

 private:
  std::vector<platform::engine::Ref<BuriedItemMarker>> markers_;
};

}  // namespace frontend
