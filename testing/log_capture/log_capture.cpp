/*
 * Adds a recording sink to a named logger while a LogCapture lives and takes it out again when
 * that is destroyed. Log calls append to one list under the sink's mutex, and the readers work on
 * copies of that list, so a result in hand does not change when more is logged.
 */
#include "testing/log_capture/log_capture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

#include "base/logging.h"

namespace testing_support {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LoggedLine> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 protected:
  // The base sink already holds mutex_ when it calls this, so locking here again would deadlock.
  // The level and payload are views into the message, hence the copies.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const spdlog::string_view_t level = spdlog::level::to_string_view(msg.level);
    lines_.push_back({std::string(level.data(), level.size()),
                      std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<LoggedLine> lines_;
};

struct LogCapture::State {
  base::LoggerPtr logger;
  std::shared_ptr<CaptureSink> sink;
  spdlog::level::level_enum previousLevel = spdlog::level::info;
};

LogCapture::LogCapture(std::string_view loggerName) : state_(std::make_shared<State>()) {
  state_->logger = base::GetLogger(loggerName);
  state_->sink = std::make_shared<CaptureSink>();
  // Read before the change to trace, which opens levels the logger would otherwise drop; the
  // destructor puts this value back.
  state_->previousLevel = state_->logger->level();
  state_->logger->set_level(spdlog::level::trace);
  state_->logger->sinks().push_back(state_->sink);
}

LogCapture::~LogCapture() {
  auto& sinks = state_->logger->sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), state_->sink), sinks.end());
  state_->logger->set_level(state_->previousLevel);
}

std::vector<LoggedLine> LogCapture::Lines() const { return state_->sink->Lines(); }

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> out;
  for (const LoggedLine& line : Lines()) out.push_back(line.Message);
  return out;
}

std::string LogCapture::Text() const {
  std::string out;
  for (const LoggedLine& line : Lines()) out += line.Level + ": " + line.Message + "\n";
  return out;
}

void LogCapture::Clear() { state_->sink->Clear(); }

}  // namespace testing_support
