#include "accountsdk/foundation/exchange/custom_url_protocol.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/host_resolver.h"
#include "platform/phone/http_transport.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"
#include "platform/phone/url.h"

namespace accountsdk {
namespace {

using platform::phone::UrlRequest;
using platform::phone::Value;

base::LoggerPtr Log() { return base::GetLogger("CustomURLProtocol"); }

std::mutex g_registerMutex;
uint64_t g_registration = 0;

}  // namespace

bool CustomURLProtocol::RegisterIfConfigured(const std::optional<std::string>& catchAllRequest) {
  std::lock_guard lock(g_registerMutex);
  if (g_registration) return true;
  if (!catchAllRequest || catchAllRequest->empty() || *catchAllRequest == "0") return false;
  g_registration = platform::phone::RegisterUrlProtocol(
      {.name = "CustomURLProtocol",
       .canInit = &CustomURLProtocol::CanInitWithRequest,
       .canonical = &CustomURLProtocol::CanonicalRequestForRequest,
       .make = [](UrlRequest request, std::shared_ptr<platform::phone::UrlProtocolClient> client)
           -> std::shared_ptr<platform::phone::UrlProtocol> {
         return std::make_shared<CustomURLProtocol>(std::move(request), std::move(client));
       }});
  Log()->info("request interception is on");
  return true;
}

bool CustomURLProtocol::IsRegistered() {
  std::lock_guard lock(g_registerMutex);
  return g_registration != 0;
}

void CustomURLProtocol::UnregisterForTesting() {
  std::lock_guard lock(g_registerMutex);
  if (g_registration) platform::phone::UnregisterUrlProtocol(g_registration);
  g_registration = 0;
}

bool CustomURLProtocol::CanInitWithRequest(const UrlRequest& request) {
  if (!platform::phone::UrlProtocolProperty(request, kHandledKey).is_null()) return false;
  const auto url = platform::phone::Url::Parse(request.url);
  if (!url || (url->Scheme() != "http" && url->Scheme() != "https")) return false;
  return request.url.find("getIpContry") == std::string::npos;
}

UrlRequest CustomURLProtocol::CanonicalRequestForRequest(UrlRequest request) {
  platform::phone::SetUrlProtocolProperty(request, kHandledKey, true);
  return request;
}

std::string CustomURLProtocol::GetIpFromURL(std::string_view url) {
  const auto slashes = url.find("//");
  if (slashes == std::string_view::npos) return "";
  std::string_view host = url.substr(slashes + 2);
  host = host.substr(0, host.find('/'));
  host = host.substr(0, host.find(':'));
  if (host.empty()) return "";
  return platform::phone::ResolveIPv4(host).value_or("");
}

CustomURLProtocol::CustomURLProtocol(UrlRequest request,
                                     std::shared_ptr<platform::phone::UrlProtocolClient> client)
    : request_(std::move(request)), client_(std::move(client)) {}

std::string CustomURLProtocol::LookUpCountry(const std::string& ip) {
  const std::string host = SdkEndpoints::Get(SdkEndpoints::kLoginHost);
  UrlRequest lookup;
  lookup.url = SdkEndpoints::HttpsOnly(host + "ip/getIpContry.do?ip=" + ip);
  lookup.method = "GET";
  // Blocks this loader thread only; the held request waits for the answer.
  const auto reply = platform::phone::UrlSession::Shared()->SendSynchronous(std::move(lookup));
  if (!reply.data) return "";
  return CountryFromReply(*reply.data);
}

std::string CustomURLProtocol::CountryFromReply(std::span<const uint8_t> reply) {
  if (reply.empty()) return "";
  const auto parsed = platform::phone::ParseJsonBounded(
      std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()),
      platform::phone::HttpTransport::kMaxBodyBytes);
  if (!parsed || !parsed->is_object()) return "";
  const auto status = parsed->find("status");
  const auto data = parsed->find("data");
  if (status == parsed->end() || *status != "success" || data == parsed->end() ||
      !data->is_string()) {
    return "";
  }
  return data->get<std::string>();
}

void CustomURLProtocol::StartLoading() {
  Log()->debug("监听接口");
  const std::string ip = GetIpFromURL(request_.url);
  if (ip.empty()) {
    StartRequst();
    return;
  }
  const std::string country = LookUpCountry(ip);
  if (country.empty()) {
    Log()->info("获取不到结果，直接发起原请求");
    StartRequst();
    return;
  }
  if (country == "CN" || country == "unKnow") {
    Log()->info("国内IP，发起原请求 ");
    StartRequst();
    return;
  }
  // Blocked: a failure the caller can see, never a success with someone else's bytes.
  Log()->info("国外IP，拦截请求");
  client_->DidFail(platform::phone::UrlError{
      kBlockedErrorCode, "The request was blocked for the country of its destination."});
}

void CustomURLProtocol::StartRequst() {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  auto queue = platform::phone::DispatchQueue::Serial("com.quorvel.session.queue");
  auto session = platform::phone::UrlSession::Create({}, shared_from_this(), queue);
  dataTask_ = session->DataTask(request_);
  dataTask_->Resume();
  session->FinishTasksAndInvalidate();
}

void CustomURLProtocol::StopLoading() {
  std::shared_ptr<platform::phone::UrlSessionDataTask> task;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    task = dataTask_;
  }
  if (task) task->Cancel();
}

void CustomURLProtocol::DidReceiveResponse(platform::phone::UrlSessionDataTask&,
                                           const platform::phone::UrlResponse& response) {
  {
    std::lock_guard lock(mutex_);
    response_ = response;
  }
  client_->DidReceiveResponse(response, true);
}

void CustomURLProtocol::DidReceiveData(platform::phone::UrlSessionDataTask&,
                                       const platform::phone::Bytes& data) {
  client_->DidLoad(data);
}

std::optional<UrlRequest> CustomURLProtocol::WillRedirect(
    platform::phone::UrlSessionDataTask&, const platform::phone::UrlResponse& response,
    UrlRequest next) {
  {
    std::lock_guard lock(mutex_);
    response_ = response;
  }
  // The new request is a fresh one: decided again.
  platform::phone::RemoveUrlProtocolProperty(next, kHandledKey);
  client_->WasRedirected(std::move(next), response);
  return std::nullopt;
}

void CustomURLProtocol::DidComplete(platform::phone::UrlSessionDataTask&,
                                    const std::optional<platform::phone::UrlError>& error) {
  {
    std::lock_guard lock(mutex_);
    dataTask_.reset();
  }
  if (!error) {
    client_->DidFinish();
  } else if (error->code != platform::phone::kUrlErrorCancelled) {
    client_->DidFail(*error);
  }
}

}  // namespace accountsdk
