/*
 * Carries the game's SDK calls over the C boundary: texts go out as C strings, integer answers
 * become bools, and returned copies pass through one helper that frees them. Login and logout
 * return nothing directly; their callbacks are stored in the base class first, and the answers
 * come back later through the sender that Register installs. Device information is the exception,
 * fetched and parsed in a single call and then kept in the base class.
 */
#include "bridge/frontend/quorvel_sdk_ios.h"

#include <utility>

#include "bridge/frontend/native_message_sender.h"
#include "bridge/native/qv_sdk_bridge.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/json_utility.h"

namespace bridge {
namespace {

using frontend::TextCallback;

// A text the entry point returned, its copy freed; the empty text for NULL.
std::string Take(char* copy) {
  // Building a std::string from a null pointer is undefined, and with null there is no copy to
  // free.
  if (!copy) return std::string();
  std::string text(copy);
  // Freed only after the text has been copied out; the pointer must not be used past this call.
  QVSdkBridge_FreeString(copy);
  return text;
}

// The one-text record the device information's system version is kept as.
struct TextWrapper {
  std::string text;
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("text", &TextWrapper::text));
  }
};

}  // namespace

void QuorvelSdkIos::Register() {
  // Installed before any variant exists, so the sender is in place by the time an instance can
  // call Init or Login.
  InstallNativeMessageSender();
  SetVariantFactory([] { return std::make_unique<QuorvelSdkIos>(); });
}

void QuorvelSdkIos::Init() { QVSdkBridge_Init(); }

void QuorvelSdkIos::Login(TextCallback callback) {
  // Stored before the native call, so that even a quick answer finds this callback and not the
  // previous one.
  SetLoginCallback(std::move(callback));
  QVSdkBridge_Login();
}

void QuorvelSdkIos::Logout(TextCallback callback) {
  // After Logout(a) and Logout(b) the stored callback is a + b, so one later answer reaches both.
  SetLogoutCallback(LogoutCallback() + callback);
  QVSdkBridge_Logout();
}

void QuorvelSdkIos::Quit(TextCallback callback) { SetQuitCallback(std::move(callback)); }

void QuorvelSdkIos::AccountCenter() { QVSdkBridge_AccountCenter(); }
void QuorvelSdkIos::SwitchAccount() { QVSdkBridge_SwitchAccount(); }
void QuorvelSdkIos::SwitchAccountWith(const std::string& text) {
  // c_str() ends at the first zero byte, so a text holding one arrives cut there.
  QVSdkBridge_SwitchAccountWith(text.c_str());
}
void QuorvelSdkIos::ShowHelpPage() { QVSdkBridge_ShowHelpPage(); }
void QuorvelSdkIos::Helper() { QVSdkBridge_Helper(""); }
std::string QuorvelSdkIos::GetPhoneBindMessage() { return Take(QVSdkBridge_GetPhoneBindMessage()); }
std::string QuorvelSdkIos::GetMAC() { return Take(QVSdkBridge_GetMAC()); }
void QuorvelSdkIos::ShowStoreReview() { QVSdkBridge_ShowStoreReview(); }
void QuorvelSdkIos::SetLanguageType(int32_t type) { QVSdkBridge_SetLanguageType(type); }
int32_t QuorvelSdkIos::GetLanguage() { return QVSdkBridge_GetLanguage(); }
void QuorvelSdkIos::Share(const std::string& type, const std::string& parameter) {
  QVSdkBridge_Share(type.c_str(), parameter.c_str());
}
bool QuorvelSdkIos::IsCHN() { return QVSdkBridge_IsCHN() != 0; }
void QuorvelSdkIos::ShowWebView(const std::string& url) { QVSdkBridge_ShowWebView(url.c_str()); }
void QuorvelSdkIos::Start(const std::string& action, const std::string& parameter,
                          const std::string& callbackName) {
  QVSdkBridge_Start(action.c_str(), parameter.c_str(), callbackName.c_str());
}
void QuorvelSdkIos::Start2(const std::string& action, const std::string& parameter,
                           const std::string& callbackName) {
  QVSdkBridge_Start2(action.c_str(), parameter.c_str(), callbackName.c_str());
}
void QuorvelSdkIos::SetTopView() { QVSdkBridge_SetTopView(); }
bool QuorvelSdkIos::HasView() { return QVSdkBridge_HasView() != 0; }
void QuorvelSdkIos::EventReport(const std::string& channel, const std::string& eventName,
                                const std::string& json) {
  QVSdkBridge_EventReport(channel.c_str(), eventName.c_str(), json.c_str());
}

std::string QuorvelSdkIos::GetDeviceValue(frontend::SdkDeviceKey key) {
  // A null answer and an empty one both come back as the empty text; callers can't tell them
  // apart.
  return Take(QVSdkBridge_GetDeviceValue(frontend::SdkDeviceKeyName(key)));
}

std::optional<frontend::DeviceInfoRecord> QuorvelSdkIos::GetDeviceInfo() {
  const std::string text = Take(QVSdkBridge_GetDeviceInfo(kDeviceInfoMode));
  // The record carries device identifiers: only its size is logged.
  platform::engine::Debug::Log("QuorvelSdkIos: device information of " +
                               std::to_string(text.size()) + " characters");
  std::optional<frontend::DeviceInfoRecord> info;
  try {
    info = platform::engine::JsonUtility::FromJson<frontend::DeviceInfoRecord>(text);
  } catch (const platform::engine::ArgumentException&) {
    platform::engine::Debug::LogWarning("QuorvelSdkIos: the device information is no record");
  }
  // Also runs when parsing failed, so an unreadable answer replaces an earlier record with an
  // empty optional.
  SetDeviceInfo(info);
  if (!info) return std::nullopt;
  platform::engine::Debug::Log("QuorvelSdkIos: system version " + info->osVer);
  // A version "17.0" is kept as a JSON object whose field "text" holds "17.0".
  SetDeviceInfoJson(platform::engine::JsonUtility::ToJson(TextWrapper{info->osVer}));
  return info;
}

}  // namespace bridge
