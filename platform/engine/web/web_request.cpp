/*
 * Runs HTTP requests on libcurl without blocking the frame. SendWebRequest hands a request to the
 * engine's WebRequestSystem, which sets up an easy handle and keeps the request alive in a map
 * until it ends. Poll advances the transfers once per frame step, and libcurl calls back into
 * WebRequestCallbacks for headers and body bytes. Redirects are planned while the headers arrive
 * and started as a new hop once the old transfer is done. A request completes once, through
 * Finish, Refuse or an abort before sending, and its setters throw after it was sent.
 */
#include "platform/engine/web/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base/event.h"
#include "base/http_redirect.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/web/www_form.h"

namespace platform::engine {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsToken(std::string_view name) {
  // all_of is true for an empty range, so the empty name needs its own test.
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return std::isalnum(c) != 0 || std::strchr("!#$%&'*+-.^_`|~", ch) != nullptr;
  });
}

bool IsFieldValue(std::string_view value) {
  // The explicit length 3 keeps the zero byte in the set; built from the bare literal, the view
  // would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Also removes the line break that libcurl leaves on each header line. For " ab\r\n" first is 1
// and last is 2, so 2 characters are kept.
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
      // The detail is what libcurl wrote to the request's error buffer; when it is empty, the
      // general text for the code stands in.
      text += detail.empty() ? curl_easy_strerror(static_cast<CURLcode>(code)) : detail;
      return text;
    }
  }
}

// Failures that happen before any byte of a request is written: the request reached nobody.
bool FailsBeforeSending(int code) {
  switch (static_cast<CURLcode>(code)) {
    case CURLE_FAILED_INIT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return true;
    default:
      return false;
  }
}

// A steady clock, so that setting the system time does not move a request's deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The parts of a URL that make its origin, or nothing when it does not parse.
struct Origin {
  std::string scheme, host;
  long port = 0;
  bool operator==(const Origin&) const = default;
};

// A URL and its origin, `reference` resolved against `base` (a Location may be relative), or
// nothing when it does not parse.
struct ResolvedUrl {
  std::string url;
  Origin origin;
};

// A base without a scheme is read as https, as libcurl is told to (CURLOPT_DEFAULT_PROTOCOL):
// a URL that names no scheme never goes out as plain http.
std::optional<ResolvedUrl> Resolve(const std::string& base, const std::string& reference) {
  CURLU* url = curl_url();
  if (url == nullptr) return std::nullopt;
  std::optional<ResolvedUrl> resolved;
  char* full = nullptr;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  // Setting a second URL on the same handle resolves it against the first, which is how a relative
  // Location becomes absolute. The chain stops at the first failure, leaving the remaining
  // pointers null, which curl_free accepts.
  if (curl_url_set(url, CURLUPART_URL, base.c_str(),
                   CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      (reference.empty() || curl_url_set(url, CURLUPART_URL, reference.c_str(),
                                         CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) &&
      curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    // Host names ignore case but Origin compares exact strings, so the host is put in lower case
    // first.
    std::string lowerHost = host;
    std::transform(lowerHost.begin(), lowerHost.end(), lowerHost.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    resolved = ResolvedUrl{full, Origin{scheme, lowerHost, std::strtol(port, nullptr, 10)}};
  }
  curl_free(full);
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(url);
  return resolved;
}

void InitCurlOnce() {
  // libcurl's global set-up belongs to the process, while there is one WebRequestSystem per
  // engine.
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
    // Polling stops first. The map is then emptied before any request is finished, so a completion
    // that calls Abort on another request finds nothing left to release twice. The multi handle
    // goes last, after its transfers have been removed.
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
  bool plainHttpAllowed = false;

  void Start(const std::shared_ptr<WebRequest>& request);
  // Takes the transfer out of the multi handle and frees it.
  void Release(WebRequest& request) {
    auto* easy = static_cast<CURL*>(request.transfer_);
    if (easy == nullptr) return;
    // The order matters: the easy handle leaves the multi handle before it is freed, and the
    // header list goes last because libcurl uses the caller's list without copying it. Removing a
    // handle that was never added does no harm, so this also serves a failed Configure.
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
    request.transfer_ = nullptr;
    request.headerList_ = nullptr;
  }
  void Forget(WebRequest& request) {
    // A request that is not in flight has no entry here, and the call does nothing.
    const auto it = inFlight_.find(request.transfer_);
    if (it == inFlight_.end()) return;
    const std::shared_ptr<WebRequest> keep = it->second;  // lives until the caller is done
    inFlight_.erase(it);
    Release(request);
  }

 private:
  // Sets the easy handle up for the request's current hop; false when it cannot be added.
  bool Configure(WebRequest& r);
  // The redirect of the hop that just ended is followed: the same handle, set up afresh for the
  // next hop. Another code than CURLE_OK ends the request (its time is up).
  int StartNextHop(WebRequest& r);

  // One round of work without waiting: lets libcurl move what it can, then settles each transfer
  // that has ended. A transfer may need many frames.
  void Poll() {
    if (inFlight_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto it = inFlight_.find(message->easy_handle);
      if (it == inFlight_.end()) continue;
      // A reference of its own: erasing the map entry may drop the last other one while the
      // request is still in use below.
      const std::shared_ptr<WebRequest> request = it->second;
      // Copied now, because the message is no longer valid once its handle has been removed from
      // the multi handle.
      const int code = message->data.result;
      // A planned hop is started only if the redirect's own answer ended well; a transfer error in
      // it ends the whole request.
      if (code == CURLE_OK && request->nextHop_) {
        const int next = StartNextHop(*request);
        if (next == CURLE_OK) continue;
        // The entry is gone before Finish runs, as completing may start or abort requests and so
        // change the map.
        inFlight_.erase(it);
        Release(*request);
        request->Finish(next, "");
        continue;
      }
      inFlight_.erase(it);
      // Stays 0 when no answer arrived. Like the request size below, it has to be read before
      // Release frees the handle.
      long status = 0;
      curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
      request->responseCode_ = status;
      // Nothing of it was written: a connect-phase failure, or a time-out before the request
      // went (a TLS handshake that never ends). Only the first hop counts: after a redirect the
      // first server had the request.
      long requestBytes = 0;
      curl_easy_getinfo(message->easy_handle, CURLINFO_REQUEST_SIZE, &requestBytes);
      request->notSent_ =
          request->redirectsFollowed_ == 0 &&
          (FailsBeforeSending(code) || (code == CURLE_OPERATION_TIMEDOUT && requestBytes == 0));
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
  // libcurl passes one whole header line per call, without a terminating zero. Returning fewer
  // bytes than were given makes it fail the transfer; the reason is already stored in the request,
  // and Finish prefers it to libcurl's code.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
      // A new answer (after a 100 Continue): only the last one's headers count.
      request->statusLine_ = Trim(line);
      request->responseHeaders_.clear();
      request->location_.clear();
      request->expectedDownload_ = -1;
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      const std::string name = Trim(line.substr(0, colon));
      const std::string value = Trim(line.substr(colon + 1));
      if (EqualsIgnoreCase(name, "Content-Length")) {
        request->expectedDownload_ = std::strtoll(value.c_str(), nullptr, 10);
      }
      if (EqualsIgnoreCase(name, "Location")) request->location_ = value;
      // A header sent several times under the same name keeps its last value.
      request->responseHeaders_[name] = value;
    } else if (Trim(line).empty() && !EndOfHead(*request)) {
      return 0;  // fails the transfer
    }
    return bytes;
  }

  // At the end of an answer's head: whether the transfer goes on. A redirect to follow is
  // planned here (its body is then not the answer); one that is refused fails the request.
  static bool EndOfHead(WebRequest& request) {
    auto* easy = static_cast<CURL*>(request.transfer_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return true;  // an interim answer: the real one follows
    // A redirect status without a Location cannot be followed and is treated as the final answer.
    if (base::HttpRedirect::IsRedirect(status) && !request.location_.empty())
      return PlanNextHop(request, status);
    // The Content-Length of a HEAD answer describes a body that is not sent, so it is not held
    // against the limit. Elsewhere this refuses a large reply before its body is read; replies
    // that announce no length are caught in OnBody.
    const bool head = request.hop_.method == WebRequest::kHttpVerbHEAD;
    if (!head && request.expectedDownload_ > 0 &&
        static_cast<uint64_t>(request.expectedDownload_) > WebRequest::kMaxReplyBytes) {
      request.replyTooLarge_ = true;
      return false;
    }
    return true;
  }

  // Decides whether the redirect may be followed and stores the next hop without touching the
  // handle, which is still in use by the transfer calling in. StartNextHop carries it out later.
  // On refusal the reason goes to redirectRefusal_ and the transfer fails.
  static bool PlanNextHop(WebRequest& request, long status) {
    // A limit of -1 means no limit and 0 refuses the first redirect. With a limit of 2, redirects
    // are followed at counts 0 and 1, and the third is refused.
    if (request.redirectLimit_ >= 0 && request.redirectsFollowed_ >= request.redirectLimit_) {
      request.redirectRefusal_ = "Redirect limit exceeded";
      return false;
    }
    const WebRequest::Hop& hop = request.hop_;
    const std::optional<ResolvedUrl> from = Resolve(hop.url, "");
    const std::optional<ResolvedUrl> to = Resolve(hop.url, request.location_);
    if (!from || !to) {
      request.redirectRefusal_ = "Malformed URL";
      return false;
    }
    const std::string& scheme = to->origin.scheme;
    if (scheme != "http" && scheme != "https") {
      request.redirectRefusal_ = "Unsupported protocol";
      return false;
    }
    // This holds even when plain http is allowed: that setting covers requests that are on http
    // already.
    if (from->origin.scheme == "https" && scheme != "https") {
      request.redirectRefusal_ = "Redirect refused: it leaves https";
      return false;
    }
    if (scheme == "http" && !WebRequestSystem::Get().plainHttpAllowed) {
      request.redirectRefusal_ = "Plain http is not allowed";
      return false;
    }
    // A redirect that keeps the method sends the body again, which another origin must not get.
    const bool becomesGet = base::HttpRedirect::BecomesGet(status, hop.method);
    const bool keepsBody =
        hop.withBody && !becomesGet && request.upload_ && !request.upload_->data().empty();
    // Scheme, host and port must all match, so going from http to https on the same host already
    // counts as another origin.
    const bool sameOrigin = from->origin == to->origin;
    if (!sameOrigin && keepsBody) {
      request.redirectRefusal_ = "Redirect refused: it would send the body to another origin";
      return false;
    }
    WebRequest::Hop next;
    next.url = to->url;
    next.method = becomesGet ? std::string(WebRequest::kHttpVerbGET) : hop.method;
    next.withBody = hop.withBody && !becomesGet;
    // Filtered from the current hop's headers, not from the request's original ones, so a header
    // dropped at one redirect does not return at a later one.
    for (const auto& header : hop.headers) {
      if (base::HttpRedirect::KeepsHeader(header.first, !next.withBody, sameOrigin)) {
        next.headers.push_back(header);
      }
    }
    request.nextHop_ = std::move(next);
    ++request.redirectsFollowed_;
    return true;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    if (request->nextHop_) return bytes;  // a followed redirect's own body is not the answer
    // Tested before the bytes are counted or handed on, so the download handler never receives
    // more than kMaxReplyBytes in total.
    if (request->downloadedBytes_ + bytes > WebRequest::kMaxReplyBytes) {
      request->replyTooLarge_ = true;
      return 0;  // fails the transfer
    }
    request->downloadedBytes_ += bytes;
    // Without a download handler the body is still read and counted, then dropped.
    if (request->download_) {
      request->download_->ReceiveData(reinterpret_cast<const uint8_t*>(data), bytes);
    }
    return bytes;
  }
  static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::vector<uint8_t>& body = request->upload_->data();
    const size_t offset = static_cast<size_t>(request->uploadedBytes_);
    // Returning 0 tells libcurl that the body is complete. A body of 100 bytes read through a
    // 64-byte buffer goes out as 64, then 36, then 0.
    const size_t n = offset < body.size() ? std::min(size * count, body.size() - offset) : 0;
    if (n > 0) std::memcpy(buffer, body.data() + offset, n);
    request->uploadedBytes_ += n;
    return n;
  }
  // libcurl sends the body again (a connection it reused was gone, an authentication round):
  // the body is in memory, so any position in it can be read again.
  static int OnSeek(void* user, curl_off_t offset, int origin) {
    auto* request = static_cast<WebRequest*>(user);
    const std::vector<uint8_t>& body = request->upload_->data();
    // A position equal to the size is valid: the next read then returns 0.
    if (origin != SEEK_SET || offset < 0 || static_cast<uint64_t>(offset) > body.size()) {
      return CURL_SEEKFUNC_CANTSEEK;
    }
    request->uploadedBytes_ = static_cast<uint64_t>(offset);
    return CURL_SEEKFUNC_OK;
  }
};

// Reads everything that changes between hops from r.hop_, and serves both the first hop and each
// redirect. It must set every option it relies on, because StartNextHop resets the handle
// beforehand. On failure the header list is already stored in the request, so the caller's Release
// frees it.
bool WebRequestSystem::Configure(WebRequest& r) {
  auto* easy = static_cast<CURL*>(r.transfer_);
  const WebRequest::Hop& hop = r.hop_;
  // An empty buffer after a failure means libcurl gave no detail; an old text must not be taken
  // for a new one.
  r.errorBuffer_[0] = '\0';
  curl_easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_);
  // Keeps libcurl from using signals for time-outs, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // This is also where a scheme other than http and https is stopped on the first hop, since Start
  // itself tests only for plain http.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_DEFAULT_PROTOCOL, "https");
  // Verification is never switched off; only the trusted authorities may be replaced.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!trustedPem.empty()) {
    // libcurl copies the PEM, so trustedPem may change while the transfer runs. Clearing CAPATH
    // keeps a default certificate directory from adding authorities to the given ones.
    curl_blob blob{trustedPem.data(), trustedPem.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestCallbacks::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestCallbacks::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  if (r.deadlineMs_ > 0) {
    // The deadline covers all hops together: with a timeout of 10 seconds and 4 already spent,
    // this hop gets 6000 ms. The minimum is 1 because libcurl reads 0 as no time-out.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(r.deadlineMs_ - NowMs(), 1)));
  }
  // Redirects are followed hop by hop here, so that each hop's headers and body are decided.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);

  curl_slist* headers = nullptr;
  bool hasContentType = false;
  for (const auto& [name, value] : hop.headers) {
    // A Content-Type among the request's headers takes precedence over the upload handler's, so
    // that two are not sent.
    hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  const bool withUpload = hop.withBody && r.upload_ != nullptr;
  if (hop.method == WebRequest::kHttpVerbHEAD) {
    // CURLOPT_NOBODY rather than a custom method name: libcurl would otherwise wait for the body
    // that a HEAD answer announces but does not carry.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (withUpload || hop.method == WebRequest::kHttpVerbPOST) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    if (withUpload) {
      // Each hop sends the body from its start.
      r.uploadedBytes_ = 0;
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &WebRequestCallbacks::OnRead);
      curl_easy_setopt(easy, CURLOPT_READDATA, &r);
      curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &WebRequestCallbacks::OnSeek);
      curl_easy_setopt(easy, CURLOPT_SEEKDATA, &r);
      const std::size_t size = r.upload_->data().size();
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
    // A header name with nothing after the colon removes the one libcurl would add, here "Expect:
    // 100-continue".
    if (!r.useHttpContinue_) headers = curl_slist_append(headers, "Expect:");
    if (hop.method != WebRequest::kHttpVerbPOST) {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
    }
  } else if (hop.method != WebRequest::kHttpVerbGET) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  // Kept in the request because the list must outlive the transfer; Release or StartNextHop frees
  // it.
  r.headerList_ = headers;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  return curl_multi_add_handle(multi_, easy) == CURLM_OK;
}

int WebRequestSystem::StartNextHop(WebRequest& r) {
  auto* easy = static_cast<CURL*>(r.transfer_);
  curl_multi_remove_handle(multi_, easy);
  curl_slist_free_all(static_cast<curl_slist*>(r.headerList_));
  r.headerList_ = nullptr;
  r.hop_ = std::move(*r.nextHop_);
  // Moving from the optional leaves it engaged. Without the reset OnBody would throw away the next
  // answer's body, and Poll would take that answer for a redirect too.
  r.nextHop_.reset();
  r.responseHeaders_.clear();
  r.statusLine_.clear();
  r.location_.clear();
  r.expectedDownload_ = -1;
  // With the time used up, Configure would still grant 1 ms, so the request ends here instead.
  if (r.deadlineMs_ > 0 && r.deadlineMs_ - NowMs() <= 0) return CURLE_OPERATION_TIMEDOUT;
  // Keeps the handle's connections and name cache; every option is set again.
  curl_easy_reset(easy);
  return Configure(r) ? CURLE_OK : CURLE_FAILED_INIT;
}

// May complete the request before it returns, when the URL is refused or the handle cannot be set
// up. Otherwise the handle is only queued here, and Poll drives the transfer.
void WebRequestSystem::Start(const std::shared_ptr<WebRequest>& request) {
  WebRequest& r = *request;
  const std::optional<ResolvedUrl> target = Resolve(r.url_, "");
  if (!target) {
    r.Refuse("Malformed URL");
    return;
  }
  if (target->origin.scheme == "http" && !plainHttpAllowed) {
    r.Refuse("Plain http is not allowed");
    return;
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    r.notSent_ = true;
    r.Finish(CURLE_FAILED_INIT, "");
    return;
  }
  r.transfer_ = easy;
  // The hop starts with the resolved URL, which has its scheme filled in. The body flag is true
  // even without an upload handler; Configure checks for the handler itself.
  r.hop_ = WebRequest::Hop{target->url, r.method_, true, r.requestHeaders_};
  // Measured from here, so connecting and redirects count too; 0 means no deadline.
  r.deadlineMs_ = r.timeout_ > 0 ? NowMs() + int64_t{1000} * r.timeout_ : 0;
  if (!Configure(r)) {
    Release(r);
    r.notSent_ = true;
    r.Finish(CURLE_FAILED_INIT, "");
    return;
  }
  // The map's reference keeps the request, and with it the buffers and callback data libcurl
  // points to, alive even if the caller lets go of it.
  inFlight_[easy] = request;
}

const std::vector<uint8_t>& DownloadHandler::data() const {
  // Static, so that the returned reference stays valid for a handler that stores nothing.
  static const std::vector<uint8_t> kNothing;
  return kNothing;
}

// The bytes are copied as they are, with no character set conversion.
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

// Requests are held by a shared_ptr from the start, because SendWebRequest calls shared_from_this.
std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(method)));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = Create(std::move(url), std::string(kHttpVerbGET));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

// No download handler is set, so a reply body is dropped unless the caller sets one.
std::shared_ptr<WebRequest> WebRequest::Delete(std::string url) {
  return Create(std::move(url), std::string(kHttpVerbDELETE));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return Create(std::move(url), std::string(kHttpVerbHEAD));
}

// The data is sent byte for byte under the form type; names and values in it must already be
// escaped.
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
    // The type goes to the upload handler, not to the request's headers, so Configure sends it
    // only on hops that carry the body.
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
  // Ends the multipart body. With no sections at all, this line is the whole body.
  const std::string closing = "--" + mark + "--\r\n";
  body.insert(body.end(), closing.begin(), closing.end());
  auto upload = std::make_shared<UploadHandlerRaw>(std::move(body));
  upload->SetContentType("multipart/form-data; boundary=" + mark);
  request->SetUploadHandler(std::move(upload));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

// If the upload handler names no content type, Configure sends "application/octet-stream".
std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body) {
  auto request = Create(std::move(url), std::string(kHttpVerbPUT));
  request->SetUploadHandler(std::make_shared<UploadHandlerRaw>(std::move(body)));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
  return request;
}

// The settings are read again at each hop, and libcurl reads the upload's bytes during the
// transfer, so they must not change once sending has begun.
void WebRequest::RequireUnsent(const char* what) const {
  if (sent_)
    throw std::logic_error(std::string("WebRequest: ") + what + " after the request was sent");
}

// The URL is not checked here: one that does not parse shows up as a "Malformed URL" error after
// sending, not as an exception.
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
  // Setting "accept" after "Accept" replaces the value and keeps the first spelling, so the header
  // is not sent twice.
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

// After redirects this searches the last answer's headers only, as each new hop clears them. A
// missing header and an empty one both give an empty string.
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
  // Zero, which also replaces negative values, means no time-out.
  timeout_ = std::max(seconds, 0);
}

void WebRequest::SetRedirectLimit(int32_t limit) {
  RequireUnsent("SetRedirectLimit");
  // Any negative limit becomes -1, which means unlimited.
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
  // Stored before the request is started, because Start may complete it at once and Complete looks
  // the operation up here. The member is a weak reference; the operation is the one given the
  // request.
  operation_ = operation;
  // Aborted before it was sent: the operation completes without any network work.
  if (aborted_) {
    Complete();
  } else {
    WebRequestSystem::Get().Start(shared_from_this());
  }
  return operation;
}

void WebRequest::Abort() {
  if (done_) return;
  // Set before the sent_ test, so that a later SendWebRequest sees it and completes at once.
  aborted_ = true;
  if (!sent_) return;
  // The transfer is taken down first, so no libcurl callback can reach the request after it has
  // completed.
  WebRequestSystem::Get().Forget(*this);
  Finish(CURLE_ABORTED_BY_CALLBACK, "");
}

void WebRequest::Dispose() {
  if (sent_ && !done_) Abort();
}

void WebRequest::Finish(int curlCode, const std::string& detail) {
  // The first outcome stands; a later call changes nothing.
  if (done_) return;
  // The order of these tests decides the message. A refused redirect or an oversized reply also
  // makes libcurl report a write error, so the specific reasons come before the general code.
  if (aborted_ || curlCode == CURLE_ABORTED_BY_CALLBACK) {
    networkError_ = true;
    error_ = "Request aborted";
  } else if (!redirectRefusal_.empty()) {
    networkError_ = true;
    error_ = redirectRefusal_;
  } else if (replyTooLarge_) {
    networkError_ = true;
    error_ = "Reply too large";
  } else if (curlCode != CURLE_OK) {
    networkError_ = true;
    error_ = NetworkErrorText(curlCode, detail);
  } else if (responseCode_ >= 400) {
    error_ = statusLine_.empty() ? "HTTP/1.1 " + std::to_string(responseCode_) : statusLine_;
  }
  Complete();
}

// For requests turned down before a handle exists, so there is nothing to release.
void WebRequest::Refuse(std::string why) {
  networkError_ = true;
  notSent_ = true;
  error_ = std::move(why);
  Complete();
}

void WebRequest::Complete() {
  done_ = true;
  // An abort in flight comes through Finish, which has set the error already, and skips this.
  if (aborted_ && error_.empty()) {
    networkError_ = true;
    error_ = "Request aborted";
    notSent_ = true;  // only a request aborted before it was sent ends here
  }
  if (const auto operation = operation_.lock()) operation->Complete();
}

float WebRequest::uploadProgress() const {
  // Also 1 after a failure or an abort: it means finished, not successful.
  if (done_) return 1.0f;
  // Without a body the progress stays at 0 until the request is done, which also avoids a division
  // by zero. It can fall back when a body is sent again.
  if (!upload_ || upload_->data().empty()) return 0.0f;
  return static_cast<float>(static_cast<double>(uploadedBytes_) /
                            static_cast<double>(upload_->data().size()));
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  // 0 when the length is unknown (-1) or announced as zero.
  if (expectedDownload_ <= 0) return 0.0f;
  const double p = static_cast<double>(downloadedBytes_) / static_cast<double>(expectedDownload_);
  return static_cast<float>(std::min(p, 1.0));
}

// Applies to the current engine and to hops set up from now on; transfers under way keep their
// copy. With an empty text Configure leaves libcurl's default authorities in place.
void WebRequest::SetTrustedCertificates(std::string pem) {
  WebRequestSystem::Get().trustedPem = std::move(pem);
}

// Read when a request starts and again at each redirect, so a change can still affect a running
// request at its next hop.
void WebRequest::SetPlainHttpAllowed(bool allowed) {
  WebRequestSystem::Get().plainHttpAllowed = allowed;
}

bool WebRequest::PlainHttpAllowed() { return WebRequestSystem::Get().plainHttpAllowed; }

}  // namespace platform::engine
