#pragma once

// TimedObjectView: one wagon of the level (a TimedObject, bought with 150) as a small vehicle
// driving along the surface: it follows the wagon's x, faces its way of travel, turns its
// wheels, shows by its body and sign which market it serves (the first, the second or none),
// fills its tank bar, and takes the upgraded look once a tier is bought (155).
//
//   view->levelScript = level;  view->timedObject = &wagon;   // before its Start
//
// LevelViews makes one per wagon (the relay's TimedObjectCreated) at the wagon's surface point.
// Sprites by (look, mode): sprites[look * 3 + mode] for the body, sprites[6 + look * 3 + mode]
// for the sign, look 0 upgraded and 1 basic, mode 0 the first market, 1 the second, 2 none; a
// wagon's MarketCode 1 is the first market, 2 the second, anything else none. Every wagon bought
// lifts the older wagons' orders by 4, so the newest is drawn below. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"

namespace simulation {
class TimedObject;
}

namespace frontend {

class LevelScript;

class TimedObjectView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TimedObjectView);

  // The animator's parameters: the wagon's capacity over the tier's, and a second tier bought.
  static constexpr const char* kCapacityParameter = "Capacity";
  static constexpr const char* kUpgradedParameter = "Upgraded";
  static constexpr int32_t kFrontSteps = 4;
  // The two clips the alternative (snow) palette replaces, by their names in the controller.
  static constexpr const char* kDriveClip = "WagonDrive";
  static constexpr const char* kIdleClip = "WagonIdle";

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  const simulation::TimedObject* timedObject = nullptr;
  platform::engine::Ref<platform::engine::Transform> fillBar;
  platform::engine::Ref<platform::engine::Animator> animator;
  // The snow palette's clips for kDriveClip and kIdleClip, and the controller made for them.
  platform::engine::Ref<platform::engine::AnimationClip> altClipA;
  platform::engine::Ref<platform::engine::AnimationClip> altClipB;
  platform::engine::Ref<platform::engine::AnimatorOverrideController> overrideController;
  platform::engine::Ref<platform::engine::SpriteRenderer> bodyRenderer;
  platform::engine::Ref<platform::engine::SpriteRenderer> signRenderer;
  std::array<platform::engine::Ref<platform::engine::Sprite>, 12> sprites;
  platform::engine::Ref<platform::engine::GameObject> upgradedWheelA;
  platform::engine::Ref<platform::engine::GameObject> upgradedWheelB;
  platform::engine::Ref<platform::engine::GameObject> basicWheel;
  // Degrees a second.
  float wheelTurnSpeed = 5.0f;
  std::vector<platform::engine::Ref<platform::engine::Renderer>> renderers;
  float fillScale = 1.0f;
  float fillWidthBasic = 1.0f;
  float fillWidthUpgraded = 1.0f;
  float fillXBasic = 0.0f;
  float fillXUpgraded = 0.0f;

  // 0 first market, 1 second, 2 none, for a wagon's MarketCode.
  static int32_t ModeOf(int32_t marketCode);

  int32_t Mode() const { return mode_; }
  bool IsUpgraded() const;
  void SetPaused(bool paused);
  void BringToFront();
  void RefreshSprites();
  void OnWagonChanged(const simulation::TimedObject* wagon);
  void SetFill(float fraction);
  void RotateWheels(float x);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<base::Subscription> subscriptions_;
  int32_t mode_ = 2;
};

}  // namespace frontend
