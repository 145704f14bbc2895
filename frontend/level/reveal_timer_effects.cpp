/*
 * Shows short-lived views for reveal timers: a floating cost and a fading range ring when one is
 * bought, and a pooled particle effect when one is removed. BuildRevealTimerViews puts one
 * component on the level, which listens to the level's relay until it is destroyed. The handlers
 * only read the timer they are given, and a missing prefab means no ring or effect rather than an
 * error.
 */
#include "frontend/level/reveal_timer_effects.h"

#include "frontend/level/cost_popup_listener.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/range_ring.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/particle_system.h"
#include "simulation/model/reveal_timer.h"

namespace frontend {

using platform::engine::Ref;

// Finds the level's component or adds it, so repeated calls share one. levelScript has to be set
// before Subscribe, which does nothing without it.
RevealTimerEffects& RevealTimerEffects::For(LevelScript& level) {
  Ref<RevealTimerEffects> effects = level.GetComponent<RevealTimerEffects>();
  if (!effects) {
    effects = level.gameObject()->AddComponent<RevealTimerEffects>();
    effects->levelScript = Ref<LevelScript>(&level);
  }
  effects->Subscribe();
  return *effects;
}

void RevealTimerEffects::Subscribe() {
  if (subscribed_ || !levelScript) return;
  // Set only once a level is known; a call that came too early leaves it false, and a later one
  // can still subscribe.
  subscribed_ = true;
  subscriptions_.push_back(levelScript->Relay().RevealTimerBought.Subscribe(
      [this](simulation::EventSender, const simulation::RevealTimerEventArgs& e) {
        if (e.Timer != nullptr) OnTimerPlaced(*e.Timer, e.Cost.ToFloat());
      }));
  subscriptions_.push_back(levelScript->Relay().RevealTimerRemoved.Subscribe(
      [this](simulation::EventSender, const simulation::RevealTimerEventArgs& e) {
        if (e.Timer != nullptr) ShowEffect(*e.Timer);
      }));
}

void RevealTimerEffects::OnTimerPlaced(const simulation::RevealTimer& timer, float cost) {
  if (!levelScript) return;
  // A level whose cost listener floats every placement shows the timer's price once, by it.
  const Ref<FloatingTextSpawner> texts = LevelViews::For(*levelScript).FloatingTexts;
  if (texts && !levelScript->GetComponent<CostPopupListener>()) {
    texts->ShowCostAtSim(timer.Position.ToPacked(), cost);
  }
  // Checked before loading, so a set-up that never registered the ring prefab simply goes without
  // the ring.
  if (!platform::engine::PrefabRegistry::Contains(level_view_prefabs::kRangeRing)) return;
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kRangeRing);
  Ref<RangeRing> ring =
      platform::engine::Object::Instantiate(prefab->As<RangeRing>(), levelScript->transform());
  if (!ring) return;
  // The ring is a child of the level, so this position is relative to the level and not to the
  // world.
  ring->transform()->SetLocalPosition(GridMath::GridToWorld(timer.Position.ToPacked()));
  ring->Setup(levelScript, /*fadeOut=*/true, timer.Radius.ToFloat());
}

Ref<platform::engine::GameObject> RevealTimerEffects::ShowEffect(
    const simulation::RevealTimer& timer) {
  // Timers removed while the level is restoring get no effect, so a restore leaves no bursts
  // behind.
  if (!levelScript || levelScript->IsRestoring || !levelScript->LevelPool) return nullptr;
  if (!platform::engine::PrefabRegistry::Contains(level_view_prefabs::kRevealEffect))
    return nullptr;
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kRevealEffect);
  const Ref<platform::engine::GameObject> effect = levelScript->LevelPool->Spawn(prefab);
  if (!effect) return nullptr;
  // A pooled effect may come back from an earlier use, detached and in its old place, so parent,
  // position, active state and burst are all set anew. The parent comes first because the position
  // is local to it.
  effect->transform()->SetParent(levelScript->transform(), false);
  effect->transform()->SetLocalPosition(GridMath::GridToWorld(timer.Position.ToPacked()));
  effect->SetActive(true);
  if (const Ref<platform::engine::ParticleSystem> burst =
          effect->GetComponent<platform::engine::ParticleSystem>()) {
    burst->Play();
  }
  StartCoroutine(ReturnEffectLater(effect), "ReturnEffectLater");
  return effect;
}

// Back to the pool, not destroyed: the pool would otherwise make a new one for every timer.
platform::engine::IEnumerator RevealTimerEffects::ReturnEffectLater(
    Ref<platform::engine::GameObject> effect) {
  // The effect is taken by value, so the coroutine holds its own reference during the wait instead
  // of one to the caller's variable.
  co_await platform::engine::WaitForSeconds{kEffectSeconds};
  // The effect may have been destroyed during the wait, for example together with the level it
  // hangs under.
  if (!effect) co_return;
  // Detached first, so that the idle effect is no longer a child of the level.
  effect->transform()->SetParent(Ref<platform::engine::Transform>(), true);
  if (levelScript && levelScript->LevelPool) {
    levelScript->LevelPool->Despawn(effect);
  } else {
    // Without a pool to take it back, the detached effect would otherwise stay in the scene.
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(effect));
  }
}

// The handlers capture this, so their subscriptions must end with the component.
void RevealTimerEffects::OnDestroy() { subscriptions_.clear(); }

void BuildRevealTimerViews(LevelScript& level) { RevealTimerEffects::For(level); }
// The component and its subscriptions stay on the level; a later build finds them through For and
// does not subscribe twice.
void ClearRevealTimerViews(LevelScript& level) { (void)level; }

}  // namespace frontend
