#include "base/logging.h"

#include <spdlog/sinks/sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace base {
namespace {

// The one sink of every named logger. It hands each line to the newest route its logger is not
// excepted from, else to standard error. Rerouting changes only this sink's list, under its own
// lock: a logger's sink list is never changed while other threads write through it (a pool
// thread's line during the game's start once walked a list that was being rewritten).
class RoutedSink final : public spdlog::sinks::sink {
 public:
  void log(const spdlog::details::log_msg& message) override {
    // Written to outside the lock: a target may itself log (the engine's log target writes
    // through the engine's logger, which comes back here).
    const std::shared_ptr<spdlog::sinks::sink> to = TargetOf(message.logger_name);
    if (to->should_log(message.level)) to->log(message);
  }

  void flush() override {
    for (const auto& to : Targets()) to->flush();
  }

  // Each target keeps its own layout: a logger hands its formatter to its sinks, and one target
  // shared by every logger would otherwise take the layout of whichever logger was made last.
  void set_pattern(const std::string&) override {}
  void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

  void Route(std::shared_ptr<spdlog::sinks::sink> to, std::string_view except) {
    const std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const Entry& entry) { return entry.to == to; });
    routes_.push_back({std::move(to), std::string(except)});
  }

  void StopRouting(const std::shared_ptr<spdlog::sinks::sink>& to) {
    const std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const Entry& entry) { return entry.to == to; });
  }

 private:
  struct Entry {
    std::shared_ptr<spdlog::sinks::sink> to;
    std::string except;  // the one logger that keeps writing where it wrote before
  };

  std::shared_ptr<spdlog::sinks::sink> TargetOf(spdlog::string_view_t logger) const {
    const std::string_view name(logger.data(), logger.size());
    const std::lock_guard lock(mutex_);
    for (auto at = routes_.rbegin(); at != routes_.rend(); ++at) {
      if (at->except != name) return at->to;
    }
    return standardError_;
  }

  std::vector<std::shared_ptr<spdlog::sinks::sink>> Targets() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<spdlog::sinks::sink>> all{standardError_};
    for (const Entry& entry : routes_) all.push_back(entry.to);
    return all;
  }

  mutable std::mutex mutex_;
  std::vector<Entry> routes_;  // oldest first
  const std::shared_ptr<spdlog::sinks::sink> standardError_ =
      std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
};

// Never destroyed: a background thread may still write a line while the program's statics end.
const std::shared_ptr<RoutedSink>& Routed() {
  static const auto* routed = new std::shared_ptr<RoutedSink>(std::make_shared<RoutedSink>());
  return *routed;
}

// The named loggers by name, never destroyed either: the phone layer's pool is not stopped when
// the program ends, and a line written from it meanwhile found its logger in spdlog's registry
// after the registry had been destroyed. The registry holds them too, for its global settings
// (flush_on, set_level) and spdlog::apply_all.
struct Named {
  std::mutex mutex;
  std::unordered_map<std::string, LoggerPtr> loggers;
};

Named& Loggers() {
  static auto* named = new Named;
  return *named;
}

}  // namespace

LoggerPtr GetLogger(std::string_view name) {
  Named& named = Loggers();
  const std::lock_guard lock(named.mutex);
  std::string key(name);
  if (const auto found = named.loggers.find(key); found != named.loggers.end()) {
    return found->second;
  }
  LoggerPtr logger = std::make_shared<spdlog::logger>(key, Routed());
  try {
    spdlog::initialize_logger(logger);
  } catch (const spdlog::spdlog_ex&) {
    // One registered by other means under this name is kept as it is.
    if (LoggerPtr registered = spdlog::get(key)) logger = std::move(registered);
  }
  named.loggers.emplace(std::move(key), logger);
  return logger;
}

void RouteLoggersTo(std::shared_ptr<spdlog::sinks::sink> sink, std::string_view except) {
  if (sink) Routed()->Route(std::move(sink), except);
}

void StopRoutingLoggers(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  Routed()->StopRouting(sink);
}

}  // namespace base
