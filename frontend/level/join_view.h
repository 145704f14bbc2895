#pragma once

// JoinView: one join of two depots (202) at its column (the mean of the two): a fill bar for its
// contents against the configured capacity of a join (fullHeight when full, taller above it),
// the snow palette's and the overseas region's sprites, and its renderers' orders lifted by
// ConnectableObjectView::kOrderStep for each depot placed and each join made after it.
//
//   view->SetJoin(join);  view->levelScript = level;  view->Refresh();   // LevelViews does this
//
// The fill bar's height is its transform's y scale (a bar one unit high drawn from its base).
// Main thread only.

#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"

namespace simulation {
class DepotJoin;
}

namespace frontend {

class LevelScript;

class JoinView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(JoinView);

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  float fullHeight = 5.7f;
  std::vector<platform::engine::Ref<platform::engine::Renderer>> layeredRenderers;
  platform::engine::Ref<platform::engine::SpriteRenderer> mainRenderer;
  platform::engine::Ref<platform::engine::SpriteRenderer> fillBar;
  platform::engine::Ref<platform::engine::SpriteRenderer> secondRenderer;
  platform::engine::Ref<platform::engine::SpriteRenderer> thirdRenderer;
  platform::engine::Ref<platform::engine::Sprite> snowMain;
  platform::engine::Ref<platform::engine::Sprite> snowSecond;
  platform::engine::Ref<platform::engine::Sprite> snowThird;
  platform::engine::Ref<platform::engine::Sprite> overseasSecond;
  platform::engine::Ref<platform::engine::Sprite> overseasSnowSecond;

  const simulation::DepotJoin* Join() const { return join_; }
  void SetJoin(const simulation::DepotJoin* join) { join_ = join; }
  void Refresh();
  void RaiseSortingOrders();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const simulation::DepotJoin* join_ = nullptr;
  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
