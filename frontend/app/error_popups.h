#pragma once

// The one shared popup that tells the player the online service cannot be reached. Every caller
// that meets a network failure asks for it; while it is open further failures get the same
// popup instead of stacking new ones, and once the player closed it (or its object went some
// other way) the next failure opens a new one.
//
//   promise.Catch([](const std::exception_ptr& e) {
//     if (!ErrorPopups::ShowForException(e)) std::rethrow_exception(e);
//   });
//
// Main thread only.

#include <exception>
#include <string_view>

#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class ErrorPopups {
 public:
  static constexpr std::string_view kConnectionErrorMessageKey = "popup.connection_error.message";
  static constexpr std::string_view kConnectionErrorButtonKey = "common.ok";

  // The open connection-error popup, made when there is none.
  static platform::engine::Ref<GlobalPopup> GetConnectionErrorPopup();
  // The connection-error popup for a request that failed with a network error; none for every
  // other failure (an HTTP error, another exception, no exception), which the caller passes on.
  static platform::engine::Ref<GlobalPopup> ShowForException(const std::exception_ptr& exception);
};

}  // namespace frontend
