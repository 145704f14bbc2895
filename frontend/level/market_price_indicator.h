#pragma once

// MarketPriceIndicator: one market's current price at the top of the screen while the camera
// looks so deep that the surface, where the markets stand, is out of view (the camera's
// y + 0.8 x its orthographic size below 0). One indicator stands per market slot; one whose
// market the level lacks, or whose market view is inactive a frame after start, switches
// itself off for good.
//
//   indicator->levelScript = script; indicator->marketIndex = 1;
//
// The camera is the level script's (LevelViews' level camera). Main thread only.

#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelScript;

class MarketPriceIndicator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MarketPriceIndicator);
  // The share of the orthographic size above the camera's centre that must lie below ground.
  static constexpr float kViewShare = 0.8f;

  platform::engine::Ref<LevelScript> levelScript;
  int32_t marketIndex = 0;
  platform::engine::Ref<platform::engine::GameObject> indicator;
  platform::engine::Ref<platform::engine::Text> priceText;

  // The camera at y with orthographic size s looks below the surface.
  static bool IsBelowSurface(float y, float size) { return size * kViewShare + y < 0.0f; }

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::engine::IEnumerator CheckView();
  void SwitchOff();
};

}  // namespace frontend
