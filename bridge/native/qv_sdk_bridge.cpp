/*
 * Implements the C entry points the game calls and the delegate that carries the SDK's answers
 * back. Requests go from an entry point to the facade with null texts turned into empty ones; text
 * answers return as malloc copies for the caller to free. Results take the other way: delegate
 * callbacks and the completions of start and event-report requests all end in Post, which calls
 * the one installed sender. That sender is the state both directions share, so it has to be
 * installed before any result is to get through.
 */
#include "bridge/native/qv_sdk_bridge.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "base/logging.h"
#include "bridge/native/quorvel_sdk_delegate_interface.h"
#include "platform/phone/device.h"

namespace {

using accountsdk::QuorvelSDK;

// Atomic because the game may set it on one thread while an SDK callback reads it on another.
std::atomic<QVSdkBridge_Sender> g_sender{nullptr};

auto Log() { return base::GetLogger("QVSdkBridge"); }

// Building a std::string from a null pointer is undefined, so each text argument that may be null
// passes through here first.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// Keeps absent and empty apart: no value gives NULL, while "" gives a one-byte copy holding just
// the terminator. The copy ends at the first zero byte, as any C text does.
char* Copy(const std::optional<std::string>& text) {
  return text ? QVSdkBridge_CopyString(text->c_str()) : nullptr;
}

QuorvelSDK& Facade() { return QuorvelSDK::GetInstance(); }

void StartAction(const char* action, const char* parameters, const char* callbackName) {
  Facade().Start(Text(action), Text(parameters),
                 [name = Text(callbackName)](const std::string& result) {
                   bridge::QuorvelSdkDelegateInterface::Post(name, result);
                 });
}

}  // namespace

namespace bridge {

QuorvelSdkDelegateInterface& QuorvelSdkDelegateInterface::Shared() {
  // Made once even when several threads call first, and never deleted, so the pointer the facade
  // holds stays valid until the process ends.
  static QuorvelSdkDelegateInterface* shared = new QuorvelSdkDelegateInterface();
  return *shared;
}

bool QuorvelSdkDelegateInterface::Post(const std::string& message, const std::string& text) {
  // Loaded once, so the pointer tested is the pointer called even if the sender is removed in
  // between.
  const QVSdkBridge_Sender sender = g_sender.load();
  if (!sender) {
    Log()->warn("{}: no sender installed, the message is dropped", message);
    return false;
  }
  // The pointers belong to strings that may end right after this call, which is why a sender has
  // to copy them.
  sender(kObjectName, message.c_str(), text.c_str());
  return true;
}

bool QuorvelSdkDelegateInterface::LoginCallBack(const std::string& text) {
  Log()->info("login result: {} characters", text.size());
  Post("LoginCallBack", text);
  // True says that the callback is implemented here, not that the message was delivered; Post's
  // own result is ignored in every callback.
  return true;
}

bool QuorvelSdkDelegateInterface::LogoutCallBack(const std::string& text) {
  Log()->info("logout result: {} characters", text.size());
  Post("LogoutCallBack", text);
  return true;
}

bool QuorvelSdkDelegateInterface::QuitCallBack(const std::string& text) {
  Log()->info("quit: {} characters", text.size());
  Post("QuitCallBack", text);
  return true;
}

bool QuorvelSdkDelegateInterface::DidLocateUserCallBack() {
  Post("DidLocateUserCallBack", "");
  return true;
}

bool QuorvelSdkDelegateInterface::ShareCallBack(const std::string& text) {
  // Share results travel under the charge message's name.
  Post("PayCallBack", text);
  return true;
}

bool QuorvelSdkDelegateInterface::AgreePrivacy() {
  Post("AgreePrivacy", "");
  return true;
}

}  // namespace bridge

extern "C" {

void QVSdkBridge_SetSender(QVSdkBridge_Sender sender) { g_sender = sender; }

char* QVSdkBridge_CopyString(const char* text) {
  if (!text) return nullptr;
  // The extra byte is for the terminator: "abc" takes 4 bytes. If the allocation fails, the caller
  // gets NULL, just as for an absent text.
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

// Pairs with the malloc in QVSdkBridge_CopyString; NULL is accepted and does nothing.
void QVSdkBridge_FreeString(char* text) { std::free(text); }

void QVSdkBridge_Init(void) {
  // The delegate is set before the start, so a result reported during Init already has somewhere
  // to go.
  Facade().SetDelegate(&bridge::QuorvelSdkDelegateInterface::Shared());
  Facade().Init();
}

void QVSdkBridge_Login(void) {
  Log()->info("{}", QuorvelSDK::GetGameName().value_or("(null)"));
  Log()->info("{}", QuorvelSDK::GetQuorvelGame().value_or("(null)"));
  Log()->info("{}", QuorvelSDK::GetChannelNo().value_or("(null)"));
  Facade().Login();
}

void QVSdkBridge_AccountCenter(void) { Facade().AccountCenter(); }
void QVSdkBridge_SwitchAccount(void) { Facade().SwitchAccount(); }
void QVSdkBridge_SwitchAccountWith(const char* text) { Facade().SwitchAccountWith(Text(text)); }
void QVSdkBridge_Logout(void) { Facade().Logout(); }
void QVSdkBridge_Helper(const char* text) { Facade().Helper(Text(text)); }

char* QVSdkBridge_GetPhoneBindMessage(void) {
  const auto message = Facade().GetPhoneBindMessage();
  Log()->info("phone binding: {}",
              message ? std::to_string(message->size()) + " characters" : std::string("none"));
  return Copy(message);
}

void QVSdkBridge_ShowHelpPage(void) { Facade().ShowHelpPage(); }

char* QVSdkBridge_GetMAC(void) {
  const std::string mac = Facade().GetMAC();
  Log()->info("device identifier: {} characters", mac.size());
  // The facade's answer is a plain string here, so an empty identifier comes back as "" and not as
  // NULL.
  return Copy(mac);
}

char* QVSdkBridge_GetDeviceValue(const char* key) {
  // A null key becomes the empty name, matches none of the device keys and ends up as a lookup in
  // the facade.
  const std::string name = Text(key);
  std::string value;
  if (name == "terminInfo") {
    value = platform::phone::Device::Machine();
  } else if (name == "imei") {
    value = platform::phone::Device::AdvertisingIdentifier();
  } else if (name == "osVer") {
    value = platform::phone::Device::SystemVersion();
  } else {
    value = Facade().GetPropertiesValue(name);
  }
  Log()->info("device value {}: {} characters", name, value.size());
  return Copy(value);
}

char* QVSdkBridge_GetDeviceInfo(const char* mode) {
  return Copy(Facade().GetDeviceInfo(Text(mode)));
}

void QVSdkBridge_ShowStoreReview(void) { Facade().ShowStoreReview(); }

void QVSdkBridge_SetLanguageType(int32_t type) {
  // The facade's word is unsigned; a negative type wraps as the platform's conversion does.
  Facade().SetLanguageType(static_cast<uint64_t>(static_cast<int64_t>(type)));
}

int32_t QVSdkBridge_GetLanguage(void) {
  // Keeps the low 32 bits, so a -1 that was widened on the way in reads back as -1.
  return static_cast<int32_t>(static_cast<uint32_t>(Facade().GetLanguage()));
}

void QVSdkBridge_Share(const char* type, const char* parameters) {
  Facade().Share(Text(type), Text(parameters));
}

int32_t QVSdkBridge_IsCHN(void) { return Facade().IsCHN() ? 1 : 0; }
void QVSdkBridge_ShowWebView(const char* url) { Facade().ShowWebView(Text(url)); }

void QVSdkBridge_Start(const char* action, const char* parameters, const char* callbackName) {
  StartAction(action, parameters, callbackName);
}

void QVSdkBridge_Start2(const char* action, const char* parameters, const char* callbackName) {
  // Behaves exactly as QVSdkBridge_Start; a change to StartAction reaches both.
  StartAction(action, parameters, callbackName);
}

int32_t QVSdkBridge_IsAvailable(void) { return 1; }
void QVSdkBridge_SetTopView(void) { Facade().SetTopView(); }
int32_t QVSdkBridge_HasView(void) { return Facade().HasView() ? 1 : 0; }

void QVSdkBridge_EventReport(const char* channel, const char* key, const char* value) {
  // The message name is fixed here, whereas a start request lets the caller choose it.
  Facade().EventReport(Text(channel), Text(key), Text(value), [](const std::string& result) {
    bridge::QuorvelSdkDelegateInterface::Post("EventReportCallBack", result);
  });
}

}  // extern "C"
