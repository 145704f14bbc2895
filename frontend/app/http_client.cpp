/*
 * Builds, sends and retries HTTP requests. The per-method calls write their method into the shared
 * options and end in RunWithRetries, the promise forms by way of ResponsePromise. Each attempt
 * there builds a fresh WebRequest, picks its body and content type in SendWithProgress, and sets
 * handlers and headers in ApplyOptions; IsSuccess and MaySendAgain then decide between reporting
 * the result and sending again. Defaults, origin headers, observer and runner sit in one state
 * record per engine. Defaults and origin headers are read again for each attempt, so a change made
 * while a request waits for its retry reaches that retry.
 */
#include "frontend/app/http_client.h"

#include <algorithm>
#include <cctype>
#include <typeinfo>

#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using namespace platform::engine;

namespace {

// originHeaders belong to the origin in originOfHeaders, which holds OriginOf's normal form or is
// empty; while it is empty no origin headers are held. The observer is held weakly, so its owner
// alone decides how long it lives.
struct HttpClientState {
  TextDictionary defaultHeaders;
  TextDictionary defaultQuery;
  std::string originOfHeaders;
  TextDictionary originHeaders;
  std::weak_ptr<HttpRequestObserver> observer;
  Ref<HttpCoroutineRunner> runner;
};

HttpClientState& HttpClientLocals() { return EngineLocal<HttpClientState>::Get(); }

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// What a failure line may say of a URI: no query (it may carry signatures or names).
std::string WithoutQuery(std::string_view uri) { return std::string(uri.substr(0, uri.find('?'))); }

}  // namespace

// ---- Callback forms ----

void HttpClient::Request(Options options, Callback callback) {
  StartRoutine(RunWithRetries(std::move(options), std::move(callback)));
}

// The method is written into the caller's own options object, not into a copy. BuildWebRequest
// reads it again for each attempt, so options reused for another method while a request is still
// running would change the method of its retries.
void HttpClient::Get(Options options, Callback callback) {
  WithMethod(*options, "GET");
  Request(std::move(options), std::move(callback));
}

void HttpClient::GetWithUrl(std::string url, Callback callback) {
  Get(NewOptions(std::move(url)), std::move(callback));
}

void HttpClient::Post(Options options, Callback callback) {
  WithMethod(*options, "POST");
  Request(std::move(options), std::move(callback));
}

void HttpClient::PostBody(std::string url, nlohmann::json body, Callback callback) {
  Post(NewOptions(std::move(url), std::move(body)), std::move(callback));
}

// The text is sent as it stands, without JSON quoting, while PostBody serializes a JSON value. An
// empty text counts as no body.
void HttpClient::PostBodyText(std::string url, std::string body, Callback callback) {
  Post(NewTextOptions(std::move(url), std::move(body)), std::move(callback));
}

void HttpClient::Put(Options options, Callback callback) {
  WithMethod(*options, "PUT");
  Request(std::move(options), std::move(callback));
}

void HttpClient::PutBody(std::string url, nlohmann::json body, Callback callback) {
  Put(NewOptions(std::move(url), std::move(body)), std::move(callback));
}

void HttpClient::PutBodyText(std::string url, std::string body, Callback callback) {
  Put(NewTextOptions(std::move(url), std::move(body)), std::move(callback));
}

void HttpClient::Delete(Options options, Callback callback) {
  WithMethod(*options, "DELETE");
  Request(std::move(options), std::move(callback));
}

void HttpClient::DeleteUrl(std::string url, Callback callback) {
  Delete(NewOptions(std::move(url)), std::move(callback));
}

void HttpClient::Head(Options options, Callback callback) {
  WithMethod(*options, "HEAD");
  Request(std::move(options), std::move(callback));
}

void HttpClient::HeadUrl(std::string url, Callback callback) {
  Head(NewOptions(std::move(url)), std::move(callback));
}

// ---- Promise forms ----

std::function<void()> HttpClient::ReportStarted(const HttpRequestOptions& options) {
  // The returned closure keeps a bare pointer to the options, so whoever stores it must also keep
  // the options alive; ResponsePromise does so by capturing both in one handler. The observer is
  // captured weakly, so a waiting request does not prolong its life, and the end goes to the
  // observer that saw the start even if another has been installed since.
  const std::shared_ptr<HttpRequestObserver> observer = HttpClientLocals().observer.lock();
  if (!observer) return [] {};
  observer->OnRequestStarted(options);
  const HttpRequestOptions* reported = &options;
  return [seen = std::weak_ptr<HttpRequestObserver>(observer), reported] {
    if (const std::shared_ptr<HttpRequestObserver> o = seen.lock()) o->OnRequestFinished(*reported);
  };
}

Promise<HttpResponse> HttpClient::ResponsePromise(Options options) {
  Promise<HttpResponse> promise;
  // The lambda's copy of the promise settles the one returned below, so both must share one state.
  // Rejecting with a copy of *error lets handlers catch an HttpRequestException by value or
  // reference, not a shared pointer to one.
  Request(options, [promise](const Error& error, const HttpResponse& response) {
    if (error) {
      promise.Reject(std::make_exception_ptr(*error));
    } else {
      promise.Resolve(response);
    }
  });
  // The options live as long as the handler that reports their end.
  promise.Finally([options, finish = ReportStarted(*options)] { finish(); });
  return promise;
}

Promise<HttpResponse> HttpClient::Request(Options options) {
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::Get(Options options) {
  WithMethod(*options, "GET");
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::GetWithUrl(std::string url) {
  return Get(NewOptions(std::move(url)));
}

Promise<HttpResponse> HttpClient::PostOptions(Options options) {
  WithMethod(*options, "POST");
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::PostBody(std::string url, nlohmann::json body) {
  return PostOptions(NewOptions(std::move(url), std::move(body)));
}

Promise<HttpResponse> HttpClient::PostBodyText(std::string url, std::string body) {
  return PostOptions(NewTextOptions(std::move(url), std::move(body)));
}

Promise<HttpResponse> HttpClient::Put(Options options) {
  WithMethod(*options, "PUT");
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::PutBody(std::string url, nlohmann::json body) {
  return Put(NewOptions(std::move(url), std::move(body)));
}

Promise<HttpResponse> HttpClient::PutBodyText(std::string url, std::string body) {
  return Put(NewTextOptions(std::move(url), std::move(body)));
}

Promise<HttpResponse> HttpClient::Delete(Options options) {
  WithMethod(*options, "DELETE");
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::DeleteUrl(std::string url) {
  return Delete(NewOptions(std::move(url)));
}

Promise<HttpResponse> HttpClient::Head(Options options) {
  WithMethod(*options, "HEAD");
  return ResponsePromise(std::move(options));
}

Promise<HttpResponse> HttpClient::HeadUrl(std::string url) {
  return Head(NewOptions(std::move(url)));
}

// PATCH is not among the methods IsIdempotent accepts, so after a network failure it is retried
// only when the request never left.
Promise<HttpResponse> HttpClient::SendCustomMethod(Options options) {
  WithMethod(*options, kCustomMethod);
  return ResponsePromise(std::move(options));
}

HttpClient::Options HttpClient::NewOptions(std::string url) {
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = std::move(url);
  return options;
}

HttpClient::Options HttpClient::NewOptions(std::string url, nlohmann::json body) {
  Options options = NewOptions(std::move(url));
  options->Body = std::move(body);
  return options;
}

// Fills BodyText and leaves Body unset, because SendWithProgress prefers Body when both are
// present.
HttpClient::Options HttpClient::NewTextOptions(std::string url, std::string body) {
  Options options = NewOptions(std::move(url));
  options->BodyText = std::move(body);
  return options;
}

// ---- Defaults ----

TextDictionary& HttpClient::DefaultHeaders() { return HttpClientLocals().defaultHeaders; }
// Replaces the whole set; to change one header, edit the dictionary that DefaultHeaders returns.
void HttpClient::SetDefaultHeaders(TextDictionary headers) {
  HttpClientLocals().defaultHeaders = std::move(headers);
}
void HttpClient::ClearDefaultHeaders() { HttpClientLocals().defaultHeaders.Clear(); }
// Returns the live dictionary: an edit shows in the next URL that BuildUrl makes, retries
// included.
TextDictionary& HttpClient::DefaultQuery() { return HttpClientLocals().defaultQuery; }
void HttpClient::SetDefaultQuery(TextDictionary query) {
  HttpClientLocals().defaultQuery = std::move(query);
}
void HttpClient::ClearDefaultQuery() { HttpClientLocals().defaultQuery.Clear(); }

void HttpClient::SetOriginHeader(std::string_view origin, std::string name, std::string value) {
  HttpClientState& state = HttpClientLocals();
  // A URL that OriginOf refuses becomes the empty origin. It differs from a stored origin, so the
  // call then drops the headers held so far and adds none.
  const std::string normal = OriginOf(origin).value_or(std::string());
  // Comparing normal forms keeps the earlier headers when the same origin is merely spelled
  // differently, for example with its default port written out or its host in capitals.
  if (normal != state.originOfHeaders) {
    state.originHeaders.Clear();
    state.originOfHeaders = normal;
  }
  if (normal.empty()) return;  // not an http(s) origin: nothing is ever sent
  state.originHeaders.Set(std::move(name), std::move(value));
}

void HttpClient::RemoveOriginHeader(std::string_view name) {
  HttpClientLocals().originHeaders.Remove(name);
}

// Both sides of the origin check in ApplyOptions pass through here, so two spellings of one origin
// must give the same text. Scheme HTTPS with authority me@Host gives host "host" and port "443";
// scheme http with Host:8080 keeps port "8080".
std::optional<std::string> HttpClient::OriginOf(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view authority = url.substr(schemeEnd + 3);
  // The authority ends at the first slash, question mark or hash. Cutting there first keeps an '@'
  // or ':' in the path or query from being taken for part of the host.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User information is dropped up to the last '@', so what stands before it can never pass for
  // the host.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  std::string host;
  std::string port;
  // The colons inside the brackets belong to the address, so the port is looked for only after the
  // closing bracket. The brackets stay part of the host.
  if (authority.starts_with('[')) {  // an IPv6 literal
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = Lower(authority.substr(0, close + 1));
    const std::string_view rest = authority.substr(close + 1);
    if (rest.starts_with(':')) port = std::string(rest.substr(1));
  } else {
    const auto colon = authority.find(':');
    host = Lower(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = std::string(authority.substr(colon + 1));
  }
  if (host.empty()) return std::nullopt;
  // An absent port and an empty one (a colon with nothing after it) both take the scheme's
  // default.
  if (port.empty()) port = scheme == "https" ? "443" : "80";
  if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return std::nullopt;
  }
  return scheme + "://" + host + ":" + port;
}

bool HttpClient::PlainHttpAllowed() { return WebRequest::PlainHttpAllowed(); }
void HttpClient::SetPlainHttpAllowed(bool allowed) { WebRequest::SetPlainHttpAllowed(allowed); }
void HttpClient::SetRequestObserver(const std::shared_ptr<HttpRequestObserver>& observer) {
  HttpClientLocals().observer = observer;
}
std::shared_ptr<HttpRequestObserver> HttpClient::RequestObserver() {
  return HttpClientLocals().observer.lock();
}

// ---- Building blocks ----

Ref<HttpCoroutineRunner> HttpClient::CoroutineRunner() {
  // The runner is made on first use and then shared by all requests. DontDestroyOnLoad is needed
  // because a scene change would otherwise destroy the object and stop its coroutines, and the
  // callbacks of running requests would not be called.
  HttpClientState& state = HttpClientLocals();
  if (!state.runner) {
    Ref<GameObject> go = GameObject::Create(std::string(kRunnerObjectName));
    state.runner = go->AddComponent<HttpCoroutineRunner>();
    Object::DontDestroyOnLoad(go);
  }
  return state.runner;
}

Coroutine HttpClient::StartRoutine(IEnumerator routine) {
  return CoroutineRunner()->StartCoroutine(std::move(routine));
}

std::string HttpClient::EscapeParam(std::string_view text) { return WebRequest::EscapeURL(text); }

// Joins the request's parameters and then the defaults it does not name. With uri "x?a=1", params
// b=2 and defaults b=9 and c=3, the result is "x?a=1&b=2&c=3". Only params are compared with the
// defaults; names already in the uri text are not looked at.
std::string HttpClient::BuildUrl(const std::string& uri, const TextDictionary* params) {
  const TextDictionary& defaults = HttpClientLocals().defaultQuery;
  const bool hasParams = params != nullptr && !params->empty();
  if (!hasParams && defaults.empty()) return uri;
  std::string query;
  // Only the value is escaped; a name goes into the URL as given, so it must already be fit for
  // one.
  const auto add = [&query](const std::string& name, const std::string& value) {
    if (!query.empty()) query += '&';
    query += name + "=" + EscapeParam(value);
  };
  if (hasParams) {
    for (const auto& [name, value] : *params) add(name, value);
  }
  for (const auto& [name, value] : defaults) {
    if (!hasParams || !params->Contains(name)) add(name, value);
  }
  return uri + (uri.find('?') != std::string::npos ? "&" : "?") + query;
}

std::shared_ptr<WebRequest> HttpClient::BuildWebRequest(HttpRequestOptions& options) {
  const std::string url = BuildUrl(options.Uri.value_or(std::string()), &options.Params());
  const std::string method = options.Method.value_or(std::string(WebRequest::kHttpVerbGET));
  // Only a POST hands its Form to the engine to encode; with another method the Form does not
  // reach the request here. A missing Method means GET.
  if (options.Form && method == WebRequest::kHttpVerbPOST)
    return WebRequest::Post(url, *options.Form);
  return WebRequest::Create(url, method);
}

std::pair<std::string, std::vector<uint8_t>> HttpClient::BuildMultipartBody(
    const HttpRequestOptions& options) {
  // The same boundary must separate the sections, close the body and stand in the content type, or
  // the receiver cannot split the body. With boundary "XY" the body ends in "--XY--" and a line
  // break, and the type is "multipart/form-data; boundary=XY".
  const std::vector<uint8_t> boundary = WebRequest::GenerateBoundary();
  std::vector<uint8_t> body = WebRequest::SerializeFormSections(
      options.MultipartSections.value_or(MultipartSections{}), boundary);
  const std::string mark(boundary.begin(), boundary.end());
  const std::string closing =
      std::string(kMultipartClosingPrefix) + mark + std::string(kMultipartClosingSuffix);
  body.insert(body.end(), closing.begin(), closing.end());
  return {std::string(kMultipartContentTypePrefix) + mark, std::move(body)};
}

void HttpClient::ApplyOptions(WebRequest& request,
                              const std::optional<std::vector<uint8_t>>& bodyBytes,
                              const std::string& contentType, HttpRequestOptions& options) {
  // Body bytes, when present, replace the caller's upload handler, since they are set after it.
  if (options.UploadHandler) request.SetUploadHandler(options.UploadHandler);
  if (bodyBytes) {
    auto upload = std::make_shared<UploadHandlerRaw>(*bodyBytes);
    upload->SetContentType(contentType);
    request.SetUploadHandler(std::move(upload));
  }
  if (options.DownloadHandler) {
    request.SetDownloadHandler(options.DownloadHandler);
    const DownloadHandler& handler = *options.DownloadHandler;
    // Only a plain DownloadHandlerBuffer counts, not a class derived from it. The result is stored
    // in the options, where MakeError and CompleteTyped later read it to learn whether the reply
    // text may be used.
    options.KeepResponseText = typeid(handler) == typeid(DownloadHandlerBuffer);
  } else {
    request.SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  }
  if (!contentType.empty()) request.SetRequestHeader(std::string(kContentTypeHeader), contentType);

  HttpClientState& state = HttpClientLocals();
  // The order sets the precedence: defaults first, then origin headers, then the request's own
  // headers, so a later one replaces an earlier one of the same name.
  for (const auto& [name, value] : state.defaultHeaders) request.SetRequestHeader(name, value);
  if (!state.originHeaders.empty()) {
    // The check uses the URL the engine request really holds, not options.Uri, and compares
    // scheme, host and port as one text. A URL without a valid origin gets no origin headers.
    const std::optional<std::string> origin = OriginOf(request.url());
    const bool secure = origin && origin->starts_with("https://");
    if (origin && *origin == state.originOfHeaders && (secure || PlainHttpAllowed())) {
      for (const auto& [name, value] : state.originHeaders) request.SetRequestHeader(name, value);
    }
  }
  for (const auto& [name, value] : options.Headers()) request.SetRequestHeader(name, value);

  // A negative timeout becomes 0, so -5 is passed on as 0.
  if (options.Timeout) request.SetTimeout(std::max(*options.Timeout, 0));
  if (options.ChunkedTransfer) request.SetChunkedTransfer(*options.ChunkedTransfer);
  if (options.Use100Continue) request.SetUseHttpContinue(*options.Use100Continue);
  if (options.RedirectLimit) request.SetRedirectLimit(*options.RedirectLimit);
}

IEnumerator HttpClient::SendWithProgress(std::shared_ptr<WebRequest> request, Options options) {
  // The reference stays valid across the suspension because the coroutine's own parameter holds a
  // share of the options.
  HttpRequestOptions& o = *options;
  std::string contentType;
  // This is only the first choice of content type: the form cases below replace or clear it, and a
  // non-empty o.ContentType replaces either.
  if (const std::string* header = o.Headers().Find(kContentTypeHeader)) {
    contentType = *header;
  } else if (o.ApplyDefaultContentType) {
    contentType = std::string(kDefaultContentType);
  }
  std::optional<std::vector<uint8_t>> bytes = o.BodyBytes;
  // The body is chosen in a fixed order: Body, non-empty BodyText, FormFields, MultipartSections.
  // BodyBytes are sent only if none of these is filled.
  if (!o.Body && (!o.BodyText || o.BodyText->empty())) {
    if (o.FormFields && !o.FormFields->empty()) {
      bytes = WebRequest::SerializeSimpleForm(o.FormFields->entries());
      contentType = std::string(kFormContentType);
    } else if (o.MultipartSections && !o.MultipartSections->empty()) {
      auto [type, body] = BuildMultipartBody(o);
      contentType = std::move(type);
      bytes = std::move(body);
    } else if (o.Form) {
      // With the type empty, ApplyOptions sets no Content-Type of its own, which leaves the one
      // the engine gave the form request.
      contentType.clear();
    }
  } else {
    const std::string text = o.Body ? SerializeJson(*o.Body) : *o.BodyText;
    bytes = std::vector<uint8_t>(text.begin(), text.end());
  }
  if (o.ContentType && !o.ContentType->empty()) contentType = *o.ContentType;
  ApplyOptions(*request, bytes, contentType, o);
  // Each attempt stores its own request here, so after a retry the options point to the newest
  // one.
  o.WebRequest = request;
  const std::shared_ptr<WebRequestAsyncOperation> sending = request->SendWebRequest();
  co_await sending;
}

// The comparison is exact and case-sensitive: "options" in lower case does not match and is
// treated as not repeatable.
bool HttpClient::IsIdempotent(std::string_view method) {
  return method == WebRequest::kHttpVerbGET || method == WebRequest::kHttpVerbHEAD ||
         method == WebRequest::kHttpVerbPUT || method == WebRequest::kHttpVerbDELETE ||
         method == "OPTIONS";
}

// An HTTP error status means the service has answered, so a 503 is not retried. After a time-out a
// PUT may go again, but a POST may not.
bool HttpClient::MaySendAgain(const HttpRequestOptions& options, const WebRequest& request) {
  if (!request.isNetworkError()) return false;
  // A POST whose reply was lost may have been taken (a result booked, a payment made): sent
  // again it would count twice. Only one that never reached the service goes again.
  const std::string method = options.Method.value_or(std::string(WebRequest::kHttpVerbGET));
  return IsIdempotent(method) || request.requestNotSent();
}

// A network error fails whatever the options say. A 404 fails by default but succeeds with
// AcceptHttpErrors, and the caller must then look at the status itself.
bool HttpClient::IsSuccess(const WebRequest& request, const HttpRequestOptions& options) {
  if (!request.isDone() || request.isNetworkError()) return false;
  if (!request.isHttpError()) return true;
  return options.AcceptHttpErrors;
}

HttpResponse HttpClient::CreateResponse(std::shared_ptr<WebRequest> request) {
  return HttpResponse(std::move(request));
}

HttpClient::Error HttpClient::MakeError(const HttpRequestOptions& options,
                                        const WebRequest& request) {
  // The fixed text stands in when the reply was not kept as text, so a custom download handler is
  // not asked for one.
  std::string response = std::string(HttpRequestException::kResponseNotKept);
  if (options.KeepResponseText && request.downloadHandler()) {
    response = request.downloadHandler()->text();
  }
  return std::make_shared<HttpRequestException>(request.error(), request.isHttpError(),
                                                request.isNetworkError(), request.responseCode(),
                                                std::move(response), request.url());
}

std::string HttpClient::GetModuleVersion() { return Application::version(); }

// Writes the message unfiltered, so callers must leave bodies, queries and header values out of
// it.
void HttpClient::LogDetail(bool enabled, std::string_view message, bool asError) {
  if (!enabled) return;
  if (asError) {
    Debug::LogError(message);
  } else {
    Debug::Log(message);
  }
}

IEnumerator HttpClient::RunWithRetries(Options options, Callback callback) {
  // Counts the retries, not the sends: with Retries at 2 it goes 0, 1, 2, which is at most three
  // sends, and the final log line adds one.
  int32_t attempt = 0;
  for (;;) {
    std::shared_ptr<WebRequest> request;
    Error buildFailure;
    // Exceptions from building or sending are caught here because one that escaped the coroutine
    // would skip the callback and leave a promise pending.
    try {
      request = BuildWebRequest(*options);
    } catch (const std::exception& e) {
      buildFailure = std::make_shared<HttpRequestException>(e.what());
    }
    if (!buildFailure) {
      IEnumerator sending = SendWithProgress(request, options);
      bool sent = true;
      try {
        co_await sending;
      } catch (const std::exception& e) {
        buildFailure = std::make_shared<HttpRequestException>(e.what());
        sent = false;
      }
      if (!sent) request->Dispose();
    }
    const std::string method = options->Method.value_or(std::string(WebRequest::kHttpVerbGET));
    const std::string uri = WithoutQuery(options->Uri.value_or(std::string()));
    // These failures are reported at once and use up no retries. The response wraps a null request
    // if building failed, or an already disposed one if sending threw.
    if (buildFailure) {
      Debug::LogError("HttpClient: " + method + " " + uri +
                      " could not be sent: " + buildFailure->what());
      callback(buildFailure, HttpResponse(request));
      co_return;
    }

    HttpResponse response = CreateResponse(request);
    if (IsSuccess(*request, *options)) {
      // The request is disposed only after the callback returns, as the response was made from it.
      // If the callback throws, the request is still disposed before the exception goes on.
      try {
        callback(nullptr, response);
      } catch (...) {
        request->Dispose();
        throw;
      }
      request->Dispose();
      co_return;
    }
    if (!options->Aborted && attempt < options->Retries && MaySendAgain(*options, *request)) {
      co_await WaitForSeconds{options->RetryDelay};
      // The caller may abort during the delay, so the flag is read again. An abort then falls
      // through to the final failure, and the attempt count covers only what was sent.
      if (!options->Aborted) {
        ++attempt;
        // The error must be made before Dispose, because MakeError reads status, text and URL from
        // the failed request. OnRetry receives 1 for the first retry.
        if (options->OnRetry) options->OnRetry(*MakeError(*options, *request), attempt);
        request->Dispose();
        continue;
      }
    }

    // The final failure. The lines name the request, never its body or its reply.
    Debug::LogError("HttpClient: " + method + " " + uri + " failed after " +
                    std::to_string(attempt + 1) + " attempt(s)");
    // Also made while the request is still open; the error carries the last attempt's result, not
    // that of earlier ones.
    const Error error = MakeError(*options, *request);
    LogDetail(options->LogDetails,
              "HttpClient: " + method + " " + uri + ": status " +
                  std::to_string(request->responseCode()) + ", " + request->error(),
              true);
    try {
      callback(error, response);
    } catch (...) {
      request->Dispose();
      throw;
    }
    request->Dispose();
    co_return;
  }
}

}  // namespace frontend
