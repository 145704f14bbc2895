#pragma once

// The SDK login of the bridge: starts the SDK login, turns its result into a sign-in with the
// game's online service, and handles the SDK's logout and quit.
//
//   QuorvelSdkBase::Instance().SetLoginCallback(&QuorvelSdkLogin::OnLoginResult);
//   auto s = QuorvelSdkBase::LoginFailed().Subscribe([](bool signedIn) { ... });  // first value
//   QuorvelSdkLogin::StartLogin();
//
// A sign-in that completes (callback, token post, then the profile's cloud comparison, whatever
// its answer) raises LoginFailed with true and then, as the attempt ends, once more with false; a
// failure raises only false. Listeners take the first value. The start screen is the title scene
// (SceneLoader::kTitleScene): an SDK logout, or a login that failed after the SDK accepted it,
// returns there from any other scene (SceneLoader::LaunchFromPublisherBridge(false), no intro);
// a complete sign-in leaves the player where they are. The login text carries tokens: only its
// status is ever logged. Main thread only.

#include <string>
#include <string_view>

namespace frontend {

class QuorvelSdkLogin {
 public:
  // How long the SDK's login serves for online sign-ins without asking the SDK again.
  static constexpr int64_t kSdkLoginLifetimeSeconds = 7 * 24 * 3600;

  static void StartLogin();
  static void OnLoginResult(const std::string& text);
  static void OnLogoutMessage(const std::string& text);
  static void OnQuitMessage(const std::string& text);
  static void OnLogoutResult();
  static void OnExitConfirmed();
};

}  // namespace frontend
