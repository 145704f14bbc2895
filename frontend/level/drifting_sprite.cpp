/*
 * Moves clouds sideways across the level's sky and puts them back at a wrap place when they are
 * out of view. BuildSceneryViews makes them from a prefab and calls Init, which picks sprite,
 * speed and start at random; from then on FixedUpdate does the moving. The view tests go through
 * the level's camera, so level_ has to be set before a position is worked out.
 */
#include "frontend/level/drifting_sprite.h"

#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

float DriftingSprite::ViewWidth(float orthographicSize, int32_t screenWidth, int32_t screenHeight) {
  // A screen without height gives width 0 instead of a division by zero.
  if (screenHeight <= 0) return 0.0f;
  return orthographicSize * 2.0f * static_cast<float>(screenWidth) /
         static_cast<float>(screenHeight);
}

float DriftingSprite::GetViewWidth() const {
  platform::engine::Camera* camera = level_ ? LevelViews::For(*level_).Camera() : nullptr;
  if (camera == nullptr) return 0.0f;
  return ViewWidth(camera->orthographicSize(), platform::engine::Screen::width(),
                   platform::engine::Screen::height());
}

float DriftingSprite::Width() const {
  return spriteRenderer ? spriteRenderer->bounds().size().x : 0.0f;
}

Vector3 DriftingSprite::GetStartPosition() const {
  // The upper bound is exclusive, so the index runs from 0 to 3; it has to match the size of
  // kHeights.
  const float row = kHeights[static_cast<std::size_t>(platform::engine::Random::Range(0, 4))];
  const Vector3 at = GridMath::GridToWorld(
      simulation::FixedVector2(simulation::FixedQ16::Zero, simulation::FixedQ16::FromFloat(row))
          .ToPacked());
  // Only y is taken from the grid conversion; x is drawn between the left edge and the view's
  // width.
  return Vector3(platform::engine::Random::Range(kLeftEdge, GetViewWidth()), at.y, 0.0f);
}

void DriftingSprite::Init(Ref<LevelScript> level) {
  // Stored first because GetStartPosition reads the camera through it; without a level the view's
  // width would count as 0.
  level_ = std::move(level);
  if (!sprites.empty() && spriteRenderer) {
    spriteRenderer->SetSprite(sprites[static_cast<std::size_t>(
        platform::engine::Random::Range(0, static_cast<int32_t>(sprites.size())))]);
  }
  speed_ = platform::engine::Random::Range(minSpeed, maxSpeed);
  transform()->SetLocalPosition(GetStartPosition());
  SetEnabled(true);
}

bool DriftingSprite::IsInView() const {
  platform::engine::Camera* camera = level_ ? LevelViews::For(*level_).Camera() : nullptr;
  if (camera == nullptr) return false;
  const float w = GetViewWidth();
  const float c = camera->transform()->position().x;
  const float p = transform()->position().x;
  const float s = Width();
  // A whole sprite width is allowed on both sides. With the camera at 0, a view 20 wide and a
  // sprite 4 wide, positions between -14 and 14 count as in view.
  return p + s > c - w / 2.0f && p - s < c + w / 2.0f;
}

void DriftingSprite::FixedUpdate() {
  // The sky stands still with the paused level.
  if (!level_ || PauseState::IsPaused()) return;
  // This is the distance of one fixed step, not a speed per second: speed 1 with a step of 0.02 s
  // gives 0.02.
  velocity_.x = speed_ * platform::engine::Time::fixedDeltaTime();
  transform()->SetLocalPosition(transform()->localPosition() + velocity_);
  if (IsInView()) return;
  // A speed of exactly 0 takes the same side as moving left. The height is kept, so a cloud stays
  // in its row.
  const float x = speed_ > 0.0f ? kLeftEdge - Width() : GetViewWidth() + Width();
  transform()->SetLocalPosition(Vector3(x, transform()->localPosition().y, 0.0f));
}

// ---- The level's scenery: a few clouds, made at each set-up ----

namespace {
struct Scenery {
  std::vector<Ref<DriftingSprite>> clouds;
};
}  // namespace

void BuildSceneryViews(LevelScript& level) {
  // Without a registered cloud prefab the level simply has no clouds.
  if (!platform::engine::PrefabRegistry::Contains(level_view_prefabs::kCloud)) return;
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kCloud);
  for (int32_t i = 0; i < DriftingSprite::kClouds; ++i) {
    Ref<DriftingSprite> cloud =
        platform::engine::Object::Instantiate(prefab->As<DriftingSprite>(), level.transform());
    if (cloud) cloud->Init(Ref<LevelScript>(&level));
  }
}

void ClearSceneryViews(LevelScript& level) {
  // Finds the clouds by type below the level, so no list of them has to be kept.
  LevelScript::DestroyAllOfType<DriftingSprite>(*level.transform());
}

}  // namespace frontend
