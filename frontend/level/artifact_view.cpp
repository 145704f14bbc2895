/*
 * Shows the level's unfound artifacts and reacts when one is found. LevelArtifacts sits on the
 * level's game object, makes one view per artifact and hands it the record through Setup, which
 * subscribes to the Found event. OnFound then leaves the effect and removes the view by itself, so
 * the holder's list can contain references to views already gone, which Clear and Views skip.
 */
#include "frontend/level/artifact_view.h"

#include "frontend/level/found_effect.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/artifact.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

void ArtifactView::Setup(Ref<LevelScript> level, simulation::Artifact& artifact) {
  levelScript_ = std::move(level);
  const Ref<platform::engine::SpriteRenderer> renderer =
      GetComponent<platform::engine::SpriteRenderer>();
  if (const auto* sprite = mapping.Find(artifact.Key)) {
    if (renderer) renderer->SetSprite(*sprite);
  } else {
    platform::engine::Debug::LogError(std::string(kMissingKeyLog) + artifact.Key);
  }
  const Vector3 at = GridMath::GridToWorld(artifact.Position.ToPacked());
  transform()->SetLocalPosition(Vector3(at.x, at.y, transform()->position().z));
  // The size needs both a sprite and a level; without either the prefab's scale stays.
  if (renderer && renderer->sprite() && levelScript_ && levelScript_->Query().HasLevel()) {
    const float half = renderer->sprite()->bounds().extents.x;
    const float size =
        levelScript_->Query().Config().ArtifactFindRadius.ToFloat() * GridMath::GetScale();
    // With a half width of 0.32 and a find radius of 0.64 in world units the scale is 2. It is the
    // same on all axes, so the sprite keeps its proportions, and a sprite of no width is left
    // alone to avoid dividing by zero.
    if (half > 0.0f) transform()->SetLocalScale(Vector3::one() * (size / half));
  }
  found_ = artifact.Found.Subscribe(
      [this](simulation::EventSender, const simulation::ArtifactEventArgs&) { OnFound(); });
}

void ArtifactView::OnFound() {
  // Unsubscribing first keeps a second raise of the event from leaving a second effect.
  found_.Unsubscribe();
  // The clip is under the same condition as the effect, so a view without an effect prefab plays
  // none either.
  if (levelScript_ && !levelScript_->IsRestoring && foundEffectPrefab) {
    Ref<FoundEffect> effect =
        Object::Instantiate(foundEffectPrefab->As<FoundEffect>(), levelScript_->transform());
    if (effect) {
      effect->seconds = kEffectSeconds;
      const Vector3 at = transform()->position();
      effect->transform()->SetPosition(Vector3(at.x, at.y, 0.0f));
      // The world position sets x and y; the local z is then zeroed, which puts the effect at the
      // level's own depth.
      effect->transform()->SetLocalPosition(Vector3(effect->transform()->localPosition().x,
                                                    effect->transform()->localPosition().y, 0.0f));
      if (const auto renderer = GetComponent<platform::engine::SpriteRenderer>()) {
        effect->SetSprite(renderer->sprite());
      }
    }
    levelScript_->PlayClip(foundClip);
  }
  // Reached in every case, so the view also goes when its level is being restored.
  Object::Destroy(Ref<Object>(gameObject()));
}

void ArtifactView::OnDestroy() { found_.Unsubscribe(); }

// Gets the level's holder, adding it on first use, so repeated calls share one list of views.
LevelArtifacts& LevelArtifacts::For(LevelScript& level) {
  Ref<LevelArtifacts> artifacts = level.GetComponent<LevelArtifacts>();
  if (!artifacts) {
    artifacts = level.gameObject()->AddComponent<LevelArtifacts>();
    artifacts->levelScript = Ref<LevelScript>(&level);
  }
  return *artifacts;
}

// Adds to the list without emptying it: call Clear before building again, or each unfound artifact
// gets a second view.
void LevelArtifacts::Build() {
  if (!levelScript || !levelScript->Query().HasLevel() ||
      !platform::engine::PrefabRegistry::Contains(level_view_prefabs::kArtifactView)) {
    return;
  }
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kArtifactView);
  // The views subscribe to the events of the level's own records.
  for (const auto& artifact : levelScript->Query().State().Artifacts) {
    if (artifact->IsFound) continue;
    Ref<ArtifactView> view =
        Object::Instantiate(prefab->As<ArtifactView>(), levelScript->transform());
    if (!view) continue;
    view->Setup(levelScript, *artifact);
    views_.push_back(view);
  }
}

void LevelArtifacts::Clear() {
  for (const Ref<ArtifactView>& view : views_) {
    if (view) Object::Destroy(Ref<Object>(view->gameObject()));
  }
  views_.clear();
}

std::vector<Ref<ArtifactView>> LevelArtifacts::Views() const {
  std::vector<Ref<ArtifactView>> live;
  for (const Ref<ArtifactView>& view : views_) {
    if (view) live.push_back(view);
  }
  return live;
}

void BuildArtifactViews(LevelScript& level) { LevelArtifacts::For(level).Build(); }
void ClearArtifactViews(LevelScript& level) { LevelArtifacts::For(level).Clear(); }

}  // namespace frontend
