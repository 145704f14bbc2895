#pragma once

// FloatingTextSpawner: the level's short-lived money texts. A cost shows as the negated amount in
// the cost colour, an income as the amount in the income colour (whole units, as
// PlatformHelpers::FormatMoney without cents writes them), and a message in the caller's colour,
// each for five seconds at a world position, a packed level position or a level column (the
// surface point of that x).
//
//   spawner->ShowCostAtColumn(depot.X, 150.0f);         // "-¥150" above the new depot
//   spawner->ShowIncome(42.0f, at.x, at.y, 0.0f);
//
// Texts are instances of textPrefab taken from the level's object pool, each under an empty
// container made for it (a child of the spawner at the position); after five seconds the text
// goes back to the pool and the container is destroyed. Nothing shows before the level is set up
// or while a saved level is run forward to its tick, and nothing of that time shows later. With
// the prefab missing nothing shows, and the first call logs an error (the callers are handlers
// inside the level's tick, which a missing asset must not stop). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "simulation/core/fixed_point.h"

namespace frontend {

class LevelScript;

class FloatingTextSpawner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FloatingTextSpawner);

  // ---- Values chosen once ----
  static constexpr float kLifetimeSeconds = 5.0f;
  static constexpr const char* kContainerName = "FloatingText";
  static constexpr const char* kContainerTag = "FloatingText";

  // ---- Settings ----
  platform::engine::Ref<platform::engine::Prefab> textPrefab;
  // Found in the scene at start when not set.
  platform::engine::Ref<LevelScript> levelScript;
  // The level's cost and income text colours.
  platform::engine::Color CostColor{0.85f, 0.1f, 0.05f, 1.0f};
  platform::engine::Color IncomeColor{0.2f, 0.75f, 0.2f, 1.0f};

  // The core: the text at (x, y) in the spawner's plane (z is ignored).
  void ShowText(std::string_view text, float x, float y, float z, platform::engine::Color colour);
  void ShowNumber(float x, float y, float z, float amount, platform::engine::Color colour);
  // The price as a positive number; shown negated.
  void ShowCost(float amount, float x, float y, float z);
  void ShowIncome(float amount, float x, float y, float z);
  void ShowCostAtSim(int64_t packed, float amount);
  void ShowIncomeAtGrid(int64_t packed, float amount);
  // At the level's surface point (x, 0).
  void ShowCostAtColumn(simulation::FixedQ16 x, float amount);
  void ShowIncomeAtColumn(simulation::FixedQ16 x, float amount);
  void ShowTextAtGrid(std::string_view text, int64_t packed, platform::engine::Color colour);

  // Texts shown and not yet returned.
  int32_t LiveCount() const { return live_; }

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator ReturnLater(
      platform::engine::Ref<platform::engine::GameObject> box,
      platform::engine::Ref<platform::engine::GameObject> text);

  int32_t live_ = 0;
  bool reportedMissingPrefab_ = false;
};

}  // namespace frontend
