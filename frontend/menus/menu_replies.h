#pragma once

// The main menu's replies from the online service, read field by field (ReplyReader: a field of
// another type or range throws std::invalid_argument naming it).
//
// - The featured replay of a build: {"Caption", "Level": {the saved level entry's fields by
//   their names}, "CommandLog" (compressed Base64), "Config" (the level configuration as JSON
//   text), "Slot"}.
// - An online record: {"Title", "Rows": [{"Name", "Number"}, ...]}.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/service_records.h"

namespace frontend {

struct FeaturedReplay {
  std::string Caption;
  simulation::SavedLevelEntry Level;
  std::string CommandLog;
  std::string ConfigJson;
  // The launch slot of the replayed level (its contract price).
  int32_t Slot = 0;
};

struct OnlineRecord {
  struct Row {
    std::string Name;
    int64_t Number = 0;
  };
  std::string Title;
  std::vector<Row> Rows;
};

FeaturedReplay ReadFeaturedReplay(const nlohmann::json& reply);
OnlineRecord ReadOnlineRecord(const nlohmann::json& reply);

}  // namespace frontend
