// QVConnectAccount's flows: the automatic login and registration, external sign-in, binding,
// and the comparison of an external account with the stored one.

#include <spdlog/spdlog.h>

#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/quickly_bind_account_service.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/quickly_register_service.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/third_account_login_sdk.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;
using FlowsText = std::function<void(const std::string&)>;

auto QVConnectAccountLog() { return base::GetLogger("QVConnectAccount"); }

bool FlowsPresent(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string FlowsL(const char* key) { return QVConnectAccount::Localized(key); }

void FlowsSetUserInfoForCustomer(const std::string& id) {
  UserDefaultManage::ShareInstance().SetValue(id, QVConnectAccount::kUserInfoForCustomer);
}

void SetFastLogin(bool on) { platform::phone::UserDefaults::Standard().Set("isFastLogin", on); }

// A member of a JSON text's object (bounded), or nothing.
std::optional<std::string> JsonMember(const std::string& json, const char* name) {
  const auto v = platform::phone::ParseJsonBounded(json, 1 << 16);
  if (!v || !v->is_object()) return std::nullopt;
  const auto it = v->find(name);
  if (it == v->end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

RegisterBean NewAccountBean() {
  // A generated account: no name, no password; os "2", no phone.
  return RegisterBean::ForGuest();
}

// The channel's adapter on the top view controller.
void StartAdapter(uint32_t channel, ThirdAccountResult answered) {
  auto* top = GameViewUtil::ActivityViewController();
  switch (channel) {
    case QVConnectAccount::kFacebookChannel:
      ThirdAccountLoginSDK::LoginByFacebook(top, std::move(answered));
      break;
    case QVConnectAccount::kGameCenterChannel:
      ThirdAccountLoginSDK::LoginByGameCenter(top, std::move(answered));
      break;
    case QVConnectAccount::kTwitterChannel:
      ThirdAccountLoginSDK::LoginByTwitter(top, std::move(answered));
      break;
    default:
      ThirdAccountLoginSDK::LoginByApple(top, std::move(answered));
      break;
  }
}

std::string Game() { return QuorvelSDK::GetQuorvelGame().value_or(""); }
std::string ChannelNo() { return QuorvelSDK::GetChannelNo().value_or(""); }

}  // namespace

uint32_t QVConnectAccount::ChannelOf(uint32_t loginType) {
  switch (loginType) {
    case kFacebook:
      return kFacebookChannel;
    case kGameCenter:
      return kGameCenterChannel;
    case kTwitter:
      return kTwitterChannel;
    case kApple:
      return kAppleChannel;
    default:
      return 0;
  }
}

// ---- The automatic login ----

void QVConnectAccount::LoginInAutoWithComplete(std::function<void(const std::string&)> complete) {
  // One step: two callers at the same instant cannot both start a login.
  if (!TryLock()) return;
  SetQvLoginType(kAutoLogin);
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  const auto firstFast = KeychainUtil::Load(QuicklyBindAccountService::kFirstFastNameKey);
  if (FlowsPresent(login.username)) {
    if ((quick.username && quick.username != login.username) || !firstFast) SetFastLogin(false);
    QuicklyLoginService::MobileCheckLogin(login, [this, complete](const QVUserInfoModel& r) {
      MobileInResultBean(r);
      if (complete) complete(r.MjJSONString());
    });
    return;
  }
  const LoginBean quick2 = SqlUtil::GetForeignFastUserDataFromDb();
  if (FlowsPresent(quick2.username)) {
    SetFastLogin(firstFast.has_value());
    QuicklyLoginService::LoginInAuto(quick2, [this, quick2, complete](const QVUserInfoModel& r) {
      if (r.status == "30004") {
        // Once more, as a token check of the same record.
        QuicklyLoginService::MobileCheckLogin(quick2,
                                              [this, quick2, complete](const QVUserInfoModel& r2) {
                                                LoginInResultBean(r2, quick2);
                                                if (complete) complete(r2.MjJSONString());
                                              });
        return;
      }
      LoginInResultBean(r, quick2);
      if (complete) complete(r.MjJSONString());
    });
    return;
  }
  Connect(
      kGameCenter, 0,
      [this] {
        DispatchQueue::Main().Async([this] {
          ConsentCheck("2");
          SetIsLocking(false);
        });
      },
      [this] { SetIsLocking(false); });
}

void QVConnectAccount::LoginInAutoGameCenterFail() {
  SetQvLoginType(kAutoLogin);
  // The registration ends the login; it frees the lock (the Game Center road may have taken
  // it and left it held).
  SetIsLocking(true);
  Extracted(nullptr, NewAccountBean());
}

void QVConnectAccount::Extracted(std::function<void(const std::string&)> complete,
                                 const RegisterBean& bean) {
  QuicklyRegisterService::RegisterAccount(bean, [this, complete](const QVUserInfoModel& r) {
    RegisterInResultBean(r);
    if (complete) complete(r.MjJSONString());
  });
}

// ---- External sign-in ----

void QVConnectAccount::Connect(uint32_t loginType, uint32_t bindType, std::function<void()> success,
                               std::function<void()> fail) {
  SetSuccess(std::move(success));
  SetFail(std::move(fail));
  SetQvLoginType(loginType);
  SetBindType(bindType);
  const uint32_t channel = ChannelOf(loginType);
  if (channel == 0) {
    QVConnectAccountLog()->info("未有这种类型登录方式:{}", loginType);
    return;
  }
  BindWith(channel);
}

void QVConnectAccount::BindWith(uint32_t channel) {
  auto answered = [this, channel](const QVThirdAccount& account) {
    if (account.netCode == QVThirdAccount::kObtained) {
      ThirdAccountId(account, channel);
      return;
    }
    RunFail();
    if (channel == kGameCenterChannel && !HasLocalAccount()) {
      LoginInAutoGameCenterFail();
      return;
    }
    if (account.netCode == QVThirdAccount::kCancelled) {
      SdkNotice::Toast(Fill(FlowsL("QVUserCancelRevoke"), ""), 1.5);
    } else {
      SdkNotice::Toast(FlowsL("ForeignLoginError") + " " + std::to_string(account.errorCode), 1.5);
    }
  };
  StartAdapter(channel, answered);
}

void QVConnectAccount::ThirdAccountId(const QVThirdAccount& account, uint32_t channel) {
  // An empty id is no id: the service cannot look it up.
  if (!FlowsPresent(account.userID)) {
    if (channel == kGameCenterChannel && !HasLocalAccount()) {
      LoginInAutoGameCenterFail();
    } else {
      SdkNotice::Toast(FlowsL("QVSDKLoginError"), 1.5);
    }
    return;
  }
  QuicklyBindAccountService::IsBindStatue(
      account, channel, Game(), [this, account, channel](bool ok, bool bound) {
        if (ok && bound) {
          HasBindQVAccount(account, channel);
        } else if (ok) {
          BindThirdAccountId(account, channel);
        } else if (channel == kGameCenterChannel && !HasLocalAccount()) {
          LoginInAutoGameCenterFail();
        } else {
          RunFail();
          SdkNotice::Toast(Fill(FlowsL("QVHttpErrorCode"), "0"), 1.5);
        }
      });
}

void QVConnectAccount::HasBindQVAccount(const QVThirdAccount& account, uint32_t channel) {
  if (BindViewType() == 1) {
    SdkNotice::Toast(FlowsL("QVConnectHasBind"), 3);
    return;
  }
  CheckCurrentAccount(account, channel, [this, account, channel](int32_t code) {
    if (code == 10012) {
      BindNewAccount(account, channel);
    } else if (code == 1) {
      std::vector<QVAlerActionContent> actions;
      actions.push_back({FlowsL("QVSDKCancel"), nullptr});
      actions.push_back(
          {FlowsL("QVSDKLoginChangeNewAccount"),
           [this, account, channel](const std::string&) { LoginByKind(account, channel); }});
      QVAlertView::ShareInstance().ShowAlertTitle(
          FlowsL("QVSDKTips"), FlowsL("QVSDKBindCurrentAccount"), std::move(actions), true);
    }
  });
}

void QVConnectAccount::LoginByKind(const QVThirdAccount& account, uint32_t channel) {
  auto signIn = [this, channel](const QVThirdAccount& obtained) {
    LoginbythirdAccount(obtained, Game(), ChannelNo(), channel, [this](const std::string& text) {
      RunSuccess();
      LoginCallBack(text);
    });
  };
  if (FlowsPresent(account.userID)) {
    signIn(account);
    return;
  }
  auto answered = [this, channel, signIn](const QVThirdAccount& obtained) {
    if (obtained.netCode == QVThirdAccount::kObtained) {
      signIn(obtained);
    } else if (obtained.netCode == QVThirdAccount::kCancelled) {
      if (channel == kFacebookChannel) RunFail();
      SdkNotice::Toast(Fill(FlowsL("QVUserCancelRevoke"), ""), 1.5);
    } else {
      SdkNotice::Toast(FlowsL("ForeignLoginError") + " " + std::to_string(obtained.errorCode), 1.5);
    }
  };
  StartAdapter(channel, answered);
}

void QVConnectAccount::LoginbythirdAccount(const QVThirdAccount& account, const std::string& game,
                                           const std::string& channelNo, uint32_t channel,
                                           std::function<void(const std::string&)> result) {
  QuicklyBindAccountService::Login(
      account, game, channelNo, channel, /*save=*/true,
      [this, account, channel, result](const QVUserInfoModel& r) {
        const std::string status = r.status.value_or("0");
        if (status == "1") {
          FlowsSetUserInfoForCustomer("");
          // The account changed to is the one the next start
          // signs in to and the account centre shows.
          StoreForeignLogin(r);
          const std::string name = r.username.value_or("");
          DispatchQueue::Main().Async([this, name] {
            WelcomBackView(name);
            ViewManage::ShareInstance().PopAllViews();
          });
          if (result) result(r.MjJSONString());
        } else if (status == "10012") {
          BindNewAccount(account, channel);
        } else if (status == "10003") {
          if (result) result(kBlockedText);
          ViolationAlert();
        } else if (status == "70024") {
          if (result) result(kBlockedText);
          FlowsSetUserInfoForCustomer(r.sid.value_or(""));
          RefusalAlert();
        } else {
          if (result) result(kFailedText);
          SdkNotice::Toast(RefusedMessage(status) + ": " + FlowsL("QVLoginLogin"), 1.5);
        }
      });
}

// ---- Binding ----

void QVConnectAccount::BindThirdAccountId(const QVThirdAccount& account, uint32_t channel) {
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  if (FlowsPresent(login.username)) {
    if (BindType() == 2) {
      RegisterAndBindAccount(account, channel);
    } else if (BindType() == 1) {
      BindByAccount(account, channel, login);
    }
    return;
  }
  const bool quickHasGameCenter =
      (static_cast<uint32_t>(ChangeBindTool::IntegerValue(quick.Bind())) & kGameCenter) != 0;
  if (FlowsPresent(quick.username) && !quickHasGameCenter) {
    BindByAccount(account, channel, quick);
    return;
  }
  RegisterAndBindAccount(account, channel);
}

void QVConnectAccount::BindNewAccount(const QVThirdAccount& account, uint32_t channel) {
  std::vector<QVAlerActionContent> actions;
  actions.push_back({FlowsL("QVSDKCancel"), [this](const std::string&) {
                       // The automatic sign-in still owes the game its one result.
                       if (BindType() == 0 && QvLoginType() == kGameCenter) {
                         RunFail();
                         LoginCallBack(kFailedText);
                       }
                     }});
  actions.push_back({FlowsL("QVOK"), [this, account, channel](const std::string&) {
                       RegisterAndBindAccount(account, channel);
                     }});
  QVAlertView::ShareInstance().ShowAlertTitle(FlowsL("QVSDKTips"), FlowsL("QVSDKBindAccount"),
                                              std::move(actions), true);
}

void QVConnectAccount::RegisterAndBindAccount(const QVThirdAccount& account, uint32_t channel) {
  QuicklyRegisterService::RegisterAccount(
      NewAccountBean(), [this, account, channel](const QVUserInfoModel& registered) {
        const bool automatic = BindType() == 0;
        if (registered.status == "70005") {
          SdkNotice::Toast(RefusedMessage("70005") + ": " + FlowsL("QVLoginLogin"), 1.5);
          if (automatic) {
            RunFail();
            LoginCallBack(kFailedText);
          }
          return;
        }
        const std::string userName = JsonMember(registered.MjJSONString(), "userName").value_or("");
        BindAccountRequest(
            userName, account, channel,
            [this, account, channel, registered, automatic](const std::string& reply) {
              QVUserInfoModel r = registered;
              if (JsonMember(reply, "status") != "1") {
                // The account was made and stored: the automatic sign-in goes on with it.
                if (automatic && r.status == "1") {
                  RunSuccess();
                  LoginCallBack(r.MjJSONString());
                }
                return;
              }
              LoginBean login = SqlUtil::GetForeignDataFromDb();
              if (BindViewType() != 1 || login.Bind() == "0") {
                KeychainUtil::Save(QuicklyLoginService::kThirdNameTempKey,
                                   account.userName.value_or(""));
                KeychainUtil::Save(QuicklyLoginService::kThirdTypeTempKey, QvLoginType());
              }
              r.bind = std::to_string(channel);
              const std::string mask = ChangeBindTool::ChangeBindType(r.bind);
              login = SqlUtil::GetForeignDataFromDb();
              LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
              if (quick.username && quick.username == r.username) {
                quick.bind = mask;
                SqlUtil::SaveForeignFastUserData(quick);
              }
              if (login.username && login.username == r.username) {
                login.bind = mask;
                SqlUtil::SaveForeignLoginData(login);
              }
              RunSuccess();
              LoginCallBack(r.MjJSONString());
            });
      });
}

void QVConnectAccount::BindAccountRequest(const std::string& userName,
                                          const QVThirdAccount& account, uint32_t channel,
                                          std::function<void(const std::string&)> complete) {
  QuicklyBindAccountService::BindAccount(
      userName, Game(), account, channel, [this, complete](const std::string& reply) {
        if (complete) complete(reply);
        const std::string status = JsonMember(reply, "status").value_or("0");
        if (status == "1") {
          FlowsSetUserInfoForCustomer("");
          BindStatueCallBack(reply);
          SdkNotice::Toast(FlowsL("QVSDKBindAccountSuccess"), 1.5);
          RunSuccess();
          return;
        }
        const std::string composed = FlowsL("QVUpgrade") + ":" + RefusedMessage(status);
        if (status == "70024") {
          RunFail();
          LoginCallBack(kBlockedText);
          const LoginBean login = SqlUtil::GetForeignDataFromDb();
          const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
          if (FlowsPresent(login.userid)) {
            FlowsSetUserInfoForCustomer(*login.userid);
          } else if (FlowsPresent(quick.userid)) {
            FlowsSetUserInfoForCustomer(*quick.userid);
          }
          RefusalAlert();
        } else if (status == "10003") {
          RunFail();
          LoginCallBack(kBlockedText);
          ViolationAlert();
        } else {
          SdkNotice::Toast(composed, 1.5);
        }
      });
}

// ---- The comparison with the stored account ----

void QVConnectAccount::StoreForeignLogin(const QVUserInfoModel& r) {
  LoginBean record = LoginBean::Init();
  record.userid = r.sid;
  const std::optional<std::string>& token = FlowsPresent(r.cookie) ? r.cookie : r.token;
  if (token) {
    record.token = platform::phone::Secret(*token);
    record.userpwd = platform::phone::Secret(*token);
  }
  record.username = r.username;
  record.bind = r.bind;
  record.timestamp = r.timestamp;
  SqlUtil::ClearForeignLoginData();
  SqlUtil::SaveForeignLoginData(record);
  if (record.username) SqlUtil::SaveUserName(*record.username);
}

void QVConnectAccount::CheckCurrentAccount(const QVThirdAccount& account, uint32_t channel,
                                           std::function<void(int32_t)> result) {
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  const bool save = !login.username.has_value();
  QuicklyBindAccountService::Login(
      account, Game(), ChannelNo(), channel, save,
      [this, account, channel, result, login](const QVUserInfoModel& reply) {
        QVUserInfoModel r = reply;
        const std::string status = r.status.value_or("0");
        if (status == "1") {
          const LoginBean login2 = SqlUtil::GetForeignDataFromDb();
          if (!(BindViewType() == 1 && login2.Bind() != "0")) {
            KeychainUtil::Save(QuicklyLoginService::kThirdNameTempKey,
                               account.userName.value_or(""));
            KeychainUtil::Save(QuicklyLoginService::kThirdTypeTempKey, QvLoginType());
            SetFastLogin(false);
          }
          FlowsSetUserInfoForCustomer("");
          if (FlowsPresent(login.username) && BindViewType() != 2) {
            if (login.username == r.username) {
              RunSuccess();
              LoginCallBack(r.MjJSONString());
            } else if (result) {
              result(1);
            }
            return;
          }
          if (FlowsPresent(r.cookie)) r.token = r.cookie;
          StoreForeignLogin(r);
          const std::string name = r.username.value_or("");
          DispatchQueue::Main().Async([this, name] { WelcomBackView(name); });
          RunSuccess();
          LoginCallBack(r.MjJSONString());
        } else if (status == "10012") {
          if (result) result(10012);
        } else if (status == "70024") {
          RunFail();
          LoginCallBack(kBlockedText);
          FlowsSetUserInfoForCustomer(JsonMember(r.MjJSONString(), "userId").value_or(""));
          RefusalAlert();
        } else if (status == "10003") {
          RunFail();
          LoginCallBack(kBlockedText);
          ViolationAlert();
        } else if (!HasLocalAccount() && channel == kGameCenterChannel) {
          LoginInAutoGameCenterFail();
        } else {
          SdkNotice::Toast(RefusedMessage(status) + " :" + FlowsL("QVLoginLogin"), 1.5);
        }
      });
}

void QVConnectAccount::SwitchQVAccount(const QVThirdAccount& account, uint32_t channel) {
  CheckCurrentAccount(account, channel, [this, account, channel](int32_t code) {
    if (code == 10012) {
      BindNewAccount(account, channel);
    } else if (code == 1) {
      QVConnectAccountLog()->info("登录账号不一致!!!");
      std::vector<QVAlerActionContent> actions;
      actions.push_back(
          {FlowsL("QVSDKLoginChangeNewAccount"),
           [this, account, channel](const std::string&) { LoginByKind(account, channel); }});
      actions.push_back({FlowsL("QVSDKCancel"), nullptr});
      QVAlertView::ShareInstance().ShowAlertTitle(FlowsL("QVSDKTips"), FlowsL("QVSDKSwitchAccount"),
                                                  std::move(actions), true);
    }
  });
}

void QVConnectAccount::BindByAccount(const QVThirdAccount& account, uint32_t channel,
                                     const LoginBean& stored) {
  const auto mask = static_cast<uint32_t>(ChangeBindTool::IntegerValue(stored.Bind()));
  // The kind is already bound to that account (Apple's bit counts too): change to the account
  // of the external one instead.
  if ((mask & ChangeBindTool::Bit(channel)) != 0) {
    SwitchQVAccount(account, channel);
    return;
  }
  if (FlowsPresent(stored.username)) {
    BindAccountRequest(*stored.username, account, channel, nullptr);
    return;
  }
  LoginInAutoWithComplete([this, account, channel](const std::string&) {
    // The reply handler has answered the game already: only the binding follows.
    RunSuccess();
    const LoginBean login = SqlUtil::GetForeignDataFromDb();
    if (FlowsPresent(login.username))
      BindAccountRequest(*login.username, account, channel, nullptr);
  });
}

}  // namespace accountsdk
