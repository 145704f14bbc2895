#pragma once

// Records the engine log lines (Application::logMessageReceived) of the running engine.
//
//   LogCapture logs;
//   ... code that logs ...
//   EXPECT_TRUE(logs.Contains(LogType::Error, "damaged"));

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/debug.h"

namespace platform::engine {

class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string message;
  };

  LogCapture();

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(LogType type, std::string_view fragment) const;
  std::size_t Count(LogType type) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  base::Subscription subscription_;
};

}  // namespace platform::engine
