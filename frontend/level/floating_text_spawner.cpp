/*
 * Shows short-lived texts over the level by pairing a pooled text instance with a throwaway
 * container. The cost, income, column and grid entry points convert their arguments and all end in
 * ShowText, which checks that the level can show anything, places the text and starts ReturnLater.
 * That coroutine undoes the work once the lifetime has passed. The count of live texts rises in
 * ShowText and falls in ReturnLater, so the two must stay paired.
 */
#include "frontend/level/floating_text_spawner.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;

void FloatingTextSpawner::Start() {
  if (!levelScript) {
    platform::engine::Debug::LogError("FloatingTextSpawner: no level script is set; searching");
    levelScript = platform::engine::Object::FindObjectOfType<LevelScript>();
  }
  if (!textPrefab) platform::engine::Debug::LogError("FloatingTextSpawner: no text prefab is set");
}

void FloatingTextSpawner::ShowText(std::string_view text, float x, float y, float, Color colour) {
  // Readiness is tested before the prefab, so a call made before set-up or during a restore is
  // dropped without logging an error or using up the one report.
  if (!levelScript || !levelScript->IsSetUp || levelScript->IsRestoring) return;
  if (!textPrefab) {
    // Called from the views' handlers inside a tick: a missing asset shows nothing, said once.
    if (!reportedMissingPrefab_) {
      platform::engine::Debug::LogError(
          "FloatingTextSpawner: the text prefab is missing; no "
          "floating text is shown");
      reportedMissingPrefab_ = true;
    }
    return;
  }
  if (!levelScript->LevelPool) return;
  const Ref<GameObject> instance = levelScript->LevelPool->SpawnAt(
      textPrefab, Vector3(x, y, 0.0f), platform::engine::Quaternion::identity());
  const Ref<GameObject> box = GameObject::Create(kContainerName);
  // Keeping the world position here has no lasting effect, because the local position set below
  // replaces it. x and y are therefore relative to the spawner.
  box->transform()->SetParent(transform(), true);
  box->SetTag(kContainerTag);
  box->transform()->SetLocalPosition(Vector3(x, y, 0.0f));
  instance->transform()->SetParent(box->transform(), true);
  // Zeroing the offset puts the text exactly on its container, whatever position it had when it
  // left the pool.
  instance->transform()->SetLocalPosition(Vector3());
  if (const Ref<platform::engine::TMP_Text> label =
          instance->GetComponent<platform::engine::TMP_Text>()) {
    // Both text and colour are written on each use, since a reused instance still carries those of
    // its last showing.
    label->SetText(std::string(text));
    label->SetColor(colour);
  }
  ++live_;
  StartCoroutine(ReturnLater(box, instance), "ReturnLater");
}

// The text goes back to the pool rather than dying with its container: a pool that kept
// destroyed entries would scan them on every later text.
platform::engine::IEnumerator FloatingTextSpawner::ReturnLater(Ref<GameObject> box,
                                                               Ref<GameObject> text) {
  co_await platform::engine::WaitForSeconds{kLifetimeSeconds};
  // Counted down before the references are tested, so the count also falls when the text or
  // container was destroyed during the wait.
  --live_;
  if (text) {
    // The text must leave the container first: destroying a parent destroys its children, and the
    // pooled instance would go with it.
    text->transform()->SetParent(Ref<platform::engine::Transform>(), true);
    if (levelScript && levelScript->LevelPool) {
      levelScript->LevelPool->Despawn(text);
    } else {
      // With no pool left to take it, the detached text would otherwise stay in the scene without
      // an owner.
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(text));
    }
  }
  if (box) platform::engine::Object::Destroy(Ref<platform::engine::Object>(box));
}

// The position comes first here, while ShowCost and ShowIncome take the amount first; all are
// floats, so the compiler won't catch a swap.
void FloatingTextSpawner::ShowNumber(float x, float y, float z, float amount, Color colour) {
  ShowText(PlatformHelpers::FormatMoney(false, amount), x, y, z, colour);
}

void FloatingTextSpawner::ShowCost(float amount, float x, float y, float z) {
  ShowNumber(x, y, z, -amount, CostColor);
}

void FloatingTextSpawner::ShowIncome(float amount, float x, float y, float z) {
  ShowNumber(x, y, z, amount, IncomeColor);
}

void FloatingTextSpawner::ShowCostAtSim(int64_t packed, float amount) {
  const Vector3 at = GridMath::GridToWorld(packed);
  ShowCost(amount, at.x, at.y, at.z);
}

void FloatingTextSpawner::ShowIncomeAtGrid(int64_t packed, float amount) {
  const Vector3 at = GridMath::GridToWorld(packed);
  ShowIncome(amount, at.x, at.y, at.z);
}

// A column has no depth, so y is zero: column 37 becomes the level point (37, 0) before
// conversion.
void FloatingTextSpawner::ShowCostAtColumn(simulation::FixedQ16 x, float amount) {
  ShowCostAtSim(simulation::FixedVector2(x, simulation::FixedQ16::Zero).ToPacked(), amount);
}

void FloatingTextSpawner::ShowIncomeAtColumn(simulation::FixedQ16 x, float amount) {
  ShowIncomeAtGrid(simulation::FixedVector2(x, simulation::FixedQ16::Zero).ToPacked(), amount);
}

void FloatingTextSpawner::ShowTextAtGrid(std::string_view text, int64_t packed, Color colour) {
  const Vector3 at = GridMath::GridToWorld(packed);
  ShowText(text, at.x, at.y, at.z, colour);
}

}  // namespace frontend
