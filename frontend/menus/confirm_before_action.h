#pragma once

// Before an online feature that shows the player's name to others: makes sure the online user
// has a proper name. Run either runs the action at once (the service does not require a name)
// or shows the shared popup with a name entry; the typed name is checked here (3 to 12 UTF-16
// units, every character in the allowed ranges), sent to the online service, stored in the
// signed-in user record, and only then does the action run.
//
//   ConfirmBeforeAction::Run([] { ShowOnlineArea(); });
//   StringUtil::IsDigitsOnly("12345");        // true: a name the service assigned
//
// Failures show in the name entry itself (its text, or its placeholder when empty); the entry's
// input and button stay disabled while a request runs. Main thread only.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "frontend/ui/popups/global_popup.h"

namespace frontend {

class StringUtil {
 public:
  // Every UTF-16 unit in '0'..'9'; true for the empty text.
  static bool IsDigitsOnly(std::string_view text);
};

// The parts of the popup that the name entry uses.
struct NameEntryView {
  platform::engine::Ref<GlobalPopup> popup;

  // Writes a message into the input's visible text: its text when it holds text, else its
  // placeholder.
  void Refresh(const std::string& message) const;
  void SetInteractable(bool interactable) const;
  void SetBusy(bool busy) const;
};

class ConfirmBeforeAction {
 public:
  static constexpr std::size_t kMinNameUnits = 3;
  static constexpr std::size_t kMaxNameUnits = 12;
  static constexpr std::string_view kPromptMessageKey = "name.prompt.message";
  static constexpr std::string_view kPromptButtonKey = "name.prompt.confirm";
  static constexpr std::string_view kPromptThirdKey = "name.prompt.hint";
  // The server's error keys (the online service sends them in its error replies).
  static constexpr std::string_view kNameLengthKey = "error.name_length";
  static constexpr std::string_view kInvalidNameKey = "error.name_invalid";
  static constexpr std::string_view kRefreshUserKey = "error.name_refresh_user";
  static constexpr std::string_view kNameTakenKey = "error.name_taken";
  static constexpr std::string_view kNameForbiddenKey = "error.name_forbidden";
  static constexpr std::string_view kNameUnchangedKey = "error.name_unchanged";
  static constexpr std::string_view kConnectionErrorKey = "error.connection";

  static void Run(std::function<void()> action);
  static void SubmitName(const NameEntryView& view, const std::string& name,
                         std::function<void()> action);
  // Shows a failed request's reason in the view; rethrows what it does not know.
  static void ShowRequestError(const std::exception_ptr& error, const NameEntryView& view);
  // The local rules: the key of the first broken one, empty when the name passes.
  static std::string_view CheckName(std::string_view name);
};

}  // namespace frontend
