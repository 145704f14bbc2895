#include "accountsdk/login/third_account_login_sdk.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/sdk_exchange.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/qv_fb_share_model.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "base/logging.h"
#include "platform/phone/codecs.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/file_util.h"
#include "platform/phone/image.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/secret.h"
#include "platform/phone/url.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;
using platform::vendors::Registry;

auto ThirdAccountLoginSDKLog() { return base::GetLogger("ThirdAccountLoginSDK"); }

std::string ShareText(const char* status, const std::string& message) {
  return Value{{"status", status}, {"message", message}}.dump();
}

}  // namespace

// ---- Facebook ----

void LoginByFacebook::LoginInfoFromViewController(platform::phone::ViewController* vc,
                                                  ThirdAccountResult result) {
  auto& facebook = Registry::Get().Facebook();
  // The name comes again once the profile has loaded; the record is answered then.
  auto finish = [result](QVThirdAccount account) {
    Registry::Get().Facebook().LoadCurrentProfile([result, account]() mutable {
      account.userName = Registry::Get().Facebook().CurrentProfileName();
      if (result) result(account);
    });
  };
  auto fill = [](QVThirdAccount& account) {
    if (const auto token = Registry::Get().Facebook().CurrentToken()) {
      account.userID = token->userId;
      account.token = token->token;
    }
    account.userName = Registry::Get().Facebook().CurrentProfileName();
    account.netCode = QVThirdAccount::kObtained;
  };
  QVThirdAccount account;
  if (facebook.CurrentToken()) {
    fill(account);
    finish(account);
    return;
  }
  facebook.LogIn({"public_profile", "email"}, vc,
                 [result, fill, finish](const platform::vendors::FacebookLoginResult& r) {
                   QVThirdAccount a;
                   if (r.error) {
                     a.netCode = QVThirdAccount::kPlatformError;
                   } else if (r.cancelled) {
                     a.netCode = QVThirdAccount::kCancelled;
                   } else {
                     fill(a);
                     finish(a);
                     return;
                   }
                   if (result) result(a);
                 });
}

void LoginByFacebook::LogOut() { Registry::Get().Facebook().LogOut(); }

bool LoginByFacebook::IsLogin() { return Registry::Get().Facebook().CurrentToken().has_value(); }

void LoginByFacebook::LoadSharePhoto(const std::string& photoUri,
                                     std::function<void(std::shared_ptr<const void>)> done) {
  if (auto image = platform::phone::Image::FromFile(photoUri)) {
    done(image);
    return;
  }
  // Not a readable file: fetched, never on the caller's thread, only over HTTPS, bounded.
  const auto url = platform::phone::Url::Parse(photoUri);
  if (!url || url->Scheme() != "https") {
    done(nullptr);
    return;
  }
  platform::phone::UrlRequest request;
  request.url = photoUri;
  request.method = "GET";
  request.timeout = kPhotoTimeoutSeconds;
  SdkExchange::Send(
      std::move(request),
      [done](const SdkExchange::Outcome& outcome) {
        if (outcome.error || outcome.status != 200 || !outcome.body ||
            outcome.body->size() > kMaxPhotoBytes) {
          done(nullptr);
          return;
        }
        done(platform::phone::Image::FromPng(*outcome.body));
      },
      /*parseJson=*/false);
}

void LoginByFacebook::ShareFaceBook(const std::string& parametersJson,
                                    platform::phone::ViewController* vc, ShareResult callback) {
  const QVFBShareModel model = QVFBShareModel::FromJson(parametersJson);
  const std::string& type = model.type;
  auto show = [vc, callback](platform::vendors::FacebookShareContent content) {
    platform::vendors::FacebookShareDelegate delegate;
    delegate.complete = [callback] {
      if (callback) callback(ShareText("1", "分享成功"));
    };
    delegate.fail = [callback](int64_t code) {
      if (callback) callback(ShareText("-1", "分享失败 " + std::to_string(code)));
    };
    delegate.cancel = [callback] {
      if (callback) callback(ShareText("-2", "取消分享"));
    };
    Registry::Get().Facebook().Share(content, vc, std::move(delegate));
  };
  platform::vendors::FacebookShareContent content;
  if (type == "1") {
    content.kind = platform::vendors::FacebookShareContent::Kind::Link;
    content.url = model.linkUrl;
    show(content);
  } else if (type == "3") {
    content.kind = platform::vendors::FacebookShareContent::Kind::Video;
    content.url = model.videoUrl;
    show(content);
  } else if (type == "2") {
    LoadSharePhoto(model.photoUri, [show, callback](std::shared_ptr<const void> image) {
      if (!image) {
        if (callback) callback(ShareText("-1", "分享失败 0"));
        return;
      }
      platform::vendors::FacebookShareContent photo;
      photo.kind = platform::vendors::FacebookShareContent::Kind::Photo;
      photo.photo = std::static_pointer_cast<const platform::phone::Image>(image);
      photo.userGenerated = true;
      show(photo);
    });
  } else if (callback) {
    // A share of no known kind is refused, so the caller is not left waiting.
    callback(ShareText("-1", "分享失败 0"));
  }
}

// ---- Twitter ----

void LoginByTwitter::LoginInfoFromViewController(platform::phone::ViewController*,
                                                 ThirdAccountResult result) {
  Registry::Get().Twitter().LogIn(
      [result](const std::optional<platform::vendors::TwitterSession>& session,
               const std::optional<platform::vendors::TwitterError>& error) {
        QVThirdAccount account;
        if (session) {
          account.netCode = QVThirdAccount::kObtained;
          account.userName = session->userName;
          account.userID = session->userId;
          account.token = session->authToken;
          account.otherDict = {{"authTokenSecret", session->authTokenSecret.Reveal()}};
        } else {
          account.errorCode = error ? error->code : 0;
          account.netCode =
              account.errorCode == 1 ? QVThirdAccount::kCancelled : QVThirdAccount::kFailed;
        }
        if (result) result(account);
      });
}

// ---- Game Center ----

LoginByGameCenter& LoginByGameCenter::ShareInstance() {
  static LoginByGameCenter* instance = new LoginByGameCenter();
  return *instance;
}

bool LoginByGameCenter::IsGameCenterAvailable() {
  return Registry::Get().GameCenter().Available() &&
         platform::phone::Device::SystemVersionAtLeast(4, 1);
}

void LoginByGameCenter::Answer(const QVThirdAccount& account) {
  ThirdAccountResult result;
  {
    std::lock_guard lock(mutex_);
    result = std::exchange(pending_, nullptr);
  }
  if (result) result(account);
}

void LoginByGameCenter::LoginInfoFromViewController(platform::phone::ViewController* vc,
                                                    ThirdAccountResult result) {
  {
    std::lock_guard lock(mutex_);
    if (pending_) {
      // One attempt at a time: this one is answered now, the waiting one keeps its answer.
      QVThirdAccount busy;
      busy.errorCode = kBusyCode;
      if (result) result(busy);
      return;
    }
    pending_ = std::move(result);
  }
  auto& gc = Registry::Get().GameCenter();
  if (gc.LocalPlayer().authenticated) {
    LoadGameCenterVerification(QVThirdAccount{}, [this](const QVThirdAccount& a) { Answer(a); });
    return;
  }
  gc.SetAuthenticateHandler([this, vc](platform::phone::ViewController* signIn,
                                       std::optional<int64_t> error) {
    if (signIn) {
      // The screen is presented; the handler comes again once the player is done.
      platform::phone::DispatchQueue::Main().Async([vc, signIn] {
        if (vc) vc->Present(signIn->shared_from_this(), true, {});
      });
      return;
    }
    if (error) {
      QVThirdAccount failed;
      failed.netCode = QVThirdAccount::kPlatformError;
      failed.errorCode = *error;
      if (*error == platform::vendors::GameCenterClient::kCancelledCode) {
        failed.netCode = QVThirdAccount::kCancelled;
      }
      Answer(failed);
      return;
    }
    LoadGameCenterVerification(QVThirdAccount{}, [this](const QVThirdAccount& a) { Answer(a); });
  });
}

void LoginByGameCenter::LoadGameCenterVerification(QVThirdAccount account,
                                                   ThirdAccountResult result) {
  Registry::Get().GameCenter().GenerateIdentitySignature(
      [account, result](const std::optional<platform::vendors::GameCenterSignature>& signature,
                        std::optional<int64_t> error) mutable {
        if (!signature) {
          account.errorCode = error.value_or(0);
          if (result) result(account);
          return;
        }
        const auto player = Registry::Get().GameCenter().LocalPlayer();
        account.userID = player.playerId;
        account.userName = player.alias;
        account.netCode = QVThirdAccount::kObtained;
        account.otherDict = {{"signature", platform::phone::Base64Encode(signature->signature)},
                             {"publicKeyUrl", signature->publicKeyUrl},
                             {"salt", platform::phone::Base64Encode(signature->salt)},
                             {"timestamp", signature->timestamp}};
        platform::phone::UserDefaults::Standard().Set(kStoredPlayerKey, player.playerId);
        if (result) result(account);
      });
}

void LoginByGameCenter::AddSwitchGCAccountNotification(std::function<void()> block) {
  auto token = platform::phone::NotificationCenter::Default().AddObserver(
      platform::vendors::GameCenterClient::kPlayerAuthenticationDidChange, nullptr,
      [this](const platform::phone::Notification&) { SwitchGCAccount(); });
  platform::phone::ObserverToken old;
  {
    std::lock_guard lock(mutex_);
    switchAccount_ = std::move(block);
    old = std::move(observer_);
    observer_ = std::move(token);
  }
  // The old observer goes outside the lock: its removal waits for a delivery that takes it.
}

void LoginByGameCenter::SwitchGCAccount() {
  const auto player = Registry::Get().GameCenter().LocalPlayer();
  if (!player.authenticated) return;
  const auto stored = platform::phone::UserDefaults::Standard().Get(kStoredPlayerKey);
  if (!stored || !stored->is_string() || stored->get<std::string>() == player.playerId) return;
  std::function<void()> block;
  {
    std::lock_guard lock(mutex_);
    block = switchAccount_;
  }
  std::vector<QVAlerActionContent> actions;
  actions.push_back({QVConnectAccount::Localized("QVSDKCancel"), nullptr});
  actions.push_back({QVConnectAccount::Localized("QVSDKLoad"), [block](const std::string&) {
                       if (block) block();
                     }});
  QVAlertView::ShareInstance().ShowAlertTitle(
      QVConnectAccount::Localized("QVSDKTips"),
      QVConnectAccount::Fill(QVConnectAccount::Localized("QVSDKNewAccount"), player.alias),
      std::move(actions), true);
}

// ---- Sign in with Apple ----

QVAppleLoginUtil& QVAppleLoginUtil::GetIntance() {
  static QVAppleLoginUtil* instance = new QVAppleLoginUtil();
  return *instance;
}

std::optional<std::string> QVAppleLoginUtil::GetAppleIDUserIdentifier() {
  const auto v = KeychainUtil::Load(kUserIdentifierKey);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

void QVAppleLoginUtil::SetAppleIDUserIdentifier(const std::optional<std::string>& user) {
  if (user) {
    KeychainUtil::Save(kUserIdentifierKey, *user);
  } else {
    KeychainUtil::Delete(kUserIdentifierKey);
  }
}

void QVAppleLoginUtil::MonitorSignInWithAppleState(std::function<void(bool)> done) {
  if (!platform::phone::Device::SystemVersionAtLeast(13)) return;
  auto answer = [done](bool ok) {
    platform::phone::DispatchQueue::Main().Async([done, ok] {
      if (done) done(ok);
    });
  };
  const auto user = GetAppleIDUserIdentifier();
  if (!user || user->empty()) {
    answer(false);
    return;
  }
  Registry::Get().AppleId().CredentialState(
      *user,
      [answer](platform::vendors::AppleIdCredentialState state, std::optional<int64_t> error) {
        using State = platform::vendors::AppleIdCredentialState;
        if (error) {
          ThirdAccountLoginSDKLog()->info("state is failure");
          answer(false);
        } else if (state == State::Authorized) {
          ThirdAccountLoginSDKLog()->info("Authorized");
          answer(true);
        } else {
          ThirdAccountLoginSDKLog()->info(state == State::Revoked    ? "Revoked"
                                          : state == State::NotFound ? "NotFound"
                                                                     : "CredentialTransferred");
          SetAppleIDUserIdentifier(std::nullopt);
          answer(false);
        }
      });
}

void QVAppleLoginUtil::AuthorizationAppleID() { Perform(false); }

void QVAppleLoginUtil::PerfomExistingAccountSetupFlows() { Perform(true); }

void QVAppleLoginUtil::Perform(bool withPassword) {
  if (!platform::phone::Device::SystemVersionAtLeast(13)) return;
  {
    std::lock_guard lock(mutex_);
    if (running_) {
      // The waiting authorization keeps its answer; this one is refused.
      ThirdAccountLoginSDKLog()->info("an Apple authorization is running already");
      return;
    }
    running_ = true;
    early_.reset();
  }
  std::vector<platform::vendors::AppleIdRequest> requests;
  requests.push_back({platform::vendors::AppleIdRequest::Kind::AppleId, {"email", "fullName"}});
  if (withPassword) requests.push_back({platform::vendors::AppleIdRequest::Kind::Password, {}});
  platform::vendors::AppleIdCallbacks callbacks;
  callbacks.appleId = [this](const platform::vendors::AppleIdCredential& c) {
    if (c.familyName && !c.familyName->empty()) {
      KeychainUtil::Save(
          c.user, Value{{"givenName", c.givenName.value_or("")}, {"familyName", *c.familyName}});
    }
    SetAppleIDUserIdentifier(c.user);
    Deliver(Value{{"user", c.user},
                  {"identityToken", c.identityToken.Reveal()},
                  {"authorizationCode", c.authorizationCode.Reveal()}},
            0);
  };
  callbacks.password = [this](const platform::vendors::ApplePasswordCredential&) {
    ThirdAccountLoginSDKLog()->info("a password credential came back");
    AuthorizationBlock block;
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      block = std::exchange(block_, nullptr);
    }
    // It carries no Apple account: a sign-in waiting on this authorization ends as failed
    // rather than waiting for ever and refusing every later one as busy.
    if (block) block(std::nullopt, 0);
  };
  callbacks.error = [this](int64_t code) { Deliver(std::nullopt, code); };
  Registry::Get().AppleId().Perform(requests, std::move(callbacks));
}

void QVAppleLoginUtil::AuthorizationAppleIDHandler(AuthorizationBlock block) {
  bool busy = false;
  bool start = false;
  std::optional<std::pair<std::optional<Value>, int64_t>> early;
  {
    std::lock_guard lock(mutex_);
    if (block_) {
      // Another attempt waits for its answer: this one is answered busy and takes nothing.
      busy = true;
    } else {
      block_ = block;
      early = std::exchange(early_, std::nullopt);
      // Nobody started an authorization for this attempt: it starts one itself.
      start = !early && !running_;
    }
  }
  if (busy) {
    if (block) block(std::nullopt, kBusyCode);
    return;
  }
  if (early) {
    Deliver(early->first, early->second);
  } else if (start) {
    AuthorizationAppleID();
  }
}

void QVAppleLoginUtil::Deliver(const std::optional<Value>& result, int64_t error) {
  AuthorizationBlock block;
  {
    std::lock_guard lock(mutex_);
    if (!block_) {
      // The answer came before the adapter installed its block: kept for it.
      early_ = std::make_pair(result, error);
      return;
    }
    block = std::exchange(block_, nullptr);
    running_ = false;
  }
  block(result, error);
}

void LoginByApple::LoginInfoFromViewController(platform::phone::ViewController*,
                                               ThirdAccountResult result) {
  QVAppleLoginUtil::GetIntance().AuthorizationAppleIDHandler(
      [result](const std::optional<Value>& answer, int64_t error) {
        QVThirdAccount account;
        if (answer) {
          account.netCode = QVThirdAccount::kObtained;
          const std::string user = answer->value("user", std::string());
          account.userID = user;
          if (const auto names = KeychainUtil::Load(user); names && names->is_object()) {
            account.familyName = names->value("familyName", std::string());
            account.givenName = names->value("givenName", std::string());
          }
          const std::string family = account.familyName.value_or("");
          account.userName =
              family.empty() ? std::string("apple") : family + account.givenName.value_or("");
          account.token = Secret(answer->value("identityToken", std::string()));
          account.authorizationCode = Secret(answer->value("authorizationCode", std::string()));
        } else {
          account.errorCode = error;
          if (error == platform::vendors::AppleIdSignIn::kCancelledCode) {
            account.netCode = QVThirdAccount::kCancelled;
          }
        }
        if (result) result(account);
      });
}

// ---- The entry ----

bool ThirdAccountLoginSDK::DidFinishLaunchingWithOptions(const Value& options) {
  auto& facebook = Registry::Get().Facebook();
  facebook.DidFinishLaunching(options);
  facebook.EnableProfileUpdatesOnTokenChange();
  facebook.Initialize();
  return true;
}

bool ThirdAccountLoginSDK::OpenUrl(const std::string& url, const Value& options) {
  // Both are asked; either may claim it.
  const bool facebook = Registry::Get().Facebook().OpenUrl(url, options);
  const bool twitter = Registry::Get().Twitter().OpenUrl(url, options);
  return facebook || twitter;
}

bool ThirdAccountLoginSDK::OpenUrlFromSource(const std::string& url, const std::string&,
                                             const Value& annotation) {
  return Registry::Get().Facebook().OpenUrl(url, annotation);
}

void ThirdAccountLoginSDK::ApplicationDidBecomeActive() {
  Registry::Get().Facebook().ActivateApp();
}

void ThirdAccountLoginSDK::SetTwitterKey(const std::string& key, const std::string& secret) {
  Registry::Get().Twitter().Start(Secret(key), Secret(secret));
}

void ThirdAccountLoginSDK::LoginByFacebook(platform::phone::ViewController* vc,
                                           ThirdAccountResult result) {
  accountsdk::LoginByFacebook::LoginInfoFromViewController(vc, std::move(result));
}

void ThirdAccountLoginSDK::LoginByTwitter(platform::phone::ViewController* vc,
                                          ThirdAccountResult result) {
  accountsdk::LoginByTwitter::LoginInfoFromViewController(vc, std::move(result));
}

void ThirdAccountLoginSDK::LoginByGameCenter(platform::phone::ViewController* vc,
                                             ThirdAccountResult result) {
  accountsdk::LoginByGameCenter::ShareInstance().LoginInfoFromViewController(vc, std::move(result));
}

void ThirdAccountLoginSDK::LoginByApple(platform::phone::ViewController* vc,
                                        ThirdAccountResult result) {
  accountsdk::LoginByApple::LoginInfoFromViewController(vc, std::move(result));
}

void ThirdAccountLoginSDK::AddGameCenterNotification(std::function<void()> block) {
  accountsdk::LoginByGameCenter::ShareInstance().AddSwitchGCAccountNotification(std::move(block));
}

}  // namespace accountsdk
