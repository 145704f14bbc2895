#pragma once

// The game's own account registration: a name, a password typed twice and a further text; a
// registered account is signed in at once. When that sign-in fails, the linked sign-in form
// takes over with the name and password filled in. UpperCaseCaption shows a caption in capitals.
//
//   form->Register();   // the mismatch text, or the registration and then the sign-in
//
// Our rules beyond the form's own: the password is never logged or kept by the form (only the
// input fields hold it, and a mismatch clears both); a refused registration shows the service's
// error key translated, never the raw exception text. Main thread only.

#include <string_view>

#include "frontend/menus/login_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class RegistrationForm final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RegistrationForm);

  static constexpr std::string_view kMismatchKey = "register.mismatch";
  static constexpr std::string_view kRegisteredKey = "register.done";
  static constexpr std::string_view kFailedKey = "register.failed";  // {reason}
  static constexpr std::string_view kUnknownErrorKey = "register.error";

  platform::engine::Ref<platform::engine::InputField> NameInput;
  platform::engine::Ref<platform::engine::InputField> PasswordInput;
  platform::engine::Ref<platform::engine::InputField> RepeatInput;
  platform::engine::Ref<platform::engine::InputField> FurtherInput;
  platform::engine::Ref<platform::engine::Text> StatusText;
  platform::engine::Ref<LoginPanel> SignInForm;

  void SetStatus(const std::string& text);
  void Register();
};

class UpperCaseCaption final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(UpperCaseCaption);

  static constexpr std::string_view kCaptionKey = "register.caption";
  platform::engine::Ref<platform::engine::Text> text;

 protected:
  void Start() override;
};

}  // namespace frontend
