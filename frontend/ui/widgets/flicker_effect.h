#pragma once

// Makes a UI graphic flicker like an unsteady light: every `interval` seconds of scaled time (so
// a paused game freezes it) the graphic turns white with a random alpha in [1 - maxDim, 1] and
// the object takes a random uniform scale within scaleJitter of its scale at start.
//
//   auto flicker = lamp->gameObject()->AddComponent<FlickerEffect>();
//   flicker->graphic = lamp;
//   flicker->maxDim = 0.3f; flicker->scaleJitter = 0.05f; flicker->interval = 0.1f;
//
// Disabling the component stops the flicker for good (until it starts again as a new component).

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

class FlickerEffect final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FlickerEffect);

  float scaleJitter = 0.0f;
  float maxDim = 0.0f;
  float interval = 0.0f;
  platform::engine::Ref<platform::engine::Graphic> graphic;
  // The x of the local scale when the effect started.
  float baseScale = 0.0f;

 protected:
  void Start() override;
  void OnDisable() override { StopAllCoroutines(); }

 private:
  platform::engine::IEnumerator Flicker();
};

}  // namespace frontend
