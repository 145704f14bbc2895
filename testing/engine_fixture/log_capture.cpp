/*
 * Copies each message of the engine's log event, with its type, into a list that tests search or
 * count; the event's second string is dropped.
 */
#include "testing/engine_fixture/log_capture.h"

#include "platform/engine/core/application.h"

namespace platform::engine {

LogCapture::LogCapture()
    : subscription_(Application::logMessageReceived().Subscribe(
          [this](const std::string& message, const std::string&, LogType type) {
            lines_.push_back({type, message});
          })) {}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
  for (const Line& line : lines_) {
    // An empty fragment is found in every message, so only the type decides.
    if (line.type == type && line.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::size_t LogCapture::Count(LogType type) const {
  std::size_t n = 0;
  for (const Line& line : lines_) n += line.type == type ? 1 : 0;
  return n;
}

}  // namespace platform::engine
