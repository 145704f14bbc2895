#pragma once

// The countdown of the menus' online entries (an online campaign's, an online event's): the
// time left to the record's end as hours:minutes:seconds (hours may pass 24), the expired object
// once it has run out, and nothing for a record without an end (an end within 1,000 ticks of the
// largest date). Checked every frame while the countdown shows.
//
//   countdown->Restart(record.endTicks, /*shown=*/true);   // counting down from now on
//
// The expired object may be made when it is first needed (makeExpired, for a row that shows
// one only once its record ran out).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class OnlineEntryCountdown final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineEntryCountdown);

  static constexpr int64_t kNoEndMargin = 1000;

  platform::engine::Ref<platform::engine::Text> timeText;
  platform::engine::Ref<platform::engine::GameObject> countdownObject;
  platform::engine::Ref<platform::engine::GameObject> expiredObject;
  std::function<platform::engine::Ref<platform::engine::GameObject>()> makeExpired;
  // The clock its frames read, in ticks (the UTC clock when empty): the entry's list's.
  std::function<int64_t()> Now;
  int64_t EndTicks = 0;

  // A new end: the countdown object shown or not, the expired object hidden.
  void Restart(int64_t endTicks, bool shown);
  // An end this close to the largest date means the record does not end.
  static bool HasNoEnd(int64_t endTicks);
  // "HH:MM:SS" of the time left, or nothing once it is no longer positive.
  static std::optional<std::string> TimeLeftText(int64_t endTicks, int64_t nowTicks);
  void Apply(int64_t nowTicks);
  // The UTC clock in ticks.
  static int64_t UtcNowTicks();

 protected:
  void Update() override;
};

}  // namespace frontend
