#pragma once

// SaveGame: one saved game (a named file or a numbered save slot): the running campaign with
// the campaign screen's progress, the session's flags, options and key lists, when it was
// saved, the statistics of the last level, its replay, and the player's choice among the
// current round's offers. A plain record: its users read and replace the fields directly. The
// campaign, the statistics and the replay are shared with the running session.
//
//   SaveGame game;                       // 20 false flags, a new LevelProgress, choices -1
//   game.stringListA.push_back("shop_seen_drill");

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "frontend/core/level_progress.h"
#include "frontend/core/replay_record.h"
#include "frontend/core/session_options.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

struct SaveGame {
  static constexpr std::size_t kNewFlagCount = 20;

  std::shared_ptr<simulation::Campaign> campaign;
  // A new saved game, and one read without progress, has a new empty one.
  std::optional<LevelProgress> levelProgress = LevelProgress();
  // Twenty session flags in a new game; a read game has as many as its file holds.
  std::vector<bool> flags = std::vector<bool>(kNewFlagCount, false);
  SessionOptions options;
  // Keys the campaign screen records once each.
  std::vector<std::string> stringListA;
  // Keys a popup of the campaign flow records once each.
  std::vector<std::string> stringListB;
  // UTC.
  base::DateTime savedAt;
  std::shared_ptr<simulation::LevelStatistics> levelStatistics;
  std::shared_ptr<ReplayRecord> replayRecord;
  // The index of the offer the player chose in the current round; -1 = none. The card game
  // keeps its shown-card index here.
  int32_t offerChoice = -1;
  // The campaign round offerChoice belongs to; -1 = none.
  int32_t offerChoiceRound = -1;
};

}  // namespace frontend
