/*
 * Picks the configured conversion value that fits the player's registration or charges and hands
 * it to the platform's ad services. UpdateConversionValueForSKAdNetwork checks the online switch
 * and queues Choose, so the stored amounts and flags are read when Choose runs, not when the event
 * is reported. Choose narrows the configured events step by step: above the stored value, then
 * matching the event, then one position among the matches. What it stores under kValueKey and
 * kModelKey limits its next run.
 */
#include "accountsdk/services/sk_ad_network_util.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/device.h"
#include "platform/phone/digests.h"
#include "platform/phone/dispatch_queue.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto SKAdNetworkUtilLog() { return base::GetLogger("SKAdNetworkUtil"); }

// A leading optionally signed decimal integer of a text, saturating; 0 without one.
int64_t LeadingInteger(std::string_view text) {
  // Reading stops at the first character that is not a digit: "12ab" gives 12, "3.7" gives 3, and
  // " 5" gives 0 because a leading space is not skipped.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t v = 0;
  constexpr uint64_t kMax = static_cast<uint64_t>(INT64_MAX);
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Up to 922337203685477579, v * 10 + 9 still fits in int64_t. Above that v becomes kMax and
    // further digits keep it there, so the negation below cannot overflow either.
    v = v > (kMax - 9) / 10 ? kMax : v * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  return negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

// A stored integer: a number (cut to an integer) or a text of digits.
std::optional<int64_t> StoredInteger(const char* key) {
  const auto v = UserDefaultManage::ShareInstance().GetValueForKey(key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is turned down
    // too; casting NaN or a double outside int64_t would be undefined.
    if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (v->is_string()) return LeadingInteger(v->get_ref<const std::string&>());
  return std::nullopt;
}

bool Is(const std::optional<std::string>& text, std::string_view value) {
  return text && *text == value;
}

}  // namespace

SKAdNetworkUtil& SKAdNetworkUtil::ShareInstance() {
  static SKAdNetworkUtil* instance = new SKAdNetworkUtil();
  return *instance;
}

std::string SKAdNetworkUtil::Hmacsha1(std::string_view message, std::string_view key) {
  const auto bytes = [](std::string_view t) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.data()), t.size());
  };
  return platform::phone::HexLower(platform::phone::HmacSha1(bytes(key), bytes(message)));
}

int64_t SKAdNetworkUtil::RechargeThreshold(const SKAdNetworkEvent& event) {
  int64_t threshold = 0;
  for (const auto& condition : event.events) {
    if (Is(condition.eventType, kRechargeEvent)) {
      threshold = LeadingInteger(condition.eventValue.value_or(""));
    }
  }
  return threshold;
}

void SKAdNetworkUtil::UpdateConversionValueForSKAdNetwork(const std::string& event) {
  const auto closed = QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->isCloseSKAdNetwork;
  // An absent setting leaves the update open; a setting closes it when its text is anything other
  // than "0".
  if (closed && *closed != "0") return;
  platform::phone::DispatchQueue::Main().After(
      kDelaySeconds, [event] { SKAdNetworkUtil::ShareInstance().Choose(event); });
}

void SKAdNetworkUtil::Choose(const std::string& event) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkAdNetworkConfig();
  if (!config) return;
  auto& defaults = UserDefaultManage::ShareInstance();

  const int64_t now = LeadingInteger(DateUtil::GetNowTimestamp());
  const int64_t registered = StoredInteger(QVSDKConfigManager::kFirstInstallSkanTime).value_or(0);
  // Whole hours, rounded down: with a window of 2 days, 176399 seconds give 48 and pass, while
  // 176400 give 49 and return. A missing registration time counts as 0, which puts the span beyond
  // any ordinary window.
  const int64_t hours = (now - registered) / 3600;
  if (hours > static_cast<int64_t>(config->converValuesWindowPeriod) * 24) return;
  if (config->eventList.empty()) return;

  // Only values above the one set are candidates (any value while none is set).
  const std::optional<int64_t> stored = StoredInteger(kValueKey);
  std::vector<const SKAdNetworkEvent*> candidates;
  for (const auto& e : config->eventList) {
    if ((!stored && e.decimal_str == 0) ||
        static_cast<int64_t>(e.decimal_str) > stored.value_or(0)) {
      candidates.push_back(&e);
    }
  }
  if (candidates.empty()) return;

  const bool isRegister = event == kRegisterEvent;
  const bool isRecharge = event == kRechargeEvent;
  const std::string registeredValue =
      StoredInteger(kIsRegisterKey) == 1 ? kRegistered : kNotRegistered;
  // Integer division drops the hundredths: a stored "1999" becomes 19, which meets a threshold of
  // 19 but not one of 20.
  const int64_t charged = StoredInteger(kChargeTotal).value_or(0) / 100;
  std::vector<const SKAdNetworkEvent*> matches;
  for (const SKAdNetworkEvent* e : candidates) {
    for (const auto& condition : e->events) {
      if (isRegister && Is(condition.eventType, kRegisterEvent) &&
          Is(condition.eventValue, registeredValue)) {
        matches.push_back(e);
      } else if (isRecharge && Is(condition.eventType, kRechargeEvent) &&
                 charged >= LeadingInteger(condition.eventValue.value_or(""))) {
        matches.push_back(e);
      }
    }
  }
  if (matches.empty()) return;

  std::vector<int64_t> recharge;  // the thresholds of the matches' charge conditions
  for (const SKAdNetworkEvent* e : matches) {
    for (const auto& condition : e->events) {
      if (Is(condition.eventType, kRechargeEvent)) {
        recharge.push_back(LeadingInteger(condition.eventValue.value_or("")));
      }
    }
  }
  std::optional<SKAdNetworkEvent> model;
  if (const auto v = defaults.GetValueForKey(kModelKey); v && v->is_object()) {
    model = SKAdNetworkEvent::FromJson(*v);
  }

  // A position among the charge conditions stands for the same position among the matches;
  // when an event carries several or no charge conditions it may lie past them: then nothing
  // is chosen.
  std::size_t position = 0;
  if (isRegister) {
    // A registration keeps the charge level already reached: with thresholds 0, 10, 30 and a saved
    // model of 10, position becomes 1. Without a model or an equal threshold it stays 0, the first
    // match.
    if (model) {
      const int64_t wanted = RechargeThreshold(*model);
      for (std::size_t i = 0; i < recharge.size(); ++i) {
        if (recharge[i] == wanted) {
          position = i;
          break;
        }
      }
    }
  } else {
    for (std::size_t i = 1; i < recharge.size(); ++i) {
      if (recharge[i] > recharge[position]) position = i;
    }
  }
  // With 20 units charged, a lone event holding charge conditions of 10 and 30 matches once but
  // yields two thresholds, so position 1 lies past the single match.
  if (position >= matches.size()) {
    SKAdNetworkUtilLog()->warn(
        "the SKAdNetwork events do not carry one charge condition each: nothing chosen");
    return;
  }
  const SKAdNetworkEvent& chosen = *matches[position];
  if (isRegister) {
    defaults.SetValue(1, kFirstRegisterKey);
  } else {
    // A charge that reaches no higher threshold than the saved model ends here, so repeated
    // charges within one level do not send the value again.
    if (model && RechargeThreshold(*model) >= RechargeThreshold(chosen)) return;
    defaults.SetValue(chosen.ToJson(), kModelKey);
  }

  if (platform::phone::Device::SystemVersionAtLeast(14) && config->converValuesSwitch == 1) {
    platform::phone::AdServices::UpdateConversionValue(chosen.decimal_str);
    defaults.SetValue(std::to_string(chosen.decimal_str), kValueKey);
    SKAdNetworkUtilLog()->info("SKAdNetwork updateConversionValue is running value = {}",
                               chosen.decimal_str);
  }
}

}  // namespace accountsdk
