/*
 * Shows a single connection-error popup, whose reference in a function-local static decides
 * between reuse and creation. ShowForException filters failures and passes network ones to
 * GetConnectionErrorPopup, while the close callback clears the reference.
 */
#include "frontend/app/error_popups.h"

#include <string>
#include <utility>

#include "frontend/app/http_response.h"
#include "frontend/core/localization.h"

namespace frontend {

using platform::engine::Ref;

namespace {

// Dead once its object is destroyed, whichever way: then it counts as absent.
Ref<GlobalPopup>& CachedPopup() {
  static Ref<GlobalPopup> popup;
  return popup;
}

// Run by every button that closes the popup.
const PopupCallback& CloseCallback() {
  static const PopupCallback callback = [](const std::string&) { CachedPopup() = nullptr; };
  return callback;
}

}  // namespace

Ref<GlobalPopup> ErrorPopups::GetConnectionErrorPopup() {
  Ref<GlobalPopup>& cached = CachedPopup();
  if (cached) return cached;
  GlobalPopupArgs args;
  args.Message = Localization::Get(kConnectionErrorMessageKey);
  args.FirstButtonText = Localization::Get(kConnectionErrorButtonKey);
  args.ShowFirstButton = true;
  args.ShowSecondButton = false;
  args.ShowThirdButton = true;
  args.ShowInput = false;
  args.KeepOpenOnFirst = false;
  args.OnAnyButton = CloseCallback();
  // Writes through the reference into the static, so the next call finds this popup.
  cached = GlobalPopup::Show(std::move(args)).popUp;
  return cached;
}

Ref<GlobalPopup> ErrorPopups::ShowForException(const std::exception_ptr& exception) {
  // Rethrowing a null exception_ptr is undefined behaviour, so this check must come first.
  if (!exception) return nullptr;
  try {
    // An exception_ptr reveals its type only by being rethrown and caught; both handlers keep it
    // from leaving this method.
    std::rethrow_exception(exception);
  } catch (const HttpRequestException& failure) {
    if (failure.IsNetworkError) return GetConnectionErrorPopup();
  } catch (...) {
  }
  return nullptr;
}

}  // namespace frontend
