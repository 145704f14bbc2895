/*
 * Keeps the views that can be joined and turns a depot's last upgrade into join offers. Register
 * subscribes to the depot's Upgraded event; when it fires, OnObjectUpgraded checks that depot
 * against the other views and spawns an offer for a pair the level accepts. The offer receives
 * this registry and both views in Init, and Connect issues the join command for two views.
 */
#include "frontend/level/connectable_object_registry.h"

#include <algorithm>
#include <iterator>

#include "frontend/level/connectable_object_view.h"
#include "frontend/level/join_offer_view.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/pipe_view.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "simulation/model/depot.h"

namespace frontend {

using platform::engine::Ref;

ConnectableObjectRegistry& ConnectableObjectRegistry::For(LevelScript& level) {
  Ref<ConnectableObjectRegistry> registry = level.GetComponent<ConnectableObjectRegistry>();
  if (!registry) {
    registry = level.gameObject()->AddComponent<ConnectableObjectRegistry>();
    registry->levelScript = Ref<LevelScript>(&level);
  }
  return *registry;
}

// The view's depot must be set before this call: without one the view is listed, but no upgrades
// are watched for it.
void ConnectableObjectRegistry::Register(const Ref<ConnectableObjectView>& view) {
  if (!view) return;
  if (std::find(views_.begin(), views_.end(), view) != views_.end()) {
    platform::engine::Debug::LogError(kRegisteredTwiceLog);
    return;
  }
  views_.push_back(view);
  if (view->depot != nullptr) {
    simulation::Depot* depot = view->depot;
    upgraded_.push_back(depot->Upgraded.Subscribe(
        [this, depot](simulation::EventSender, const simulation::DepotEventArgs&) {
          OnObjectUpgraded(*depot);
        }));
  }
}

void ConnectableObjectRegistry::Unregister(const Ref<ConnectableObjectView>& view) {
  const auto at = std::find(views_.begin(), views_.end(), view);
  if (!view || at == views_.end()) {
    platform::engine::Debug::LogWarning(kNotRegisteredLog);
    return;
  }
  views_.erase(at);
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(view->gameObject()));
}

// Returns false without issuing when there is no level script, commands can't be issued now, or a
// view has no depot. The depot of a is the command's subject and that of b its argument.
bool ConnectableObjectRegistry::Connect(const ConnectableObjectView& a,
                                        const ConnectableObjectView& b) {
  if (!levelScript || !levelScript->Commands().CanIssue() || a.depot == nullptr ||
      b.depot == nullptr) {
    return false;
  }
  return static_cast<bool>(levelScript->Commands().Issue(simulation::CommandType::JoinDepots,
                                                         a.depot->Id, {b.depot->Id}));
}

void ConnectableObjectRegistry::OnObjectUpgraded(simulation::Depot& depot) {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const LevelQuery& query = levelScript->Query();
  // With a top level of 2, the upgrade to 1 ends here and the upgrade to 2 goes on.
  if (depot.Level < query.GetDepotMaxLevel() || depot.IsJoined) return;
  if (!offerPrefab && platform::engine::PrefabRegistry::Contains(level_view_prefabs::kJoinOffer)) {
    offerPrefab =
        platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kJoinOffer);
  }
  // The list may change while offers are made (a view made in the same tick): walk a copy.
  const std::vector<Ref<ConnectableObjectView>> views = views_;
  for (const Ref<ConnectableObjectView>& v : views) {
    if (!v || v->depot == nullptr || v->depot == &depot) continue;
    if (!query.CanJoinDepots(depot, *v->depot)) continue;
    const auto own = std::find_if(views.begin(), views.end(), [&depot](const auto& candidate) {
      return candidate && candidate->depot == &depot;
    });
    if (own == views.end()) {
      // An offer needs its first view: none is made.
      platform::engine::Debug::LogError(kNoViewLog);
      return;
    }
    if (!offerPrefab) return;
    Ref<platform::engine::GameObject> made =
        LevelPipes::For(*levelScript).Pool()->Spawn(offerPrefab);
    Ref<JoinOfferView> offer = made ? made->GetComponent<JoinOfferView>() : nullptr;
    if (!offer) continue;
    // Refers into the local copy, so it stays valid if views_ changes during Init.
    const Ref<ConnectableObjectView>& a = *own;
    offer->Init(*this, a, v);
    // Halfway between the views, then up by half the height of the upgraded depot's second sprite:
    // x of 2 and 6 gives 4, and a height of 3 adds 1.5 to y.
    platform::engine::Vector3 at = (a->transform()->position() + v->transform()->position()) * 0.5f;
    if (a->secondRenderer) at.y += a->secondRenderer->bounds().size().y * 0.5f;
    made->transform()->SetPosition(at);
  }
}

// Leaves the view objects alive, unlike Unregister. The upgrade handlers capture this, so
// OnDestroy has to drop them through here too.
void ConnectableObjectRegistry::Clear() {
  upgraded_.clear();
  views_.clear();
}

void ConnectableObjectRegistry::OnDestroy() { Clear(); }

}  // namespace frontend
