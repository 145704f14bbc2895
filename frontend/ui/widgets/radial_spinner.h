#pragma once

// RadialSpinner: a waiting mark that fills an image round and round: the image is filled
// radially (all the way round, 360°), and its fill amount grows by degreesPerSecond per second
// of scaled time, starting again from what is left over once it passes a full turn (0.9 + 0.15
// goes on at 0.05).
//
//   auto spinner = go->AddComponent<RadialSpinner>();
//   spinner->image = go->GetComponent<Image>();
//   spinner->degreesPerSecond = 360.0f;    // one turn a second
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class RadialSpinner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RadialSpinner);

  platform::engine::Ref<platform::engine::Image> image;
  float degreesPerSecond = 360.0f;

  // The fill after `fill` grows by `delta` (a fraction of a turn), wrapped below 1.
  static float Advance(float fill, float delta);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
