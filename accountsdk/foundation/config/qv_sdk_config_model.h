#pragma once

// The SDK's online configuration: base URLs of the publisher's services (each ending with "/"),
// request paths appended to them, feature switches (texts such as "0" and "1", compared as
// exact text), some texts and the ids and keys of other vendors' services. Every field is a
// text and may be absent. The configuration manager fills it from the deciphered online or
// cached file (each field from the JSON member of the same name; members without a field are
// ignored, and a field the file lacks is absent) or writes the built-in table into it.
//
//   std::optional<QVSDKConfigModel> record = QVSDKConfigModel::FromJsonText(plain);
//   if (record && record->loginUrl) ...
//
// The record holds keys of other services: it is never written to a log.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

// The fields in their order.
// clang-format off
#define QV_SDK_CONFIG_FIELDS(X) \
  X(loginUrl) X(memberUrl) X(accountUrl) X(helpUrl) X(safeUrl) X(staticUrl) X(proxyUrl) \
  X(logmonitorUrl) X(servicePhone) X(fLoginUrl) X(fAccountUrl) X(fHelpUrl) X(fLogmonitorUrl) \
  X(fServicePhone) X(kernelUrl) X(bbsUrl) X(exitGame) X(appId) X(appKey) X(secretKey) \
  X(privateKey) X(publicKey) X(guestLogin) X(qiYuID) X(robotID) X(normalRealTips) \
  X(guestRealTips) X(customerId) X(customerKey) X(kochavaKey) X(twitterKey) X(twitterSecret) \
  X(adjustToken) X(adjustInstall) X(checkSim) X(idfaAuthorize) X(idfaSystemVersion) \
  X(toponAppID) X(toponAppKey) X(toponReward) X(toponInterstitial) X(iLogin) X(iCheck) \
  X(iFRegister) X(iUpKey) X(iUpgrade) X(iIsBind) X(iBind) X(iBindKey) X(iRegister) \
  X(iBindStatus) X(iPBindingKey) X(iBindPhone) X(iCheckID) X(iBindIDKey) X(iBindID) X(iAdult) \
  X(iCheckBind) X(iFindPWDKey) X(iFindByPhone) X(iFindByEmail) X(iBindToFind) X(iModifyPWD) \
  X(iGetRegKey) X(iGetPhoneKey) X(iPhoneReg) X(iModifyPI) X(iPhoneBindKey) X(iPhoneSave) \
  X(iPhonePwdKey) X(iPhoneBindCheck) X(iQYVip) X(iLogActivate) X(iLogRegister) X(iLogRole) \
  X(iLogLogin) X(iLogNet) X(registerGeetest) X(realAuthTips) X(realAuthForceTips) X(version) \
  X(zcKey) X(ifLogin) X(ifLCheck) X(ifLNewCheck) X(ifLGuest) X(ifLBind) X(ifLExist) \
  X(ifLBindStatus) X(ifLFBVer) X(ifLTWVer) X(ifLGCVer) X(ifLEmailReg) X(ifLupgrade) \
  X(ifLSendFindPwd) X(ifLogGame) X(ifLogSDK) X(ifLogGDPR) X(ifLogScreen) X(iLogADClient) \
  X(chineseService) X(overseaService) X(postADErrorLog) X(guestGeetest) X(buAdId) \
  X(recordBattery) X(isReportTALog) X(catchAllRequest) X(pageDisplayMode) X(isOpenOneLogin) \
  X(mobileAppID) X(mobileAppKey) X(mobileAppSecret) X(unicomAppID) X(unicomAppKey) \
  X(unicomAppSecret) X(telecomAppID) X(telecomAppKey) X(telecomAppSecret) X(zoneId) \
  X(overseaLoginUrl) X(showTracking) X(microCommuUrl) X(microCommuRedDotUrl) X(loginUrlAli) \
  X(loginUrlBRUX) X(trackingVersion) X(launchCAID) X(isOpenHeartBeat) X(openOversea) \
  X(isCloseSKAdNetwork) X(isCloseASAAttribution) X(iLogPay)
// clang-format on

struct QVSDKConfigModel {
#define QV_SDK_CONFIG_FIELD(name) std::optional<std::string> name;
  QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_FIELD)
#undef QV_SDK_CONFIG_FIELD

  static constexpr std::size_t kFieldCount = 133;
  static const std::array<std::string_view, kFieldCount>& FieldNames();

  // The record of a JSON object: each field from the member of its name when that is a text (a
  // number or boolean is taken as its text); nothing for a value that is no object.
  static std::optional<QVSDKConfigModel> FromJson(const platform::phone::Value& json);
  // The same from JSON text; nothing when the text does not parse (bounded size and depth).
  static std::optional<QVSDKConfigModel> FromJsonText(std::string_view text);
  // The present fields as a JSON object.
  platform::phone::Value ToJson() const;

  // Writes the built-in table: the common values, then the row of the game code (from the
  // settings "sdk.builtin_rows"). Fields the table does not name keep their values.
  void WriteBuiltInTable(const std::optional<std::string>& quorvelGame);

  // The field of that name, or nullptr.
  std::optional<std::string>* Field(std::string_view name);
  const std::optional<std::string>* Field(std::string_view name) const;

  friend bool operator==(const QVSDKConfigModel&, const QVSDKConfigModel&) = default;
};

}  // namespace accountsdk
