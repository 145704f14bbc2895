#pragma once

// The general pasteboard, as far as texts go: what a copy puts there and a paste would read.
// Main thread only, as the views that use it.
//
//   Pasteboard::General().SetString("QV-12345");
//   std::optional<std::string> copied = Pasteboard::General().String();

#include <optional>
#include <string>

namespace platform::phone {

class Pasteboard {
 public:
  static Pasteboard& General();

  // The text on the pasteboard, or nothing.
  std::optional<std::string> String() const;
  void SetString(std::string text);
  // Counts every write (tests).
  unsigned long ChangeCount() const { return changeCount_; }
  void ResetForTesting();

 private:
  Pasteboard() = default;
  std::optional<std::string> string_;
  unsigned long changeCount_ = 0;
};

}  // namespace platform::phone
