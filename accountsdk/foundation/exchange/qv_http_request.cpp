#include "accountsdk/foundation/exchange/qv_http_request.h"

#include <algorithm>
#include <chrono>

#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "platform/phone/clock.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/http_transport.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::CachePolicy;
using platform::phone::UrlRequest;
using platform::phone::UrlSession;
using platform::phone::Value;
using Task = QVHTTPSessionManager::Task;

UrlRequest PostRequest(const std::string& url, double timeout) {
  UrlRequest r;
  r.url = SdkEndpoints::HttpsOnly(url);
  r.method = "POST";
  r.timeout = timeout;
  r.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
  r.handleCookies = false;
  return r;
}

UrlRequest GetRequest(const std::string& url, double timeout) {
  UrlRequest r;
  r.url = SdkEndpoints::HttpsOnly(url);
  r.method = "GET";
  r.timeout = timeout;
  return r;
}

// One fresh session per request, as the SDK makes them; it lets itself go when its task ends.
Task MakeTask(UrlRequest request, QVHTTPSessionManager::BodySuccess success,
              QVHTTPSessionManager::Fail fail) {
  auto session = UrlSession::Create({.timeout = 60, .handleCookies = request.handleCookies},
                                    nullptr, platform::phone::DispatchQueue::Serial("qv-http"));
  auto task = session->DataTask(
      std::move(request),
      [success = std::move(success), fail = std::move(fail)](
          std::optional<Bytes> data, std::optional<platform::phone::UrlResponse> response,
          std::optional<platform::phone::UrlError> error) {
        if (error) {
          if (fail) fail(error, response);
        } else if (response->status != 200) {
          if (fail) fail(std::nullopt, response);
        } else if (success) {
          success(data.value_or(Bytes()), response);
        }
      });
  session->FinishTasksAndInvalidate();
  return task;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

QVHTTPSessionManager::BodySuccess Parsing(QVHTTPRequest::Success success,
                                          QVHTTPRequest::Fail fail) {
  return [success = std::move(success), fail = std::move(fail)](const Bytes& body,
                                                                const ResponseOpt& response) {
    QVHTTPRequest::DealWithSuccessData(body, response, success, fail);
  };
}

Task Started(Task task) {
  task->Resume();
  return task;
}

}  // namespace

QVHTTPSessionManager& QVHTTPSessionManager::ShareManager() {
  static QVHTTPSessionManager* manager = new QVHTTPSessionManager();
  return *manager;
}

std::string QVHTTPSessionManager::StringFromDictionary(const Value& dictionary) {
  return HttpUtil::StringFromDictionary(dictionary);
}

Task QVHTTPSessionManager::PostStrData(const std::string& url, const std::string& parameter,
                                       BodySuccess success, Fail fail) {
  UrlRequest r = PostRequest(url, HttpUtil::LongTimeoutFor(url));
  r.body = Text(parameter);
  return MakeTask(std::move(r), std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::PostData(const std::string& url, const Value& parameters,
                                    BodySuccess success, Fail fail) {
  return PostStrData(url, StringFromDictionary(parameters), std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::PostDic(const std::string& url, const Value& parameters,
                                   BodySuccess success, Fail fail) {
  UrlRequest r = PostRequest(url, HttpUtil::LongTimeoutFor(url));
  r.body = Text((parameters.is_null() ? Value::object() : parameters).dump(2));
  return MakeTask(std::move(r), std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::PostJson(const std::string& url, const Value& json, float overTime,
                                    BodySuccess success, Fail fail) {
  UrlRequest r = PostRequest(url, static_cast<double>(overTime));
  r.SetHeader("Content-Type", "application/json;charset=UTF-8");
  r.body = Text(json.dump(2));
  return MakeTask(std::move(r), std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::PostDataWithStringParameter(const std::string& url,
                                                       const std::string& parameter,
                                                       BodySuccess success, Fail fail) {
  return PostStrData(url, parameter, std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::GetData(const std::string& url, const Value& parameters,
                                   BodySuccess success, Fail fail) {
  return MakeTask(GetRequest(url + "?" + StringFromDictionary(parameters), 2), std::move(success),
                  std::move(fail));
}

Task QVHTTPSessionManager::GetDataWithStringParameter(const std::string& url,
                                                      const std::string& query, BodySuccess success,
                                                      Fail fail) {
  return MakeTask(GetRequest(url + "?" + query, 6), std::move(success), std::move(fail));
}

Task QVHTTPSessionManager::GetDicData(const std::string& url, const Value&, BodySuccess success,
                                      Fail fail) {
  return MakeTask(GetRequest(url, 3), std::move(success), std::move(fail));
}

void QVHTTPRequest::DealWithSuccessData(const Bytes& body, const ResponseOpt& response,
                                        const Success& success, const Fail& fail) {
  const auto parsed = platform::phone::ParseJsonBounded(
      std::string_view(reinterpret_cast<const char*>(body.data()), body.size()),
      platform::phone::HttpTransport::kMaxBodyBytes);
  if (!parsed) {
    if (fail) {
      fail(
          platform::phone::UrlError{
              kJsonErrorCode, "The data couldn't be read because it isn't in the correct format."},
          std::nullopt);
    }
    return;
  }
  if (success) success(*parsed, response);
}

Task QVHTTPRequest::Post(const std::string& url, const Value& parameters, Success success,
                         Fail fail) {
  return Started(
      QVHTTPSessionManager::PostData(url, parameters, Parsing(std::move(success), fail), fail));
}

Task QVHTTPRequest::PostDic(const std::string& url, const Value& parameters, Success success,
                            Fail fail) {
  return Started(
      QVHTTPSessionManager::PostDic(url, parameters, Parsing(std::move(success), fail), fail));
}

Task QVHTTPRequest::PostJson(const std::string& url, const Value& json, float overTime,
                             Success success, Fail fail) {
  return Started(
      QVHTTPSessionManager::PostJson(url, json, overTime, Parsing(std::move(success), fail), fail));
}

Task QVHTTPRequest::Get(const std::string& url, const Value& parameters, Success success,
                        Fail fail) {
  return Started(
      QVHTTPSessionManager::GetData(url, parameters, Parsing(std::move(success), fail), fail));
}

Task QVHTTPRequest::GetDic(const std::string& url, const Value& parameters, Success success,
                           Fail fail) {
  return Started(
      QVHTTPSessionManager::GetDicData(url, parameters, Parsing(std::move(success), fail), fail));
}

Task QVHTTPRequest::PostWithStringParameter(const std::string& url, const std::string& parameter,
                                            Success success, Fail fail) {
  SdkNotice::ShowLoading("loading...");
  // The indicator goes before either handler runs, whatever the outcome.
  auto hideThenParse = [success = std::move(success), fail](const Bytes& body,
                                                            const ResponseOpt& response) {
    SdkNotice::HideLoading();
    DealWithSuccessData(body, response, success, fail);
  };
  auto hideThenFail = [fail](const ErrorOpt& error, const ResponseOpt& response) {
    SdkNotice::HideLoading();
    if (fail) fail(error, response);
  };
  return Started(QVHTTPSessionManager::PostDataWithStringParameter(url, parameter, hideThenParse,
                                                                   hideThenFail));
}

Task QVHTTPRequest::PostWithDictParameter(const std::string& url, const Value& parameters,
                                          Success success, Fail fail) {
  return PostWithStringParameter(url, QVHTTPSessionManager::StringFromDictionary(parameters),
                                 std::move(success), std::move(fail));
}

}  // namespace accountsdk
