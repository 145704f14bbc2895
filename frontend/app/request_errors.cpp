/*
 * Turns failed requests into log entries and popups, and offers the same handling as promise
 * handlers. Show does the work; the two shared handlers differ only in whether an untranslated key
 * may be shown, and the Catch functions attach them to a promise. The 404 handler is separate and
 * runs a caller's action instead.
 */
#include "frontend/app/request_errors.h"

#include <string>
#include <utility>

#include "frontend/app/http_response.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"

namespace frontend {

using namespace platform::engine;

void RequestErrors::Show(const std::exception_ptr& exception, bool showRawKey) {
  if (!exception) throw std::invalid_argument("RequestErrors::Show: no exception");
  try {
    // Only request failures are caught; an exception of another type leaves Show again, for the
    // caller to deal with.
    std::rethrow_exception(exception);
  } catch (const HttpRequestException& failure) {
    Debug::LogException(failure);
    if (failure.StatusCode != 400) return;
    const std::string key = failure.ErrorKey();
    // A key with a translation shows the translated text. One without it, or before the texts are
    // loaded, appears as it is if showRawKey is set, and otherwise nothing pops up.
    if (Localization::IsLoaded() && !key.empty() && Localization::HasKey(key)) {
      GlobalPopup::ShowMessage(Localization::Get(key));
    } else if (showRawKey && !key.empty()) {
      GlobalPopup::ShowMessage(key);
    }
  }
}

const ExceptionAction& RequestErrors::ShowHandler() {
  static const ExceptionAction handler = [](const std::exception_ptr& e) { Show(e, false); };
  return handler;
}

const ExceptionAction& RequestErrors::ShowRawHandler() {
  static const ExceptionAction handler = [](const std::exception_ptr& e) { Show(e, true); };
  return handler;
}

ExceptionAction RequestErrors::NotFoundHandler(std::function<void()> action) {
  return [action = std::move(action)](const std::exception_ptr& exception) {
    try {
      std::rethrow_exception(exception);
    } catch (const HttpRequestException& failure) {
      // Other statuses are rethrown, so the action stands for a missing record alone.
      if (failure.StatusCode != 404) throw;
      if (action) action();
    }
  };
}

Promise<> RequestErrors::CatchAndShow(const Promise<>& promise) {
  return promise.Catch(ShowHandler());
}

Promise<> RequestErrors::CatchAndShowRaw(const Promise<>& promise) {
  return promise.Catch(ShowRawHandler());
}

Promise<> RequestErrors::CatchNotFound(const Promise<>& promise, std::function<void()> action) {
  return promise.Catch(NotFoundHandler(std::move(action)));
}

}  // namespace frontend
