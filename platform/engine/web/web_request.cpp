#include "platform/engine/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base/event.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/web/www_form.h"

namespace platform::engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsToken(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) != 0 || std::strchr("!#$%&'*+-.^_`|~", ch) != nullptr;
  });
}

bool IsFieldValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The texts of failed transfers, by libcurl's code.
std::string NetworkErrorText(int code, const std::string& detail) {
  switch (static_cast<CURLcode>(code)) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "Cannot resolve destination host";
    case CURLE_TOO_MANY_REDIRECTS:
      return "Redirect limit exceeded";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported protocol";
    case CURLE_URL_MALFORMAT:
      return "Malformed URL";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return "Unable to complete SSL connection";
    default: {
      std::string text = "Curl error " + std::to_string(code) + ": ";
      text += detail.empty() ? curl_easy_strerror(static_cast<CURLcode>(code)) : detail;
      return text;
    }
  }
}

bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The parts of a URL that make its origin, or nothing when it does not parse; `reference` is
// resolved against `base` (a Location may be relative).
struct Origin {
  std::string scheme, host;
  long port = 0;
  bool operator==(const Origin&) const = default;
};

std::optional<Origin> OriginOf(const char* base, const std::string& reference) {
  CURLU* url = curl_url();
  if (url == nullptr) return std::nullopt;
  std::optional<Origin> origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_set(url, CURLUPART_URL, base, 0) == CURLUE_OK &&
      (reference.empty() || curl_url_set(url, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK) &&
      curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    std::string lowerHost = host;
    std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    origin = Origin{scheme, lowerHost, std::strtol(port, nullptr, 10)};
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(url);
  return origin;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The engine's side of its web requests: one libcurl multi handle per engine, advanced at frame
// step 10.
class WebRequestSystem {
 public:
  WebRequestSystem() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw std::runtime_error("WebRequest: libcurl multi handle");
    hook_ = Engine::current().frameHook(FrameHook::WebRequests).Subscribe([this] { Poll(); });
  }
  ~WebRequestSystem() {
    hook_.Reset();
    auto inFlight = std::exchange(inFlight_, {});
    for (auto& [transfer, request] : inFlight) {
      Release(*request);
      request->Finish(CURLE_ABORTED_BY_CALLBACK, "");
    }
    curl_multi_cleanup(multi_);
  }
  static WebRequestSystem& Get() { return EngineLocal<WebRequestSystem>::Get(); }

  std::string trustedPem;

  void Start(const std::shared_ptr<WebRequest>& request);
  // Takes the transfer out of the multi handle and frees it.
  void Release(WebRequest& request) {
    auto* easy = static_cast<CURL*>(request.transfer_);
    if (easy == nullptr) return;
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.transfer_ = nullptr;
    request.headerList_ = nullptr;
  }
  void Forget(WebRequest& request) {
    const auto it = inFlight_.find(request.transfer_);
    if (it == inFlight_.end()) return;
    const std::shared_ptr<WebRequest> keep = it->second;  // lives until the caller is done
    inFlight_.erase(it);
    Release(request);
  }

 private:
  void Poll() {
    if (inFlight_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto it = inFlight_.find(message->easy_handle);
      if (it == inFlight_.end()) continue;
      const std::shared_ptr<WebRequest> request = it->second;
      inFlight_.erase(it);
      const int code = message->data.result;
      long status = 0;
      curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      request->responseCode_ = status;
      const std::string detail = request->errorBuffer_;
      Release(*request);
      request->Finish(code, detail);
    }
  }

  CURLM* multi_ = nullptr;
  std::unordered_map<void*, std::shared_ptr<WebRequest>> inFlight_;
  base::Subscription hook_;
};

// Callbacks that reach the request's private state.
struct WebRequestCallbacks {
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
      // A new answer (after a redirect or a 100 Continue): only the last one's headers count.
      request->statusLine_ = Trim(line);
      request->responseHeaders_.clear();
      request->location_.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      const std::string name = Trim(line.substr(0, colon));
      const std::string value = Trim(line.substr(colon + 1));
      if (EqualsIgnoreCase(name, "Content-Length")) {
        request->expectedDownload_ = std::strtoll(value.c_str(), nullptr, 10);
      }
      if (EqualsIgnoreCase(name, "Location")) request->location_ = value;
      request->responseHeaders_[name] = value;
    } else if (Trim(line).empty() && !AllowsNextHop(*request)) {
      return 0;  // fails the transfer before libcurl follows
    }
    return bytes;
  }

  // At the end of an answer's head: whether libcurl may follow its redirect, if it is one.
  static bool AllowsNextHop(WebRequest& request) {
    auto* easy = static_cast<CURL*>(request.transfer_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (!IsRedirect(status) || request.location_.empty()) return true;
    // Past the limit libcurl fails the request itself.
    if (request.redirectLimit_ >= 0 && request.redirectsFollowed_ >= request.redirectLimit_) {
      return true;
    }
    char* current = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
    const std::optional<Origin> from = OriginOf(current != nullptr ? current : "", "");
    const std::optional<Origin> to = OriginOf(current != nullptr ? current : "", request.location_);
    if (!from || !to) return true;  // libcurl refuses what does not parse
    if (from->scheme == "https" && to->scheme != "https") {
      request.redirectRefusal_ = "Redirect refused: it leaves https";
      return false;
    }
    // A 303, and a 301 or 302 after a POST, become a GET without the body; any other sends it
    // again, which another origin must not get.
    const bool becomesGet = status == 303 || ((status == 301 || status == 302) &&
                                              request.method_ == WebRequest::kHttpVerbPOST);
    const bool hasBody = request.upload_ && !request.upload_->data().empty();
    if (!(*from == *to) && hasBody && !becomesGet) {
      request.redirectRefusal_ = "Redirect refused: it would send the body to another origin";
      return false;
    }
    ++request.redirectsFollowed_;
    return true;
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    request->downloadedBytes_ += bytes;
    if (request->download_) {
      request->download_->ReceiveData(reinterpret_cast<const uint8_t*>(data), bytes);
    }
    return bytes;
  }
  static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::vector<uint8_t>& body = request->upload_->data();
    const size_t offset = static_cast<size_t>(request->uploadedBytes_);
    const size_t n = std::min(size * count, body.size() - offset);
    if (n > 0) std::memcpy(buffer, body.data() + offset, n);
    request->uploadedBytes_ += n;
    return n;
  }
};

void WebRequestSystem::Start(const std::shared_ptr<WebRequest>& request) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    request->Finish(CURLE_FAILED_INIT, "");
    return;
  }
  WebRequest& r = *request;
  r.transfer_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Verification is never switched off; only the trusted authorities may be replaced.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!trustedPem.empty()) {
    curl_blob blob{trustedPem.data(), trustedPem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestCallbacks::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestCallbacks::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  if (r.timeout_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 1000L * r.timeout_);
  // With a limit of 0 a redirect fails the request rather than being handed back as the answer.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r.redirectLimit_));

  curl_slist* headers = nullptr;
  bool hasContentType = false;
  for (const auto& [name, value] : r.requestHeaders_) {
    hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  const bool head = r.method_ == WebRequest::kHttpVerbHEAD;
  if (head) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (r.upload_ || r.method_ == WebRequest::kHttpVerbPOST) {
    const std::size_t size = r.upload_ ? r.upload_->data().size() : 0;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    if (r.upload_) {
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &WebRequestCallbacks::OnRead);
      curl_easy_setopt(easy, CURLOPT_READDATA, &r);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       r.chunkedTransfer_ ? curl_off_t{-1} : static_cast<curl_off_t>(size));
      if (!hasContentType) {
        const std::string& type = r.upload_->contentType();
        const std::string line =
            "Content-Type: " + (type.empty() ? std::string("application/octet-stream") : type);
        headers = curl_slist_append(headers, line.c_str());
      }
    } else {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
      // No body, so no type: libcurl would announce a form.
      if (!hasContentType) headers = curl_slist_append(headers, "Content-Type:");
    }
    if (!r.useHttpContinue_) headers = curl_slist_append(headers, "Expect:");
    if (r.method_ != WebRequest::kHttpVerbPOST) {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
    }
  } else if (r.method_ != WebRequest::kHttpVerbGET) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
  }
  r.headerList_ = headers;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    Release(r);
    r.Finish(CURLE_FAILED_INIT, "");
    return;
  }
  inFlight_[easy] = request;
}

const std::vector<uint8_t>& DownloadHandler::data() const {
  static const std::vector<uint8_t> kNothing;
  return kNothing;
}

std::string DownloadHandler::text() const {
  const std::vector<uint8_t>& bytes = data();
  return std::string(bytes.begin(), bytes.end());
}

void DownloadHandlerBuffer::ReceiveData(const uint8_t* bytes, std::size_t count) {
  data_.insert(data_.end(), bytes, bytes + count);
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(method)));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = Create(std::move(url), std::string(kHttpVerbGET));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
  return Create(std::move(url), std::string(kHttpVerbDELETE));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return Create(std::move(url), std::string(kHttpVerbHEAD));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view postData) {
  auto request = Create(std::move(url), std::string(kHttpVerbPOST));
  auto upload =
      std::make_shared<UploadHandlerRaw>(std::vector<uint8_t>(postData.begin(), postData.end()));
  upload->SetContentType("application/x-www-form-urlencoded");
  request->SetUploadHandler(std::move(upload));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
  auto request = Create(std::move(url), std::string(kHttpVerbPOST));
  auto upload = std::make_shared<UploadHandlerRaw>(form.data());
  for (const auto& [name, value] : form.headers()) {
    if (EqualsIgnoreCase(name, "Content-Type")) {
      upload->SetContentType(value);
    } else {
      request->SetRequestHeader(name, value);
    }
  }
  request->SetUploadHandler(std::move(upload));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const MultipartSections& sections) {
  auto request = Create(std::move(url), std::string(kHttpVerbPOST));
  const std::vector<uint8_t> boundary = GenerateBoundary();
  std::vector<uint8_t> body = SerializeFormSections(sections, boundary);
  const std::string mark(boundary.begin(), boundary.end());
  const std::string closing = "--" + mark + "--\r\n";
  body.insert(body.end(), closing.begin(), closing.end());
  auto upload = std::make_shared<UploadHandlerRaw>(std::move(body));
  upload->SetContentType("multipart/form-data; boundary=" + mark);
  request->SetUploadHandler(std::move(upload));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body) {
  auto request = Create(std::move(url), std::string(kHttpVerbPUT));
  request->SetUploadHandler(std::make_shared<UploadHandlerRaw>(std::move(body)));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

void WebRequest::RequireUnsent(const char* what) const {
  if (sent_)
    throw std::logic_error(std::string("WebRequest: ") + what + " after the request was sent");
}

void WebRequest::SetUrl(std::string url) {
  RequireUnsent("SetUrl");
  url_ = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
  RequireUnsent("SetMethod");
  if (!IsToken(method)) throw std::invalid_argument("WebRequest: a method must be an HTTP token");
  method_ = std::move(method);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  RequireUnsent("SetRequestHeader");
  if (!IsToken(name))
    throw std::invalid_argument("WebRequest: a header name must be an HTTP token");
  if (!IsFieldValue(value)) {
    throw std::invalid_argument("WebRequest: a header value must not hold a line break");
  }
  for (auto& [n, v] : requestHeaders_) {
    if (EqualsIgnoreCase(n, name)) {
      v = value;
      return;
    }
  }
  requestHeaders_.emplace_back(name, value);
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
  for (const auto& [n, v] : requestHeaders_) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return {};
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  for (const auto& [n, v] : responseHeaders_) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return {};
}

void WebRequest::SetUploadHandler(std::shared_ptr<UploadHandler> handler) {
  RequireUnsent("SetUploadHandler");
  upload_ = std::move(handler);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  RequireUnsent("SetDownloadHandler");
  download_ = std::move(handler);
}

void WebRequest::SetTimeout(int32_t seconds) {
  RequireUnsent("SetTimeout");
  timeout_ = std::max(seconds, 0);
}

void WebRequest::SetRedirectLimit(int32_t limit) {
  RequireUnsent("SetRedirectLimit");
  redirectLimit_ = std::max(limit, -1);
}

void WebRequest::SetChunkedTransfer(bool on) {
  RequireUnsent("SetChunkedTransfer");
  chunkedTransfer_ = on;
}

void WebRequest::SetUseHttpContinue(bool on) {
  RequireUnsent("SetUseHttpContinue");
  useHttpContinue_ = on;
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (sent_) throw std::logic_error("WebRequest: SendWebRequest called twice");
  sent_ = true;
  auto operation = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
  operation_ = operation;
  if (aborted_) {
    Complete();
  } else {
    WebRequestSystem::Get().Start(shared_from_this());
  }
  return operation;
}

void WebRequest::Abort() {
  if (done_) return;
  aborted_ = true;
  if (!sent_) return;
  WebRequestSystem::Get().Forget(*this);
  Finish(CURLE_ABORTED_BY_CALLBACK, "");
}

void WebRequest::Dispose() {
  if (sent_ && !done_) Abort();
}

void WebRequest::Finish(int curlCode, const std::string& detail) {
  if (done_) return;
  if (aborted_ || curlCode == CURLE_ABORTED_BY_CALLBACK) {
    networkError_ = true;
    error_ = "Request aborted";
  } else if (!redirectRefusal_.empty()) {
    networkError_ = true;
    error_ = redirectRefusal_;
  } else if (curlCode != CURLE_OK) {
    networkError_ = true;
    error_ = NetworkErrorText(curlCode, detail);
  } else if (responseCode_ >= 400) {
    error_ = statusLine_.empty() ? "HTTP/1.1 " + std::to_string(responseCode_) : statusLine_;
  }
  Complete();
}

void WebRequest::Complete() {
  done_ = true;
  if (aborted_ && error_.empty()) {
    networkError_ = true;
    error_ = "Request aborted";
  }
  if (const auto operation = operation_.lock()) operation->Complete();
}

float WebRequest::uploadProgress() const {
  if (done_) return 1.0f;
  if (!upload_ || upload_->data().empty()) return 0.0f;
  return static_cast<float>(static_cast<double>(uploadedBytes_) /
                            static_cast<double>(upload_->data().size()));
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  if (expectedDownload_ <= 0) return 0.0f;
  const double p = static_cast<double>(downloadedBytes_) / static_cast<double>(expectedDownload_);
  return static_cast<float>(std::min(p, 1.0));
}

void WebRequest::SetTrustedCertificates(std::string pem) {
  WebRequestSystem::Get().trustedPem = std::move(pem);
}

}  // namespace platform::engine
