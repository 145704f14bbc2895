#pragma once

// Makes a panel laid out for the 1920 x 1080 reference show whole in a parent of another shape
// (a 4:3 window under a canvas that matches the height): the panel covers its parent, with
// a rect at least the reference size in the parent's shape, scaled down to the parent's size.
// A parent as large as the reference or larger leaves the panel covering it at scale 1.
//
//   report->AddComponent<ReferenceFit>();   // the round report inside the campaign screen
//
// It follows the parent every frame (a window can change its shape). Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

class ReferenceFit final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ReferenceFit);

  platform::engine::Vector2 referenceSize{1920.0f, 1080.0f};

  void Fit();

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace frontend
