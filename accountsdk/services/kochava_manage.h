#pragma once

// The SDK's bridge to the attribution service: it starts the attribution client with the online
// configuration's kochavaKey, passes on the tracking permission's answer, and sends the
// install, open, login, register, purchase and custom events.
//
//   KochavaManage::ShareInstance().RunStartSequence();    // overseas, once the region is known
//   KochavaManage::ShareInstance().LoginEvent(userId);    // "Login", "userId:<id>"
//
//   operation          event        info
//   InstallEvent       "Install"    "Install"
//   OpenEvent          "Open"       "Open"
//   LoginEvent         "Login"      "userId:<id>"
//   RegisterEvent      "Register"   "userId:<id>"
//   CustomEventName    the name     the text given (CustomEventNameInfoDict: an object)
//   PurchEvent         "Purchase"   the client's purchase event: price, order id, currency,
//                                   quantity 1, now (US dollars for the game of the setting
//                                   "sdk.usd_purchase_game")
//
// Start sequence: from system 14.5 on, one second later on the main queue, the tracking
// permission is asked for; its answer (on the thread the system delivers it) switches the
// client's tracking handling on exactly for "authorised", then the client starts and the open
// event goes out. Below 14.5 the client starts and the open event goes out at once, without a
// permission request. No operation reports an error; the bridge keeps no state (any thread).

#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class KochavaManage {
 public:
  // The start sequence's wait before the tracking request.
  static constexpr double kTrackingRequestDelaySeconds = 1;

  static KochavaManage& ShareInstance();

  void RunStartSequence();
  void SetIDFAOpen(bool open);
  void LoadKochavaTracker(const std::string& appId);
  void InstallEvent();
  void OpenEvent();
  void LoginEvent(const std::string& userId);
  void RegisterEvent(const std::string& userId);
  void CustomEventName(const std::string& name, const std::string& info);
  void CustomEventNameInfoDict(const std::string& name, const platform::phone::Value& info);
  // "price", "orderId", "currency" of the object; a missing one is "".
  void PurchEvent(const platform::phone::Value& info);
  // The value, or "" for none (or null).
  static platform::phone::Value GetNilValue(const std::optional<platform::phone::Value>& value);

 private:
  KochavaManage() = default;
};

}  // namespace accountsdk
