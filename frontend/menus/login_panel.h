#pragma once

// The online service's own name-and-password login: a panel with the two fields and a button.
// After the login, signed in or not, it starts the profile's cloud synchronisation. ShowSyncPrompt
// offers the same synchronisation in a two-button popup; AccountLinks opens the account page.
//
//   panel->LoginButton = loginButtonObject;         // Start wires its button
//   panel->LoggedIn.AddListener([] { ... });        // after a successful login
//
// A refused login leaves the panel open with "Login failed: " and the reason; nothing is
// retried. ShowAfterLogin is shown once, after the first successful login. Main thread only.

#include <string_view>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LoginPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginPanel);

  static constexpr std::string_view kLoggedInText = "Logged in";
  static constexpr std::string_view kFailedPrefix = "Login failed: ";
  static constexpr std::string_view kSyncTitleKey = "profile.sync.title";
  static constexpr std::string_view kSyncMessageKey = "profile.sync.message";
  static constexpr std::string_view kSyncYesKey = "profile.sync.yes";
  static constexpr std::string_view kSyncNoKey = "profile.sync.no";

  platform::engine::Ref<platform::engine::GameObject> LoginButton;
  platform::engine::Ref<platform::engine::InputField> NameInput;
  platform::engine::Ref<platform::engine::InputField> PasswordInput;
  platform::engine::Ref<platform::engine::Text> StatusText;
  platform::engine::EngineEvent<> LoggedIn;
  platform::engine::EngineEvent<> Closed;
  platform::engine::Ref<platform::engine::GameObject> ShowAfterLogin;

  void OnLoginClicked();
  void Close() { Closed.Invoke(); }
  static void ShowSyncPrompt();

 protected:
  void Start() override;
};

class AccountLinks {
 public:
  static constexpr std::string_view kAccountPageAddress = "https://deposits.example/account";
  static void OpenAccountPage();
};

}  // namespace frontend
