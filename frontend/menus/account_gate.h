#pragma once

// Puts the player in front of a login before an online feature. Three ways of getting a promise
// that tells whether the player is signed in to the online service: a global popup, the login
// prompt made from its prefab, or the account SDK's own login. Each resolves at once with true
// for a player who is signed in, and shows nothing then.
//
//   AccountGate::RequireSdkLogin().Then([](bool signedIn) { if (signedIn) OpenOnlineArea(); });
//
// RequireLoginPopup resolves with false whenever the popup was needed (the caller asks
// IsLoggedIn again); the prompt and SDK ways tell the player (kNotSignedInKey) when they end
// with false. The SDK way is settled only by the SDK's login-finished event. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/event.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

// The login prompt's component: a question with two answers, each raising one of its two events
// once, after which the prompt goes. SignIn (its Sign in button) starts the account SDK's login
// and raises Accepted only once the player is signed in to the online service, else Declined;
// Decline (its Cancel) raises Declined at once.
class LoginPrompt final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginPrompt);

  // The prompt's own overlay canvas lies above the menus and below the global popup, which
  // tells a player who did not sign in.
  static constexpr int32_t kSortingOrder = 900;
  static constexpr std::string_view kMessageKey = "account.prompt.message";
  static constexpr std::string_view kSignInKey = "account.game.sign_in";
  static constexpr std::string_view kDeclineKey = "common.cancel";

  platform::engine::EngineEvent<> Accepted;
  platform::engine::EngineEvent<> Declined;

  void SignIn();
  void Decline();

 protected:
  void OnDestroy() override;

 private:
  void Answer(bool signedIn);

  bool asked_ = false;     // a sign-in is under way
  bool answered_ = false;  // one of the events was raised
  base::Subscription loginFinished_;
};

// The yes/no questions of the popups: a question with two captions, answered through a promise.
class IPromptService {
 public:
  virtual ~IPromptService() = default;
  virtual Promise<bool> Ask(const std::string& question, const std::string& yes,
                            const std::string& no) = 0;
};

class AccountGate {
 public:
  static constexpr std::string_view kLoginPromptPath = "UI/Menus/LoginPrompt";
  static constexpr std::string_view kNotSignedInKey = "account.not_signed_in";
  static constexpr std::string_view kPromptServiceCreatedText =
      "AccountGate: the prompt service is created";

  // Created (and logged) on first use.
  static IPromptService& PromptService();
  static bool IsLoggedIn();
  static Promise<bool> RequireLoginPopup();
  static Promise<bool> RequireLoginPrompt();
  static Promise<bool> RequireSdkLogin();
  // A new login prompt from its prefab; null, with an error logged, when it is not registered.
  static platform::engine::Ref<LoginPrompt> LoadLoginPrompt();
};

// The prefab factory of kLoginPromptPath: over a shade that keeps the screen below from taps, a
// panel with the prompt's message and its Sign in and Cancel buttons side by side, of one size;
// object paths LoginPrompt/Window/Message, Window/Buttons/Accept and Window/Buttons/Decline.
platform::engine::Ref<platform::engine::GameObject> BuildLoginPromptPrefab();

}  // namespace frontend
