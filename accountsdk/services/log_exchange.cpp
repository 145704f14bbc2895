#include "accountsdk/services/log_exchange.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <utility>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/device.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/url_session.h"
#include "platform/vendors/registry.h"

namespace accountsdk::log_exchange {
namespace {

using platform::phone::Value;

auto Log() { return base::GetLogger("LogmonitorManager"); }

}  // namespace

void Exchange(const std::optional<std::string>& url, const Value& fields,
              std::function<void(Reply)> done, const char* what) {
  if (!url || url->empty()) {
    Log()->warn("{}: no address for the log, the exchange fails", what);
    done(std::nullopt);
    return;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [k, v] : fields.items()) {
    pairs.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
  }
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::HttpsOnly(*url);
  request.method = "POST";
  request.timeout = kTimeoutSeconds;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  request.handleCookies = false;
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  const std::string body = platform::phone::FormUrlEncode(pairs);
  request.body.assign(body.begin(), body.end());
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(request),
      [done = std::move(done), what = std::string(what)](auto data, auto response, auto error) {
        if (error || !response || response->status != 200 || !data) {
          Log()->warn("{} error : {}", what,
                      error ? error->description
                            : "status " + std::to_string(response ? response->status : 0));
          done(std::nullopt);
          return;
        }
        auto reply = platform::phone::ParseJsonBounded(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
            kMaxReplyBytes);
        if (!reply || !reply->is_object()) {
          Log()->warn("{} error : the reply is no JSON object", what);
          done(std::nullopt);
          return;
        }
        done(std::move(*reply));
      });
  task->Resume();
}

namespace {

// The state one wait shares with its exchange, which may end after the wait gave up.
struct Attempt {
  platform::phone::Semaphore done;
  std::mutex mutex;
  Reply reply;
};

}  // namespace

Reply ExchangeAndWait(const std::optional<std::string>& url, const Value& fields,
                      double waitSeconds, const char* what) {
  auto attempt = std::make_shared<Attempt>();
  Exchange(
      url, fields,
      [attempt](Reply reply) {
        {
          std::lock_guard lock(attempt->mutex);
          attempt->reply = std::move(reply);
        }
        attempt->done.Signal();
      },
      what);
  attempt->done.Wait(waitSeconds);
  std::lock_guard lock(attempt->mutex);
  return attempt->reply;
}

Common Gather() {
  Common c;
  c.game = QuorvelSDK::GetQuorvelGame().value_or("");
  c.channel = QuorvelSDK::GetChannelNo().value_or("");
  c.userid = SqlUtil::GetChnDataFromDb().userid.value_or("");
  c.model = MobileUtil::GetModel();
  c.imei = MobileUtil::GetIMEI();
  c.mac = QuorvelSDK::GetInstance().GetMAC();
  c.osVer = MobileUtil::SystemVersion();
  if (SdkSettings::IsGameOf(SdkSettings::kSystemNameGameSetting, c.game)) {
    c.osVer = platform::phone::Device::SystemName() + " " + c.osVer;
  }
  c.sidfa = platform::vendors::Registry::Get().SubstituteIds().Generate(
      Value{{"machine", c.model},
            {"systemVersion", MobileUtil::SystemVersion()},
            {"timeZone", MobileUtil::TimeZone()},
            {"language", MobileUtil::Language()}});
  c.appVersion =
      platform::phone::Bundle::Main().InfoString("CFBundleShortVersionString").value_or("");
  c.caid = MobileUtil::CaidValues();
  Log()->debug("identifiers gathered: imei {} characters, mac {}", c.imei.size(), c.mac.size());
  return c;
}

std::string Salt(const char* setting) {
  const auto salt = SdkSettings::Key(setting);
  return salt ? salt->Reveal() : std::string();
}

bool HasSalt(const char* setting) { return SdkSettings::Key(setting).has_value(); }

std::string Base() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return (UserLocationManger::ShareInstance().IsCHN() ? config->logmonitorUrl
                                                      : config->fLogmonitorUrl)
      .value_or("");
}

std::string FieldJson(const Value& v) {
  std::string text = v.dump(2);
  std::erase(text, '\n');
  return text;
}

bool IsSuccess(const Reply& reply) {
  if (!reply) return false;
  const auto it = reply->find("status");
  return it != reply->end() && it->is_string() && it->get_ref<const std::string&>() == "success";
}

}  // namespace accountsdk::log_exchange
