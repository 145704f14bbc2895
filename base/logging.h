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
}

namespace base {

using LoggerPtr = std::shared_ptr<spdlog::logger>;

// The logger of that name, created on first use. Thread-safe.
LoggerPtr GetLogger(std::string_view name);

}  // namespace base
