// MobileUtil's identifiers and device facts, and the device-information text.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/device_helper.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/net_get_address.h"
#include "accountsdk/foundation/stores/qv_keychain_item_wrapper.h"
#include "accountsdk/foundation/stores/sdk_consent.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_install_hooks.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/codecs.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/locale_info.h"
#include "platform/phone/screen.h"
#include "platform/phone/secure_random.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/telephony.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Device;
using platform::phone::Value;

auto MobileUtilLog() { return base::GetLogger("MobileUtil"); }

constexpr std::size_t kIdLength = 36;
constexpr int kKeychainAttempts = 3;
constexpr double kCarrierWaitSeconds = 0.5;
constexpr double kOuterAddressTimeoutSeconds = 5;
constexpr std::size_t kMaxEchoBytes = 1024;
constexpr const char* kNoAddress = "0.0.0.0";
// The system's configuration-profile metadata file, kept as its Base64 text.
constexpr const char* kProfileMetaPath =
    "L3Zhci9tb2JpbGUvTGlicmFyeS9Vc2VyQ29uZmlndXJhdGlvblByb2ZpbGVzL1B1YmxpY0luZm8vTUNNZXRhLnBsaXN0";

std::optional<std::string> TextOf(const std::optional<Value>& v) {
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::string Cut(std::string text) {
  if (text.size() <= kIdLength) return text;
  return text.substr(0, kIdLength);
}

std::string After(const std::string& text, std::string_view marker) {
  const auto at = text.find(marker);
  return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

void RemoveAll(std::string& text, std::string_view piece) {
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
}

std::optional<std::string> StoredUuid() {
  QVKeychainItemWrapper wrapper(MobileUtil::kUuidKey, std::nullopt);
  return TextOf(wrapper.ObjectForKey(QVKeychainItemWrapper::kData));
}

bool WriteUuid(const std::string& id) {
  QVKeychainItemWrapper wrapper(MobileUtil::kUuidKey, std::nullopt);
  wrapper.SetObjectForKey(id, QVKeychainItemWrapper::kData);
  return StoredUuid() == id;
}

// The integer value of a CAID record's version (a number or a text of digits).
int64_t VersionOf(const Value& record) {
  const auto it = record.find("version");
  if (it == record.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_string()) return std::atoll(it->get_ref<const std::string&>().c_str());
  return 0;
}

std::string FieldText(const Value& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

std::string Percent(const std::optional<std::string>& v) {
  return StringUtil::EscapeSpecials(v.value_or(""));
}

// AES-128-ECB Base64 of the text; "" when it cannot be encrypted (never the plain value).
std::string Encrypted(std::string_view text) { return AESUtil::AesEncrypt(text).value_or(""); }

std::string Lowered(std::string text) {
  std::erase(text, '\n');
  std::erase(text, '\r');
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

platform::phone::UrlRequest OuterAddressRequest(std::string url) {
  platform::phone::UrlRequest request;
  request.url = std::move(url);
  request.timeout = kOuterAddressTimeoutSeconds;
  request.handleCookies = false;
  return request;
}

std::string BodyText(const platform::phone::UrlResult& r, std::size_t max) {
  if (r.error || !r.response || r.response->status != 200 || !r.data || r.data->size() > max) {
    return {};
  }
  std::string text(r.data->begin(), r.data->end());
  return platform::phone::IsValidUtf8(text) ? text : std::string();
}

}  // namespace

std::string MobileUtil::GetIMEI() { return Device::AdvertisingIdentifier(); }

std::string MobileUtil::GetUUID() { return platform::phone::RandomUuidText(); }

std::string MobileUtil::GetMacFromXML(std::string_view textView) {
  std::string text(textView);
  if (text.find("<?xml") != std::string::npos) {
    const auto at = text.find("<string>");
    text = at == std::string::npos ? std::string() : text.substr(at + 8);
    const auto next = text.find("<string>");
    if (next != std::string::npos) text.resize(next);
    RemoveAll(text, "</string> </plist>");
  } else if (text.find("?xml") != std::string::npos) {
    if (text.find("UUID") == std::string::npos) {
      text = GetUUID();
      WriteUuid(text);
    } else {
      text = After(After(text, "UUID"), "string&gt;");
    }
  }
  return Cut(std::move(text));
}

std::string MobileUtil::GetMac() {
  if (const auto stored = StoredUuid(); stored && !stored->empty()) return GetMacFromXML(*stored);
  auto& defaults = UserDefaultManage::ShareInstance();
  if (const auto copy = TextOf(defaults.GetValueForKey(kUuidKey)); copy && !copy->empty()) {
    return GetMacFromXML(*copy);
  }
  const std::string id = GetUUID();
  for (int attempt = 0; attempt < kKeychainAttempts; ++attempt) {
    if (WriteUuid(id)) {
      MobileUtilLog()->info("save success");
      return GetMacFromXML(id);
    }
  }
  MobileUtilLog()->warn(
      "the keychain refused the device identifier {} times: kept in the user defaults",
      kKeychainAttempts);
  defaults.SetValue(id, kUuidKey);
  SdkReports::ReportError(SdkReports::kMacError, Value::object());
  return GetMacFromXML(id);
}

std::string MobileUtil::GetPhoneSerial() { return GetIMEI() + "|" + GetMac(); }

std::string MobileUtil::GetPhoneModel() { return Device::Model() + " " + SystemVersion(); }

std::string MobileUtil::GetModel() { return Device::Machine(); }

std::string MobileUtil::Machine() { return Device::Machine(); }

std::string MobileUtil::Model() { return Device::HwModel().value_or(""); }

std::string MobileUtil::SystemVersion() { return Device::SystemVersion(); }

bool MobileUtil::IPhoneX() {
  static constexpr std::string_view kTall[] = {
      "iPhone10,3", "iPhone10,6", "iPhone11,8", "iPhone11,2", "iPhone11,4",
      "iPhone11,6", "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone12,8",
      "iPhone13,1", "iPhone13,2", "iPhone13,3", "iPhone13,4"};
  const std::string model = GetModel();
  if (std::find(std::begin(kTall), std::end(kTall), model) != std::end(kTall)) return true;
  if (const auto mode = platform::phone::Screen::CurrentModePixels()) {
    using Size = platform::phone::Screen::Size;
    return *mode == Size{828, 1792} || *mode == Size{1125, 2436} || *mode == Size{1242, 2688};
  }
  return IsIPhoneX();
}

bool MobileUtil::IsIPhoneX() {
  return Device::SystemVersionAtLeast(11) && platform::phone::Screen::SafeAreaInsets().bottom > 0;
}

std::string MobileUtil::GetBootTime() { return DeviceHelper::GetBootTime(); }

std::string MobileUtil::BootTimeInSec() {
  if (!SdkConsent::Agreed()) return SdkConsent::kWithheld;
  const auto boot = Device::BootTime();
  return boot ? std::to_string(*boot) : std::string("0");
}

std::string MobileUtil::GetRam() { return std::to_string(Device::PhysicalMemory()); }

std::string MobileUtil::Memory() {
  const uint64_t bytes = Device::PhysicalMemory();
  return std::to_string(bytes > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                                 : static_cast<int64_t>(bytes));
}

std::optional<std::string> MobileUtil::GetDisk() {
  const auto size = Device::HomeFileSystemSize();
  if (!size) return std::nullopt;
  return std::to_string(*size);
}

std::string MobileUtil::Disk() {
  const auto size = Device::HomeFileSystemSize();
  return size && *size >= 0 ? std::to_string(*size) : std::string("-1");
}

std::optional<std::string> MobileUtil::SysFileTime() {
  if (!SdkConsent::Agreed()) return SdkConsent::kWithheld;
  const auto path = platform::phone::Base64DecodeStrict(kProfileMetaPath);
  if (!path) return std::nullopt;
  const auto time = Device::SystemFileCreationTime(std::string(path->begin(), path->end()));
  if (!time) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%f", *time);
  return std::string(text);
}

std::string MobileUtil::CountryCode() { return platform::phone::LocaleInfo::CountryCode(); }

std::string MobileUtil::Language() {
  const auto preferred = platform::phone::LocaleInfo::PreferredLanguages();
  return preferred.empty() ? platform::phone::LocaleInfo::LanguageCode() : preferred.front();
}

std::string MobileUtil::TimeZone() { return std::to_string(Device::TimeZoneOffsetSeconds()); }

std::optional<std::string> MobileUtil::DeviceName() {
  if (!SdkConsent::Agreed()) return SdkConsent::kWithheld;
  const std::string name = Device::Name();
  if (name.empty()) return std::nullopt;
  return Md5HexDigest(name);
}

std::string MobileUtil::Md5HexDigest(std::string_view text) { return MD5::EncryptUseMDfive(text); }

std::string MobileUtil::CarrierName(const std::string& mcc, const std::string& mnc,
                                    const std::string& carrierName) {
  if (mcc != "460" || mnc.empty()) return carrierName.empty() ? "unknown" : carrierName;
  struct Code {
    std::string_view mnc;
    std::string_view name;
  };
  static constexpr Code kCodes[] = {{"00", "中国移动"}, {"02", "中国移动"}, {"07", "中国移动"},
                                    {"08", "中国移动"}, {"01", "中国联通"}, {"06", "中国联通"},
                                    {"09", "中国联通"}, {"03", "中国电信"}, {"05", "中国电信"},
                                    {"11", "中国电信"}, {"04", "中国卫通"}, {"20", "中国铁通"}};
  for (const auto& c : kCodes) {
    if (c.mnc == mnc) return std::string(c.name);
  }
  return "unknown";
}

std::optional<std::string> MobileUtil::CarrierInfo() {
  static const std::shared_ptr<platform::phone::DispatchQueue> queue =
      platform::phone::DispatchQueue::Serial("com.carr.MobileUtil");
  struct Lookup {
    platform::phone::Semaphore done;
    std::mutex mutex;
    std::optional<std::string> name;
  };
  auto lookup = std::make_shared<Lookup>();
  queue->Async([lookup] {
    std::optional<platform::phone::CarrierInfo> provider;
    if (Device::SystemVersionAtLeast(12, 1)) {
      if (auto providers = platform::phone::Telephony::ServiceProviders();
          providers && !providers->empty()) {
        std::sort(providers->begin(), providers->end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        provider = providers->front().second;
        if (provider->mobileNetworkCode.empty()) provider = providers->back().second;
      }
    }
    if (!provider) provider = platform::phone::Telephony::SubscriberProvider();
    std::string name = provider ? CarrierName(provider->mobileCountryCode,
                                              provider->mobileNetworkCode, provider->carrierName)
                                : std::string("unknown");
    {
      std::lock_guard lock(lookup->mutex);
      lookup->name = std::move(name);
    }
    lookup->done.Signal();
  });
  lookup->done.Wait(kCarrierWaitSeconds);
  std::lock_guard lock(lookup->mutex);
  return lookup->name;
}

std::string MobileUtil::GetBattery() {
  Device::SetBatteryMonitoringEnabled(true);
  char text[32];
  std::snprintf(text, sizeof text, "%.f", Device::BatteryLevel() * 100);
  return text;
}

bool MobileUtil::IsCurrentLanguageEn() {
  const auto preferred = platform::phone::LocaleInfo::PreferredLanguages();
  return !preferred.empty() && preferred.front().starts_with("en");
}

std::string MobileUtil::GetExternalIPAddress() {
  auto session = platform::phone::UrlSession::Shared();
  const auto city = session->SendSynchronous(
      OuterAddressRequest(SdkEndpoints::Get(SdkEndpoints::kIpLocatorHost) + "/cityjson?ie=utf-8"));
  std::string address;
  if (const auto answer = DeviceHelper::ParseCityAnswer(BodyText(city, 64 * 1024))) {
    address = answer->cip;
  }
  if (address.empty()) {
    address = BodyText(
        session->SendSynchronous(OuterAddressRequest(SdkEndpoints::Get(SdkEndpoints::kIpEchoUrl))),
        kMaxEchoBytes);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) {
      address.pop_back();
    }
    while (!address.empty() && (address.front() == '\n' || address.front() == '\r')) {
      address.erase(0, 1);
    }
  }
  return address.empty() ? kNoAddress : address;
}

std::vector<std::string> MobileUtil::CaidValues() {
  std::vector<std::string> out(4);
  const auto stored = KeychainUtil::Load(kCaidKey);
  if (!stored || !stored->is_array()) return out;
  std::vector<Value> records;
  for (const auto& r : *stored) {
    if (r.is_object()) records.push_back(r);
  }
  if (records.size() != stored->size()) return out;
  if (records.size() == 1) {
    out[0] = FieldText(records[0], "version");
    out[1] = FieldText(records[0], "caid");
  } else if (records.size() == 2) {
    const bool firstNewer = VersionOf(records[0]) > VersionOf(records[1]);
    const Value& newer = firstNewer ? records[0] : records[1];
    const Value& older = firstNewer ? records[1] : records[0];
    out = {FieldText(newer, "version"), FieldText(newer, "caid"), FieldText(older, "version"),
           FieldText(older, "caid")};
  }
  return out;
}

std::string MobileUtil::GetDeviceInfo(std::string_view mode) {
  const std::string imei = GetIMEI();
  const std::string mac = GetMac();
  const std::string battery = GetBattery();
  const std::string model = GetModel();
  std::string osVer = SystemVersion();
  const std::string ip = GetExternalIPAddress();
  if (SdkSettings::IsGameOf(SdkSettings::kSystemNameGameSetting,
                            SdkInstallHooks::Current().QuorvelGame())) {
    osVer = Device::SystemName() + " " + osVer;
  }
  const auto caid = CaidValues();
  MobileUtilLog()->info(
      "CAID values: new version {} characters, new caid {}, last version {}, last caid {}",
      caid[0].size(), caid[1].size(), caid[2].size(), caid[3].size());
  static constexpr const char* kCaidKeys[] = {"new_version", "new_caid", "last_version",
                                              "last_caid"};

  Value info = Value::object();
  if (mode == "5") {
    for (std::size_t i = 0; i < 4; ++i) info[kCaidKeys[i]] = Percent(Encrypted(caid[i]));
    info["encode"] = "1";
    return info.dump(2);
  }
  std::function<std::string(const std::string&)> value = [](const std::string& v) { return v; };
  std::function<std::string(const std::string&)> ipValue = value;
  if (mode == "1") {
    value = [](const std::string& v) { return Percent(Encrypted(v)); };
    ipValue = value;
  } else if (mode == "2") {
    value = [](const std::string& v) { return Encrypted(v); };
    ipValue = value;
  } else if (mode == "3") {
    value = [](const std::string& v) { return Encrypted(Lowered(v)); };
    ipValue = [](const std::string& v) { return Encrypted(v); };
  }
  info["imei"] = value(imei);
  info["idfa"] = value(imei);
  info["mac"] = value(mac);
  info["battery"] = battery;
  info["terminInfo"] = value(model);
  info["osVer"] = value(osVer);
  info["ip"] = ipValue(ip);
  info["oaid"] = value("iOS");
  for (std::size_t i = 0; i < 4; ++i) info[kCaidKeys[i]] = value(caid[i]);
  return info.dump(2);
}

std::string MobileUtil::DeviceIPAdress() { return NetGetAddress::DeviceIPAdress(); }

std::optional<std::string> MobileUtil::FormatIPV4Address(uint32_t networkOrder) {
  return NetGetAddress::FormatIPV4Address(networkOrder);
}

std::optional<std::string> MobileUtil::FormatIPV6Address(std::span<const uint8_t> address) {
  return NetGetAddress::FormatIPV6Address(address);
}

}  // namespace accountsdk
