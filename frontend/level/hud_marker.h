#pragma once

// HudMarker: the mark on the level HUD's own elements (the tool bar, the panels' backs). The
// level's pointer handlers look for it under a touch: the camera does not edge-scroll over it, and
// a press on it cancels an armed tool, so that a finger resting on the HUD never acts on the
// level. The labels in the level's world keep clear of the marked elements (HudClearance), which
// find them in the list of the enabled marks.
//
//   hudPanel->AddComponent<HudMarker>();
//   if (UiRaycast::IsPointerOver<HudMarker>(touch)) return;

#include <vector>

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class HudMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HudMarker);

  // The marks enabled now, in the order they were enabled. Main thread only.
  static const std::vector<HudMarker*>& Enabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace frontend
