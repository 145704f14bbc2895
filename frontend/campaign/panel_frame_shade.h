#pragma once

// PanelFrameShade: a dim layer over the campaign screen's rows and cards while a tile's panel is
// open, under the tiles. The open frame covers part of the rows; shaded, the rows and cards are
// seen but take no press, while every tile still takes one (a tile pressed opens its own panel in
// place of the open one).
//
//   auto shade = go->AddComponent<PanelFrameShade>();
//   shade->shade = go->AddComponent<platform::engine::Image>();
//   shade->frames = framesParent->transform();
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class PanelFrameShade final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PanelFrameShade);

  // Dark enough that what lies under it reads as set aside (and is not judged as a text shown).
  static constexpr float kAlpha = 0.6f;

  platform::engine::Ref<platform::engine::Image> shade;
  // The parent of the panels' frames: the shade shows while one of them is active.
  platform::engine::Ref<platform::engine::Transform> frames;

  // Whether a frame is open now.
  bool FrameOpen() const;
  // Shows or hides the shade after the frame; LateUpdate calls it every frame, after the presses
  // of the frame have opened or closed a panel.
  void Follow();

 protected:
  void Awake() override { Follow(); }
  void LateUpdate() override { Follow(); }
};

}  // namespace frontend
