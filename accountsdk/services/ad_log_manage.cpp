#include "accountsdk/services/ad_log_manage.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/log_exchange.h"
#include "base/logging.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/secure_random.h"
#include "platform/phone/timer.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto Log() { return base::GetLogger("ADLogManage"); }

void Stop(std::shared_ptr<platform::phone::Timer>& timer) {
  if (timer) timer->Invalidate();
  timer.reset();
}

struct KindKeys {
  const char* params;
  const char* flag;  // nullptr: none
  const char* done;
};

std::optional<KindKeys> KeysOf(uint32_t kind) {
  switch (kind) {
    case ADLogManage::kActiveKind:
      return KindKeys{ADLogManage::kActiveParams, ADLogManage::kActiveFail,
                      ADLogManage::kActiveDone};
    case ADLogManage::kMgActiveKind:
      return KindKeys{ADLogManage::kMgActiveParams, ADLogManage::kMgActiveFail,
                      ADLogManage::kMgActiveDone};
    case ADLogManage::kRegisterKind:
      return KindKeys{ADLogManage::kRegisterParams, nullptr, ADLogManage::kRegisterDone};
    case ADLogManage::kConsentKind:
      return KindKeys{ADLogManage::kConsentParams, ADLogManage::kConsentFail,
                      ADLogManage::kConsentDone};
    default:
      return std::nullopt;
  }
}

// The kept payload of a kind: a non-empty text, or nothing.
std::optional<std::string> Kept(const char* key) {
  const auto stored = KeychainUtil::Load(key);
  if (!stored || !stored->is_string() || stored->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return stored->get<std::string>();
}

// The mainland log-monitor API address (it ends in "api/") and a path.
std::string ApiUrl(const char* path) {
  return SdkEndpoints::Get(SdkEndpoints::kLogmonitorHost) + "api/" + path;
}

std::string Today() { return DateUtil::GetyyyyMMddDate(); }

std::string Sign(const std::string& x) {
  return MD5::EncryptUseMDfive(x + log_exchange::Salt(SdkSettings::kLogmonitorSaltSetting) +
                               Today());
}

std::string StoredUserAgent() {
  const auto ua = platform::phone::UserDefaults::Standard().Get("userAgent");
  return ua && ua->is_string() ? ua->get<std::string>() : std::string();
}

// The fields the active, error and battery logs begin with; the object keeps insertion order, so
// each log appends its own fields after these.
void PutDeviceHead(Value& object, const log_exchange::Common& c) {
  object["gameType"] = "1";
  object["gameCode"] = c.game;
  object["sign"] = Sign(c.game);
  object["createDate"] = Today();
  object["channel"] = c.channel;
  object["terminInfo"] = c.model;
  object["imei"] = c.imei;
  object["imeiMd5"] = MD5::EncryptUseMDfive(c.imei);
}

// The payload of an error log (the device-identifier, attribution and PLOV errors).
std::string ErrorPayload(const std::string& error, bool plainSystemVersion) {
  const auto c = log_exchange::Gather();
  Value object;
  PutDeviceHead(object, c);
  object["error"] = error;
  object["sidfa"] = c.sidfa;
  object["osVer"] = plainSystemVersion ? MobileUtil::SystemVersion() : c.osVer;
  object["mac"] = c.mac;
  return object.dump(2);
}

// A screen log (error and battery logs): posted once, the answer only logged.
void PostScreenLog(const std::string& payload, const char* what) {
  if (!log_exchange::HasSalt(SdkSettings::kLogmonitorSaltSetting)) {
    Log()->warn("{}: no log-monitor salt, nothing is sent", what);
    return;
  }
  Log()->info("{}: a payload of {} characters", what, payload.size());
  log_exchange::Exchange(
      ApiUrl(ADLogManage::kScreenPath), Value{{"params", payload}},
      [what = std::string(what)](log_exchange::Reply reply) {
        if (reply) Log()->info("result : {} delivered", what);
      },
      what);
}

}  // namespace

ADLogManage& ADLogManage::ShareInstance() {
  static ADLogManage* instance = new ADLogManage();
  return *instance;
}

bool ADLogManage::IsRunning() const {
  std::lock_guard lock(mutex_);
  return (first_ && first_->IsValid()) || (timer_ && timer_->IsValid());
}

void ADLogManage::PostHeartBeatLog() {
  const int64_t delay = platform::phone::UniformInt(kFirstDelayMinSeconds, kFirstDelayMaxSeconds);
  Log()->info("心跳首次上报随机数:{}", delay);
  std::lock_guard lock(mutex_);
  Stop(timer_);
  Stop(first_);
  // The first send is a timer of its own, so that a stop before it cancels it and the
  // repeating timer it would start.
  first_ = platform::phone::Timer::Schedule(
      static_cast<double>(delay), false, [this](platform::phone::Timer& fired) {
        {
          std::lock_guard inner(mutex_);
          if (first_.get() != &fired) return;  // restarted or stopped meanwhile
          first_.reset();
          Stop(timer_);
          timer_ = platform::phone::Timer::Schedule(
              kIntervalSeconds, true, [this](platform::phone::Timer&) { RepeatHeartBeat(); });
        }
        SendHeartBeatRequest();
      });
}

void ADLogManage::CloseHeartBeatLog() {
  std::lock_guard lock(mutex_);
  Stop(first_);
  Stop(timer_);
}

void ADLogManage::RepeatHeartBeat() { SendHeartBeatRequest(); }

Value ADLogManage::HeartBeatFields() {
  const std::string sid = SqlUtil::GetChnDataFromDb().userid.value_or("");
  const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
  const std::string channel = QuorvelSDK::GetChannelNo().value_or("");
  const std::string timestamp = DateUtil::GetNowTimestamp();
  const auto salt = SdkSettings::LogmonitorSalt();
  return Value{{"sid", sid},
               {"gameCode", game},
               {"type", "1"},
               {"channel", channel},
               {"gameType", "1"},
               {"loginType", "1"},
               {"imei", MobileUtil::GetIMEI()},
               {"timestamp", timestamp},
               {"sign", MD5::EncryptUseMDfive(sid + game + channel + timestamp +
                                              (salt ? salt->Reveal() : std::string()))}};
}

std::string ADLogManage::MultipartBody(const Value& fields) {
  std::string body;
  for (const auto& [name, value] : fields.items()) {
    body += std::string("--") + kBoundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    body += (value.is_string() ? value.get<std::string>() : value.dump()) + "\r\n";
  }
  body += std::string("--") + kBoundary + "--\r\n";
  return body;
}

void ADLogManage::SendHeartBeatRequest() {
  if (!SqlUtil::GetChnDataFromDb().userid.value_or("").size()) {
    Log()->info("no mainland account: no heartbeat");
    return;
  }
  if (!SdkSettings::LogmonitorSalt()) return;  // the settings say what is missing
  platform::phone::UrlRequest request;
  request.url =
      SdkEndpoints::HttpsOnly(SdkEndpoints::Get(SdkEndpoints::kLogmonitorHost) + "api/" + kPath);
  request.method = "POST";
  request.timeout = kTimeoutSeconds;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  request.SetHeader("Content-Type", std::string("multipart/form-data;boundary=") + kBoundary);
  const std::string body = MultipartBody(HeartBeatFields());
  request.body.assign(body.begin(), body.end());
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(request), [](auto data, auto response, auto error) {
        if (error || !response || response->status != 200) {
          Log()->warn("心跳上报失败：{},{}", error ? error->description : std::string(),
                      response ? response->status : 0);
          return;
        }
        if (!data || data->empty()) {
          Log()->warn("心跳接口服务端数据返回为nil");
          return;
        }
        const auto reply = platform::phone::ParseJsonBounded(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), 1 << 16);
        if (reply && reply->is_object() && reply->value("status", std::string()) == "success") {
          Log()->info("心跳上报成功...");
        } else {
          Log()->warn("心跳上报失败：{}",
                      reply && reply->is_object() ? reply->value("message", std::string()) : "");
        }
      });
  task->Resume();
}

std::string ADLogManage::ActiveParams() {
  const auto c = log_exchange::Gather();
  Value object;
  PutDeviceHead(object, c);
  object["mac"] = c.mac;
  object["sidfa"] = c.sidfa;
  object["ua"] = StoredUserAgent();
  object["osVer"] = c.osVer;
  object["sysBootTime"] = MobileUtil::GetBootTime();
  object["ram"] = MobileUtil::GetRam();
  object["disk"] = MobileUtil::GetDisk().value_or("");
  return object.dump(2);
}

std::string ADLogManage::RegisterParams() {
  const auto c = log_exchange::Gather();
  const std::string overseas = SqlUtil::GetForeignDataFromDb().userid.value_or("");
  std::string account = overseas;
  if (SdkSettings::IsGameOf(SdkSettings::kChannelAccountGameSetting, c.game)) {
    account = c.channel + overseas;
  } else if (SdkSettings::IsGameOf(SdkSettings::kPrefixedAccountGameSetting, c.game)) {
    account = "quorvel_" + overseas;
  }
  const Value object = {{"gameType", "1"},
                        {"gameCode", c.game},
                        {"accountName", account},
                        {"sign", Sign(account)},
                        {"createDate", Today()},
                        {"channel", c.channel},
                        {"terminInfo", c.model},
                        {"imei", MobileUtil::GetPhoneSerial()},
                        {"mac", c.mac},
                        {"sidfa", c.sidfa},
                        {"ua", StoredUserAgent()},
                        {"osVer", c.osVer},
                        {"sysBootTime", MobileUtil::GetBootTime()},
                        {"ram", MobileUtil::GetRam()},
                        {"disk", MobileUtil::GetDisk().value_or("")}};
  return object.dump(2);
}

std::string ADLogManage::MacErrorParams() { return ErrorPayload(kMacError, false); }
std::string ADLogManage::AdErrorParams(const std::string& error) {
  return ErrorPayload(error, false);
}
std::string ADLogManage::PlovErrorParams(const std::string& text) {
  return ErrorPayload(text, true);
}

std::string ADLogManage::BatteryParams(const std::string& battery) {
  const auto c = log_exchange::Gather();
  Value object = {{"type", "battery"}};
  PutDeviceHead(object, c);
  object["error"] = "battery";
  object["battery"] = battery;
  object["sidfa"] = c.sidfa;
  object["osVer"] = c.osVer;
  object["mac"] = c.mac;
  return object.dump(2);
}

std::string ADLogManage::GdprParams(const std::string& node) {
  const auto userid = SqlUtil::GetChnDataFromDb().userid;
  const std::string updateTime = DateUtil::GetyyyyMMddHHmmssDate2();
  const Value object = {
      {"gameCode", QuorvelSDK::GetQuorvelGame().value_or("")},
      {"channel", QuorvelSDK::GetChannelNo().value_or("")},
      {"account", userid && !userid->empty() ? *userid : std::string("null")},
      {"node", node},
      {"version", "1.0"},
      {"updateTime", updateTime},
      {"sign",
       MD5::EncryptUseMDfive(updateTime + log_exchange::Salt(SdkSettings::kGdprSaltSetting))}};
  return object.dump(2);
}

void ADLogManage::PostKept(uint32_t kind, uint32_t fresh, std::string payload,
                           const std::string& url, const char* what,
                           std::optional<std::string> userId) {
  const auto keys = KeysOf(kind);
  const std::optional<std::string> keptBefore = Kept(keys->params);
  if (!fresh) {
    if (!keptBefore) {
      Log()->info("{}: no kept payload, nothing is sent", what);
      return;
    }
    payload = *keptBefore;
  }
  Log()->info("{}: a payload of {} characters", what, payload.size());
  log_exchange::Exchange(
      url, Value{{"params", payload}},
      [this, kind, payload, keptBefore, userId = std::move(userId),
       what = std::string(what)](log_exchange::Reply reply) {
        if (!reply) {
          DealFailResponse(kind, payload);
          return;
        }
        Log()->info("{} result : delivered", what);
        // The kept payload is superseded by this delivery, unless another failure kept a new
        // one meanwhile.
        DealSuccessResponse(kind, userId, keptBefore.value_or(payload));
      },
      what);
}

void ADLogManage::PostActiveLog(uint32_t fresh) {
  if (fresh && !log_exchange::HasSalt(SdkSettings::kLogmonitorSaltSetting)) {
    Log()->warn("postSDKActiveLog: no log-monitor salt, nothing is sent");
    return;
  }
  PostKept(kActiveKind, fresh, fresh ? ActiveParams() : std::string(), ApiUrl(kActivePath),
           "postSDKActiveLog", std::nullopt);
}

void ADLogManage::PostRegisterLog(uint32_t fresh) {
  const std::optional<std::string> userid = SqlUtil::GetChnDataFromDb().userid;
  if (userid && !userid->empty()) {
    const auto reported = KeychainUtil::Load(kRegisterDone);
    if (reported && reported->is_object() && reported->contains(*userid)) {
      Log()->info("postRegisterLog: this account's registration was reported");
      return;
    }
  }
  if (fresh && !log_exchange::HasSalt(SdkSettings::kLogmonitorSaltSetting)) {
    Log()->warn("postRegisterLog: no log-monitor salt, nothing is sent");
    return;
  }
  PostKept(kRegisterKind, fresh, fresh ? RegisterParams() : std::string(), ApiUrl(kRegisterPath),
           "postRegisterLog", userid.value_or(""));
}

void ADLogManage::PostGDPRLog(uint32_t fresh, const std::string& node) {
  if (fresh && !log_exchange::HasSalt(SdkSettings::kGdprSaltSetting)) {
    Log()->warn("postGDPRLog: no consent salt, nothing is sent");
    return;
  }
  const std::string base = log_exchange::Base();
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string url =
      base.empty() ? std::string() : base + config->ifLogGDPR.value_or(kConsentPath);
  PostKept(kConsentKind, fresh, fresh ? GdprParams(node) : std::string(), url, "postGDPRLog",
           std::nullopt);
}

void ADLogManage::PostMacErrorLog() { PostScreenLog(MacErrorParams(), "postMacErrorLog"); }

void ADLogManage::PostADErrorLog(const std::string& error) {
  PostScreenLog(AdErrorParams(error), "postADErrorLog");
}

void ADLogManage::PostBatteryLog(const std::string& battery) {
  PostScreenLog(BatteryParams(battery), "postBatteryLog");
}

void ADLogManage::PostPLOVErrorLog(const std::string&) {}

void ADLogManage::PostFailParams() {
  if (Kept(kActiveParams)) PostActiveLog(0);
  if (Kept(kRegisterParams)) PostRegisterLog(0);
}

void ADLogManage::DealSuccessResponse(uint32_t kind, const std::optional<std::string>& userId,
                                      const std::string& sent) {
  const auto keys = KeysOf(kind);
  if (!keys) return;
  std::lock_guard lock(bookkeeping_);
  if (Kept(keys->params) == sent) KeychainUtil::Delete(keys->params);
  if (kind == kRegisterKind) {
    auto reported = KeychainUtil::Load(kRegisterDone).value_or(Value::object());
    if (!reported.is_object()) reported = Value::object();
    reported[userId.value_or("")] = "YES";
    KeychainUtil::Save(kRegisterDone, reported);
    return;
  }
  UserDefaultManage::ShareInstance().RemoveValueForKey(keys->flag);
  KeychainUtil::Save(keys->done, "1");
}

void ADLogManage::DealFailResponse(uint32_t kind, const std::string& payload) {
  const auto keys = KeysOf(kind);
  if (!keys) return;
  std::lock_guard lock(bookkeeping_);
  KeychainUtil::Save(keys->params, payload);
  if (keys->flag) UserDefaultManage::ShareInstance().SetValue("1", keys->flag);
}

}  // namespace accountsdk
