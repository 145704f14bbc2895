#pragma once

// Named loggers, one per class. A logger is created on first use with the process's default
// sink (standard error unless a host sets others); hosts and tests may add sinks to it or
// replace it in spdlog's registry.
//
// This header only forward-declares the logger, so that including a class's header does not
// pull spdlog into every file; a source file that writes lines includes <spdlog/spdlog.h>.
//
//   // widget.cpp
//   #include <spdlog/spdlog.h>
//   #include "base/logging.h"
//   base::GetLogger("Widget")->warn("{} has no parent", name);
//
// Never log a secret, password, token or key.

#include <memory>
#include <string_view>

namespace spdlog {
class logger;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace base {

using LoggerPtr = std::shared_ptr<spdlog::logger>;

// The logger of that name, created on first use. Thread-safe.
LoggerPtr GetLogger(std::string_view name);

// From now on every logger but `except` writes to `sink` in place of standard error: those that
// exist already and those created later. Sinks a logger was given besides stay. Thread-safe.
// Call it before other threads log: a logger's sinks are not guarded against writers.
void RouteLoggersTo(std::shared_ptr<spdlog::sinks::sink> sink, std::string_view except);
// Undoes RouteLoggersTo(sink): the loggers write to standard error again. Nothing when another
// sink has been routed to since.
void StopRoutingLoggers(const std::shared_ptr<spdlog::sinks::sink>& sink);

}  // namespace base
