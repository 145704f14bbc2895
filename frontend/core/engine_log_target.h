#pragma once

// The output of the named loggers in the running game: a log sink that writes each line into the
// engine log at the engine severity of its level (trace, debug and info as plain lines, warn as
// warnings, error and critical as errors, anything else as a plain line with a prefix).
//
//   auto target = std::make_shared<EngineLogTarget>(EngineLogTarget::kDefaultName);
//   target->set_level(spdlog::level::info);           // the start-up rule: Info to Fatal
//   EngineLogTarget::AttachTo(base::GetLogger("Campaign"), target);
//
// The engine log itself goes to the logger "engine" (Debug::Log): the target never sits on that
// logger, since each line would come back to it for ever. AttachTo refuses it, and a line of it
// that reaches the target by another way is dropped.

#include <spdlog/formatter.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/logging.h"

namespace frontend {

class EngineLogTarget final : public spdlog::sinks::sink {
 public:
  static constexpr std::string_view kDefaultName = "engine-log";
  // The layout: the logger's name and the message.
  static constexpr std::string_view kLayout = "%n: %v";
  static constexpr std::string_view kUnknownLevelPrefix = "[level?] ";
  // The engine log's own logger.
  static constexpr std::string_view kEngineLoggerName = "engine";

  explicit EngineLogTarget(std::string name);
  const std::string& name() const { return name_; }

  // Adds the target to the logger; false (and nothing added) for the engine's own logger.
  static bool AttachTo(const base::LoggerPtr& logger,
                       const std::shared_ptr<EngineLogTarget>& target);

  void log(const spdlog::details::log_msg& message) override;
  void flush() override {}
  // The layout is the target's own: a logger passes its formatter to its sinks, and that one
  // would put a time stamp and the level into every engine-log line.
  void set_pattern(const std::string&) override {}
  void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

 private:
  std::string name_;
  // Guards the formatter only, and is never held while the line goes to the engine log: that
  // takes the logger registry's lock, which the registry holds while it hands a new logger's
  // formatter to its sinks, so holding both in the other order could deadlock.
  std::mutex mutex_;
  std::unique_ptr<spdlog::formatter> formatter_;
};

}  // namespace frontend
