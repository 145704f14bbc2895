/*
 * Keeps one depot's sprites, fill bar and upgrade button in step with the simulation. Bind must
 * come first: it stores the depot and subscribes to the events behind sprite, sound and draw order
 * changes, while Update polls the fill and the button's visibility. The handlers capture this, so
 * the subscriptions are dropped on rebinding, on a join and on destruction.
 */
#include "frontend/level/connectable_object_view.h"

#include <algorithm>
#include <limits>

#include "frontend/level/connectable_object_registry.h"
#include "frontend/level/connectable_upgrade_button.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/vector3.h"
#include "simulation/model/depot.h"

namespace frontend {

using platform::engine::Ref;

void RaiseSortingOrders(const std::vector<Ref<platform::engine::Renderer>>& list, int32_t step) {
  for (const Ref<platform::engine::Renderer>& r : list) {
    if (!r) continue;
    const int32_t order = r->sortingOrder();
    // Compares before adding so the sum can't overflow: with a step of 3, an order one below the
    // maximum becomes the maximum. The step must not be negative, or max() - step would itself
    // overflow.
    r->SetSortingOrder(order > std::numeric_limits<int32_t>::max() - step
                           ? std::numeric_limits<int32_t>::max()
                           : order + step);
  }
}

void ConnectableObjectView::Bind(Ref<LevelScript> level, simulation::Depot& record) {
  Unsubscribe();
  levelScript = std::move(level);
  depot = &record;
  using simulation::EventSender;
  subscriptions_.push_back(levelScript->Relay().DepotCreated.Subscribe(
      [this](EventSender, const simulation::DepotEventArgs& e) {
        if (e.Depot != depot) RaiseSortingOrders();
      }));
  subscriptions_.push_back(levelScript->Relay().DepotsJoined.Subscribe(
      [this](EventSender, const simulation::DepotJoinEventArgs&) { RaiseSortingOrders(); }));
  subscriptions_.push_back(
      record.Upgraded.Subscribe([this](EventSender, const simulation::DepotEventArgs& e) {
        if (secondRenderer && e.Depot != nullptr) ApplySpriteSet(e.Depot->Level);
        if (upgradeSound && levelScript && levelScript->CanPlaySounds()) upgradeSound->Play();
      }));
  subscriptions_.push_back(
      record.Joined.Subscribe([this](EventSender, const simulation::DepotEventArgs&) {
        Unsubscribe();
        Remove();
      }));
  // Init reads the view's depot, so it has to run after depot is set.
  if (upgradeButton) upgradeButton->Init(*this, levelScript);
}

void ConnectableObjectView::Unsubscribe() { subscriptions_.clear(); }

void ConnectableObjectView::Start() {
  UpdateFill();
  UpdateUpgradeButton();
  // The Upgraded handler covers later changes; the sprites of the starting level are set here.
  if (depot != nullptr) ApplySpriteSet(depot->Level);
}

void ConnectableObjectView::Update() {
  UpdateFill();
  UpdateUpgradeButton();
}

void ConnectableObjectView::UpdateFill() {
  if (!fillBar || depot == nullptr || fillFactors.empty()) return;
  // A level past the table uses its last factor, and a negative one the first. At level 1 with the
  // default factors, a half-full depot gives 0.5 * 2.5 = 1.25.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(depot->Level, 0)),
                                               fillFactors.size() - 1);
  const Ref<platform::engine::Transform> bar = fillBar->transform();
  platform::engine::Vector3 scale = bar->localScale();
  scale.y = depot->FillShare().ToFloat() * fillFactors[at];
  bar->SetLocalScale(scale);
}

// Checks the level alone; whether the upgrade can be paid for is left to the button's CanAfford.
bool ConnectableObjectView::CanUpgrade() const {
  return levelScript && levelScript->Query().HasLevel() && depot != nullptr &&
         depot->Level < levelScript->Query().GetDepotMaxLevel();
}

void ConnectableObjectView::UpdateUpgradeButton() {
  if (!upgradeButton) return;
  const bool show = CanUpgrade();
  if (upgradeButton->gameObject()->activeSelf() != show)
    upgradeButton->gameObject()->SetActive(show);
}

void ConnectableObjectView::RaiseSortingOrders() {
  frontend::RaiseSortingOrders(layeredRenderers, kOrderStep);
}

void ConnectableObjectView::Remove() {
  if (levelScript)
    ConnectableObjectRegistry::For(*levelScript).Unregister(Ref<ConnectableObjectView>(this));
}

void ConnectableObjectView::ApplySpriteSet(int32_t level) {
  if (level < 0 || static_cast<std::size_t>(level) >= spriteSets.size() || !mainRenderer) return;
  const ObjectSpriteSet& set = spriteSets[static_cast<std::size_t>(level)];
  // The old height must be read before the sprite is swapped. The button's y is scaled by h1 / h0,
  // so y = 2 with heights 100 and 150 becomes 3; applying the same sprite again leaves it in
  // place.
  const float h0 = mainRenderer->sprite() ? mainRenderer->sprite()->rect().height : 0.0f;
  const bool snow = levelScript && levelScript->Query().HasLevel() && levelScript->UsesAltPalette();
  if (secondRenderer) secondRenderer->SetSprite(snow ? set.snowSecond : set.second);
  mainRenderer->SetSprite(snow ? set.snowMain : set.main);
  const float h1 = mainRenderer->sprite() ? mainRenderer->sprite()->rect().height : 0.0f;
  if (upgradeButton && h0 > 0.0f) {
    const Ref<platform::engine::Transform> t = upgradeButton->transform();
    t->SetLocalPosition(platform::engine::Vector3(0.0f, t->localPosition().y * h1 / h0, 0.0f));
  }
}

void ConnectableObjectView::OnDestroy() {
  Unsubscribe();
  // UpdateFill and CanUpgrade test for null, so they do nothing with the depot after this.
  depot = nullptr;
}

}  // namespace frontend
