#include "platform/phone/http_transport.h"

#include <curl/curl.h>
#include <pthread.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/settings.h"
#include "platform/phone/url.h"

namespace platform::phone {

struct CookieJar {
  CURLSH* share = nullptr;
  CookieJar() {
    share = curl_share_init();
    if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  ~CookieJar() {
    if (share) curl_share_cleanup(share);
  }
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;
};

namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurlGlobal() { static CurlGlobal global; }

int MapCurlError(CURLcode code, bool tooLarge) {
  if (tooLarge) return kUrlErrorDataLengthExceedsMaximum;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return kUrlErrorTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kUrlErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return kUrlErrorCannotConnectToHost;
    case CURLE_URL_MALFORMAT:
      return kUrlErrorBadUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kUrlErrorUnsupportedUrl;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return kUrlErrorNetworkConnectionLost;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
      return kUrlErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return kUrlErrorServerCertificateUntrusted;
    case CURLE_TOO_MANY_REDIRECTS:
      return kUrlErrorTooManyRedirects;
    default:
      return kUrlErrorBadServerResponse;
  }
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) {
    --e;
  }
  return std::string(s.substr(b, e - b));
}

}  // namespace

// One running transfer. Outside the unnamed namespace because HttpTransport::State holds it: a
// member of a type without external linkage in a class with it is refused once the source is
// compiled inside a combined batch.
struct HttpTransportTransfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* resolve = nullptr;
  std::shared_ptr<CookieJar> jar;
  std::function<void(TransferOutcome)> done;
  HeaderList replyHeaders;
  Bytes body;
  bool tooLarge = false;
  std::string url;
  std::string bodyText;

  ~HttpTransportTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolve);
  }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransportTransfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > HttpTransport::kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpTransportTransfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response head (after 100 Continue, say): only the last one counts.
    t->replyHeaders.clear();
    return n;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    t->replyHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }
  return n;
}

std::string UpperMethod(const std::string& method) {
  std::string up = method;
  std::transform(up.begin(), up.end(), up.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return up;
}

long TimeoutMillis(double seconds) {
  if (!(seconds > 0)) return 1;
  const double ms = std::ceil(seconds * 1000.0);
  if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return std::max(1L, static_cast<long>(ms));
}

UrlResponse MakeResponse(HttpTransportTransfer& t) {
  UrlResponse r;
  char* effective = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
  r.url = effective ? effective : t.url;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  r.headers = std::move(t.replyHeaders);
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  r.expectedContentLength = length;
  if (auto type = r.Header("Content-Type")) {
    const auto semi = type->find(';');
    r.mimeType = Lower(Trim(type->substr(0, semi)));
    if (semi != std::string::npos) {
      const std::string params = Lower(type->substr(semi + 1));
      const auto cs = params.find("charset=");
      if (cs != std::string::npos) {
        std::string charset = Trim(params.substr(cs + 8));
        charset = charset.substr(0, charset.find(';'));
        if (!charset.empty() && charset.front() == '"') charset.erase(0, 1);
        if (!charset.empty() && charset.back() == '"') charset.pop_back();
        if (!charset.empty()) r.textEncodingName = charset;
      }
    }
  }
  return r;
}

}  // namespace

std::shared_ptr<CookieJar> MakeCookieJar() {
  EnsureCurlGlobal();
  return std::make_shared<CookieJar>();
}

struct HttpTransport::State {
  std::mutex mutex;
  CURLM* multi = nullptr;
  uint64_t nextId = 1;
  std::deque<std::unique_ptr<HttpTransportTransfer>> pending;
  std::vector<uint64_t> cancels;
  std::map<uint64_t, std::unique_ptr<HttpTransportTransfer>> running;
  bool stopping = false;
};

HttpTransport& HttpTransport::Shared() {
  // Never destroyed; its thread is stopped at exit. The exit handler is registered after curl's
  // global initialisation (which initialises OpenSSL, registering OpenSSL's cleanup at exit), so
  // it runs first: OpenSSL frees its shared state only once no transfer of ours can touch it.
  static HttpTransport* transport = [] {
    auto* t = new HttpTransport();
    std::atexit([] { Shared().Stop(); });
    return t;
  }();
  return *transport;
}

HttpTransport::HttpTransport() : state_(std::make_shared<State>()) {
  EnsureCurlGlobal();
  state_->multi = curl_multi_init();
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "http-io");
    Run();
  });
}

void HttpTransport::Stop() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->stopping = true;
    curl_multi_wakeup(state_->multi);
  }
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

uint64_t HttpTransport::Start(TransferRequest wanted, std::function<void(TransferOutcome)> done) {
  auto t = std::make_unique<HttpTransportTransfer>();
  t->done = std::move(done);
  const UrlRequest& req = wanted.request;
  t->url = req.url;
  const auto parsed = Url::Parse(req.url);
  auto fail = [&](int code) {
    TransferOutcome o;
    o.error = MakeUrlError(code);
    auto cb = std::move(t->done);
    // Delivered from the I/O thread like every other outcome.
    std::lock_guard lock(state_->mutex);
    const uint64_t id = state_->nextId++;
    t->id = id;
    t->done = [cb = std::move(cb), o](TransferOutcome) { cb(o); };
    t->easy = nullptr;
    state_->pending.push_back(std::move(t));
    if (state_->multi) curl_multi_wakeup(state_->multi);
    return id;
  };
  if (!parsed) return fail(kUrlErrorBadUrl);
  if (parsed->Scheme() != "http" && parsed->Scheme() != "https") {
    return fail(kUrlErrorUnsupportedUrl);
  }
  // Plain http only where a test or the deployment's settings say so.
  if (parsed->Scheme() == "http" && !Settings::Get().Bool(kAllowPlainHttpSetting, false)) {
    base::GetLogger("UrlSession")
        ->warn("plain http to {} is not allowed (setting {})", StripQuery(req.url),
               kAllowPlainHttpSetting);
    return fail(kUrlErrorSecureConnectionRequired);
  }
  if (NetworkConditions::IsOffline()) return fail(kUrlErrorNotConnectedToInternet);

  t->easy = curl_easy_init();
  if (!t->easy) return fail(kUrlErrorBadServerResponse);
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMillis(wanted.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  const std::string ca = Settings::Get().String("tls.ca_file");
  if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());

  // Test hosts resolve to the address the settings give.
  if (auto hosts = Settings::Get().Find("network.hosts"); hosts && hosts->is_object()) {
    auto it = hosts->find(parsed->Host());
    if (it != hosts->end() && it->is_string()) {
      const std::string entry =
          parsed->Host() + ":" + std::to_string(parsed->Port()) + ":" + it->get<std::string>();
      t->resolve = curl_slist_append(nullptr, entry.c_str());
      curl_easy_setopt(e, CURLOPT_RESOLVE, t->resolve);
    }
  }

  const std::string method = UpperMethod(req.method.empty() ? "GET" : req.method);
  if (method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (method == "POST" || !req.body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS,
                       req.body.empty() ? "" : reinterpret_cast<const char*>(req.body.data()));
    }
  }
  // Our headers in their order; curl's Expect and Accept defaults are dropped.
  t->headers = curl_slist_append(t->headers, "Expect:");
  bool accept = false;
  for (const auto& [name, value] : req.headers) {
    if (Lower(name) == "accept") accept = true;
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  if (!accept) t->headers = curl_slist_append(t->headers, "Accept:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (wanted.jar && wanted.jar->share && req.handleCookies) {
    t->jar = wanted.jar;
    curl_easy_setopt(e, CURLOPT_SHARE, wanted.jar->share);
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
  }

  std::lock_guard lock(state_->mutex);
  const uint64_t id = state_->nextId++;
  t->id = id;
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  state_->pending.push_back(std::move(t));
  if (state_->multi) curl_multi_wakeup(state_->multi);
  return id;
}

void HttpTransport::Cancel(uint64_t id) {
  std::lock_guard lock(state_->mutex);
  state_->cancels.push_back(id);
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

void HttpTransport::Run() {
  auto& s = *state_;
  while (true) {
    std::vector<std::unique_ptr<HttpTransportTransfer>> finished;
    std::vector<std::pair<std::unique_ptr<HttpTransportTransfer>, TransferOutcome>> outcomes;
    {
      std::lock_guard lock(s.mutex);
      if (s.stopping) break;
      while (!s.pending.empty()) {
        auto t = std::move(s.pending.front());
        s.pending.pop_front();
        if (!t->easy) {
          outcomes.emplace_back(std::move(t), TransferOutcome{});
          continue;
        }
        curl_multi_add_handle(s.multi, t->easy);
        const uint64_t id = t->id;
        s.running.emplace(id, std::move(t));
      }
      for (uint64_t id : s.cancels) {
        auto it = s.running.find(id);
        if (it == s.running.end()) continue;
        curl_multi_remove_handle(s.multi, it->second->easy);
        TransferOutcome o;
        o.error = MakeUrlError(kUrlErrorCancelled);
        outcomes.emplace_back(std::move(it->second), std::move(o));
        s.running.erase(it);
      }
      s.cancels.clear();
    }
    for (auto& [t, o] : outcomes) t->done(std::move(o));
    outcomes.clear();

    int active = 0;
    curl_multi_perform(s.multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      HttpTransportTransfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      const CURLcode result = msg->data.result;
      std::unique_ptr<HttpTransportTransfer> t;
      {
        std::lock_guard lock(s.mutex);
        curl_multi_remove_handle(s.multi, msg->easy_handle);
        auto it = raw ? s.running.find(raw->id) : s.running.end();
        if (it == s.running.end()) continue;
        t = std::move(it->second);
        s.running.erase(it);
      }
      TransferOutcome o;
      if (result == CURLE_OK) {
        o.response = MakeResponse(*t);
        o.body = std::move(t->body);
      } else {
        o.error = MakeUrlError(MapCurlError(result, t->tooLarge));
        base::GetLogger("UrlSession")
            ->debug("transfer to {} failed: {}", StripQuery(t->url), curl_easy_strerror(result));
      }
      outcomes.emplace_back(std::move(t), std::move(o));
    }
    for (auto& [t, o] : outcomes) t->done(std::move(o));
    curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
  }
  // Stopped: what is left is dropped unfinished (the process is ending), its connections and
  // TLS state freed here while the library is still whole. Start after this queues nothing that
  // runs.
  std::map<uint64_t, std::unique_ptr<HttpTransportTransfer>> running;
  std::deque<std::unique_ptr<HttpTransportTransfer>> pending;
  {
    std::lock_guard lock(s.mutex);
    running.swap(s.running);
    pending.swap(s.pending);
    for (auto& [id, t] : running) curl_multi_remove_handle(s.multi, t->easy);
    // Closes the cached connections too.
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
  }
}

}  // namespace platform::phone
