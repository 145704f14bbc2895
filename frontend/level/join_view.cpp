/*
 * Draws one join from simulation state that it reads but does not own. Start picks the sprites for
 * region and palette and subscribes to the level's relay; from then on Update moves the view to
 * the join's column and resizes the fill bar each frame by way of Refresh. The sorting orders
 * change only through the relay's events.
 */
#include "frontend/level/join_view.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/connectable_object_view.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Vector3;

namespace {
void SetBarHeight(const platform::engine::Ref<platform::engine::SpriteRenderer>& bar,
                  float height) {
  if (!bar) return;
  Vector3 scale = bar->transform()->localScale();
  scale.y = height;
  bar->transform()->SetLocalScale(scale);
}
}  // namespace

void JoinView::Start() {
  SetBarHeight(fillBar, 0.0f);
  if (levelScript && levelScript->Query().HasLevel()) {
    using simulation::EventSender;
    // Subscribed here, so the join that made this view does not lift its own orders.
    subscriptions_.push_back(levelScript->Relay().DepotCreated.Subscribe(
        [this](EventSender, const simulation::DepotEventArgs&) { RaiseSortingOrders(); }));
    subscriptions_.push_back(levelScript->Relay().DepotsJoined.Subscribe(
        [this](EventSender, const simulation::DepotJoinEventArgs&) { RaiseSortingOrders(); }));
  }
  const bool overseas = PlatformHelpers::IsOverseas();
  if (overseas && secondRenderer && overseasSecond) secondRenderer->SetSprite(overseasSecond);
  // Runs after the overseas swap so that the snow sprite wins. If the chosen snow variant is
  // unset, the sprite set before it stays.
  if (levelScript && levelScript->Query().HasLevel() && levelScript->UsesAltPalette()) {
    if (mainRenderer && snowMain) mainRenderer->SetSprite(snowMain);
    if (secondRenderer) {
      const auto& sprite = overseas ? overseasSnowSecond : snowSecond;
      if (sprite) secondRenderer->SetSprite(sprite);
    }
    if (thirdRenderer && snowThird) thirdRenderer->SetSprite(snowThird);
  }
}

void JoinView::Update() {
  if (join_ != nullptr) {
    transform()->SetLocalPosition(GridMath::GridToWorld(
        simulation::FixedVector2(join_->X, simulation::FixedQ16::Zero).ToPacked()));
  }
  Refresh();
}

// The ratio is not clamped: with capacity 40 and fullHeight 5.7, contents of 10 give 1.425 and
// contents of 50 give 7.125.
void JoinView::Refresh() {
  if (join_ == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  const float capacity = levelScript->Query().Config().DepotJoinCapacity.ToFloat();
  const float contents = static_cast<float>(join_->Contents.First.ToDouble());
  // A join configured without capacity shows no bar rather than an infinite one.
  SetBarHeight(fillBar, capacity > 0.0f ? contents / capacity * fullHeight : 0.0f);
}

void JoinView::RaiseSortingOrders() {
  // The qualifier is needed: the member of the same name hides the free function.
  frontend::RaiseSortingOrders(layeredRenderers, ConnectableObjectView::kOrderStep);
}

void JoinView::OnDestroy() {
  // Unsubscribed when the view dies (the level may clear its views while it runs).
  subscriptions_.clear();
  // With the borrowed pointer cleared, Update and Refresh leave the transform and the bar alone.
  join_ = nullptr;
}

}  // namespace frontend
