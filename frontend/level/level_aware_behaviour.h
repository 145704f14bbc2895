#pragma once

// LevelAwareBehaviour: the base of components that must wait for the running level. At start it
// looks for the scene's level script and waits, a frame at a time, until the script holds its
// level; then OnSimulationReady. A level resumed from its log is first run forward to where it
// was left; OnLevelReady follows once that restoring has ended (at once for a new level). Both
// hooks run once, in that order, with the level script, whose faces (Relay, Query, Commands)
// are the level to a view. In a scene without a level script the wait never ends.
//
//   class CostPopupListener final : public LevelAwareBehaviour {
//     void OnSimulationReady(LevelScript& level) override { Subscribe(level.Relay().MoneySpent); }
//   };
//
// A subclass that has its own Start calls LevelAwareBehaviour::Start from it. Main thread only.

#include "frontend/level/level_script.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class LevelAwareBehaviour : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelAwareBehaviour);

  // The scene's level script once found; null until then.
  const platform::engine::Ref<LevelScript>& Level() const { return level_; }
  bool IsSimulationReady() const { return simulationReady_; }
  bool IsLevelReady() const { return levelReady_; }

 protected:
  void Start() override;
  virtual void OnSimulationReady(LevelScript& level);
  virtual void OnLevelReady(LevelScript& level);

 private:
  platform::engine::IEnumerator WaitForLevel();

  platform::engine::Ref<LevelScript> level_;
  bool simulationReady_ = false;
  bool levelReady_ = false;
};

}  // namespace frontend
