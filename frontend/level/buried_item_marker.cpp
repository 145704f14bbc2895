/*
 * Places a marker on each buried item not yet found and lets the marker react to the find by
 * itself. LevelBuriedItems sits on the level's game object as the list of markers; Build creates
 * them from the level state and Clear destroys them. Setup must run on a new marker, since it sets
 * the place, the scale that Update multiplies and the subscription that leads to OnFound. The free
 * functions at the end are thin entries that reach the list through For.
 */
#include "frontend/level/buried_item_marker.h"

#include <cmath>

#include "frontend/app/achievements.h"
#include "frontend/level/found_effect.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/buried_item.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

void BuriedItemMarker::Setup(simulation::BuriedItem& item, Ref<LevelScript> level) {
  level_ = std::move(level);
  const Vector3 at = GridMath::GridToWorld(item.Position.ToPacked());
  transform()->SetLocalPosition(Vector3(at.x, at.y, transform()->position().z));
  const Ref<platform::engine::SpriteRenderer> renderer =
      GetComponentInChildren<platform::engine::SpriteRenderer>(true);
  // Stays 0 without a renderer or sprite, which keeps the division below from running and leaves
  // baseScale_ at 1.
  const float half = renderer && renderer->sprite() ? renderer->sprite()->bounds().extents.y : 0.0f;
  if (half > 0.0f && level_ && level_->Query().HasLevel()) {
    // For example, a find radius of 2 with a grid scale of 1 and a sprite half height of 0.5 gives
    // a scale of 4.
    baseScale_ =
        level_->Query().Config().BuriedItemFindRadius.ToFloat() * GridMath::GetScale() / half;
  }
  transform()->SetLocalScale(Vector3::one() * baseScale_);
  found_ = item.Found.Subscribe(
      [this](simulation::EventSender, const simulation::BuriedItemEventArgs&) { OnFound(); });
}

void BuriedItemMarker::Update() {
  if (!spin) return;
  if (paused_.Hold()) return;
  const float t = paused_.Time();
  // The sine is mapped to 0 to 1, so with the default pulseAmount of 0.5 the size runs between 0
  // and half of baseScale_.
  spin->SetLocalScale(Vector3::one() *
                      (baseScale_ * (std::sin(t * pulseSpeed) * 0.5f + 0.5f) * pulseAmount));
  // The angle swings between -360 and 360 degrees and back; it does not grow without end.
  spin->SetLocalRotation(
      platform::engine::Quaternion::Euler(0, 0, std::sin(t * spinSpeed) * 360.0f));
}

void BuriedItemMarker::OnFound() {
  // Ended first, so that a further find event cannot run this again.
  found_.Unsubscribe();
  if (level_) {
    if (!level_->IsRestoring && foundEffect) {
      if (Ref<FoundEffect> effect =
              Object::Instantiate(foundEffect->As<FoundEffect>(), level_->transform())) {
        effect->seconds = kEffectSeconds;
        const Vector3 at = transform()->position();
        effect->transform()->SetLocalPosition(Vector3(at.x, at.y, 0.0f));
      }
    }
    level_->PlayClip(foundSound);
    if (level_->Query().HasLevel() && !level_->Query().IsStrict()) {
      Achievements::Unlock(kAchievementId);
    }
  }
  Object::Destroy(Ref<Object>(gameObject()));
}

// The callback captures a raw this, so it must not outlive the marker.
void BuriedItemMarker::OnDestroy() { found_.Unsubscribe(); }

// Adds the component on first use, so even a Clear before any Build creates it.
LevelBuriedItems& LevelBuriedItems::For(LevelScript& level) {
  Ref<LevelBuriedItems> items = level.GetComponent<LevelBuriedItems>();
  if (!items) {
    items = level.gameObject()->AddComponent<LevelBuriedItems>();
    items->levelScript = Ref<LevelScript>(&level);
  }
  return *items;
}

// Appends to markers_ without emptying it: a second Build with no Clear between them would mark
// the same items twice.
void LevelBuriedItems::Build() {
  if (!levelScript || !levelScript->Query().HasLevel() ||
      !platform::engine::PrefabRegistry::Contains(level_view_prefabs::kBuriedItemMarker)) {
    return;
  }
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kBuriedItemMarker);
  for (const auto& item : levelScript->Query().State().BuriedItems) {
    if (item->IsFound) continue;
    Ref<BuriedItemMarker> marker =
        Object::Instantiate(prefab->As<BuriedItemMarker>(), levelScript->transform());
    if (!marker) continue;
    marker->Setup(*item, levelScript);
    markers_.push_back(marker);
  }
}

void LevelBuriedItems::Clear() {
  for (const Ref<BuriedItemMarker>& marker : markers_) {
    // Markers that removed themselves after a find still have an entry, which tests false here.
    if (marker) Object::Destroy(Ref<Object>(marker->gameObject()));
  }
  markers_.clear();
}

// Returns a filtered copy; the dead entries stay in markers_ until Clear.
std::vector<Ref<BuriedItemMarker>> LevelBuriedItems::Markers() const {
  std::vector<Ref<BuriedItemMarker>> live;
  for (const Ref<BuriedItemMarker>& marker : markers_) {
    if (marker) live.push_back(marker);
  }
  return live;
}

void BuildBuriedItemViews(LevelScript& level) { LevelBuriedItems::For(level).Build(); }
void ClearBuriedItemViews(LevelScript& level) { LevelBuriedItems::For(level).Clear(); }

}  // namespace frontend
