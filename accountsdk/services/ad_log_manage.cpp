#include "accountsdk/services/ad_log_manage.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "base/logging.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/secure_random.h"
#include "platform/phone/timer.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto Log() { return base::GetLogger("ADLogManage"); }

void Stop(std::shared_ptr<platform::phone::Timer>& timer) {
  if (timer) timer->Invalidate();
  timer.reset();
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
  request.url = SdkEndpoints::Get(SdkEndpoints::kLogmonitorHost) + "api/" + kPath;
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

}  // namespace accountsdk
