#include "base/logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace base {
namespace {

struct Routing {
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::sink> sink;  // none: new loggers write to standard error
  std::string except;
};

Routing& Route() {
  static Routing routing;
  return routing;
}

bool IsStandardError(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  return std::dynamic_pointer_cast<spdlog::sinks::stderr_color_sink_mt>(sink) != nullptr;
}

// Puts `sink` in place of the logger's standard-error sink; other sinks (a test's capture) stay.
void Reroute(spdlog::logger& logger, const std::shared_ptr<spdlog::sinks::sink>& sink) {
  auto& sinks = logger.sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), IsStandardError), sinks.end());
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

}  // namespace

LoggerPtr GetLogger(std::string_view name) {
  const std::string key(name);
  if (auto existing = spdlog::get(key)) return existing;
  Routing& route = Route();
  const std::lock_guard lock(route.mutex);
  if (auto existing = spdlog::get(key)) return existing;  // another thread made it meanwhile
  try {
    if (route.sink && key != route.except) {
      auto logger = std::make_shared<spdlog::logger>(key, route.sink);
      spdlog::initialize_logger(logger);
      return logger;
    }
    return spdlog::stderr_color_mt(key);
  } catch (const spdlog::spdlog_ex&) {
    return spdlog::get(key);
  }
}

void RouteLoggersTo(std::shared_ptr<spdlog::sinks::sink> sink, std::string_view except) {
  Routing& route = Route();
  const std::lock_guard lock(route.mutex);
  route.sink = sink;
  route.except = std::string(except);
  spdlog::apply_all([&](const LoggerPtr& logger) {
    if (logger->name() != route.except) Reroute(*logger, sink);
  });
}

void StopRoutingLoggers(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  Routing& route = Route();
  const std::lock_guard lock(route.mutex);
  if (route.sink != sink) return;
  route.sink = nullptr;
  spdlog::apply_all([&](const LoggerPtr& logger) {
    auto& sinks = logger->sinks();
    const auto at = std::find(sinks.begin(), sinks.end(), sink);
    if (at == sinks.end()) return;
    sinks.erase(at);
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  });
}

}  // namespace base
