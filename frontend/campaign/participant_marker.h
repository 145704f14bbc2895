#pragma once

// ParticipantMarker: the marker of one member of an online campaign on the campaign screen. It
// shows which of its state objects applies to the member's record of the level being played:
// waiting (no records yet), the member's progress short of the current level in one of three
// ways, finished (done with the level, or the campaign decided), or closed (the member left).
// The player's own marker is not shown: Clear takes its parent away.
//
//   marker->userId = member.UserId;  marker->slotPosition = member.SlotPosition;
//   marker->Refresh();               // also every frame while it is enabled
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

struct OnlineLevelMember;

class ParticipantMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantMarker);

  static constexpr const char* kMissingUserLine =
      "ParticipantMarker: the signed-in user has no record of the level";

  // The marked member: its user (-1 for a computer member) and its seat.
  int32_t userId = -1;
  int32_t slotPosition = 0;

  platform::engine::Ref<platform::engine::GameObject> waitingState;
  platform::engine::Ref<platform::engine::GameObject> firstState;
  platform::engine::Ref<platform::engine::GameObject> secondState;
  platform::engine::Ref<platform::engine::GameObject> thirdState;
  platform::engine::Ref<platform::engine::GameObject> finishedState;
  platform::engine::Ref<platform::engine::GameObject> closedState;

  // Which states a record shows at level number n of a campaign of `rounds` rounds.
  struct States {
    bool first = false;
    bool second = false;
    bool third = false;
    bool finished = false;
  };
  // `decided`: exactly one member still plays, or some participant holds more than half.
  static States Choose(const OnlineLevelMember& record, int32_t userId, int32_t n, int32_t rounds,
                       bool decided);

  static int32_t CurrentUserId();
  // The level state's members (empty without a level state); valid until the manager's level
  // state changes.
  static const std::vector<OnlineLevelMember>& CurrentEntries();

  void Clear();
  void Refresh();

 protected:
  void OnEnable() override { Clear(); }
  void Update() override { Refresh(); }

 private:
  void ShowOnly(const platform::engine::Ref<platform::engine::GameObject>& state);

  bool reportedMissing_ = false;
};

}  // namespace frontend
