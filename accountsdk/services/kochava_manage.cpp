#include "accountsdk/services/kochava_manage.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "base/logging.h"
#include "platform/phone/clock.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto KochavaManageLog() { return base::GetLogger("KochavaManage"); }

platform::vendors::AttributionClient& Client() {
  return platform::vendors::Registry::Get().Attribution();
}

std::string Text(const Value& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

Value Member(const Value& info, const char* name) {
  if (!info.is_object() || !info.contains(name)) return KochavaManage::GetNilValue(std::nullopt);
  return KochavaManage::GetNilValue(info.at(name));
}

}  // namespace

KochavaManage& KochavaManage::ShareInstance() {
  static KochavaManage* shared = new KochavaManage();
  return *shared;
}

void KochavaManage::RunStartSequence() {
  auto appId = [] {
    return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->kochavaKey.value_or("");
  };
  if (!platform::phone::Device::SystemVersionAtLeast(14, 5)) {
    LoadKochavaTracker(appId());
    OpenEvent();
    return;
  }
  platform::phone::DispatchQueue::Main().After(kTrackingRequestDelaySeconds, [appId] {
    platform::phone::TrackingAuthorization::Request([appId](int status) {
      auto& bridge = KochavaManage::ShareInstance();
      bridge.SetIDFAOpen(status == platform::phone::TrackingAuthorization::kAuthorized);
      bridge.LoadKochavaTracker(appId());
      bridge.OpenEvent();
    });
  });
}

void KochavaManage::SetIDFAOpen(bool open) { Client().SetTrackingTransparencyEnabled(open); }

void KochavaManage::LoadKochavaTracker(const std::string& appId) { Client().Start(appId); }

void KochavaManage::InstallEvent() { Client().SendCustomEvent("Install", std::string("Install")); }

void KochavaManage::OpenEvent() { Client().SendCustomEvent("Open", std::string("Open")); }

void KochavaManage::LoginEvent(const std::string& userId) {
  Client().SendCustomEvent("Login", "userId:" + userId);
}

void KochavaManage::RegisterEvent(const std::string& userId) {
  Client().SendCustomEvent("Register", "userId:" + userId);
}

void KochavaManage::CustomEventName(const std::string& name, const std::string& info) {
  Client().SendCustomEvent(name, info);
}

void KochavaManage::CustomEventNameInfoDict(const std::string& name, const Value& info) {
  Client().SendCustomEvent(name, info);
}

void KochavaManage::PurchEvent(const Value& info) {
  KochavaManageLog()->info("purchEvent info : {}",
                           info.dump(-1, ' ', false, Value::error_handler_t::replace));
  auto event = Client().MakePurchaseEvent();
  if (!event) return;
  event->name = "Purchase";
  event->price = Text(Member(info, "price"));
  event->orderId = Text(Member(info, "orderId"));
  event->currency =
      SdkSettings::IsGameOf(SdkSettings::kUsdPurchaseGameSetting, QuorvelSDK::GetQuorvelGame())
          ? std::string("USD")
          : Text(Member(info, "currency"));
  event->quantity = 1;
  event->date =
      std::chrono::duration<double>(platform::phone::CurrentClock().WallNow().time_since_epoch())
          .count();
  Client().Send(*event);
}

Value KochavaManage::GetNilValue(const std::optional<Value>& value) {
  return value && !value->is_null() ? *value : Value("");
}

}  // namespace accountsdk
