#pragma once

// Named loggers of the simulation library, one per class. A logger is created on first use
// with the process's default sinks (standard error unless a host sets others); hosts and tests
// may add sinks to it or replace it in spdlog's registry.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace simulation {

std::shared_ptr<spdlog::logger> GetLogger(const std::string& name);

}  // namespace simulation
