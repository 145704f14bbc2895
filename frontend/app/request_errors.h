#pragma once

// The standard end of a request chain: a failed request is logged and, when the online service
// rejected its input (status 400), the player sees the service's error key translated in a
// message popup; or a missing item (status 404) becomes an ordinary branch of the caller.
//
//   RequestErrors::CatchAndShow(service->PostDeviceInfo(text).Then([] { ... })).Done();
//   RequestErrors::CatchNotFound(fetch, [] { UseDefaults(); }).Done();
//
// Show rethrows anything that is not an HttpRequestException (an absent exception included), so
// such a failure passes on as the rejection of the returned promise. The error key is
// HttpRequestException::ErrorKey (the "error" member of the reply). Main thread only.

#include <exception>
#include <functional>

#include "frontend/util/promise.h"

namespace frontend {

class RequestErrors {
 public:
  static Promise<> CatchAndShow(const Promise<>& promise);
  static Promise<> CatchAndShowRaw(const Promise<>& promise);
  // Runs `action` (when given) for a status-404 HttpRequestException; rethrows anything else.
  static Promise<> CatchNotFound(const Promise<>& promise, std::function<void()> action);

  // Logs the request failure; for status 400 shows the key's text in the current language, or
  // the bare key when showRawKey is set and the language lacks it.
  static void Show(const std::exception_ptr& exception, bool showRawKey);
  // The error action of CatchNotFound.
  static ExceptionAction NotFoundHandler(std::function<void()> action);
  // The shared error actions of Show with the raw-key flag off and on (made on first use).
  static const ExceptionAction& ShowHandler();
  static const ExceptionAction& ShowRawHandler();
};

}  // namespace frontend
