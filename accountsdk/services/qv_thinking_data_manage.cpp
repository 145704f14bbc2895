#include "accountsdk/services/qv_thinking_data_manage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/log_exchange.h"
#include "base/logging.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto QVThinkingDataManageLog() { return base::GetLogger("QVThinkingDataManage"); }

platform::vendors::AnalyticsClient& AnalyticsSdk() {
  return platform::vendors::Registry::Get().Analytics();
}

std::optional<Value> Stored(const char* key) {
  auto v = UserDefaultManage::ShareInstance().GetValueForKey(key);
  if (v && v->is_null()) return std::nullopt;
  return v;
}

bool IsEmptyValue(const Value& v) {
  return v.is_string() && v.get_ref<const std::string&>().empty();
}

// The common properties, the action under its key, and the failure reason when it applies.
Value ActionProperties(const char* actionKey, int64_t action, const char* reasonKey,
                       const std::string& reason, bool reasonApplies) {
  Value p = QVThinkingDataManage::CommonProperties();
  p[actionKey] = action;
  if (reasonApplies && !reason.empty()) p[reasonKey] = reason;
  return p;
}

// The charge properties; `tracked`: for the "charge" event (order id for 3 and 4, a price only
// when it is not empty), else for the store-currency event (order id for 3, 4 and 5).
Value ChargeProperties(int64_t action, const std::string& reason, bool tracked) {
  Value p = QVThinkingDataManage::CommonProperties();
  p["charge_action"] = action;
  const bool withOrder = action == 3 || action == 4 || (!tracked && action == 5);
  if (withOrder) {
    const auto order = Stored(QVThinkingDataManage::kOrderKey);
    p["order_id"] = order && order->is_string() ? order->get<std::string>()
                                                : std::string(QVThinkingDataManage::kNoOrder);
  }
  if (action == 3) {
    const auto money = Stored(QVThinkingDataManage::kMoneyKey);
    if (money && !(tracked && IsEmptyValue(*money))) {
      p["price"] = *money;
      p["charge_channel"] = "苹果";
    }
  }
  if (action == 4 && !reason.empty()) p["charge_fail_reason"] = reason;
  return p;
}

}  // namespace

QVThinkingDataManage& QVThinkingDataManage::ShareInstance() {
  static QVThinkingDataManage* shared = new QVThinkingDataManage();
  return *shared;
}

std::string QVThinkingDataManage::VersionProperty() {
  const std::string text = kSdkVersionText;
  const auto cut = text.rfind('_');
  return "Ver." + (cut == std::string::npos ? text : text.substr(cut + 1));
}

Value QVThinkingDataManage::CommonProperties(bool withVersion) {
  Value p = Value::object();
  if (withVersion) p["version"] = VersionProperty();
  if (const auto game = QuorvelSDK::GetQuorvelGame()) p["game_code"] = *game;
  if (const auto channel = QuorvelSDK::GetChannelNo()) p["channel_name"] = *channel;
  return p;
}

bool QVThinkingDataManage::ReportingOn() {
  return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->isReportTALog.value_or("") == "1";
}

void QVThinkingDataManage::InitSDK() {
  QVThinkingDataManageLog()->info("getSDKVersion {}", AnalyticsSdk().Version());
  const auto appId = SdkSettings::Key(SdkSettings::kAnalyticsAppIdSetting);
  if (!appId) {
    QVThinkingDataManageLog()->error(
        "no analytics app id is set: the analytics client is not started");
    return;
  }
  AnalyticsSdk().Start(appId->Reveal(), SdkEndpoints::Get(SdkEndpoints::kAnalyticsUrl));
}

void QVThinkingDataManage::SetUserWithAccountID(const std::string& accountId,
                                                const std::string& userName) {
  if (!ReportingOn()) return;
  SetAccountID(accountId);
  Value user = Value::object();
  if (const auto salt = SdkSettings::Key(SdkSettings::kAnalyticsUserSaltSetting)) {
    user["username"] = MD5::EncryptUseMDfive(userName + salt->Reveal());
  }
  const Value common = CommonProperties();
  for (const char* key : {"channel_name", "game_code", "version"}) {
    if (common.contains(key)) user[key] = common[key];
  }
  user["last_login"] = DateUtil::GetyyyyMMddHHmmssDate2();
  SetUser(user);
}

void QVThinkingDataManage::Logout() {
  if (ReportingOn()) AnalyticsSdk().Logout();
}

void QVThinkingDataManage::SetAccountID(const std::string& accountId) {
  AnalyticsSdk().Login(accountId);
}

void QVThinkingDataManage::SetUser(const Value& properties) { AnalyticsSdk().UserSet(properties); }

void QVThinkingDataManage::Track(const std::string& event, const Value& properties) {
  if (ReportingOn()) AnalyticsSdk().Track(event, properties);
}

void QVThinkingDataManage::LoginWithEventType(int64_t action, const std::string& reason) {
  Track("login",
        ActionProperties("login_action", action, "login_fail_reason", reason, action == 6));
}

void QVThinkingDataManage::VisitorWithEventType(int64_t action, const std::string& reason) {
  Track("guest", ActionProperties("guest_action", action, "guest_fail_reason", reason,
                                  action == 4 || action == 8));
}

void QVThinkingDataManage::PasscodeWithEventType(int64_t action, const std::string& reason) {
  Track("passcode", ActionProperties("passcode_action", action, "passcode_fail_reason", reason,
                                     action == 4 || action == 8));
}

void QVThinkingDataManage::CustomerWithEventType(int64_t action) {
  Track("help_service", ActionProperties("help_service_action", action, "", "", false));
}

void QVThinkingDataManage::RiskWithEventType(int64_t action) {
  Track("risk_remind", ActionProperties("risk_remind_action", action, "", "", false));
}

void QVThinkingDataManage::OpenLoginWindow() {
  Track("open_login_window", CommonProperties(false));
}

void QVThinkingDataManage::OpenCertificationWindow() {
  Track("open_certification_window", CommonProperties(false));
}

void QVThinkingDataManage::ClickCertificationMessage() {
  Track("click_certification_message", CommonProperties(false));
}

void QVThinkingDataManage::RealNameCertificationResult(bool success, const std::string& reason) {
  Value p = CommonProperties(false);
  p["if_sucess"] = success;
  if (!success) p["false_reason"] = reason;
  Track("certification_result", p);
}

void QVThinkingDataManage::RechargeWithEventType(int64_t action, const std::string& reason) {
  Track("charge", ChargeProperties(action, reason, true));
}

void QVThinkingDataManage::CustomTAWithEventName(const std::string& event,
                                                 const std::string& propertiesJson) {
  if (propertiesJson.empty()) return;
  const auto parsed =
      platform::phone::ParseJsonBounded(propertiesJson, log_exchange::kMaxReplyBytes);
  if (!parsed) {
    QVThinkingDataManageLog()->warn("CustomTAWithEventName,the properties of {} are no JSON",
                                    event);
    return;
  }
  Track(event, *parsed);
}

Value QVThinkingDataManage::GetRechargeProperties(int64_t action, const std::string& reason) {
  return ChargeProperties(action, reason, false);
}

void QVThinkingDataManage::CurrencyEvent(const std::string& currency,
                                         const std::string& countryCode) {
  Value p = GetRechargeProperties(5, "");
  p["currency"] = currency;
  p["countryCode"] = countryCode;
  if (const auto money = Stored(kMoneyKey)) p["price"] = *money;
  PostTDLog(Value{{"#type", "track"}, {"#event_name", "charge"}, {"properties", std::move(p)}});
}

void QVThinkingDataManage::PostTDLog(Value event) {
  if (event.is_null()) return;
  const auto appId = SdkSettings::Key(SdkSettings::kAnalyticsAppIdSetting);
  if (!appId) {
    QVThinkingDataManageLog()->error("上报数数失败 no analytics app id is set");
    return;
  }
  event["#distinct_id"] = QuorvelSDK::GetInstance().GetMAC();
  if (const auto userid = SqlUtil::GetChnDataFromDb().userid) event["#account_id"] = *userid;
  event["#time"] = DateUtil::GetyyyyMMddHHmmssDate3();
  std::string data = event.dump(2, ' ', false, Value::error_handler_t::replace);
  std::erase_if(data, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
  log_exchange::Exchange(
      SdkEndpoints::Get(SdkEndpoints::kAnalyticsUrl) + "/sync_data",
      Value{{"appid", appId->Reveal()}, {"data", std::move(data)}},
      [](log_exchange::Reply reply) {
        if (!reply) {
          QVThinkingDataManageLog()->warn("上报数数失败 the exchange failed");
          return;
        }
        QVThinkingDataManageLog()->info(
            "postTDLog {}", reply->dump(-1, ' ', false, Value::error_handler_t::replace));
        const auto code = reply->find("code");
        const bool failed =
            code != reply->end() && platform::phone::UserDefaults::AsInteger(*code) != 0;
        if (failed) {
          const auto msg = reply->find("msg");
          QVThinkingDataManageLog()->warn("上报数数失败 {}",
                                          msg != reply->end() ? msg->dump() : std::string());
        } else {
          QVThinkingDataManageLog()->info("上报数数成功");
        }
      },
      "postTDLog");
}

}  // namespace accountsdk
