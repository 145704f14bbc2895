#pragma once

// A list of screen findings that do not fail the crawl: the accepted exceptions (each with its
// reason) and the known findings that wait for their mend ("not yet mended"). One entry a line,
// five fields split by " | ":
//
//   # comment
//   pause menu | * | Level/Hud/PauseMenu/PausePage/Borrow | overlap | not yet mended
//
// screen, language ("*" for every one), element (its path; a trailing "*" takes every path
// that starts so), rule, reason (never empty). Matching ignores the finding's numbers, so that a
// known fault that grows or shrinks stays known, while a new element, rule or screen fails.

#include <string>
#include <string_view>
#include <vector>

#include "testing/screen_check/screen_rules.h"

namespace testing_support {

class FindingList {
 public:
  struct Entry {
    std::string screen;
    std::string language;
    std::string element;
    std::string rule;
    std::string reason;
    int line = 0;
  };

  // Throws std::invalid_argument naming the line for one that is not an entry.
  static FindingList Parse(std::string_view text);

  // The entry that takes the finding, or nullptr.
  const Entry* Find(const ScreenFinding& finding) const;
  const std::vector<Entry>& entries() const { return entries_; }

  // The entry line that takes exactly this finding, with `reason`.
  static std::string EntryFor(const ScreenFinding& finding, std::string_view reason);

 private:
  std::vector<Entry> entries_;
};

}  // namespace testing_support
