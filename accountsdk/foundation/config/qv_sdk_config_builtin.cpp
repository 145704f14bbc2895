#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/qv_sdk_config_model.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "base/logging.h"
#include "platform/phone/settings.h"

namespace accountsdk {
namespace {

struct BuiltIn {
  const char* field;
  // An address of SdkEndpoints the value begins with, or nullptr.
  const char* endpoint;
  const char* text;
};

// The common values of the built-in table, the same for every game.
constexpr BuiltIn kCommon[] = {
    {"loginUrl", SdkEndpoints::kLoginHost, ""},
    {"accountUrl", SdkEndpoints::kAccountHost, ""},
    {"helpUrl", SdkEndpoints::kHelpHost, "sdk/"},
    {"logmonitorUrl", SdkEndpoints::kLogmonitorHost, "api/"},
    {"fLoginUrl", SdkEndpoints::kFSdkHost, ""},
    {"fAccountUrl", SdkEndpoints::kFSdkHost, ""},
    {"fHelpUrl", SdkEndpoints::kFHelpHost, "sdk/"},
    {"fLogmonitorUrl", SdkEndpoints::kFLogHost, ""},
    {"kernelUrl", SdkEndpoints::kWebHostName, ""},
    {"exitGame", nullptr, "0"},
    {"normalRealTips", nullptr,
     "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，您的账号还未进行实名认证，将"
     "无法登录游戏。"},
    {"guestRealTips", nullptr,
     "Quorvel游戏根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，您的账号为非正式账"
     "号，每15天只有1个小时的游戏体验时长，建议您尽快完成相关认证操作。"},
    {"iLogin", nullptr, "mobile!mobileLoginPubV2.action"},
    {"iCheck", nullptr, "mobile!mobileCheckLoginDes.action"},
    {"iFRegister", nullptr, "mobile!fastRegisterPub.action"},
    {"iUpKey", nullptr, "mobile_two!phoneUpdradeKey.action"},
    {"iUpgrade", nullptr, "mobile_two!upgradePhone.action"},
    {"iIsBind", nullptr, "mobile_two!canBindQuorvelAccount.action"},
    {"iBind", nullptr, "mobile_two/bindQuorvelAccount.do"},
    {"iBindKey", nullptr, "mobile_two!accountBindingKey.action"},
    {"iRegister", nullptr, "bindQuorvelAccountNewRegister.do"},
    {"iBindStatus", nullptr, "getPhoneBindMessage.do"},
    {"iPBindingKey", nullptr, "mobile_two!phoneBindingKey.action"},
    {"iBindPhone", nullptr, "mobile_two!phoneSave.action"},
    {"iCheckID", nullptr, "checkIdCardExist.do"},
    {"iBindIDKey", nullptr, "sendBindIdCardSMS.do"},
    {"iBindID", nullptr, "bindIdCard.do"},
    {"iCheckBind", nullptr, "mobile_two!checkBindInfo.action"},
    {"iFindPWDKey", nullptr, "mobile_two!getFindpwdCode.action"},
    {"iFindByPhone", nullptr, "phoneBindingCheckInterFace.do"},
    {"iFindByEmail", nullptr, "mobile!toMessage.action"},
    {"iBindToFind", nullptr, "emailBindingCheckInterFace.do"},
    {"iModifyPWD", nullptr, "mobile_two!modifyPwdInterFace.action"},
    {"iGetRegKey", nullptr, "mobile_two!getRegisterCode.action"},
    {"iGetPhoneKey", nullptr, "mobile_two!getRegisterCodeOnly.action"},
    {"iPhoneReg", nullptr, "mobile_two!mobileRegister.action"},
    {"iModifyPI", nullptr, "modifyPwdInterFace.do"},
    {"iPhoneBindKey", nullptr, "phoneBindingKey.do"},
    {"iPhoneSave", nullptr, "phoneSave.do"},
    {"iPhonePwdKey", nullptr, "phonePwdBackKey.do"},
    {"iPhoneBindCheck", nullptr, "phoneBindingCheckInterFace.do"},
    {"iQYVip", nullptr, "game_service!getAccountVip.action"},
    {"iLogActivate", nullptr, "mg_log!addMgActivateLog.action"},
    {"iLogRegister", nullptr, "mg_log!addMgRegisterLog.action"},
    {"iLogRole", nullptr, "mg_log!addMgCreateRoleLog.action"},
    {"iLogLogin", nullptr, "mg_log!addMgLoginLog.action"},
    {"iLogNet", nullptr, "qvreport"},
    {"registerGeetest", nullptr, "0"},
    {"realAuthTips", nullptr,
     "根据国家法规手游实名制的要求，您的账号还未进行实名认证，即将被限制登录游戏。还请尽快进行实名"
     "认证。"},
    {"realAuthForceTips", nullptr,
     "抱歉，根据国家法规手游实名制的要求，您需要进行实名信息完善，才能登录游戏。"},
    {"version", nullptr, "1"},
    {"ifLogin", nullptr, "mobileLogin.do"},
    {"ifLCheck", nullptr, "mobileCheckLogin.do"},
    {"ifLNewCheck", nullptr, "sdkCheckLogin.do"},
    {"ifLGuest", nullptr, "guestLogin.do"},
    {"ifLBind", nullptr, "bindAccount.do"},
    {"ifLExist", nullptr, "checkAccountExist.do"},
    {"ifLBindStatus", nullptr, "checkChannelBindStatus.do"},
    {"ifLFBVer", nullptr, "phoneLoginVerify/facebookVerifySession.do"},
    {"ifLTWVer", nullptr, "phoneLoginVerify/twitterVerifySession.do"},
    {"ifLGCVer", nullptr, "phoneLoginVerify/gamecenterVerifySession.do"},
    {"ifLEmailReg", nullptr, "emailRegister.do"},
    {"ifLupgrade", nullptr, "upgradeAccount.do"},
    {"ifLSendFindPwd", nullptr, "sendFindPwdEmail.do"},
    {"ifLogGDPR", nullptr, "log_report!gdprAgreeLog.action"},
    {"ifLogScreen", nullptr, "sdk_log!addScreenLog.action"},
    {"iLogADClient", nullptr, "sdk_log!mdSearchAdData.action"},
    {"chineseService", nullptr, "1"},
    {"overseaService", nullptr, "1"},
    {"postADErrorLog", nullptr, "1"},
    {"pageDisplayMode", nullptr, "0"},
    {"isOpenOneLogin", nullptr, "0"},
    {"showTracking", nullptr, "1"},
    {"trackingVersion", nullptr, "14.5"},
    {"iLogPay", nullptr, "mg_log!addMgChargeLog.action"},
};

// The fields a game's row may set. The rows hold ids and keys of other services, so they are
// not in the code: a deployment provides them as the setting "sdk.builtin_rows" (an object of
// game code -> {field: text}, with "default" for a code without a row of its own).
constexpr const char* kRowFields[] = {"loginUrl",    "qiYuID",     "robotID",    "kochavaKey",
                                      "customerKey", "customerId", "twitterKey", "twitterSecret"};

}  // namespace

void QVSDKConfigModel::WriteBuiltInTable(const std::optional<std::string>& quorvelGame) {
  for (const auto& value : kCommon) {
    std::string text = value.endpoint ? SdkEndpoints::Get(value.endpoint) : std::string();
    *Field(value.field) = text + value.text;
  }
  const auto rows = platform::phone::Settings::Get().Find("sdk.builtin_rows");
  if (!rows || !rows->is_object()) {
    base::GetLogger("QVSDKConfigManager")
        ->warn(
            "no built-in rows in the settings (sdk.builtin_rows): the built-in "
            "configuration has no per-game ids or keys");
    return;
  }
  auto row = quorvelGame ? rows->find(*quorvelGame) : rows->end();
  if (row == rows->end()) row = rows->find("default");
  if (row == rows->end() || !row->is_object()) return;
  for (const char* field : kRowFields) {
    if (const auto it = row->find(field); it != row->end() && it->is_string()) {
      *Field(field) = it->get<std::string>();
    }
  }
}

}  // namespace accountsdk
