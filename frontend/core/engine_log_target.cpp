/*
 * Turns each accepted logger line into one engine-log call. The line is formatted under the lock
 * into a local string, then sent with the lock released.
 */
#include "frontend/core/engine_log_target.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>

#include "platform/engine/core/debug.h"

namespace frontend {

using platform::engine::Debug;

namespace {
// A line that the engine log writes while this target writes one must not come back here.
thread_local bool writing = false;
}  // namespace

// The empty last argument replaces spdlog's default line ending, so the text carries no trailing
// newline.
EngineLogTarget::EngineLogTarget(std::string name)
    : name_(std::move(name)),
      formatter_(std::make_unique<spdlog::pattern_formatter>(
          std::string(kLayout), spdlog::pattern_time_type::local, "")) {}

bool EngineLogTarget::AttachTo(const base::LoggerPtr& logger,
                               const std::shared_ptr<EngineLogTarget>& target) {
  if (!logger || !target) return false;
  if (logger->name() == kEngineLoggerName) {
    Debug::LogError(
        "EngineLogTarget: not added to the engine's own logger (it would log in a loop)");
    return false;
  }
  logger->sinks().push_back(target);
  return true;
}

void EngineLogTarget::log(const spdlog::details::log_msg& message) {
  // A logger asks this before it calls a sink; the test here covers direct calls too.
  if (!should_log(message.level)) return;
  // The flag is per thread, so lines from other threads still pass while this one writes.
  if (writing || message.logger_name == kEngineLoggerName) return;
  std::string text;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    spdlog::memory_buf_t buffer;
    formatter_->format(message, buffer);
    text.assign(buffer.data(), buffer.size());
  }
  writing = true;
  // Clears the flag on every way out. Left set after an exception, it would drop all later lines
  // of this thread.
  struct Reset {
    ~Reset() { writing = false; }
  } reset;
  switch (message.level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
    case spdlog::level::info:
      Debug::Log(text);
      break;
    case spdlog::level::warn:
      Debug::LogWarning(text);
      break;
    case spdlog::level::err:
    case spdlog::level::critical:
      Debug::LogError(text);
      break;
    default:
      Debug::Log(std::string(kUnknownLevelPrefix) + text);
      break;
  }
}

}  // namespace frontend
