#pragma once

// The screen record as a JSON value, for the replies that carry one (base/screen_command.h).
// Internal to base.

#include <nlohmann/json.hpp>

#include "base/screen_record.h"

namespace base::detail {

nlohmann::json ScreenRecordToJson(const ScreenRecord& record);
// Throws std::invalid_argument as ScreenRecord::FromJson does.
ScreenRecord ScreenRecordFromJson(const nlohmann::json& value);

}  // namespace base::detail
