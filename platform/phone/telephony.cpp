#include "platform/phone/telephony.h"

#include "platform/phone/device.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

Value DefaultProviders() {
  return Value{
      {"0000000100000000", {{"name", "中国移动"}, {"mcc", "460"}, {"mnc", "00"}, {"iso", "cn"}}}};
}

std::string TelephonyText(const Value& v, const char* key) {
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Telephony::Providers ReadProviders() {
  const auto setting = Settings::Get().Find("telephony.providers");
  const Value providers = setting && setting->is_object() ? *setting : DefaultProviders();
  Telephony::Providers out;
  for (auto it = providers.begin(); it != providers.end(); ++it) {
    if (!it->is_object()) continue;
    CarrierInfo info;
    info.carrierName = TelephonyText(*it, "name");
    info.mobileCountryCode = TelephonyText(*it, "mcc");
    info.mobileNetworkCode = TelephonyText(*it, "mnc");
    if (auto iso = it->find("iso"); iso != it->end() && iso->is_string()) {
      info.isoCountryCode = iso->get<std::string>();
    }
    out.emplace_back(it.key(), std::move(info));
  }
  return out;
}

}  // namespace

std::optional<Telephony::Providers> Telephony::ServiceProviders() {
  if (!Device::SystemVersionAtLeast(12)) return std::nullopt;
  return ReadProviders();
}

std::optional<CarrierInfo> Telephony::SubscriberProvider() {
  auto providers = ReadProviders();
  if (providers.empty()) return std::nullopt;
  return providers.front().second;
}

std::optional<std::string> Telephony::CurrentRadioTechnology() {
  const auto v = Settings::Get().Find("telephony.radio");
  if (!v) return std::string("CTRadioAccessTechnologyLTE");
  if (!v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<Value> Telephony::CurrentWifi() {
  const auto v = Settings::Get().Find("telephony.wifi");
  if (!v || !v->is_object()) return std::nullopt;
  return v;
}

}  // namespace platform::phone
