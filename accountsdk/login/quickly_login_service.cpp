#include "accountsdk/login/quickly_login_service.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/sdk_exchange.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/exchange/qv_http_request.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/quickly_register_service.h"
#include "accountsdk/ui/check_alert_secret.h"
#include "base/logging.h"
#include "platform/phone/calendar.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto QuicklyLoginServiceLog() { return base::GetLogger("QuicklyLoginService"); }

bool Present(const std::optional<std::string>& text) { return text && !text->empty(); }

// A reply member as text: a text as it is, another value as its JSON, nothing when absent.
std::optional<std::string> QuickLoginMemberText(const Value& reply, const char* name) {
  const auto it = reply.find(name);
  if (it == reply.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

QVUserInfoModel Failed(std::string status) {
  QVUserInfoModel m;
  m.status = std::move(status);
  return m;
}

void SaveDefaults(const std::optional<std::string>& userName, const std::string& bind) {
  auto& defaults = UserDefaultManage::ShareInstance();
  defaults.SetValue(userName ? Value(*userName) : Value(), "userName");
  defaults.SetValue(bind, "bind");
}

}  // namespace

QVUserInfoModel QuicklyLoginService::ReadReply(const std::optional<Value>& reply, bool* accepted) {
  *accepted = false;
  if (!reply || !reply->is_object()) return Failed("0");
  const std::string status = QuickLoginMemberText(*reply, "status").value_or("");
  if (status != "1") return Failed(status.empty() ? "0" : status);
  QVUserInfoModel m = QVUserInfoModel::MjObjectWithKeyValues(
      std::string_view(QuickLoginMemberText(*reply, "message").value_or("")));
  m.bind = ChangeBindTool::ChangeBindType(m.bind);
  m.status = "1";
  m.checkBool = true;
  *accepted = true;
  return m;
}

std::string QuicklyLoginService::EndpointName(std::string_view field) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (const auto* online = config->Field(field); online && Present(*online)) return **online;
  static const QVSDKConfigModel builtIn = [] {
    QVSDKConfigModel m;
    m.WriteBuiltInTable(std::nullopt);
    return m;
  }();
  const auto* value = builtIn.Field(field);
  return value && *value ? **value : std::string();
}

std::string QuicklyLoginService::LoginAddress(std::string_view field) {
  return DataUtil::GetLoginDomainByType(0) + "login/" + EndpointName(field);
}

void QuicklyLoginService::ForgetThirdAccount() {
  KeychainUtil::Save(kThirdNameKey, "");
  KeychainUtil::Save(kThirdNameTempKey, "");
  KeychainUtil::Save(kThirdTypeKey, 0);
  KeychainUtil::Save(kThirdTypeTempKey, 0);
}

void QuicklyLoginService::PostForm(const std::string& url, const std::optional<std::string>& form,
                                   ReplyHandler onMain) {
  auto deliver = [onMain = std::move(onMain)](std::optional<Value> reply) {
    platform::phone::DispatchQueue::Main().Async(
        [onMain, reply = std::move(reply)] { onMain(reply); });
  };
  if (!form) {
    QuicklyLoginServiceLog()->error("no signing salt in the settings: the request is not sent");
    deliver(std::nullopt);
    return;
  }
  QVHTTPRequest::PostWithStringParameter(
      url, *form, [deliver](const Value& reply, const ResponseOpt&) { deliver(reply); },
      [deliver](const ErrorOpt& error, const ResponseOpt&) {
        QuicklyLoginServiceLog()->info("loginInAuto : {}",
                                       error ? error->description : std::string("no reply"));
        deliver(std::nullopt);
      });
}

void QuicklyLoginService::Send(const std::string& url, const std::optional<std::string>& form,
                               Convert convert, UserInfoResult result) {
  PostForm(url, form, [convert = std::move(convert), result](const std::optional<Value>& reply) {
    // Without a block the reply is not looked at: nothing converted, nothing stored.
    if (result) result(convert(reply));
  });
}

void QuicklyLoginService::HandleNoSimCard(std::function<void(const std::string&)> done) {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::Get(SdkEndpoints::kRegionProbeUrl);
  request.timeout = 6;
  SdkExchange::Send(
      std::move(request),
      [done = std::move(done)](const SdkExchange::Outcome& outcome) {
        if (done) done(!outcome.error && outcome.status == 200 ? "1" : "0");
      },
      /*parseJson=*/false);
}

void QuicklyLoginService::RegionFlag(std::function<void(const std::string&)> done) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const auto& checkSim = config->checkSim;
  if (!Present(checkSim) || *checkSim == "0") {
    done("1");
  } else if (QVCheckSIMUtil::IsHasSimCard()) {
    done(QVCheckSIMUtil::IsChinaWithHasSimCard() ? "0" : "1");
  } else {
    HandleNoSimCard(std::move(done));
  }
}

void QuicklyLoginService::LoginInAuto(const LoginBean& quickRecord, UserInfoResult result) {
  if (!Present(quickRecord.timestamp)) {
    MobileLogin(quickRecord, std::move(result));
    return;
  }
  RegisterBean bean = RegisterBean::ForGuest();
  bean.username = quickRecord.username;
  bean.userpwd = quickRecord.userpwd;
  RegionFlag([bean, result = std::move(result)](const std::string& area) mutable {
    bean.area = area;
    QuicklyRegisterService::RegisterAccount(bean, std::move(result));
  });
}

void QuicklyLoginService::MobileLogin(const LoginBean& record, UserInfoResult result) {
  LoginBean bean = record;
  // The login form signs the game: the facade's, as every login sends it.
  if (!Present(bean.game)) bean.game = QuorvelSDK::GetQuorvelGame();
  const bool chn = UserLocationManger::ShareInstance().IsCHN();
  const std::string url = LoginAddress(chn ? "iLogin" : "ifLogin");
  Send(
      url, bean.CreatePostParams(LoginFacts::For(bean)),
      [bean](const std::optional<Value>& reply) { return GetBeanByDict(reply, bean); },
      std::move(result));
}

void QuicklyLoginService::MobileCheckLogin(LoginBean record, UserInfoResult result) {
  if (Present(record.timestamp)) {
    RegionFlag([record, result = std::move(result)](const std::string& area) mutable {
      record.area = area;
      SdkCheckLoginWithURL(LoginAddress("ifLNewCheck"), record, std::move(result));
    });
    return;
  }
  const bool chn = UserLocationManger::ShareInstance().IsCHN();
  SdkCheckLoginWithURL(LoginAddress(chn ? "iCheck" : "ifLCheck"), record, std::move(result));
}

void QuicklyLoginService::SdkCheckLoginWithURL(const std::string& url, const LoginBean& record,
                                               UserInfoResult result) {
  Send(
      url, record.CreateNewForeignParams(LoginFacts::For(record)),
      [record](const std::optional<Value>& reply) { return GetCheckBeanByDict(reply, record); },
      std::move(result));
}

QVUserInfoModel QuicklyLoginService::GetBeanByDict(const std::optional<Value>& reply,
                                                   LoginBean record) {
  bool accepted = false;
  QVUserInfoModel m = ReadReply(reply, &accepted);
  if (!accepted) return m;
  m.channelNo = QuorvelSDK::GetChannelNo();
  m.username = record.username;

  record.userid = m.sid;
  record.token = m.token ? std::optional(platform::phone::Secret(*m.token)) : std::nullopt;
  record.bind = m.bind;
  // The overseas login record keeps the returned token as its password; the quick record
  // keeps its own.
  record.userpwd = record.token;
  record.timestamp = m.timestamp;
  SqlUtil::ClearForeignLoginData();
  SqlUtil::SaveForeignLoginData(record);

  LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  if (Present(quick.username) && quick.username == record.username) {
    quick.userid = record.userid;
    quick.bind = record.bind;
    quick.timestamp = record.timestamp;
    SqlUtil::SaveForeignFastUserData(quick);
  }

  if (Present(m.warnEndDate)) {
    QuicklyLoginServiceLog()->info("warnEndDate  != nil");
    CheckAlertSecret::ShareInstance().LoadOnlineDate(
        platform::phone::ParseDate(*m.warnEndDate, "yyyy-MM-dd",
                                   platform::phone::Device::TimeZoneOffsetSeconds()),
        GameViewUtil::ActivityViewController(), m.sid.value_or(""));
  } else {
    QuicklyLoginServiceLog()->info("callBackBean.warnEndDate  == nil");
    m.warnEndDate = "";
  }
  SaveDefaults(record.username, m.bind.value_or("0"));
  return m;
}

QVUserInfoModel QuicklyLoginService::GetCheckBeanByDict(const std::optional<Value>& reply,
                                                        const LoginBean& record) {
  bool accepted = false;
  QVUserInfoModel m = ReadReply(reply, &accepted);
  if (!accepted) return m;
  m.sid = record.userid;
  if (record.userpwd) m.userpwd = record.userpwd->Reveal();
  if (m.bind == "0") ForgetThirdAccount();

  LoginBean stored = SqlUtil::GetForeignDataFromDb();
  stored.userid = m.sid;
  stored.bind = m.bind;
  // An empty token means the service answered with the cookie instead.
  const std::optional<std::string>& token = Present(m.token) ? m.token : m.cookie;
  stored.token = token ? std::optional(platform::phone::Secret(*token)) : std::nullopt;
  stored.timestamp = m.timestamp;
  if (!Present(stored.username)) stored.username = record.username;
  if (!stored.userpwd || stored.userpwd->empty()) stored.userpwd = record.userpwd;
  SqlUtil::SaveForeignLoginData(stored);
  SaveDefaults(record.username, m.bind.value_or("0"));
  return m;
}

}  // namespace accountsdk
