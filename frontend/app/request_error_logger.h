#pragma once

// RequestErrorLogger: the log line of a failed request nobody shows. A record the online service
// does not have (a request failure with status 404) is ordinary: one information line; any other
// failure is an error line with the exception.
//
//   service->GetBuildInfo().Catch(RequestErrorLogger::Log).Done();
//
// Main thread only (it writes the engine's log).

#include <exception>

namespace frontend {

class RequestErrorLogger {
 public:
  // The information line of a 404.
  static constexpr const char* kNotFoundText = "request: the online service has no such record";

  static void Log(const std::exception_ptr& error);
};

}  // namespace frontend
