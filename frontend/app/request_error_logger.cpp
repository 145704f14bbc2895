/*
 * Sorts a failed request into a plain log line for status 404 or a logged exception for anything
 * else, by rethrowing it to learn its type.
 */
#include "frontend/app/request_error_logger.h"

#include "frontend/app/http_response.h"
#include "platform/engine/core/debug.h"

namespace frontend {

void RequestErrorLogger::Log(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined, so this case is handled first.
  if (!error) {
    platform::engine::Debug::LogError("request: failed without an error");
    return;
  }
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& failure) {
    if (failure.StatusCode == 404) {
      platform::engine::Debug::Log(kNotFoundText);
      return;
    }
    platform::engine::Debug::LogException(error);
  } catch (...) {
    platform::engine::Debug::LogException(error);
  }
}

}  // namespace frontend
