#pragma once

// The front end's only HTTP client. A caller fills HttpRequestOptions and hands them to one of
// the per-method operations, in a callback form or a promise form; the client builds the
// engine's WebRequest, sends it from a coroutine on a hidden runner object kept across scene
// loads, retries network failures (never HTTP error statuses) after a scaled-time delay, and
// reports an HttpResponse or an HttpRequestException. A request whose method HTTP calls
// idempotent (GET, HEAD, PUT, DELETE, OPTIONS) is retried after any network failure; any other
// (a POST: a result, a purchase, a payment) only when the engine says it never left
// (WebRequest::requestNotSent: the connection failed before any of it was sent). After a
// time-out or a cut connection the service may have taken it, and it is not sent again: the
// caller is told of the failure and learns the outcome from the service's state.
//
//   HttpClient::GetWithUrl(url).Then([](const HttpResponse& r) { Use(r.Text()); }).Done();
//   HttpClient::Get<ServerInfo>(options)                 // the reply read as JSON into a record
//       .Then([](const ServerInfo& info) { ... });
//   HttpClient::PostBody(url, nlohmann::json{{"a", 1}}, [](auto error, const HttpResponse& r) {});
//
// Every promise form reports its request to the request observer, when one is installed
// (SetRequestObserver; the online service installs its request counter): OnRequestStarted and
// OnRequestFinished, once each; the finishing report has run before any continuation the caller
// attaches. Typed forms read the reply with nlohmann::json's get<T>()
// (records bring their from_json); a reply that does not parse rejects with an
// HttpRequestException carrying the parser's message.
//
// Our rules beyond the request rules themselves:
// - Nothing the client logs holds a body, a response text, a query or a header value: a failure
//   is logged as its method, its URI without the query, its status and the engine's error text.
// - Headers bound to an origin (SetOriginHeader: the online service's session token) go only to
//   requests for that exact origin (scheme, host and port), and only over https unless plain
//   http is allowed (SetPlainHttpAllowed, a test setting for the local plain-HTTP server: it is the
//   engine's own switch, WebRequest::SetPlainHttpAllowed, without which no plain http URL is
//   fetched at all).
// - A request whose options cannot be built into an engine request (a header with a line break,
//   a bad method) is reported through the callback as a failure, so no promise stays pending.
//
// The default headers and queries, the origin headers, the observer and the runner belong to the
// running engine (a new engine starts without them). Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/app/http_request_observer.h"
#include "frontend/app/http_request_options.h"
#include "frontend/app/http_response.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

// The hidden object whose coroutines run the requests.
class HttpCoroutineRunner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HttpCoroutineRunner);
};

class HttpClient {
 public:
  using Options = std::shared_ptr<HttpRequestOptions>;
  using Error = std::shared_ptr<HttpRequestException>;
  // Called once per request: (failure or empty, response).
  using Callback = std::function<void(const Error&, const HttpResponse&)>;
  template <typename T>
  using TypedCallback = std::function<void(const Error&, const HttpResponse&, T)>;

  static constexpr std::string_view kContentTypeHeader = "Content-Type";
  static constexpr std::string_view kDefaultContentType = "application/json";
  static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
  static constexpr std::string_view kMultipartContentTypePrefix = "multipart/form-data; boundary=";
  static constexpr std::string_view kMultipartClosingPrefix = "--";
  static constexpr std::string_view kMultipartClosingSuffix = "--\r\n";
  static constexpr std::string_view kCustomMethod = "PATCH";
  static constexpr std::string_view kRunnerObjectName = "HttpClient Runner";

  // ---- Callback forms ----
  static void Request(Options options, Callback callback);
  static void Get(Options options, Callback callback);
  static void GetWithUrl(std::string url, Callback callback);
  static void Post(Options options, Callback callback);
  static void PostBody(std::string url, nlohmann::json body, Callback callback);
  static void PostBodyText(std::string url, std::string body, Callback callback);
  static void Put(Options options, Callback callback);
  static void PutBody(std::string url, nlohmann::json body, Callback callback);
  static void PutBodyText(std::string url, std::string body, Callback callback);
  static void Delete(Options options, Callback callback);
  static void DeleteUrl(std::string url, Callback callback);
  static void Head(Options options, Callback callback);
  static void HeadUrl(std::string url, Callback callback);

  // ---- Promise forms (reported to the request observer) ----
  static Promise<HttpResponse> Request(Options options);
  static Promise<HttpResponse> Get(Options options);
  static Promise<HttpResponse> GetWithUrl(std::string url);
  static Promise<HttpResponse> PostOptions(Options options);
  static Promise<HttpResponse> Post(Options options) { return PostOptions(std::move(options)); }
  static Promise<HttpResponse> PostBody(std::string url, nlohmann::json body);
  static Promise<HttpResponse> PostBodyText(std::string url, std::string body);
  static Promise<HttpResponse> Put(Options options);
  static Promise<HttpResponse> PutBody(std::string url, nlohmann::json body);
  static Promise<HttpResponse> PutBodyText(std::string url, std::string body);
  static Promise<HttpResponse> Delete(Options options);
  static Promise<HttpResponse> DeleteUrl(std::string url);
  static Promise<HttpResponse> Head(Options options);
  static Promise<HttpResponse> HeadUrl(std::string url);
  static Promise<HttpResponse> SendCustomMethod(Options options);

  // ---- Typed forms: the reply read as JSON into T (or an array of T) ----
  template <typename T>
  static void Request(Options options, TypedCallback<T> callback) {
    StartRoutine(CreateTypedRequest<T>(std::move(options), std::move(callback)));
  }
  template <typename T>
  static void Get(Options options, TypedCallback<T> callback) {
    WithMethod(*options, "GET");
    Request<T>(std::move(options), std::move(callback));
  }
  template <typename T>
  static void GetUrl(std::string url, TypedCallback<T> callback) {
    Get<T>(NewOptions(std::move(url)), std::move(callback));
  }
  template <typename T>
  static void GetArray(Options options, TypedCallback<std::vector<T>> callback) {
    WithMethod(*options, "GET");
    StartRoutine(CreateTypedArrayRequest<T>(std::move(options), std::move(callback)));
  }
  template <typename T>
  static void Post(Options options, TypedCallback<T> callback) {
    WithMethod(*options, "POST");
    Request<T>(std::move(options), std::move(callback));
  }

  template <typename T>
  static Promise<T> Request(Options options) {
    return TypedPromise<T>(options,
                           [options](TypedCallback<T> cb) { Request<T>(options, std::move(cb)); });
  }
  template <typename T>
  static Promise<T> Get(Options options) {
    WithMethod(*options, "GET");
    return Request<T>(std::move(options));
  }
  template <typename T>
  static Promise<T> GetUrl(std::string url) {
    return Get<T>(NewOptions(std::move(url)));
  }
  template <typename T>
  static Promise<std::vector<T>> GetArray(Options options) {
    WithMethod(*options, "GET");
    return ArrayPromise<T>(std::move(options));
  }
  template <typename T>
  static Promise<std::vector<T>> GetArrayUrl(std::string url) {
    return GetArray<T>(NewOptions(std::move(url)));
  }
  template <typename T>
  static Promise<T> Post(Options options) {
    WithMethod(*options, "POST");
    return Request<T>(std::move(options));
  }
  template <typename T>
  static Promise<T> PostBody(std::string url, nlohmann::json body) {
    return Post<T>(NewOptions(std::move(url), std::move(body)));
  }
  template <typename T>
  static Promise<T> PostBodyString(std::string url, std::string body) {
    return Post<T>(NewTextOptions(std::move(url), std::move(body)));
  }
  // The same as PostBodyString (the online service's endpoints know it by this name).
  template <typename T>
  static Promise<T> PostBodyText(std::string url, std::string body) {
    return PostBodyString<T>(std::move(url), std::move(body));
  }
  template <typename T>
  static Promise<std::vector<T>> PostArray(Options options) {
    WithMethod(*options, "POST");
    return ArrayPromise<T>(std::move(options));
  }
  template <typename T>
  static Promise<std::vector<T>> PostArrayBody(std::string url, nlohmann::json body) {
    return PostArray<T>(NewOptions(std::move(url), std::move(body)));
  }
  template <typename T>
  static Promise<std::vector<T>> PostArrayBodyString(std::string url, std::string body) {
    return PostArray<T>(NewTextOptions(std::move(url), std::move(body)));
  }
  template <typename T>
  static Promise<T> Put(Options options) {
    WithMethod(*options, "PUT");
    return Request<T>(std::move(options));
  }
  template <typename T>
  static Promise<T> PutBody(std::string url, nlohmann::json body) {
    return Put<T>(NewOptions(std::move(url), std::move(body)));
  }
  template <typename T>
  static Promise<T> PutBodyString(std::string url, std::string body) {
    return Put<T>(NewTextOptions(std::move(url), std::move(body)));
  }
  template <typename T>
  static Promise<T> SendCustomMethod(Options options) {
    WithMethod(*options, kCustomMethod);
    return Request<T>(std::move(options));
  }

  // ---- Defaults ----
  // Sent with every request (and replaced by a request's own header of the same name).
  static TextDictionary& DefaultHeaders();
  static void SetDefaultHeaders(TextDictionary headers);
  static void ClearDefaultHeaders();
  // Added to every request's query unless it has a parameter of the same name.
  static TextDictionary& DefaultQuery();
  static void SetDefaultQuery(TextDictionary query);
  static void ClearDefaultQuery();
  // A header sent only to requests for `origin` (OriginOf of a URL), over https unless plain
  // http is allowed. One origin at a time: setting a header for another origin drops the
  // headers of the earlier one.
  static void SetOriginHeader(std::string_view origin, std::string name, std::string value);
  static void RemoveOriginHeader(std::string_view name);
  // "scheme://host:port", lower-case, with the scheme's default port filled in; absent for a
  // URL that is not absolute http or https.
  static std::optional<std::string> OriginOf(std::string_view url);
  // A test setting: lets requests, origin headers included, go over plain http (the local test
  // server). The engine's switch (WebRequest::SetPlainHttpAllowed), so one setting holds for
  // every request of the running engine.
  static bool PlainHttpAllowed();
  static void SetPlainHttpAllowed(bool allowed);
  // The observer told of every promise form's request. The client keeps it only while its owner
  // does; installing another (or nullptr) leaves requests already started with the one that saw
  // them start.
  static void SetRequestObserver(const std::shared_ptr<HttpRequestObserver>& observer);
  // The observer installed and still alive, or nullptr.
  static std::shared_ptr<HttpRequestObserver> RequestObserver();

  // ---- Building blocks ----
  static platform::engine::IEnumerator RunWithRetries(Options options, Callback callback);
  static platform::engine::Coroutine StartRoutine(platform::engine::IEnumerator routine);
  static std::shared_ptr<platform::engine::WebRequest> BuildWebRequest(HttpRequestOptions& options);
  static platform::engine::IEnumerator SendWithProgress(
      std::shared_ptr<platform::engine::WebRequest> request, Options options);
  static void ApplyOptions(platform::engine::WebRequest& request,
                           const std::optional<std::vector<uint8_t>>& bodyBytes,
                           const std::string& contentType, HttpRequestOptions& options);
  // (content type, body bytes).
  static std::pair<std::string, std::vector<uint8_t>> BuildMultipartBody(
      const HttpRequestOptions& options);
  static std::string BuildUrl(const std::string& uri, const TextDictionary* params);
  static std::string EscapeParam(std::string_view text);
  static bool IsSuccess(const platform::engine::WebRequest& request,
                        const HttpRequestOptions& options);
  // Whether HTTP lets a request of this method be sent twice with the effect of once.
  static bool IsIdempotent(std::string_view method);
  // Whether a failed attempt may be sent again (the retry count aside): a network failure, and
  // an idempotent method or a request that never left.
  static bool MaySendAgain(const HttpRequestOptions& options,
                           const platform::engine::WebRequest& request);
  static HttpResponse CreateResponse(std::shared_ptr<platform::engine::WebRequest> request);
  static Error MakeError(const HttpRequestOptions& options,
                         const platform::engine::WebRequest& request);
  static void LogDetail(bool enabled, std::string_view message, bool asError);
  static std::string SerializeJson(const nlohmann::json& body) { return body.dump(); }
  // The version of the code that holds the client: the application's version.
  static std::string GetModuleVersion();
  static platform::engine::Ref<HttpCoroutineRunner> CoroutineRunner();

  // The typed request routine: the completion reads the reply into T.
  template <typename T>
  static platform::engine::IEnumerator CreateTypedRequest(Options options,
                                                          TypedCallback<T> callback) {
    return RunWithRetries(options, [options, callback = std::move(callback)](
                                       const Error& error, const HttpResponse& response) {
      CompleteTyped<T>(*options, error, response, callback);
    });
  }
  template <typename T>
  static platform::engine::IEnumerator CreateTypedArrayRequest(
      Options options, TypedCallback<std::vector<T>> callback) {
    return CreateTypedRequest<std::vector<T>>(std::move(options), std::move(callback));
  }
  template <typename T>
  static void CompleteTypedPromise(const Promise<T>& promise, const Error& error,
                                   const HttpResponse* response, T value) {
    if (error && response) {
      const std::optional<std::string> text = response->Error();
      error->ServerMessage = text ? *text : std::string(error->what());
      error->ReplyText = error->ServerMessage;
    }
    SettleTypedPromise<T>(promise, error, std::move(value));
  }
  template <typename T>
  static void SettleTypedPromise(const Promise<T>& promise, const Error& error, T value) {
    if (error) {
      promise.Reject(std::make_exception_ptr(*error));
    } else {
      promise.Resolve(std::move(value));
    }
  }

 private:
  static void WithMethod(HttpRequestOptions& options, std::string_view method) {
    options.Method = std::string(method);
  }
  static Options NewOptions(std::string url);
  static Options NewOptions(std::string url, nlohmann::json body);
  static Options NewTextOptions(std::string url, std::string body);
  // Reports the start to the observer and returns the report of the end (which does nothing when
  // no observer saw the start, or it has gone).
  static std::function<void()> ReportStarted(const HttpRequestOptions& options);

  template <typename T>
  static void CompleteTyped(const HttpRequestOptions& options, const Error& error,
                            const HttpResponse& response, const TypedCallback<T>& callback) {
    T value{};
    Error outError = error;
    if (!error) {
      try {
        const std::optional<std::vector<uint8_t>> data = response.Data();
        if (data && options.KeepResponseText) {
          value = nlohmann::json::parse(response.Text()).template get<T>();
        }
      } catch (const std::exception& e) {
        LogDetail(options.LogDetails,
                  std::string("HttpClient: the reply could not be read: ") + e.what(), true);
        outError = std::make_shared<HttpRequestException>(e.what());
        value = T{};
      }
    }
    callback(outError, response, std::move(value));
  }

  // A promise of T settled by the typed callback that `start` hands to a callback form, and
  // reported to the request observer.
  template <typename T, typename Start>
  static Promise<T> TypedPromise(const Options& options, Start start) {
    Promise<T> promise;
    start([promise](const Error& error, const HttpResponse& response, T value) {
      CompleteTypedPromise<T>(promise, error, &response, std::move(value));
    });
    // The options live as long as the handler that reports their end.
    promise.Finally([options, finish = ReportStarted(*options)] { finish(); });
    return promise;
  }
  template <typename T>
  static Promise<std::vector<T>> ArrayPromise(Options options) {
    return TypedPromise<std::vector<T>>(options, [options](TypedCallback<std::vector<T>> cb) {
      StartRoutine(CreateTypedArrayRequest<T>(options, std::move(cb)));
    });
  }
  static Promise<HttpResponse> ResponsePromise(Options options);
};

}  // namespace frontend
