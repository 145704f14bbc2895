#pragma once

// ArtifactView: one artifact of the level, drawn at its grid position with the sprite its key
// maps to (the prefab's sprite, with an error logged, for a key the mapping lacks), scaled so
// that its half width is the configured find radius. When the artifact is found it leaves a
// found effect with its sprite and plays its clip (neither while a saved level is run forward;
// no clip while the level plays no sounds), then removes itself.
//
//   Ref<ArtifactView> view = Object::Instantiate(prefab->As<ArtifactView>(), level->transform());
//   view->Setup(level, artifact);   // LevelArtifacts does this for every artifact not found
//
// Main thread only.

#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/level/artifact_sprite_mapping.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"

namespace simulation {
class Artifact;
}

namespace frontend {

class LevelScript;

class ArtifactView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ArtifactView);

  static constexpr const char* kMissingKeyLog = "ArtifactView: no sprite for the artifact key ";
  static constexpr float kEffectSeconds = 3.0f;

  ArtifactSpriteMapping mapping;
  platform::engine::Ref<platform::engine::Prefab> foundEffectPrefab;
  platform::engine::Ref<platform::engine::AudioClip> foundClip;

  void Setup(platform::engine::Ref<LevelScript> level, simulation::Artifact& artifact);
  void OnFound();

 protected:
  void OnDestroy() override;

 private:
  platform::engine::Ref<LevelScript> levelScript_;
  base::Subscription found_;
};

// The level's artifact views (the view table's ArtifactViews).
class LevelArtifacts final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelArtifacts);

  platform::engine::Ref<LevelScript> levelScript;

  static LevelArtifacts& For(LevelScript& level);
  void Build();
  void Clear();
  // The views alive now (a found artifact's view is gone).
  std::vector<platform::engine::Ref<ArtifactView>> Views() const;

 private:
  std::vector<platform::engine::Ref<ArtifactView>> views_;
};

}  // namespace frontend
