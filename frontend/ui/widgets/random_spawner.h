#pragma once

// RandomSpawner: makes copies of a prefab at random moments and random places inside its own
// rectangle (birds, sparks on a screen). The first copy comes in the first frame; each next one
// once more than the drawn interval (uniform in [minInterval, maxInterval], the engine's random
// generator) has passed. A copy goes under the spawner, at a point drawn uniformly in the
// rectangle's extent (in world units: the rectangle times the spawner's world scale) around the
// spawner's world position, at z 0.
//
//   auto spawner = area->AddComponent<RandomSpawner>();
//   spawner->prefab = Resources::Load<Prefab>("Menu/Bird");
//   spawner->minInterval = 1.0f;  spawner->maxInterval = 2.0f;
//
// Without a prefab nothing is made. Scaled time; main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class RandomSpawner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RandomSpawner);

  // Seconds.
  float minInterval = 1.0f;
  float maxInterval = 2.0f;
  platform::engine::Ref<platform::engine::Prefab> prefab;
  // The own rectangle, read at start.
  platform::engine::Rect area;
  float nextInterval = 0.0f;
  float timer = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
