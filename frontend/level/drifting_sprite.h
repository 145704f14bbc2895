#pragma once

// DriftingSprite: a cloud of the level's sky, drifting sideways at its own speed at one of four
// heights and wrapping round once it leaves the camera's view. It never touches the simulation.
//
//   cloud->Init(level);     // the level's scenery line of the view table makes kClouds of them
//
// Moving right it comes back at x = -50 - its width, moving left at the view's width + its
// width (world units; the wrap places do not follow the camera). It stands still while the level
// is paused. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"

namespace frontend {

class LevelScript;

class DriftingSprite final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DriftingSprite);

  // The heights, as grid rows above the surface (simulation units; y grows downward).
  static constexpr std::array<float, 4> kHeights = {-14.0f, -20.0f, -26.0f, -32.0f};
  static constexpr float kLeftEdge = -50.0f;
  // Clouds per level.
  static constexpr int32_t kClouds = 4;

  std::vector<platform::engine::Ref<platform::engine::Sprite>> sprites;
  platform::engine::Ref<platform::engine::SpriteRenderer> spriteRenderer;
  float minSpeed = 0.3f;
  float maxSpeed = 1.2f;

  // The camera's view width in world units: size x 2 x screen width / height.
  static float ViewWidth(float orthographicSize, int32_t screenWidth, int32_t screenHeight);

  void Init(platform::engine::Ref<LevelScript> level);
  float Speed() const { return speed_; }
  bool IsInView() const;

 protected:
  void FixedUpdate() override;

 private:
  float GetViewWidth() const;
  platform::engine::Vector3 GetStartPosition() const;
  float Width() const;

  platform::engine::Ref<LevelScript> level_;
  float speed_ = 0.0f;
  platform::engine::Vector3 velocity_;
};

}  // namespace frontend
