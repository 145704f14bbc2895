#pragma once

// RevealTimerReplayPreview: in a replay, shows ahead of time how each recorded reveal-timer
// placement (402) grew while the player held the tool: a range ring that appears at the
// placement's point as many ticks before the placement as the player held (the amount), grows
// with the held amount tick by tick and goes at the placement's tick, where the placed timer's
// own ring takes over. A placement whose tick has passed shows nothing; outside a replay nothing
// is ever shown. One ring at a time; each recorded placement is previewed once. A line of the
// view table (a child of the level, made at each set-up).
//
//   RevealTimerReplayPreview::For(level);
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

class LevelScript;
class RangeRing;

class RevealTimerReplayPreview final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RevealTimerReplayPreview);

  static constexpr const char* kObjectName = "RevealTimerPreview";

  platform::engine::Ref<platform::engine::Prefab> ringPrefab;
  platform::engine::Ref<LevelScript> levelScript;

  // The level's preview, made under it when missing.
  static RevealTimerReplayPreview& For(LevelScript& level);

  const platform::engine::Ref<platform::engine::GameObject>& RingInstance() const {
    return instance_;
  }
  const platform::engine::Ref<RangeRing>& Ring() const { return ring_; }
  // The tick of the placement being previewed, -1 for none.
  int32_t PreviewTick() const { return previewTick_; }
  std::size_t PendingCount() const { return pending_.size(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetRadiusForAmount(int64_t amount);
  void Hide();

  platform::engine::Ref<platform::engine::GameObject> instance_;
  platform::engine::Ref<RangeRing> ring_;
  std::vector<simulation::RecordedCommand> pending_;
  int32_t previewTick_ = -1;
  int32_t previewLead_ = 0;
};

}  // namespace frontend
