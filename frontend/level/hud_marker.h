#pragma once

// HudMarker: the mark on the level HUD's own elements (the tool bar, the panels' backs). The
// level's pointer handlers look for it under a touch: the camera does not edge-scroll over it, and
// a press on it cancels an armed tool, so that a finger resting on the HUD never acts on the
// level. It has no behaviour.
//
//   hudPanel->AddComponent<HudMarker>();
//   if (UiRaycast::IsPointerOver<HudMarker>(touch)) return;

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class HudMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HudMarker);
};

}  // namespace frontend
