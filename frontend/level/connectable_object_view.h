#pragma once

// ConnectableObjectView: one depot of the level (placed by 200) at its surface column: the
// sprites of its level (a snow pair on the snow palette), a fill bar that grows with its
// contents over its level's capacity (its height per unit of fill by level), the upgrade sound,
// and its world button that upgrades it (201). Newer objects are drawn behind older ones: each
// depot placed after it and each join lifts its renderers' orders by kOrderStep (the orders stop
// rising at the top of their range). When its depot is joined (202) it unsubscribes and the
// level's registry removes it; the join has a view of its own (JoinView).
//
//   view->Bind(level, depot);                        // LevelViews does this, then registers it
//   ConnectableObjectRegistry::For(level).Register(view);
//
// The fill bar is a bar one unit high drawn from its base: its height is the bar's y scale.
// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"

namespace simulation {
class Depot;
}

namespace frontend {

class ConnectableUpgradeButton;
class LevelScript;

// One level's sprites: the second and main sprite, and the same for the snow palette.
struct ObjectSpriteSet {
  platform::engine::Ref<platform::engine::Sprite> second;
  platform::engine::Ref<platform::engine::Sprite> main;
  platform::engine::Ref<platform::engine::Sprite> snowSecond;
  platform::engine::Ref<platform::engine::Sprite> snowMain;
};

// Adds the step to every renderer's order, saturating at the top of the range.
void RaiseSortingOrders(const std::vector<platform::engine::Ref<platform::engine::Renderer>>& list,
                        int32_t step);

class ConnectableObjectView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConnectableObjectView);

  static constexpr int32_t kOrderStep = 3;

  // ---- Settings ----
  simulation::Depot* depot = nullptr;
  platform::engine::Ref<LevelScript> levelScript;
  std::vector<platform::engine::Ref<platform::engine::Renderer>> layeredRenderers;
  platform::engine::Ref<platform::engine::SpriteRenderer> fillBar;
  platform::engine::Ref<platform::engine::SpriteRenderer> mainRenderer;
  platform::engine::Ref<platform::engine::SpriteRenderer> secondRenderer;
  platform::engine::Ref<ConnectableUpgradeButton> upgradeButton;
  // By depot level, from 0 to the top level.
  std::vector<ObjectSpriteSet> spriteSets;
  // The bar's height per unit of fill, by level (the last serves higher levels).
  std::vector<float> fillFactors = {2.0f, 2.5f, 3.0f};
  platform::engine::Ref<platform::engine::AudioSource> upgradeSound;

  void Bind(platform::engine::Ref<LevelScript> level, simulation::Depot& record);
  void UpdateFill();
  void UpdateUpgradeButton();
  bool CanUpgrade() const;
  void RaiseSortingOrders();
  // The registry removes the view (and destroys its object).
  void Remove();
  // The sprites of the level, and the button moved to the new main sprite's height.
  void ApplySpriteSet(int32_t level);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();

  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
