#include "accountsdk/services/asa_attribution.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/services/log_exchange.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "base/logging.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto ASAAttributionLog() { return base::GetLogger("ASAAttribution"); }

struct FieldName {
  const char* from;
  const char* to;
};

constexpr std::array<FieldName, 9> kTokenFields = {{
    {"attribution", "attribution"},
    {"orgId", "org-id"},
    {"campaignId", "campaign-id"},
    {"conversionType", "conversion-type"},
    {"clickDate", "click-date"},
    {"adGroupId", "adgroup-id"},
    {"countryOrRegion", "country-or-region"},
    {"keywordId", "keyword-id"},
    {"creativeSetId", "creativeset-id"},
}};

constexpr std::array<FieldName, 17> kLegacyFields = {{
    {"iad-attribution", "attribution"},
    {"iad-org-id", "org-id"},
    {"iad-campaign-id", "campaign-id"},
    {"iad-conversion-type", "conversion-type"},
    {"iad-click-date", "click-date"},
    {"iad-adgroup-id", "adgroup-id"},
    {"iad-country-or-region", "country-or-region"},
    {"iad-keyword-id", "keyword-id"},
    {"iad-creativeset-id", "creativeset-id"},
    {"iad-org-name", "org-name"},
    {"iad-campaign-name", "campaign-name"},
    {"iad-adgroup-name", "adgroup-name"},
    {"iad-creativeset-name", "creativeset-name"},
    {"iad-keyword", "keyword"},
    {"iad-keyword-matchtype", "keyword-matchtype"},
    {"iad-purchase-date", "purchase-date"},
    {"iad-conversion-date", "conversion-date"},
}};

// The overseas parameters' detail fields; the dates among them are converted.
struct OverseasField {
  const char* to;
  const char* from;
  bool date;
};

constexpr std::array<OverseasField, 16> kOverseasFields = {{
    {"attribution", "iad-attribution", false},
    {"orgName", "iad-org-name", false},
    {"campaignId", "iad-campaign-id", false},
    {"campaignName", "iad-campaign-name", false},
    {"purchaseDate", "iad-purchase-date", true},
    {"conversionDate", "iad-conversion-date", true},
    {"conversionType", "iad-conversion-type", false},
    {"clickDate", "iad-click-date", true},
    {"adGroupId", "iad-adgroup-id", false},
    {"adGroupName", "iad-adgroup-name", false},
    {"keyword", "iad-keyword", false},
    {"keywordMatchType", "iad-keyword-matchtype", false},
    {"creativeSetId", "iad-creativeset-id", false},
    {"creativeSetName", "iad-creativeset-name", false},
    {"lineItemId", "iad-lineitem-id", false},
    {"lineItemName", "iad-lineitem-name", false},
}};

std::string ValueText(const Value& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string Pretty(const Value& v) {
  return v.dump(2, ' ', false, Value::error_handler_t::replace);
}

template <std::size_t N>
std::string AttributionText(const Value& source, const std::array<FieldName, N>& fields) {
  Value campaign = Value::object();
  for (const auto& f : fields)
    campaign[f.to] = ValueText(ASAAttribution::GetNilValue(source, f.from));
  return Pretty(Value{{"extend", Pretty(campaign)}});
}

// The dictionary of the details' first entry, or nothing.
std::optional<Value> FirstEntry(const Value& details) {
  if (!details.is_object() || details.empty()) return std::nullopt;
  const Value& first = details.begin().value();
  return first.is_object() ? first : Value::object();
}

using log_exchange::IsSuccess;

}  // namespace

void ASAAttribution::Run() { Make()->AsaAttribution(); }

std::shared_ptr<ASAAttribution> ASAAttribution::Make() {
  return std::shared_ptr<ASAAttribution>(new ASAAttribution());
}

Value ASAAttribution::GetNilValue(const Value& object, const char* name) {
  if (!object.is_object()) return "";
  const auto it = object.find(name);
  return it == object.end() || it->is_null() ? Value("") : *it;
}

std::string ASAAttribution::TokenAttributionText(const Value& data) {
  return AttributionText(data, kTokenFields);
}

std::string ASAAttribution::LegacyAttributionText(const Value& details) {
  return AttributionText(details, kLegacyFields);
}

void ASAAttribution::AsaAttribution() {
  using platform::phone::Device;
  if (QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->isCloseASAAttribution.value_or("") ==
      "1") {
    GetCaidAndPostActivate("");
    return;
  }
  if (Device::SystemVersionAtLeast(14, 3)) {
    auto attempt = platform::phone::AdServices::AttributionToken();
    std::optional<std::string> error = attempt.token ? std::nullopt : attempt.error;
    for (int i = 0; i < kMoreTokenAttempts && !attempt.token; ++i) {
      char line[16];
      std::snprintf(line, sizeof line, "time %.1f", 0.2 * i);
      ASAAttributionLog()->info("{}", line);
      attempt = platform::phone::AdServices::AttributionToken();
      if (!attempt.token && attempt.error) error = attempt.error;
    }
    if (error) ADLogManage::ShareInstance().PostADErrorLog(*error);
    ASAAttributionLog()->info("asaAttribution token: {} characters",
                              attempt.token ? attempt.token->size() : std::size_t{0});
    if (!attempt.token) {
      GetCaidAndPostActivate("");
      return;
    }
    RequestServerWithToken(*attempt.token);
    return;
  }
  using platform::phone::TrackingAuthorization;
  const int status = TrackingAuthorization::Status();
  if (Device::SystemVersionAtLeast(14) && status != TrackingAuthorization::kNotDetermined &&
      status != TrackingAuthorization::kAuthorized) {
    GetCaidAndPostActivate("");
    return;
  }
  if (!platform::phone::AdServices::SupportsAttributionDetails()) {
    GetCaidAndPostActivate("");
    return;
  }
  platform::phone::AdServices::RequestAttributionDetails(
      [self = shared_from_this()](const Value& details, const std::optional<std::string>&) {
        const auto first = FirstEntry(details);
        self->GetCaidAndPostActivate(first ? LegacyAttributionText(*first) : std::string());
      });
}

void ASAAttribution::RequestServerWithToken(const std::string& token) {
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::HttpsOnly(SdkEndpoints::Get(SdkEndpoints::kAdsTokenUrl));
  request.method = "POST";
  request.timeout = kExchangeTimeoutSeconds;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  request.handleCookies = false;
  request.SetHeader("Content-Type", "application/json");
  const std::string body = Pretty(Value{{"token", token}});
  request.body.assign(body.begin(), body.end());
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(request), [self = shared_from_this()](auto data, auto response, auto error) {
        if (error || !response || response->status != 200 || !data) {
          ASAAttributionLog()->warn("asaAttribution: the token exchange failed");
          self->GetCaidAndPostActivate("");
          return;
        }
        const auto reply = platform::phone::ParseJsonBounded(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
            log_exchange::kMaxReplyBytes);
        ASAAttributionLog()->info("asaAttribution {}",
                                  reply
                                      ? reply->dump(-1, ' ', false, Value::error_handler_t::replace)
                                      : std::string("(no JSON)"));
        if (!reply || !reply->is_object()) {
          self->GetCaidAndPostActivate("");
          return;
        }
        const auto success = reply->find("success");
        if (success == reply->end() || !success->is_boolean() || !success->get<bool>()) {
          self->GetCaidAndPostActivate("");
          return;
        }
        const std::string extend = TokenAttributionText(GetNilValue(*reply, "data"));
        ASAAttributionLog()->info("extendStr {}", extend);
        self->GetCaidAndPostActivate(extend);
      });
  task->Resume();
}

void ASAAttribution::GetCaidAndPostActivate(const std::string& attribution) {
  LogmonitorManager::ShareInstance().GetCAID(
      [self = shared_from_this(), attribution](const std::string&) {
        ASAAttributionLog()->info("jsonStr {}", attribution);
        QuorvelSDK::GetInstance().EventReport(kReportChannel, kActivateKey, attribution,
                                              [](const std::string&) {});
      });
}

ADClientManage& ADClientManage::ShareInstance() {
  static ADClientManage* shared = new ADClientManage();
  return *shared;
}

void ADClientManage::RequestAttributionDetails() {
  platform::phone::AdServices::RequestAttributionDetails(
      [](const Value& details, const std::optional<std::string>& error) {
        if (error) return;
        const auto first = FirstEntry(details);
        if (!first) return;
        ADClientManage::ShareInstance().PostADClientLogWithAttributionDetails(*first);
      });
}

void ADClientManage::PostADClientLogWithAttributionDetails(const Value& details) {
  const auto params = GetParams(details);
  if (!params) return;
  PostADClientLogWithParams(*params);
}

std::string ADClientManage::ConvertDate(std::string date) {
  std::replace(date.begin(), date.end(), 'T', ' ');
  std::erase(date, 'Z');
  return date;
}

std::optional<std::string> ADClientManage::GetParams(const Value& details) {
  const auto salt = SdkSettings::Key(SdkSettings::kAdClientSaltSetting);
  if (!salt) {
    ASAAttributionLog()->error(
        "postADClientLogWithParams: no signing salt is set, nothing is sent");
    return std::nullopt;
  }
  Value params = Value::object();
  for (const auto& f : kOverseasFields) {
    const std::string v = ValueText(ASAAttribution::GetNilValue(details, f.from));
    params[f.to] = f.date ? ConvertDate(v) : v;
  }
  const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
  const std::string date = DateUtil::GetyyyyMMddDate();
  params["createDate"] = date;
  params["gameCode"] = game;
  params["channel"] = QuorvelSDK::GetChannelNo().value_or("");
  params["terminInfo"] = MobileUtil::GetModel();
  params["osVer"] = platform::phone::Device::SystemVersion();
  params["imei"] = MobileUtil::GetIMEI();
  params["mac"] = QuorvelSDK::GetInstance().GetMAC();
  params["sign"] = MD5::EncryptUseMDfive(game + salt->Reveal() + date);
  return JsonFromDic(params);
}

std::string ADClientManage::JsonFromDic(const Value& dictionary) { return Pretty(dictionary); }

std::string ADClientManage::Url() {
  const std::string base = log_exchange::Base();
  if (base.empty()) return {};
  const auto path = QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->iLogADClient;
  return base + "api/" + (path && !path->empty() ? *path : std::string(kDefaultPath));
}

void ADClientManage::PostADClientLogWithParams(const std::string& params) {
  const std::string url = Url();
  log_exchange::Exchange(
      url.empty() ? std::nullopt : std::optional(url), Value{{"params", params}},
      [params](log_exchange::Reply reply) {
        if (!reply) {
          ASAAttributionLog()->warn("postADClientLogWithParams error : the post failed");
          ADClientManage::ShareInstance().PostFailADLogThreeTimes(params);
          return;
        }
        ASAAttributionLog()->info("postADClientLogWithParams result : {}",
                                  reply->dump(-1, ' ', false, Value::error_handler_t::replace));
        if (IsSuccess(reply)) DealSuccessResponse();
      },
      "postADClientLogWithParams");
}

void ADClientManage::PostFailADLogThreeTimes(const std::string& params) {
  platform::phone::DispatchQueue::DetachThread("serialQueue", [params] {
    for (int attempt = 0; attempt < kRetries; ++attempt) {
      const std::string url = Url();
      const bool ok = IsSuccess(log_exchange::ExchangeAndWait(
          url.empty() ? std::nullopt : std::optional(url), Value{{"params", params}},
          kAttemptWaitSeconds, "postADClientLogWithParams"));
      ASAAttributionLog()->debug("请求完毕");
      if (ok) return;
    }
    DealFailResponse(params);
  });
}

void ADClientManage::DealSuccessResponse() {
  if (KeychainUtil::Load(kParamsKey)) KeychainUtil::Delete(kParamsKey);
}

void ADClientManage::DealFailResponse(const std::string& params) {
  KeychainUtil::Save(kParamsKey, params);
}

}  // namespace accountsdk
