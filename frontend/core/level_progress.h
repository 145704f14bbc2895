#pragma once

// LevelProgress: the campaign screen's own progress, kept in the saved game: the round the
// screen last showed, the saved sections of a level to resume, and the online member events
// already announced. Every new saved game makes one; loading a saved game replaces it, never
// merges it.

#include <cstdint>
#include <vector>

#include "simulation/campaign/save_section.h"

namespace frontend {

struct LevelProgress {
  bool FlagA = false;
  int32_t ValueA = 0;
  // An online campaign's closing show has been shown (the campaign screen shows it once).
  bool FlagB = false;
  // The round the campaign screen last showed; the screen moves forward only to a larger one.
  int32_t ShownRound = 0;
  // Saved sections of a level in progress.
  std::vector<simulation::SaveSection> LevelSections;
  // Ids the campaign manager tests for an announced member.
  std::vector<int32_t> IdListA;
  // Member event ids already announced.
  std::vector<int32_t> AnnouncedIds;

  friend bool operator==(const LevelProgress&, const LevelProgress&) = default;
};

}  // namespace frontend
