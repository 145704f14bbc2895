/*
 * Reads a list of accepted screen findings and looks findings up in it. Parse turns each line that
 * is not blank or a comment into an entry or throws, Find returns the first entry in file order
 * that takes a finding, and EntryFor writes a line in the same format.
 */
#include "testing/screen_check/finding_list.h"

#include <stdexcept>

namespace testing_support {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return is dropped too, so files with CRLF line ends parse alike.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool Matches(const std::string& pattern, const std::string& value) {
  if (pattern == "*") return true;
  if (!pattern.empty() && pattern.back() == '*') {
    // A plain prefix test: "Level/Hud*" takes "Level/Hud/Pause" and "Level/HudExtra" alike. A star
    // anywhere but at the end is an ordinary character.
    return value.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1));
  }
  return pattern == value;
}

}  // namespace

FindingList FindingList::Parse(std::string_view text) {
  FindingList list;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counts blank and comment lines too, so that messages and entries name the line as an editor
    // shows it.
    number += 1;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string> fields;
    std::string_view rest = line;
    // Splits at the first four separators only, so the reason may itself contain " | ".
    for (int i = 0; i < 4; ++i) {
      const std::size_t bar = rest.find(" | ");
      if (bar == std::string_view::npos) break;
      fields.emplace_back(Trim(rest.substr(0, bar)));
      rest = rest.substr(bar + 3);
    }
    fields.emplace_back(Trim(rest));
    if (fields.size() != 5) {
      throw std::invalid_argument("line " + std::to_string(number) +
                                  ": not screen | language | element | rule | reason");
    }
    for (const std::string& field : fields) {
      if (field.empty()) {
        throw std::invalid_argument("line " + std::to_string(number) + ": an empty field");
      }
    }
    list.entries_.push_back(Entry{fields[0], fields[1], fields[2], fields[3], fields[4], number});
  }
  return list;
}

const FindingList::Entry* FindingList::Find(const ScreenFinding& finding) const {
  for (const Entry& e : entries_) {
    // The rule is compared exactly; a "*" there is no wildcard.
    if (Matches(e.screen, finding.screen) && Matches(e.language, finding.language) &&
        Matches(e.element, finding.element) && e.rule == finding.rule) {
      return &e;
    }
  }
  return nullptr;
}

std::string FindingList::EntryFor(const ScreenFinding& finding, std::string_view reason) {
  return finding.screen + " | " + finding.language + " | " + finding.element + " | " +
         finding.rule + " | " + std::string(reason);
}

}  // namespace testing_support
