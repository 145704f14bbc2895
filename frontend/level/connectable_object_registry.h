#pragma once

// ConnectableObjectRegistry: the level's list of depot views (in the order they were made). It
// watches their upgrades: when a depot reaches its top level (and is not joined) it offers a
// join (JoinOfferView, from the level's pool) to every other registered depot that the join
// rules accept at that moment, floating between the two. Unregistering a view destroys its
// object. One per level object.
//
//   ConnectableObjectRegistry& registry = ConnectableObjectRegistry::For(level);
//   registry.Register(view);
//
// Main thread only.

#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"

namespace simulation {
class Depot;
}

namespace frontend {

class ConnectableObjectView;
class JoinOfferView;
class LevelScript;

class ConnectableObjectRegistry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConnectableObjectRegistry);

  static constexpr const char* kRegisteredTwiceLog =
      "ConnectableObjectRegistry: the view is registered already";
  static constexpr const char* kNotRegisteredLog =
      "ConnectableObjectRegistry: the view is not registered";
  static constexpr const char* kNoViewLog =
      "ConnectableObjectRegistry: the upgraded depot has no registered view";

  platform::engine::Ref<LevelScript> levelScript;
  // The offer's prefab; the registered one when not set.
  platform::engine::Ref<platform::engine::Prefab> offerPrefab;

  static ConnectableObjectRegistry& For(LevelScript& level);

  void Register(const platform::engine::Ref<ConnectableObjectView>& view);
  void Unregister(const platform::engine::Ref<ConnectableObjectView>& view);
  // Command 202 for the two views' depots; false when refused.
  bool Connect(const ConnectableObjectView& a, const ConnectableObjectView& b);
  const std::vector<platform::engine::Ref<ConnectableObjectView>>& Views() const { return views_; }
  // Forgets every view (the level's views are cleared).
  void Clear();

 protected:
  void OnDestroy() override;

 private:
  void OnObjectUpgraded(simulation::Depot& depot);

  std::vector<platform::engine::Ref<ConnectableObjectView>> views_;
  std::vector<base::Subscription> upgraded_;
};

}  // namespace frontend
