#pragma once

// The external-account adapters: one sign-in attempt on Facebook, Twitter, Game Center or Sign
// in with Apple handed back as one QVThirdAccount, the application events the platforms need,
// the Facebook share, and the watch for a change of Game Center player. Over the vendor
// stand-ins of platform/vendors (Registry).
//
//   ThirdAccountLoginSDK::LoginByGameCenter(top, [](const QVThirdAccount& a) { ... });
//
// Every attempt is answered exactly once, on the thread the platform answers on. Game Center
// and Apple run one attempt at a time: a second one while the first waits is answered at once
// as failed with kBusyCode, and never takes the first one's answer. No adapter shows a
// message, and none logs a token, secret, signature or credential.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "accountsdk/login/qv_third_account.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/types.h"

namespace platform::phone {
class ViewController;
}

namespace accountsdk {

using ThirdAccountResult = std::function<void(const QVThirdAccount&)>;
using ShareResult = std::function<void(const std::string&)>;

// The error code of an attempt refused because another one of its kind is waiting.
inline constexpr int64_t kBusyCode = -16;

class LoginByFacebook {
 public:
  static void LoginInfoFromViewController(platform::phone::ViewController* vc,
                                          ThirdAccountResult result);
  static void LogOut();
  static bool IsLogin();
  // Parameters: {"type": "1" link, "2" photo, "3" video, "linkUrl", "photoUri", "videoUrl",
  // "description"}. `callback` gets {"status", "message"}: "1" shared, "-1" failed, "-2"
  // cancelled; a share of no known type fails at once.
  static void ShareFaceBook(const std::string& parametersJson, platform::phone::ViewController* vc,
                            ShareResult callback);
  // The photo of a share, from a file, else fetched over HTTPS (time-out, size cap); `done`
  // gets nullptr when there is none.
  static void LoadSharePhoto(const std::string& photoUri,
                             std::function<void(std::shared_ptr<const void>)> done);
  static constexpr double kPhotoTimeoutSeconds = 10;
  static constexpr std::size_t kMaxPhotoBytes = 8u << 20;
};

class LoginByTwitter {
 public:
  static void LoginInfoFromViewController(platform::phone::ViewController* vc,
                                          ThirdAccountResult result);
};

class LoginByGameCenter {
 public:
  static LoginByGameCenter& ShareInstance();
  void LoginInfoFromViewController(platform::phone::ViewController* vc, ThirdAccountResult result);
  // The signature of the authenticated player.
  static void LoadGameCenterVerification(QVThirdAccount account, ThirdAccountResult result);
  static bool IsGameCenterAvailable();
  // Watches for a change of player; the block offers the switch.
  void AddSwitchGCAccountNotification(std::function<void()> block);
  void SwitchGCAccount();

  static constexpr const char* kStoredPlayerKey = "GAMECENTER_ACCOUNT_KEY_QVACCOUNT";

 private:
  LoginByGameCenter() = default;
  void Answer(const QVThirdAccount& account);

  std::mutex mutex_;
  ThirdAccountResult pending_;
  std::function<void()> switchAccount_;
  platform::phone::ObserverToken observer_;
};

class QVAppleLoginUtil {
 public:
  using AuthorizationBlock =
      std::function<void(const std::optional<platform::phone::Value>& result, int64_t error)>;
  static constexpr const char* kUserIdentifierKey = "kAppleIDUserIdentifier";

  static QVAppleLoginUtil& GetIntance();
  static std::optional<std::string> GetAppleIDUserIdentifier();
  static void SetAppleIDUserIdentifier(const std::optional<std::string>& user);
  // The stored user's credential is still authorised; on the main queue.
  static void MonitorSignInWithAppleState(std::function<void(bool)> done);

  // Starts an authorization (system 13 on); its answer goes to the block installed.
  void AuthorizationAppleID();
  void AuthorizationAppleIDHandler(AuthorizationBlock block);
  void PerfomExistingAccountSetupFlows();

 private:
  QVAppleLoginUtil() = default;
  void Perform(bool withPassword);
  void Deliver(const std::optional<platform::phone::Value>& result, int64_t error);

  std::mutex mutex_;
  AuthorizationBlock block_;
  // An authorization was started and not answered yet.
  bool running_ = false;
  // Its answer, when it came before a block was installed.
  std::optional<std::pair<std::optional<platform::phone::Value>, int64_t>> early_;
};

class LoginByApple {
 public:
  static void LoginInfoFromViewController(platform::phone::ViewController* vc,
                                          ThirdAccountResult result);
};

class ThirdAccountLoginSDK {
 public:
  static bool DidFinishLaunchingWithOptions(const platform::phone::Value& options);
  // True when Facebook or Twitter takes the URL (both are asked).
  static bool OpenUrl(const std::string& url, const platform::phone::Value& options);
  static bool OpenUrlFromSource(const std::string& url, const std::string& sourceApplication,
                                const platform::phone::Value& annotation);
  static void ApplicationDidBecomeActive();
  static void SetTwitterKey(const std::string& key, const std::string& secret);
  static void LoginByFacebook(platform::phone::ViewController* vc, ThirdAccountResult result);
  static void LoginByTwitter(platform::phone::ViewController* vc, ThirdAccountResult result);
  static void LoginByGameCenter(platform::phone::ViewController* vc, ThirdAccountResult result);
  static void LoginByApple(platform::phone::ViewController* vc, ThirdAccountResult result);
  static void AddGameCenterNotification(std::function<void()> block);
};

}  // namespace accountsdk
