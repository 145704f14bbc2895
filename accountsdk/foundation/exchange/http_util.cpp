#include "accountsdk/foundation/exchange/http_util.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/http_transport.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::CachePolicy;
using platform::phone::UrlRequest;
using platform::phone::UrlResult;
using platform::phone::UrlSession;
using platform::phone::Value;

constexpr double kToastSeconds = 2.0;

base::LoggerPtr HttpUtilLog() { return base::GetLogger("HttpUtil"); }

// The stored mainland record's user id, when it has a non-empty one.
std::optional<std::string> StoredUserId() {
  auto id = SqlUtil::GetChnDataFromDb().userid;
  if (id && !id->empty()) return id;
  return std::nullopt;
}

UrlRequest Post(const std::string& url, double timeout) {
  UrlRequest r;
  r.url = platform::phone::EscapeWholeUrl(SdkEndpoints::HttpsOnly(url));
  r.method = "post";
  r.timeout = timeout;
  r.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
  r.handleCookies = false;
  return r;
}

void AddUn(UrlRequest& r) {
  if (auto un = StoredUserId()) r.SetHeader("un", *un);
}

// The reply body as text, when it is UTF-8.
std::optional<std::string> Utf8Text(const std::optional<Bytes>& data) {
  std::string text = data ? std::string(data->begin(), data->end()) : std::string();
  if (!platform::phone::IsValidUtf8(text)) return std::nullopt;
  return text;
}

// A localised format with one integer placeholder, filled.
std::string LocalizedWithCode(const char* key, long code) {
  std::string format =
      LanguageManage::ShareInstance().LocalizedStringByKey(key, "Localizable").value_or(key);
  for (const char* placeholder : {"%ld", "%d", "%@"}) {
    const auto at = format.find(placeholder);
    if (at != std::string::npos) {
      return format.replace(at, std::char_traits<char>::length(placeholder), std::to_string(code));
    }
  }
  return format + " " + std::to_string(code);
}

HttpUtil::Transport& ExchangeTransportForTesting() {
  static HttpUtil::Transport transport;
  return transport;
}

UrlResult SendExchange(UrlRequest request) {
  if (const auto& transport = ExchangeTransportForTesting()) return transport(request);
  return UrlSession::Shared()->SendSynchronous(std::move(request));
}

std::string TextForm(const Value& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
  if (v.is_null()) return "<null>";
  return v.dump();
}

}  // namespace

void HttpUtil::SetTransportForTesting(Transport transport) {
  ExchangeTransportForTesting() = std::move(transport);
}

double HttpUtil::LongTimeoutFor(std::string_view url) {
  return SdkEndpoints::OnLoginHost(url) ? 25 : 10;
}

std::string HttpUtil::FormText(const std::vector<std::pair<std::string, std::string>>& fields) {
  return platform::phone::FormUrlEncode(fields);
}

std::string HttpUtil::StringFromDictionary(const Value& dictionary) {
  std::vector<std::pair<std::string, std::string>> fields;
  if (dictionary.is_object()) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
      fields.emplace_back(it.key(), TextForm(it.value()));
    }
  }
  return FormText(fields);
}

HttpBean& HttpUtil::DealHttp(HttpBean& bean) {
  const std::string url = bean.url.value_or("");
  UrlRequest r = Post(url, LongTimeoutFor(url));
  r.SetBody(bean.params.value_or(""));
  AddUn(r);
  const UrlResult reply = SendExchange(std::move(r));
  if (reply.error) {
    SdkNotice::Toast(LocalizedWithCode("QVHttpErrorCode", reply.error->code), kToastSeconds);
    bean.status = false;
  } else if (reply.response->status != 200) {
    SdkNotice::Toast(LocalizedWithCode("QVHttpErrorCode", reply.response->status), kToastSeconds);
    bean.status = false;
  } else {
    bean.status = true;
    bean.result = Utf8Text(reply.data);
  }
  return bean;
}

HttpBean& HttpUtil::DealHttpAlertNew(HttpBean& bean) {
  if (bean.paramsDic.is_null()) return bean;
  // A body that cannot be encrypted is not sent at all: an empty post would reach the server as
  // a request with no fields.
  const std::string body = AESUtil::AesEncryptDic(bean.paramsDic);
  if (body.empty()) {
    HttpUtilLog()->error("the request could not be encrypted; nothing was sent");
    bean.status = false;
    return bean;
  }
  UrlRequest r = Post(bean.url.value_or(""), 5);
  r.SetBody(body);
  r.SetHeader("Content-Type", "application/json");
  r.SetHeader("Qv_aid", QVSDKConfigManager::ShareInstance().QuorvelGame().value_or(""));
  r.SetHeader("Qv_uid", "0");
  r.SetHeader("Qv_kid", kInterfaceVersion);
  AddUn(r);
  const UrlResult reply = SendExchange(std::move(r));
  if (reply.error) {
    SdkNotice::Toast("网络问题，请重新尝试！ " + std::to_string(reply.error->code), kToastSeconds);
    bean.status = false;
    return bean;
  }
  HttpUtilLog()->info("statusCode {}", reply.response->status);
  if (reply.response->status != 200) {
    SdkNotice::Toast("网络问题，请重新尝试！" + std::to_string(reply.response->status),
                     kToastSeconds);
    bean.status = false;
    return bean;
  }
  bean.status = true;
  bean.result = Utf8Text(reply.data);
  return bean;
}

HttpBean& HttpUtil::DealHttpNoAlert(HttpBean& bean) {
  UrlRequest r = Post(bean.url.value_or(""), 5);
  r.SetBody(bean.params.value_or(""));
  AddUn(r);
  const UrlResult reply = SendExchange(std::move(r));
  if (reply.error) {
    bean.status = false;
    bean.error = reply.error->description;
  } else if (reply.response->status != 200) {
    bean.status = false;
    bean.error = LocalizedWithCode("QVNetStatueCode", reply.response->status);
  } else {
    bean.status = true;
    bean.result = Utf8Text(reply.data);
  }
  return bean;
}

HttpBean& HttpUtil::DealHttpGet(HttpBean& bean) {
  UrlRequest r;
  r.url = platform::phone::EscapeWholeUrl(
      SdkEndpoints::HttpsOnly(bean.url.value_or("") + "?" + bean.params.value_or("")));
  r.method = "get";
  r.timeout = 3;
  const UrlResult reply = SendExchange(std::move(r));
  // Only a 2xx is a success: an error page is no answer to the request.
  if (reply.error || reply.response->status < 200 || reply.response->status > 299) {
    bean.status = false;
    return bean;
  }
  bean.status = true;
  bean.result = Utf8Text(reply.data);
  return bean;
}

void HttpUtil::DealAsyncHttpNoAlert(const HttpBean& bean, Success success, Fail fail) {
  const std::string url = bean.url.value_or("");
  UrlRequest r = Post(url, LongTimeoutFor(url));
  r.SetBody(bean.params.value_or(""));
  auto session =
      UrlSession::Create({}, nullptr, platform::phone::DispatchQueue::Serial("http-util"));
  session
      ->DataTask(
          std::move(r),
          [success = std::move(success), fail = std::move(fail)](
              std::optional<Bytes> data, std::optional<platform::phone::UrlResponse> response,
              std::optional<platform::phone::UrlError> error) {
            if (error) {
              fail(error, response);
            } else if (response->status != 200) {
              fail(std::nullopt, response);
            } else {
              const auto parsed = platform::phone::ParseJsonBounded(
                  data ? std::string_view(reinterpret_cast<const char*>(data->data()), data->size())
                       : std::string_view(),
                  platform::phone::HttpTransport::kMaxBodyBytes);
              success(parsed.value_or(Value()), response);
            }
          })
      ->Resume();
  session->FinishTasksAndInvalidate();
}

}  // namespace accountsdk
