/*
 * Builds the account SDK's configuration record, seals it into the published file and recognises
 * the request paths that ask for that file. FromDeployment joins the deployment's host settings
 * with the fixed paths of one table and adds the fixed texts of another. Seal then turns the
 * record into cipher text and a token over that text, so the token has to be made last. IsFilePath
 * stands apart from both and looks at the path text alone. Nothing is kept between calls.
 */
#include "services/sdk_config_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/phone/des.h"
#include "platform/phone/digests.h"

namespace services {
namespace {

using Json = nlohmann::json;

// A base URL of the record: a deployment address with a path after it.
struct Address {
  // The key in the finished record; `setting` is the key looked up in the deployment's SDK
  // settings, and `path` is put straight after the value found there.
  const char* field;
  const char* setting;
  const char* path;
};
// No slash is added in the join, so a setting has to end in "/" itself: a help_host of "X/" gives
// "X/sdk/", while "X" would give "Xsdk/". One setting may feed several fields, as f_sdk_host does.
constexpr Address kAddresses[] = {
    {"loginUrl", "login_host", ""},      {"accountUrl", "account_host", ""},
    {"helpUrl", "help_host", "sdk/"},    {"logmonitorUrl", "logmonitor_host", "api/"},
    {"fLoginUrl", "f_sdk_host", ""},     {"fAccountUrl", "f_sdk_host", ""},
    {"fHelpUrl", "f_help_host", "sdk/"}, {"fLogmonitorUrl", "f_log_host", ""},
    {"kernelUrl", "web_host_name", ""},
};

// The switches, texts and request paths: the account service's routes and the values a
// publisher's file carries for this game, with guest login on.
struct Value {
  // Switches and numbers are texts too ("1", "0", "14.5"), so the record holds strings throughout;
  // a bare number here would change the JSON type that the reader gets.
  const char* field;
  const char* text;
};
constexpr Value kValues[] = {
    {"guestLogin", "1"},
    {"exitGame", "0"},
    {"normalRealTips",
     "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，您的账号还未进行实名认证，将"
     "无法登录游戏。"},
    {"guestRealTips",
     "Quorvel游戏根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，您的账号为非正式账"
     "号，每15天只有1个小时的游戏体验时长，建议您尽快完成相关认证操作。"},
    {"iLogin", "mobile!mobileLoginPubV2.action"},
    {"iCheck", "mobile!mobileCheckLoginDes.action"},
    {"iFRegister", "mobile!fastRegisterPub.action"},
    {"iUpKey", "mobile_two!phoneUpdradeKey.action"},
    {"iUpgrade", "mobile_two!upgradePhone.action"},
    {"iIsBind", "mobile_two!canBindQuorvelAccount.action"},
    {"iBind", "mobile_two/bindQuorvelAccount.do"},
    {"iBindKey", "mobile_two!accountBindingKey.action"},
    {"iRegister", "bindQuorvelAccountNewRegister.do"},
    {"iBindStatus", "getPhoneBindMessage.do"},
    {"iPBindingKey", "mobile_two!phoneBindingKey.action"},
    {"iBindPhone", "mobile_two!phoneSave.action"},
    {"iCheckID", "checkIdCardExist.do"},
    {"iBindIDKey", "sendBindIdCardSMS.do"},
    {"iBindID", "bindIdCard.do"},
    {"iCheckBind", "mobile_two!checkBindInfo.action"},
    {"iFindPWDKey", "mobile_two!getFindpwdCode.action"},
    {"iFindByPhone", "phoneBindingCheckInterFace.do"},
    {"iFindByEmail", "mobile!toMessage.action"},
    {"iBindToFind", "emailBindingCheckInterFace.do"},
    {"iModifyPWD", "mobile_two!modifyPwdInterFace.action"},
    {"iGetRegKey", "mobile_two!getRegisterCode.action"},
    {"iGetPhoneKey", "mobile_two!getRegisterCodeOnly.action"},
    {"iPhoneReg", "mobile_two!mobileRegister.action"},
    {"iModifyPI", "modifyPwdInterFace.do"},
    {"iPhoneBindKey", "phoneBindingKey.do"},
    {"iPhoneSave", "phoneSave.do"},
    {"iPhonePwdKey", "phonePwdBackKey.do"},
    {"iPhoneBindCheck", "phoneBindingCheckInterFace.do"},
    {"iQYVip", "game_service!getAccountVip.action"},
    {"iLogActivate", "mg_log!addMgActivateLog.action"},
    {"iLogRegister", "mg_log!addMgRegisterLog.action"},
    {"iLogRole", "mg_log!addMgCreateRoleLog.action"},
    {"iLogLogin", "mg_log!addMgLoginLog.action"},
    {"iLogNet", "qvreport"},
    {"iLogPay", "mg_log!addMgChargeLog.action"},
    {"registerGeetest", "0"},
    {"realAuthTips",
     "根据国家法规手游实名制的要求，您的账号还未进行实名认证，即将被限制登录游戏。还请尽快进行实名"
     "认证。"},
    {"realAuthForceTips",
     "抱歉，根据国家法规手游实名制的要求，您需要进行实名信息完善，才能登录游戏。"},
    {"version", "1"},
    {"ifLogin", "mobileLogin.do"},
    {"ifLCheck", "mobileCheckLogin.do"},
    {"ifLNewCheck", "sdkCheckLogin.do"},
    {"ifLGuest", "guestLogin.do"},
    {"ifLBind", "bindAccount.do"},
    {"ifLExist", "checkAccountExist.do"},
    {"ifLBindStatus", "checkChannelBindStatus.do"},
    {"ifLFBVer", "phoneLoginVerify/facebookVerifySession.do"},
    {"ifLTWVer", "phoneLoginVerify/twitterVerifySession.do"},
    {"ifLGCVer", "phoneLoginVerify/gamecenterVerifySession.do"},
    {"ifLEmailReg", "emailRegister.do"},
    {"ifLupgrade", "upgradeAccount.do"},
    {"ifLSendFindPwd", "sendFindPwdEmail.do"},
    {"ifLogGDPR", "log_report!gdprAgreeLog.action"},
    {"ifLogScreen", "sdk_log!addScreenLog.action"},
    {"iLogADClient", "sdk_log!mdSearchAdData.action"},
    {"chineseService", "1"},
    {"overseaService", "1"},
    {"postADErrorLog", "1"},
    {"pageDisplayMode", "0"},
    {"isOpenOneLogin", "0"},
    // The SDK's heartbeat: the account service counts a guest's play time by it.
    {"isOpenHeartBeat", "1"},
    {"showTracking", "1"},
    {"trackingVersion", "14.5"},
};

// A game code: one path segment of letters, digits, '_' or '-'.
bool IsGameCode(std::string_view text) {
  // Neither "/" nor "." is in the set, so a code cannot span two path segments or be a ".." step.
  // Empty texts and those over 64 characters are refused.
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-';
  });
}

bool IsGameFile(std::string_view path, std::string_view file) {
  // At least one character of code and the slash must come before the name: for the 27-character
  // file names a path needs 29 or more. This also keeps back() below from reading an empty view.
  if (path.size() <= file.size() + 1 || !path.ends_with(file)) return false;
  path.remove_suffix(file.size());
  if (path.back() != '/') return false;
  path.remove_suffix(1);
  return IsGameCode(path);
}

}  // namespace

Json SdkConfigRecord::FromDeployment(const Json& sdk) {
  Json record = Json::object();
  for (const Address& a : kAddresses) {
    // Settings that are not a JSON object (null, for instance) take the end iterator, so the test
    // below skips every address and the record still gets its fixed values.
    const auto it = sdk.is_object() ? sdk.find(a.setting) : sdk.end();
    if (it != sdk.end() && it->is_string()) record[a.field] = it->get<std::string>() + a.path;
  }
  // Written after the addresses, so a field name put in both tables would end up with the text
  // from here.
  for (const Value& v : kValues) record[v.field] = v.text;
  return record;
}

std::string SdkConfigRecord::Seal(const Json& record, const std::string& desKey,
                                  const std::string& tokenSuffix) {
  // DES takes exactly 8 key bytes: a longer desKey is cut after its eighth character, and a
  // shorter one is filled up with zero bytes, so a 5-character key ends in three of them.
  std::array<uint8_t, 8> key{};
  std::copy_n(desKey.begin(), std::min(desKey.size(), key.size()), key.begin());
  // nlohmann's default object keeps its keys sorted, so equal records give equal text. dump()
  // throws when a string is not valid UTF-8.
  const std::string text = record.dump();
  const auto cipher = platform::phone::DesEcbEncrypt(
      key, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!cipher) return {};
  const std::string config = platform::phone::HexLower(*cipher);
  // The digest runs over the hex text, not over the raw cipher bytes. Changing the letter case of
  // `config` would therefore change the token as well.
  const std::string token = platform::phone::HexLower(platform::phone::Md5(config + tokenSuffix));
  return Json{{"token", token}, {"config", config}}.dump();
}

bool SdkConfigRecord::IsFilePath(std::string_view path) {
  if (path.starts_with("oversea/")) {
    // Drops the 8 characters of "oversea/". The prefix settles which file name is expected, so
    // "oversea/<mainland file>" is refused rather than read as a game called "oversea".
    path.remove_prefix(8);
    return IsGameFile(path, kOverseasFile);
  }
  return IsGameFile(path, kMainlandFile);
}

}  // namespace services
