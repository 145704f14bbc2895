#include "accountsdk/services/logmonitor_manager.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/device_helper.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/log_exchange.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/reachability.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/url_session.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto LogmonitorManagerLog() { return base::GetLogger("LogmonitorManager"); }

constexpr const char* kCaidKeys[] = {"new_version", "new_caid", "last_version", "last_caid"};

using log_exchange::Base;
using log_exchange::Common;
using log_exchange::Exchange;
using log_exchange::FieldJson;
using log_exchange::Gather;
using log_exchange::HasSalt;
using log_exchange::IsSuccess;
using log_exchange::kMaxReplyBytes;
using log_exchange::Reply;
using log_exchange::Salt;

// A CAID reply's "status" read as an integer is 0.
bool IsCaidSuccess(const Reply& reply) {
  if (!reply) return false;
  const auto it = reply->find("status");
  if (it == reply->end()) return false;
  if (it->is_number_integer()) return it->get<int64_t>() == 0;
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    return !s.empty() && s.find_first_not_of('0') == std::string::npos;
  }
  return false;
}

void Callback(const LogmonitorManager::Callable& done, const char* status) {
  if (done) done(Value{{"status", status}}.dump());
}

// A result found on a background thread reaches its caller on the main queue: the caller goes
// on into the SDK (an event report reads the facade), which the main thread may be tearing down.
void CallbackOnMain(LogmonitorManager::Callable done, const char* status) {
  if (!done) return;
  platform::phone::DispatchQueue::Main().Async(
      [done = std::move(done), status] { Callback(done, status); });
}

// A leading decimal integer (the event type), 0 when the text does not begin with digits.
int32_t TypeOf(const std::string& key) {
  int64_t v = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(v);
}

// The caller's parameters as an object: nothing for an empty text; an empty object for a text
// that is no JSON object.
std::optional<Value> CallerObject(const std::string& value) {
  if (value.empty()) return std::nullopt;
  auto parsed = platform::phone::ParseJsonBounded(value, kMaxReplyBytes);
  if (!parsed || !parsed->is_object()) return Value::object();
  return parsed;
}

// The "extend" member as an object: its text parsed, else an empty object.
Value ExtendOf(const Value& object) {
  const auto it = object.find("extend");
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return Value::object();
  }
  auto parsed =
      platform::phone::ParseJsonBounded(it->get_ref<const std::string&>(), kMaxReplyBytes);
  return parsed && parsed->is_object() ? *parsed : Value::object();
}

std::string Encrypted(const std::string& v) { return AESUtil::AesEncrypt(v).value_or(""); }

void RemoveAll(std::string& text, std::string_view piece) {
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
}

std::string Gigabytes(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fGB", bytes / 1073741824.0);
  return text;
}

// Line feeds and tabs as two-character escapes, cut to the first characters (UTF-16 units,
// as the platform counts them), never inside a character.
std::string TraceText(const std::optional<Value>& trace) {
  if (!trace || !trace->is_object()) return {};
  const auto it = trace->find("content");
  if (it == trace->end() || !it->is_string()) return {};
  std::string text;
  for (const char c : it->get_ref<const std::string&>()) {
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else {
      text += c;
    }
  }
  if (platform::phone::Utf16Length(text) > LogmonitorManager::kMaxTraceCharacters) {
    text = platform::phone::Utf16Substr(text, 0, LogmonitorManager::kMaxTraceCharacters);
  }
  return text;
}

}  // namespace

LogmonitorManager& LogmonitorManager::ShareInstance() {
  static LogmonitorManager* instance = new LogmonitorManager();
  return *instance;
}

std::optional<std::string> LogmonitorManager::GetUrlString(int32_t type) {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string base = Base();
  const auto path = [&](const std::optional<std::string>& p) -> std::optional<std::string> {
    if (!p || base.empty()) return std::nullopt;
    return base + *p;
  };
  switch (type) {
    case 1:
      return path(config->iLogActivate);
    case 2:
      return path(config->iLogRegister);
    case 3:
      return path(config->iLogRole);
    case 4:
      return path(config->iLogLogin);
    case 5:
      return path(config->iLogPay);
    case kConsentType:
      return path(std::string("log_report!gdprAgreeLog.action"));
    case kAdType: {
      if (base.empty()) return std::nullopt;
      std::string stripped = base;
      RemoveAll(stripped, "api/");
      return stripped + "ad_log/report";
    }
    default:
      return std::nullopt;
  }
}

void LogmonitorManager::DealSuccessResponse(int32_t type) {
  auto& defaults = UserDefaultManage::ShareInstance();
  switch (type) {
    case 1:
    case 4:
      defaults.RemoveValueForKey(kActivateFail);
      break;
    case 2:
      defaults.RemoveValueForKey(kRegisterFail);
      break;
    case 3:
      defaults.RemoveValueForKey(kRoleFail);
      defaults.RemoveValueForKey(kActivateFail);
      break;
    case 5:
      defaults.RemoveValueForKey(kPayFail);
      break;
    case kConsentType:
      defaults.RemoveValueForKey(kCaidFail);
      break;
    default:
      break;
  }
}

Value LogmonitorManager::FormFields(int32_t type, const std::string& params) {
  if (type != kAdType) return Value{{"params", params}};
  auto parsed = platform::phone::ParseJsonBounded(params, kMaxReplyBytes);
  return parsed && parsed->is_object() ? *parsed : Value::object();
}

std::string LogmonitorManager::GetAllParams(const std::string& channel, int32_t type,
                                            const std::string& value) {
  if (type == kAdType) return GetAdParams(channel, value);
  Common c = Gather();
  const bool encode = channel == kEncodeChannel;
  if (encode) {
    for (std::string* v : {&c.model, &c.imei, &c.mac, &c.osVer}) *v = Encrypted(*v);
    for (std::string& v : c.caid) v = Encrypted(v);
  }
  const std::string createDate = DateUtil::GetyyyyMMddHHmmssDate();
  const std::string salt = Salt(SdkSettings::kLogmonitorSaltSetting);
  Value object = {{"gameType", "1"},      {"gameCode", c.game},    {"createDate", createDate},
                  {"channel", c.channel}, {"terminInfo", c.model}, {"imei", c.imei},
                  {"mac", c.mac},         {"sidfa", c.sidfa},      {"ua", ""},
                  {"osVer", c.osVer}};
  std::string sign;
  if (const auto caller = CallerObject(value)) {
    if (type == 1) {
      object["clientVer"] = c.appVersion;
      sign = MD5::EncryptUseMDfive(c.game + salt + createDate);
    } else {
      const auto name = caller->find("accountName");
      const std::string account =
          name == caller->end() ? ""
                                : (name->is_string() ? name->get<std::string>() : name->dump());
      sign = MD5::EncryptUseMDfive(account + salt + createDate);
    }
    for (const auto& [k, v] : caller->items()) object[k] = v;
  } else {
    object["clientVer"] = c.appVersion;
    sign = MD5::EncryptUseMDfive(c.game + salt + createDate);
  }
  object["sign"] = sign;
  Value extend = ExtendOf(object);
  for (std::size_t i = 0; i < 4; ++i) extend[kCaidKeys[i]] = c.caid[i];
  if (encode) extend["encode"] = "1";
  object["extend"] = FieldJson(extend);
  return object.dump(2);
}

std::string LogmonitorManager::GetAdParams(const std::string& channel, const std::string& value) {
  Common c = Gather();
  const bool encode = channel == kEncodeChannel;
  if (encode) {
    for (std::string* v : {&c.imei, &c.mac}) *v = Encrypted(*v);
    for (std::string& v : c.caid) v = Encrypted(v);
  }
  const std::string salt = Salt(SdkSettings::kLogmonitorSaltSetting);
  const std::string sign =
      MD5::EncryptUseMDfive(c.game + c.userid + c.channel + c.userid + c.channel + salt);
  Value object = {{"gameCode", c.game},       {"channel", c.channel},
                  {"sid", c.userid},          {"account", c.channel + c.userid},
                  {"status", c.sidfa},        {"sign", sign},
                  {"imei", c.imei},           {"mac", c.mac},
                  {"clientVer", c.appVersion}};
  if (const auto caller = CallerObject(value)) {
    for (const auto& [k, v] : caller->items()) object[k] = v;
  }
  Value extend = ExtendOf(object);
  extend["osVer"] = c.osVer;
  extend["terminInfo"] = c.model;
  extend["bundleId"] =
      platform::phone::Bundle::Main().InfoString("CFBundleIdentifier").value_or("");
  for (std::size_t i = 0; i < 4; ++i) extend[kCaidKeys[i]] = c.caid[i];
  if (encode) extend["encode"] = "1";
  if (const auto error = object.find("error"); error != object.end() && error->is_string() &&
                                               !error->get_ref<const std::string&>().empty()) {
    extend["error"] = *error;
    object.erase("error");
  }
  object["extend"] = FieldJson(extend);
  return object.dump(2);
}

std::string LogmonitorManager::GdprParams(const std::string& click, const std::string& type) {
  const auto userid = SqlUtil::GetChnDataFromDb().userid;
  const std::string updateTime = DateUtil::GetyyyyMMddHHmmssDate2();
  const Value object = {
      {"gameCode", QuorvelSDK::GetQuorvelGame().value_or("")},
      {"channel", QuorvelSDK::GetChannelNo().value_or("")},
      {"account", userid && !userid->empty() ? *userid : std::string("null")},
      {"node", "1"},
      {"version", "1.0"},
      {"updateTime", updateTime},
      {"extInfo", FieldJson(Value{{"click", click}, {"type", type}})},
      {"sign", MD5::EncryptUseMDfive(updateTime + Salt(SdkSettings::kGdprSaltSetting))}};
  return object.dump(2);
}

void LogmonitorManager::PostMGLog(const std::string& channel, const std::string& key,
                                  const std::string& value, Callable done) {
  if (!HasSalt(SdkSettings::kLogmonitorSaltSetting)) {
    Callback(done, "0");
    return;
  }
  const int32_t type = TypeOf(key);
  const auto url = GetUrlString(type);
  const std::string params = GetAllParams(channel, type, value);
  LogmonitorManagerLog()->info("MG log of type {}: {} characters of parameters", type,
                               params.size());
  const Value fields = FormFields(type, params);
  Exchange(url, fields, [this, type, fields, done](Reply reply) {
    if (!reply) {
      PostFailADLogThreeTimes(type, fields, done);
      return;
    }
    if (IsSuccess(reply)) {
      Callback(done, "1");
      DealSuccessResponse(type);
    } else {
      LogmonitorManagerLog()->warn("postMGLog result : the service refused the log of type {}",
                                   type);
      Callback(done, "0");
    }
  });
}

void LogmonitorManager::PostFailADLogThreeTimes(int32_t type, const Value& fields, Callable done) {
  platform::phone::DispatchQueue::DetachThread("serialQueue", [this, type, fields, done] {
    const auto url = GetUrlString(type);
    bool ok = false;
    for (int attempt = 0; attempt < kRetries && !ok; ++attempt) {
      ok = IsSuccess(log_exchange::ExchangeAndWait(url, fields, kAttemptWaitSeconds));
      LogmonitorManagerLog()->debug("请求完毕");
    }
    if (ok) {
      Callback(done, "1");
      DealSuccessResponse(type);
      return;
    }
    if (type == 1) UserDefaultManage::ShareInstance().SetValue("1", kActivateFail);
    Callback(done, "0");
  });
}

void LogmonitorManager::PostGDPRLog(const std::string& click, const std::string& type,
                                    Callable done) {
  const auto userid = SqlUtil::GetChnDataFromDb().userid;
  if (!userid || userid->empty()) return;
  if (!HasSalt(SdkSettings::kGdprSaltSetting)) {
    Callback(done, "0");
    return;
  }
  const Value fields = {{"params", GdprParams(click, type)}};
  Exchange(GetUrlString(kConsentType), fields, [this, fields, done](Reply reply) {
    if (!reply) {
      PostFailADLogThreeTimes(kConsentType, fields, done);
      return;
    }
    Callback(done, IsSuccess(reply) ? "1" : "0");
  });
}

Value LogmonitorManager::CaidFields() {
  const auto nil = [](const std::optional<std::string>& v) { return v.value_or(""); };
  return Value{{"bootTimeInSec", MobileUtil::BootTimeInSec()},
               {"countryCode", MobileUtil::CountryCode()},
               {"language", MobileUtil::Language()},
               {"deviceName", nil(MobileUtil::DeviceName())},
               {"systemVersion", MobileUtil::SystemVersion()},
               {"machine", MobileUtil::Machine()},
               {"carrierInfo", nil(MobileUtil::CarrierInfo())},
               {"memory", MobileUtil::Memory()},
               {"disk", MobileUtil::Disk()},
               {"sysFileTime", nil(MobileUtil::SysFileTime())},
               {"model", MobileUtil::Model()},
               {"timeZone", MobileUtil::TimeZone()}};
}

bool LogmonitorManager::KeepCaidReply(const Value& reply) {
  if (!IsCaidSuccess(reply)) return false;
  const auto data = reply.find("data");
  KeychainUtil::Save(MobileUtil::kCaidKey, data == reply.end() ? Value() : *data);
  return true;
}

void LogmonitorManager::GetCAID(Callable done) {
  const Value fields = CaidFields();
  platform::phone::DispatchQueue::DetachThread("caidQueue", [fields, done] {
    for (int attempt = 0; attempt < kCaidAttempts; ++attempt) {
      const std::string base = Base();
      const Reply reply = log_exchange::ExchangeAndWait(
          base.empty() ? std::nullopt : std::optional(base + "sdk_api!getCaid.action"), fields,
          kAttemptWaitSeconds);
      LogmonitorManagerLog()->debug("请求CAID完毕");
      if (reply && KeepCaidReply(*reply)) {
        // The flag goes before the caller hears of it, as on failure.
        DealSuccessResponse(kConsentType);
        CallbackOnMain(done, "1");
        return;
      }
    }
    UserDefaultManage::ShareInstance().SetValue("1", kCaidFail);
    CallbackOnMain(done, "0");
  });
}

LogmonitorManager::NetworkFacts LogmonitorManager::GatherNetworkFacts() {
  const auto na = [](const std::optional<std::string>& v) {
    return v && !v->empty() ? *v : std::string(DeviceHelper::kMissing);
  };
  NetworkFacts f;
  const auto names = DeviceHelper::DeviceInfo();
  f.phone = names.size() > 0 ? names[0] : DeviceHelper::kMissing;
  f.cpu = names.size() > 1 ? names[1] : DeviceHelper::kMissing;
  f.system = platform::phone::Device::SystemName() + platform::phone::Device::SystemVersion();
  f.memory = Gigabytes(static_cast<double>(DeviceHelper::GetTotalMemory()));
  f.identify = MobileUtil::GetIMEI();
  const auto total = platform::phone::Device::HomeFileSystemSize();
  const auto free = platform::phone::Device::HomeFileSystemFreeSize();
  f.disk = total ? Gigabytes(static_cast<float>(*total)) : DeviceHelper::kMissing;
  f.freeDisk = free ? Gigabytes(static_cast<float>(*free)) : DeviceHelper::kMissing;
  f.netType = DeviceHelper::GetNetworkType();
  f.inner = na(DeviceHelper::DeviceIPAdress());
  for (const auto& server : DeviceHelper::OutPutDNSServers()) {
    f.dns += (f.dns.empty() ? "" : "，") + server;
  }
  f.gateway = na(DeviceHelper::GetGatewayIPAddress());
  f.wifiName = na(DeviceHelper::GetWifiSSID());
  f.wifiMac = na(DeviceHelper::GetWifiBSSID());
  f.mask = na(DeviceHelper::GetNetmask());
  f.carrier = DeviceHelper::GetCarrierInfo();
  return f;
}

std::string LogmonitorManager::ReportText(const NetworkFacts& f,
                                          const std::optional<std::vector<std::string>>& outer,
                                          bool wifiAtAnswer, const std::optional<Value>& trace) {
  const std::string missing = DeviceHelper::kMissing;
  const bool answered = outer && outer->size() >= 2;
  const std::string outerAddress = answered ? (*outer)[0] : missing;
  const std::string place = answered ? (*outer)[1] : missing;
  std::string reportId;
  if (trace && trace->is_object()) {
    const auto it = trace->find("checkId");
    if (it != trace->end() && it->is_string()) reportId = it->get<std::string>();
  }
  std::vector<std::pair<std::string, std::string>> members = {
      {"reportId", reportId},
      {"phone", f.phone},
      {"system", f.system},
      {"cpu", f.cpu},
      {"memory", f.memory},
      {"identify", f.identify},
      {"disk", f.disk},
      {"freeDisk", f.freeDisk},
      {"currentInner", f.inner},
      {"currentOuter", outerAddress},
      {"dns", f.dns},
      {"gateWay", f.gateway},
      {"address", place},
      {"wifiName", f.wifiName},
      {"wifiMac", f.wifiMac},
      {"wifiInner", f.netType == "WIFI" ? f.inner : missing},
      {"wifiOuter", wifiAtAnswer ? outerAddress : missing},
      {"mask", f.mask},
      {"netType", f.netType},
  };
  if (f.carrier.size() == 4) {
    members.insert(members.end(), {{"carrier", f.carrier[0]},
                                   {"countyCode", f.carrier[1]},
                                   {"mcc", f.carrier[2]},
                                   {"mnc", f.carrier[3]}});
  } else {
    members.insert(members.end(), {{"carrier", missing}, {"mcc", missing}, {"mnc", missing}});
  }
  members.emplace_back("traceRout", TraceText(trace));
  std::string text;
  for (const auto& [key, value] : members) {
    if (!text.empty()) text += ",";
    text += "\"" + key + "\":\"" + value + "\"";
  }
  return text;
}

void LogmonitorManager::PostTracerouteLog(Callable done) {
  const NetworkFacts facts = GatherNetworkFacts();
  DeviceHelper::GetOutNetInfo([facts, done](std::optional<std::vector<std::string>> outer) {
    const bool wifi = DeviceHelper::GetNetworkType() == "WIFI";
    const std::string text = ReportText(facts, outer, wifi, KeychainUtil::Load(kCheckNetKey));
    LogmonitorManagerLog()->info("paramDict: a report of {} characters", text.size());
    std::string base = Base();
    RemoveAll(base, "api/");
    const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
    const std::optional<std::string> url =
        base.empty() ? std::nullopt : std::optional(base + config->iLogNet.value_or("qvreport"));
    Exchange(url, Value{{"parm", text}}, [done](Reply reply) {
      const bool ok = reply && reply->value("ret", std::string()) == "0";
      Callback(done, ok ? "1" : "0");
    });
  });
}

}  // namespace accountsdk
