#pragma once

// Captures what one named logger writes while the capture lives, for tests of what a class logs
// and in which order (and of what it must never log).
//
//   testing_support::LogCapture log("SaveFiles");
//   RunTheCode();
//   EXPECT_THAT(log.Messages(), ElementsAre("cannot read ...", ...));

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct LoggedLine {
  // "trace", "debug", "info", "warning", "error" or "critical".
  std::string Level;
  std::string Message;
};

class LogCapture {
 public:
  explicit LogCapture(std::string_view loggerName);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LoggedLine> Lines() const;
  std::vector<std::string> Messages() const;
  // Everything logged, one line each: for tests that a text never appears.
  std::string Text() const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace testing_support
