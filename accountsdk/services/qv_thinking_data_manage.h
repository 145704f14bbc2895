#pragma once

// The SDK's bridge to the analytics service: it starts the analytics client, gives it the
// account identity and user properties after a mainland login, takes the identity back at
// logout, and reports the SDK's funnel events with the common properties ("version" "Ver.3.0.3",
// "game_code", "channel_name"; absent values are left out). Events go through the client only
// while the online isReportTALog is "1"; the store-currency charge event is posted by the bridge
// itself, as one form to the analytics receiver, whatever the switch.
//
//   auto& ta = QVThinkingDataManage::ShareInstance();
//   ta.InitSDK();                                  // once, at the mainland start
//   ta.SetUserWithAccountID(userId, userName);     // after each mainland login
//   ta.LoginWithEventType(6, serverMessage);       // "login" with "login_action" 6
//   ta.CurrencyEvent("CNY", "CN");                 // posted to <receiver>/sync_data
//
//   event                         operation                      properties
//   "login"                       LoginWithEventType             common, login_action,
//                                                                login_fail_reason (6)
//   "guest"                       VisitorWithEventType           common, guest_action,
//                                                                guest_fail_reason (4, 8)
//   "passcode"                    PasscodeWithEventType          common, passcode_action,
//                                                                passcode_fail_reason (4, 8)
//   "help_service"                CustomerWithEventType          common, help_service_action
//   "risk_remind"                 RiskWithEventType              common, risk_remind_action
//   "open_login_window"           OpenLoginWindow                game_code, channel_name
//   "open_certification_window"   OpenCertificationWindow        game_code, channel_name
//   "click_certification_message" ClickCertificationMessage      game_code, channel_name
//   "certification_result"        RealNameCertificationResult    game_code, channel_name,
//                                                                if_sucess, false_reason
//   "charge"                      RechargeWithEventType          common, charge_action, order
//                                                                and price (GetRechargeProperties)
//
// A failure reason is sent only when it is not empty. The user name goes to the service only as
// the MD5 of the name and the deployment's salt ("sdk.analytics_username_salt"; without it no
// "username" property); the app id is the setting "sdk.analytics_app_id" (without it the client
// is not started and nothing is posted). The direct post's reply is only logged; nothing is
// retried. The bridge keeps no state: any thread.

#include <cstdint>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class QVThinkingDataManage {
 public:
  // The facade's SDK version text; the "version" property is "Ver." and its part after the
  // last "_".
  static constexpr const char* kSdkVersionText = "20230303_3.0.3";
  // User-defaults keys of the charge in progress.
  static constexpr const char* kOrderKey = "quorvelNo";
  static constexpr const char* kMoneyKey = "money";
  static constexpr const char* kNoOrder = "NOQUORVELNO";

  static QVThinkingDataManage& ShareInstance();

  void InitSDK();
  void SetUserWithAccountID(const std::string& accountId, const std::string& userName);
  void Logout();
  // The two client calls of SetUserWithAccountID, without the switch.
  void SetAccountID(const std::string& accountId);
  void SetUser(const platform::phone::Value& properties);
  // Sends the event through the client while reporting is on.
  void Track(const std::string& event, const platform::phone::Value& properties);

  void LoginWithEventType(int64_t action, const std::string& reason);
  void VisitorWithEventType(int64_t action, const std::string& reason);
  void PasscodeWithEventType(int64_t action, const std::string& reason);
  void CustomerWithEventType(int64_t action);
  void RiskWithEventType(int64_t action);
  void OpenLoginWindow();
  void OpenCertificationWindow();
  void ClickCertificationMessage();
  void RealNameCertificationResult(bool success, const std::string& reason);
  void RechargeWithEventType(int64_t action, const std::string& reason);
  // A free event: the properties as the JSON text of an object; an unparsable text is logged
  // and dropped.
  void CustomTAWithEventName(const std::string& event, const std::string& propertiesJson);

  // The charge properties: common, "charge_action", "order_id" (actions 3, 4, 5), "price" and
  // "charge_channel" (3, when "money" is stored), "charge_fail_reason" (4).
  platform::phone::Value GetRechargeProperties(int64_t action, const std::string& reason);
  // The store-currency charge event, posted directly.
  void CurrencyEvent(const std::string& currency, const std::string& countryCode);
  // Adds "#distinct_id", "#account_id" (with a stored mainland user id) and "#time", then posts
  // {"appid", "data": the event's JSON} to the receiver's "/sync_data". Null: nothing.
  void PostTDLog(platform::phone::Value event);

  // "Ver.3.0.3"; the common properties; the online switch.
  static std::string VersionProperty();
  static platform::phone::Value CommonProperties(bool withVersion = true);
  static bool ReportingOn();

 private:
  QVThinkingDataManage() = default;
};

}  // namespace accountsdk
