#pragma once

// ProfileBundle: the whole local state for the cloud copy: the profile, every named save with
// its name, every slot save with its slot number, the slot descriptions and the unlock record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "frontend/core/save_game.h"
#include "frontend/core/save_profile.h"
#include "frontend/core/slot_info.h"
#include "frontend/core/unlock_record.h"

namespace frontend {

struct ProfileBundle {
  base::DateTime BundleTime;
  SaveProfile Profile;
  std::vector<SaveGame> NamedSaves;
  // One per named save, in the same order.
  std::vector<std::string> SaveNames;
  std::vector<SaveGame> SlotSaves;
  // One per slot save, in the same order.
  std::vector<int32_t> SlotNumbers;
  std::vector<SlotInfo> SlotInfos;
  std::optional<UnlockRecord> Unlocks;
};

}  // namespace frontend
