#pragma once

// SessionOptions: the per-game switches of a saved game: two text lists and three options.
// `GameSession.StartNewGame` sets OptionB equal to OptionA.

#include <string>
#include <vector>

namespace frontend {

struct SessionOptions {
  std::vector<std::string> TextListA;
  std::vector<std::string> TextListB;
  bool OptionA = false;
  bool OptionB = false;
  bool OptionC = false;

  friend bool operator==(const SessionOptions&, const SessionOptions&) = default;
};

}  // namespace frontend
