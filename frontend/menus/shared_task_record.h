#pragma once

// A shared task of the online service as its list shows it: the task's id, the name of the player
// who started it and one line per participant, each with a "done" and a "finished" mark. The two
// further values travel with the task for its list and are not read by the row.

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct SharedTaskParticipant {
  std::string Name;
  bool Done = false;
  bool Finished = false;
};

struct SharedTaskRecord {
  int32_t Id = 0;
  std::string StarterName;
  std::vector<SharedTaskParticipant> Participants;
  int32_t ValueA = 0;
  int32_t ValueB = 0;
};

}  // namespace frontend
