#pragma once

// SlotInfo: the description of one save slot: its kind, when it was saved, and its replay.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "frontend/core/replay_record.h"

namespace frontend {

struct SlotInfo {
  // 0 plain free game, 1 challenge launch, 2 secondary launch, 3 standalone campaign level.
  int32_t SlotKind = 0;
  // UTC.
  base::DateTime SavedTime;
  std::shared_ptr<ReplayRecord> Replay;
};

}  // namespace frontend
