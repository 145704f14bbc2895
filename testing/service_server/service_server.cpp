/*
 * Runs an HTTP and an HTTPS server on local ports that play the SDK's services, and judges the
 * requests they receive. Route picks an endpoint by service and path pattern, lets it fill the
 * request's fields and verdict, and then lets a scripted reply replace the answer. The judged
 * request is recorded and waiters are woken before the reply is stalled and sent, so a test can
 * inspect it early. Server threads and the test share the endpoints, scripts, expectations and
 * records under mutex_; functions that take this lock must be called without holding it.
 */
#include "testing/service_server/service_server.h"

#include <arpa/inet.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "platform/phone/aes.h"
#include "platform/phone/calendar.h"
#include "platform/phone/clock.h"
#include "platform/phone/codecs.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/image.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"
#include "services/sdk_config_record.h"
#include "services/service_certificates.h"

namespace platform::phone::testing_support {

namespace {

bool Matches(std::string_view pattern, const std::string& text) {
  const std::string p(pattern);
  return ::fnmatch(p.c_str(), text.c_str(), 0) == 0;
}

// A missing secret reads as an empty text; a caller that must notice this tests for empty, as
// VipLookup does.
std::string SecretText(const char* key) {
  auto s = platform::phone::Settings::Get().FindSecret(key);
  return s ? s->Reveal() : std::string();
}

// The setting's text is used byte for byte, with no hex or base64 decoding: of 20 characters the
// first 16 count, and a shorter text leaves the remaining bytes zero.
std::array<uint8_t, 16> Key16(const char* setting) {
  std::array<uint8_t, 16> out{};
  const std::string text = SecretText(setting);
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 16), out.begin());
  return out;
}

std::array<uint8_t, 8> DesKey() {
  std::array<uint8_t, 8> out{};
  const std::string text = SecretText("sdk.des_key");
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 8), out.begin());
  return out;
}

std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string Md5Hex(std::string_view text) {
  return platform::phone::HexLower(platform::phone::Md5(text));
}

// The reverse of AesB64Open. Key and IV are read from the settings at each call, so changed
// settings take effect with the next reply. A failed encryption gives an empty text.
std::string AesB64(const Value& json) {
  const auto key = Key16("sdk.aes_key");
  const auto iv = Key16("sdk.aes_iv");
  const std::string text = json.dump();
  auto cipher = platform::phone::AesCbcEncrypt(key, iv, AsBytes(text));
  return cipher ? platform::phone::Base64Encode(*cipher) : std::string();
}

// Bad base64, a failed decryption, text that is no JSON and JSON that is no object all give
// nullopt, which AccountJson reports as one problem. The last argument of parse turns exceptions
// off, so bad text yields a discarded value.
std::optional<Value> AesB64Open(std::string_view text) {
  auto bytes = platform::phone::Base64DecodeStrict(text);
  if (!bytes) return std::nullopt;
  const auto key = Key16("sdk.aes_key");
  const auto iv = Key16("sdk.aes_iv");
  auto plain = platform::phone::AesCbcDecrypt(key, iv, *bytes);
  if (!plain) return std::nullopt;
  Value v = Value::parse(plain->begin(), plain->end(), nullptr, false);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  return v;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// More lenient than Decode in the record check: '+' becomes a space, and a '%' without two hex
// digits after it is kept. "a%20b" becomes "a b", while "100%" stays "100%".
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() + 0 && HexValue(s[i + 1]) >= 0 &&
               HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Reads a form body or a query into an object of texts. A name without '=' gets an empty value,
// empty pairs are skipped, and a repeated name keeps its last value: "a=1&&b&a=2" gives a="2" and
// b="".
Value ParseForm(std::string_view text) {
  Value fields = Value::object();
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    if (!pair.empty()) {
      const auto eq = pair.find('=');
      const std::string name = PercentDecode(pair.substr(0, eq));
      const std::string value =
          eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
      fields[name] = value;
    }
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return fields;
}

// Missing and empty look the same to the caller. A value that is no text is dumped as JSON, so the
// number 7 reads as "7" and can be signed like a form value.
std::string Field(const Value& fields, const char* name) {
  auto it = fields.find(name);
  if (it == fields.end()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

bool IsPost(const RecordedRequest& r) { return r.method == "POST"; }

}  // namespace

// Names are compared without regard to case, and the first match wins. The equal-length test rules
// out mere prefixes and keeps strncasecmp inside `name`, which need not be terminated.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
  }
  return std::nullopt;
}

// The token is the MD5 of the hex text of the cipher followed by the suffix, not of the cipher
// bytes, so config must be final before the token is made.
Value ConfigFixture::Make(const Value& record) {
  const std::string json = record.dump();
  const auto cipher = platform::phone::DesEcbEncrypt(DesKey(), AsBytes(json));
  const std::string config = cipher ? platform::phone::HexLower(*cipher) : std::string();
  return Value{{"token", Md5Hex(config + SecretText("sdk.config_token_suffix"))},
               {"config", config}};
}

// Builds the file with services::SdkConfigRecord rather than with Make's own steps. The argument
// goes through text to become a plain nlohmann::json; a sealed text that does not parse gives a
// discarded value, not an exception.
Value ConfigFixture::MakeAsLocalServices(const Value& deploymentSdk) {
  const std::string file = services::SdkConfigRecord::Seal(
      services::SdkConfigRecord::FromDeployment(nlohmann::json::parse(deploymentSdk.dump())),
      SecretText("sdk.des_key"), SecretText("sdk.config_token_suffix"));
  return Value::parse(file, nullptr, false);
}

Value ConfigFixture::MakeWithBadToken(const Value& record) {
  Value v = Make(record);
  std::string token = v["token"];
  // Swaps one hex digit, so the token keeps its length and alphabet and differs only in value:
  // "a4..." becomes "04...", and "04..." becomes "14...". config is left as it was.
  token[0] = token[0] == '0' ? '1' : '0';
  v["token"] = token;
  return v;
}

// Destroyed explicitly in ~ServiceServer after both threads are joined; destroying a std::thread
// that is still joinable would end the process.
struct ServiceServer::Servers {
  // Made for the run, in memory; only the authority's certificate is written (for tls.ca_file).
  services::ServiceCertificates certificates =
      services::ServiceCertificates::Make(std::chrono::hours(48));
  httplib::Server http;
  std::unique_ptr<httplib::SSLServer> https;
  std::thread httpThread;
  std::thread httpsThread;
};

// The order matters: the endpoints are installed before the threads start, so no request meets an
// empty table, and the ports are bound before listening, so their numbers are known on return.
// Handlers and threads capture `this`, so the object must stay at its address.
ServiceServer::ServiceServer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "service-server-XXXXXX").string();
  // mkdtemp replaces the X's in place, hence the writable buffer; afterwards `pattern` holds the
  // real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
  caFile_ = dir_ / "ca.pem";
  servers_ = std::make_unique<Servers>();
  servers_->certificates.WriteCaPem(caFile_);
  servers_->https = std::make_unique<httplib::SSLServer>(servers_->certificates.ServerCertificate(),
                                                         servers_->certificates.ServerKey());
  if (!servers_->https->is_valid()) throw std::runtime_error("the HTTPS test server is not valid");
  InstallDefaults();

  // Makes the handler for one of the two servers. The tls flag is fixed here, and it is how the
  // endpoints' TLS checks know which server took the request.
  auto serve = [this](bool tls) {
    return [this, tls](const httplib::Request& req, httplib::Response& res) -> void {
      RecordedRequest r;
      r.tls = tls;
      r.method = req.method;
      std::string host = req.get_header_value("Host");
      r.origin = (tls ? "https://" : "http://") + host;
      // The port goes first, then the suffix: "login.svc.test:8080" gives "login". A host without
      // the suffix keeps its full name as the service.
      host = host.substr(0, host.find(':'));
      const std::string suffix = ".svc.test";
      r.service = host.size() > suffix.size() && host.ends_with(suffix)
                      ? host.substr(0, host.size() - suffix.size())
                      : host;
      r.path = req.path.starts_with("/") ? req.path.substr(1) : req.path;
      // Taken from the raw target, still percent-encoded, because ParseForm does the decoding.
      const auto q = req.target.find('?');
      if (q != std::string::npos) r.query = req.target.substr(q + 1);
      for (const auto& [n, v] : req.headers) r.headers.emplace_back(n, v);
      r.body = req.body;
      // The HTTP library takes a multipart body apart itself (a broken one is refused with 400
      // before it gets here): its parts become the fields.
      if (req.is_multipart_form_data()) {
        for (const auto& [name, part] : req.files) r.fields[name] = part.content;
      }
      // Route fills r.fields and r.verdict through the reference, so it must run before the copy
      // is stored below, or the record would lack them.
      Reply reply = Route(r);
      {
        std::lock_guard lock(mutex_);
        // Counts from 1 in the order of recording, which for parallel requests may differ from the
        // order of arrival.
        r.sequence = requests_.size() + 1;
        requests_.push_back(r);
      }
      changed_.notify_all();
      // Comes after the recording and without the lock: a test can see the request while its reply
      // is still held back, and other requests go on.
      Stall(reply.stallMs);
      res.status = reply.status;
      for (auto it = reply.headers.begin(); it != reply.headers.end(); ++it) {
        res.set_header(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
      }
      std::string body;
      std::string type = reply.contentType;
      // nonJson wins over body, and body over json; with none of them the reply is empty.
      if (reply.nonJson) {
        body = "<html><body>not json</body></html>";
        if (type.empty()) type = "text/html";
      } else if (reply.body) {
        body = *reply.body;
      } else if (reply.json) {
        body = reply.json->dump();
        if (reply.numericStatus && reply.json->contains("status")) {
          Value v = *reply.json;
          const std::string s = Field(v, "status");
          // The status changes only when strtol reads it to its last character: "1" becomes the
          // number 1, while "success" stays a text.
          char* end = nullptr;
          const long n = std::strtol(s.c_str(), &end, 10);
          if (end && *end == '\0') v["status"] = n;
          body = v.dump();
        }
      }
      if (type.empty()) type = "application/json;charset=UTF-8";
      if (reply.drop) {
        // A head that promises more than comes: the peer sees the connection lost.
        res.set_content_provider(body.size() + 64, type,
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
      }
      if (reply.status == 204 || reply.status == 304) return;  // no body belongs to these
      res.set_content(body, type);
    };
  };
  // One request per connection (cpp-httplib's TLS keep-alive can stall a reused connection).
  servers_->http.set_keep_alive_max_count(1);
  servers_->https->set_keep_alive_max_count(1);
  // Every method and path reaches one handler, which routes by Host and path itself.
  for (auto [server, tls] :
       {std::pair<httplib::Server*, bool>{&servers_->http, false}, {servers_->https.get(), true}}) {
    const auto handler = serve(tls);
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Delete(".*", handler);
    server->Patch(".*", handler);
    server->Options(".*", handler);
  }
  // The system picks free ports, so several of these servers can run side by side. BaseUrl and
  // SettingsValue depend on the two numbers.
  httpPort_ = servers_->http.bind_to_any_port("127.0.0.1");
  httpsPort_ = servers_->https->bind_to_any_port("127.0.0.1");
  if (httpPort_ <= 0 || httpsPort_ <= 0) throw std::runtime_error("cannot bind the test server");
  servers_->httpThread = std::thread([this] { servers_->http.listen_after_bind(); });
  servers_->httpsThread = std::thread([this] { servers_->https->listen_after_bind(); });
  // Waits for both accept loops, for at most 500 rounds of 2 ms, about one second.
  for (int i = 0; i < 500 && !(servers_->http.is_running() && servers_->https->is_running()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Stalled handlers are released first, because a server's thread ends only after its running
// handlers do. Then the servers stop, the threads are joined, and the folder with the CA file goes
// last. The error code keeps a failed removal from throwing out of the destructor.
ServiceServer::~ServiceServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  servers_->http.stop();
  servers_->https->stop();
  if (servers_->httpThread.joinable()) servers_->httpThread.join();
  if (servers_->httpsThread.joinable()) servers_->httpsThread.join();
  servers_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// The predicate looks at stopping_ alone, so the wake-up sent for every recorded request does not
// cut the wait short; it ends when the time is up or the destructor runs.
void ServiceServer::Stall(int ms) const {
  if (ms <= 0) return;
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

std::string ServiceServer::HostOf(std::string_view service) {
  return std::string(service) + ".svc.test";
}

// Ends in '/', so callers append paths without a leading one. The port is read at the call, so the
// result is of use only once the constructor has bound it.
std::string ServiceServer::BaseUrl(std::string_view service, bool tls) const {
  return (tls ? "https://" : "http://") + HostOf(service) + ":" +
         std::to_string(tls ? httpsPort_ : httpPort_) + "/";
}

// Maps the service names to the loopback address and points the SDK's addresses at this server.
// Where one character is cut off, it is the '/' that BaseUrl adds. No keys or salts are included;
// they must come from the settings already loaded.
Value ServiceServer::SettingsValue() const {
  Value hosts = Value::object();
  for (const char* s : kServices) hosts[HostOf(s)] = "127.0.0.1";
  hosts[HostOf("login2")] = "127.0.0.1";
  return Value{
      {"network", {{"hosts", hosts}}},
      {"tls", {{"ca_file", caFile_.string()}}},
      {"sdk",
       {{"login_hosts", {HostOf("login"), HostOf("login2")}},
        {"login_host", BaseUrl("login")},
        {"logmonitor_host", BaseUrl("logmonitor")},
        {"config_host", BaseUrl("config")},
        {"f_config_host", BaseUrl("config") + "oversea/"},
        {"captcha_url", BaseUrl("member")},
        {"member_url", BaseUrl("member")},
        {"region_probe_url", BaseUrl("misc") + "probe"},
        {"ip_locator_host", BaseUrl("misc").substr(0, BaseUrl("misc").size() - 1)},
        {"ip_lookup_host", BaseUrl("misc").substr(0, BaseUrl("misc").size() - 1)},
        {"ip_echo_url", BaseUrl("misc") + "ip"},
        {"static_url", BaseUrl("misc")},
        {"proxy_url", BaseUrl("logmonitor")},
        {"skan_url", BaseUrl("attrib") + "api/skan/query_detail"},
        {"analytics_url", BaseUrl("attrib") + "ta"},
        {"ads_token_url", BaseUrl("attrib") + "asa/adservices/api"},
        {"safe_url", BaseUrl("member")},
        {"wordlist_config_url", BaseUrl("misc") + "sensitive/sensitive.json"},
        {"community_url", BaseUrl("misc")},
        {"web_origin", BaseUrl("misc").substr(0, BaseUrl("misc").size() - 1)}}},
  };
}

void ServiceServer::ApplySettings() const {
  platform::phone::Settings::Get().MergeForTesting(SettingsValue());
}

// Scripts are appended and TakeScript uses the first that fits, so two scripts for one path are
// used in the order given.
void ServiceServer::On(std::string service, std::string pathPattern, Reply reply) {
  std::lock_guard lock(mutex_);
  const int left = reply.times;
  scripts_.push_back(Script{std::move(service), std::move(pathPattern), std::move(reply), left});
}

// The handler runs on a server thread without mutex_ held, and reports by changing the request's
// fields and verdict.
void ServiceServer::Handle(std::string service, std::string pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  // Newest first, so a test's handler wins over a default.
  endpoints_.insert(endpoints_.begin(),
                    Endpoint{std::move(service), std::move(pathPattern), std::move(handler)});
}

void ServiceServer::ClearScripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

// Returns copies in the order of recording, so the result stays valid while further requests
// arrive.
std::vector<RecordedRequest> ServiceServer::Requests(std::string_view service,
                                                     std::string_view pathPattern) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_) {
    if (r.service == service && Matches(pathPattern, r.path)) out.push_back(r);
  }
  return out;
}

std::size_t ServiceServer::AttemptCount(std::string_view service,
                                        std::string_view pathPattern) const {
  return Requests(service, pathPattern).size();
}

// Counts inside the wait with mutex_ held, and so does not call Requests, which takes the lock
// itself. Earlier requests count as well: to wait for a second request to a path, pass 2. False
// means the time ran out.
bool ServiceServer::WaitForRequests(std::string_view service, std::string_view pathPattern,
                                    std::size_t count, double seconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
    std::size_t n = 0;
    for (const auto& r : requests_) {
      if (r.service == service && Matches(pathPattern, r.path)) ++n;
    }
    return n >= count;
  });
}

// Each entry starts with service and path, as in "login/sdk/login.do: no member serial".
std::vector<std::string> ServiceServer::Problems() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& r : requests_) {
    for (const auto& p : r.verdict.problems) out.push_back(r.service + "/" + r.path + ": " + p);
  }
  return out;
}

// Each problem becomes a test failure of its own and none ends the test, so all of them are shown.
void ServiceServer::ExpectNoProblems() const {
  for (const auto& p : Problems()) ADD_FAILURE() << p;
}

// Governs the Verify step in AccountJson, SignedForm and Registration; their method checks and the
// rules of AddSignRule apply either way.
void ServiceServer::SetRecordChecks(bool on) {
  std::lock_guard lock(mutex_);
  recordChecks_ = on;
}

bool ServiceServer::RecordChecks() const {
  std::lock_guard lock(mutex_);
  return recordChecks_;
}

// The text enters the signed texts unchanged, so it must have the same yyyyMMdd form that Today
// makes from the clock.
void ServiceServer::SetToday(std::string yyyyMMdd) {
  std::lock_guard lock(mutex_);
  today_ = std::move(yyyyMMdd);
}

// A fixed day wins over the clock. Otherwise the date is written at the Shanghai offset, so at
// 17:00 UTC it is already the next day's. It takes mutex_, so callers must have released that
// lock.
std::string ServiceServer::Today() const {
  {
    std::lock_guard lock(mutex_);
    if (today_) return *today_;
  }
  return platform::phone::FormatDate(platform::phone::CurrentClock().WallNow(), "yyyyMMdd",
                                     platform::phone::kShanghaiUtcOffset);
}

void ServiceServer::ExpectGame(std::string game) {
  std::lock_guard lock(mutex_);
  game_ = std::move(game);
}

// nullopt is an expectation too: it asks that the un header be absent. Without any call the header
// is not checked at all.
void ServiceServer::ExpectUn(std::optional<std::string> un) {
  std::lock_guard lock(mutex_);
  un_ = std::move(un);
}

// A second call with the same pattern replaces the list. AccountJson tests that the fields are
// present, not what they hold; when several patterns fit, the last one it meets counts.
void ServiceServer::ExpectFields(std::string pathPattern, std::vector<std::string> fields) {
  std::lock_guard lock(mutex_);
  expectedFields_[std::move(pathPattern)] = std::move(fields);
}

// In SignedForm a matching rule takes the place of the record check. saltSetting names a setting,
// not the salt itself, and the order of `fields` is the order in which they are signed.
void ServiceServer::AddSignRule(std::string pathPattern, std::vector<std::string> fields,
                                std::string saltSetting, std::string signField) {
  std::lock_guard lock(mutex_);
  signRules_.push_back(SignRule{std::move(pathPattern), std::move(fields), std::move(saltSetting),
                                std::move(signField)});
}

// Takes the plain record; ConfigFile encrypts and signs it anew for each request. While it is null
// that endpoint answers 404.
void ServiceServer::SetConfigRecord(Value record) {
  std::lock_guard lock(mutex_);
  configRecord_ = std::move(record);
}

void ServiceServer::SetCountry(std::string country) {
  std::lock_guard lock(mutex_);
  country_ = std::move(country);
}

void ServiceServer::SetSkanModel(Value model) {
  std::lock_guard lock(mutex_);
  skanModel_ = std::move(model);
}

// The oldest fitting script answers. With times = 2 the count goes 2, 1, 0 and the script is
// erased after its second use; with times = 0 it does not run out, and hides later scripts for the
// same requests until ClearScripts.
std::optional<Reply> ServiceServer::TakeScript(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (it->service != request.service || !Matches(it->pattern, request.path)) continue;
    // Copied before the erase, which destroys the script together with its reply.
    Reply reply = it->reply;
    if (it->left > 0 && --it->left == 0) scripts_.erase(it);
    return reply;
  }
  return std::nullopt;
}

// The handler is copied out and the lock released before it runs, because handlers take mutex_
// themselves, for example through Today and RecordChecks.
Reply ServiceServer::Route(RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    for (const auto& e : endpoints_) {
      if (e.service == request.service && Matches(e.pattern, request.path)) {
        handler = e.handler;
        break;
      }
    }
  }
  // The endpoint's checks run for scripted replies too; the script decides the answer.
  Reply fallback;
  fallback.status = 404;
  fallback.body = "not found";
  fallback.contentType = "text/plain";
  // Without an endpoint the answer is the 404, but a script may still replace it.
  Reply answer = handler ? handler(request) : fallback;
  if (auto scripted = TakeScript(request)) {
    Reply s = std::move(*scripted);
    // Builds the account envelope: readable status and message, with data as encrypted text.
    // undecryptableData wins over encryptData, and a json given in the script wins over the whole
    // envelope.
    if (s.encryptData || s.undecryptableData) {
      Value reply = {{"status", s.accountStatus}, {"message", s.message}};
      reply["data"] = s.undecryptableData ? std::string("bm90IGNpcGhlcg==")
                                          : AesB64(s.encryptData.value_or(Value::object()));
      if (!s.json) s.json = reply;
    }
    // Holds for status 200 alone: a scripted 500 without a body goes out empty. Content type and
    // headers remain the script's.
    if (!s.body && !s.json && !s.nonJson && s.status == 200) {
      // A scripted status or stall with the endpoint's own body.
      s.body = answer.body;
      s.json = answer.json;
    }
    return s;
  }
  return answer;
}

namespace {
// Declared ahead because InstallDefaults calls it; the definition stands further down, in another
// block of the same unnamed namespace.
void InstallReportingEndpoints(ServiceServer& server);
}  // namespace

void ServiceServer::InstallDefaults() {
  InstallReportingEndpoints(*this);
  for (const char* service : {"login", "member"}) {
    Handle(service, "sdk/*.do", [this](RecordedRequest& r) { return AccountJson(r); });
    Handle(service, "aes/*", [this](RecordedRequest& r) { return AccountJson(r); });
  }
  Handle("login", "login/*", [this](RecordedRequest& r) { return SignedForm(r); });
  Handle("login", "login/mobile_two!mobileRegister.action",
         [this](RecordedRequest& r) { return Registration(r); });
  Handle("member", "sdk/register/common", [this](RecordedRequest& r) { return Registration(r); });
  Handle("login", "ip/getIpContry.do", [this](RecordedRequest& r) { return IpCountry(r); });
  Handle("member", "captcha/get_mode.do", [this](RecordedRequest& r) { return CaptchaMode(r); });
  // The leading '*' lets the file sit under a prefix, such as the "oversea/" of f_config_host.
  Handle("config", "*210009_config_*.json", [this](RecordedRequest& r) { return ConfigFile(r); });
  Handle("config", "*410001_config_*.json", [this](RecordedRequest& r) { return ConfigFile(r); });
  Handle("logmonitor", "logmonitor/api/advert!getConfig.action",
         [this](RecordedRequest& r) { return AdConfig(r); });
  Handle("attrib", "api/skan/query_detail", [this](RecordedRequest& r) { return SkanQuery(r); });
  Handle("logmonitor", "*mg_log!*.action", [this](RecordedRequest& r) { return MgLog(r); });
  Handle("logmonitor", "*log_report!gdprAgreeLog.action",
         [this](RecordedRequest& r) { return ConsentLog(r); });
  Handle("logmonitor", "*ad_log/report", [this](RecordedRequest& r) { return AdLog(r); });
  Handle("logmonitor", "*sdk_api!getCaid.action", [this](RecordedRequest& r) { return Caid(r); });
  Handle("logmonitor", "*sdk_log!add*Log.action",
         [this](RecordedRequest& r) { return AttributionLog(r); });
  Handle("logmonitor", "*qvreport", [this](RecordedRequest& r) { return NetReport(r); });
  Handle("logmonitor", "*heartbeat!report.action",
         [this](RecordedRequest& r) { return HeartBeat(r); });
  Handle("misc", "cityjson", [](RecordedRequest& r) {
    r.verdict.headersOk = r.method == "GET";
    Reply reply;
    // A JavaScript assignment, not JSON, so the client cannot parse the body as it stands.
    reply.body =
        "var returnCitySN = {\"cip\": \"203.0.113.7\", \"cid\": \"110000\", "
        "\"cname\": \"北京市\"};";
    reply.contentType = "application/javascript";
    return reply;
  });
  // The plain-text address echo: the caller's outer address and a line feed.
  Handle("misc", "ip", [](RecordedRequest& r) {
    r.verdict.headersOk = r.method == "GET";
    Reply reply;
    reply.body = "203.0.113.8\n";
    reply.contentType = "text/plain";
    return reply;
  });
  // The customer-service VIP lookup, on the web proxy (and the miscellaneous host).
  for (const char* service : {"logmonitor", "misc"}) {
    Handle(service, "crm/vip/is_vip", [this](RecordedRequest& r) { return VipLookup(r); });
  }
  // The area-code list's configuration and the list it names (GET, over TLS).
  Handle("misc", "area/config.json", [this](RecordedRequest& r) {
    r.verdict.headersOk = r.method == "GET" && r.tls;
    if (!r.verdict.headersOk)
      r.verdict.problems.push_back("the area configuration wants a TLS GET");
    Reply reply;
    // Made while answering, because the port in BaseUrl is not yet known when the endpoint is
    // installed.
    reply.json = Value{{"ver", 1}, {"url", BaseUrl("misc") + "area/area.json"}, {"open", "1"}};
    return reply;
  });
  Handle("misc", "area/area.json", [](RecordedRequest& r) {
    r.verdict.headersOk = r.method == "GET" && r.tls;
    if (!r.verdict.headersOk) r.verdict.problems.push_back("the area list wants a TLS GET");
    Reply reply;
    reply.json = Value::array({Value{{"area", "86"}, {"name", "中国大陆"}},
                               Value{{"area", "852"}, {"name", "中国香港"}},
                               Value{{"area", "1"}, {"name", "美国/加拿大"}}});
    return reply;
  });
  // The image captcha: a picture of its own for every identifier (GET, over TLS).
  Handle("member", "captcha/get.do", [](RecordedRequest& r) {
    r.fields = ParseForm(r.query);
    if (r.method != "GET") r.verdict.problems.push_back("method " + r.method + ", not GET");
    if (!r.tls) r.verdict.problems.push_back("the captcha picture was fetched without TLS");
    const std::string id = Field(r.fields, "id");
    if (id.empty()) r.verdict.problems.push_back("no id in the query");
    r.verdict.headersOk = r.verdict.problems.empty();
    const Bytes png = ServiceServer::CaptchaPng(id);
    Reply reply;
    reply.body = std::string(png.begin(), png.end());
    reply.contentType = "image/png";
    return reply;
  });
  // The captcha page of the static host: its script posts the two messages the tests post.
  Handle("misc", "SDKCaptcha/AliCaptcha.html", [](RecordedRequest& r) {
    r.verdict.headersOk = r.method == "GET" && r.tls;
    if (!r.verdict.headersOk) r.verdict.problems.push_back("the captcha page wants a TLS GET");
    Reply reply;
    reply.body =
        "<html><head><title>captcha</title></head><body><script>"
        "function done(p){window.webkit.messageHandlers.successCallback.postMessage(p);}"
        "function closed(){window.webkit.messageHandlers.closeCallback.postMessage({});}"
        "</script></body></html>";
    reply.contentType = "text/html";
    return reply;
  });
  // The community's entry and red dot (GET, over TLS): the token comes in the "token" header;
  // one in the query is refused.
  for (const char* path : {"api/micro/login/enter_info", "api/micro/micro_red/enter_position"}) {
    Handle("misc", path, [this, path](RecordedRequest& r) {
      r.fields = ParseForm(r.query);
      auto& v = r.verdict;
      if (r.method != "GET" || !r.tls) v.problems.push_back("the community wants a TLS GET");
      Reply reply;
      // Refuses before the header is looked at, and notes a problem. A missing token, by contrast,
      // is answered with code 4002 and adds no problem, so a test of the signed-out state can
      // still call ExpectNoProblems.
      if (r.fields.contains("token")) {
        v.problems.push_back("a token in the query");
        reply.json = Value{{"code", 4001}, {"msg", "令牌不可放在地址中"}};
        return reply;
      }
      const std::string token = r.Header("token").value_or("");
      v.headersOk = v.problems.empty() && !token.empty();
      if (token.empty()) {
        reply.json = Value{{"code", 4002}, {"msg", "请先登录"}};
      } else if (std::string_view(path).find("enter_info") != std::string_view::npos) {
        reply.json =
            Value{{"code", 2000}, {"data", {{"enterUrl", BaseUrl("misc") + "community/home"}}}};
      } else {
        reply.json = Value{{"code", 2000}, {"data", {{"isShow", true}}}};
      }
      return reply;
    });
  }
  Handle("misc", "probe", [](RecordedRequest& r) {
    r.verdict.headersOk = true;
    Reply reply;
    reply.body = "<html><title>probe</title></html>";
    reply.contentType = "text/html";
    return reply;
  });
  // After the login host's catch-all, so that they win.
  InstallOverseasEndpoints();
  InstallBindingEndpoints();
  InstallWebPages();
}

// Checks method and headers, opens the body, runs the field and record checks on the clear object
// and asks AccountAnswer for the reply. Status and message go back readable, data encrypted. A
// body that does not open is noted as a problem and gets status "0" with an encrypted empty
// object.
Reply ServiceServer::AccountJson(RecordedRequest& r) {
  auto& v = r.verdict;
  if (!IsPost(r)) v.problems.push_back("method " + r.method + ", not POST");
  const auto type = r.Header("Content-Type").value_or("");
  std::optional<std::string> game, un;
  std::optional<std::optional<std::string>> expectedUn;
  std::vector<std::string> fields;
  {
    // The expectations are copied and the lock is released, because RecordChecks and Verify below
    // take it again.
    std::lock_guard lock(mutex_);
    game = game_;
    expectedUn = un_;
    for (const auto& [pattern, f] : expectedFields_) {
      if (Matches(pattern, r.path)) fields = f;
    }
  }
  // Taken after the method check, so a wrong method is a problem but does not clear headersOk.
  const std::size_t before = v.problems.size();
  if (type != "application/json") v.problems.push_back("Content-Type \"" + type + "\"");
  // An absent header is an empty optional and differs from the expected text, so leaving it out is
  // reported as well.
  if (game && r.Header("Qv_aid") != game) v.problems.push_back("Qv_aid is not " + *game);
  if (r.Header("Qv_uid") != "0") v.problems.push_back("Qv_uid is not \"0\"");
  if (r.Header("Qv_kid") != "v3.0.0") v.problems.push_back("Qv_kid is not \"v3.0.0\"");
  if (expectedUn && r.Header("un") != *expectedUn) {
    v.problems.push_back(*expectedUn ? "un is not " + **expectedUn : std::string("un was sent"));
  }
  v.headersOk = v.problems.size() == before;
  if (auto opened = AesB64Open(r.body)) {
    v.decrypted = true;
    r.fields = *opened;
    for (const auto& f : fields) {
      if (!opened->contains(f)) v.problems.push_back("no field " + f);
    }
    if (RecordChecks()) {
      // The opened object is passed on as text, which begins with '{' and so is read as JSON. A
      // path without a JSON table gives an empty record, and the problems found there are not
      // taken over.
      Verdict record = Verify(r.path, opened->dump());
      if (!record.record.empty()) {
        v.record = record.record;
        v.problems.insert(v.problems.end(), record.problems.begin(), record.problems.end());
      }
    }
  } else {
    v.problems.push_back("the body does not decrypt to a JSON object");
  }
  const Value answer = v.decrypted ? AccountAnswer(r) : Value{{"status", "0"}, {"message", ""}};
  Reply reply;
  reply.json = Value{{"status", answer.value("status", std::string("0"))},
                     {"message", answer.value("message", std::string())},
                     {"data", AesB64(answer.value("data", Value::object()))}};
  return reply;
}

// Uses one of two checks: a rule from AddSignRule when one fits, the last added winning, or else
// the built-in tables through Verify. When Verify names no record, its problems are not taken
// over. The answer is the same whatever the outcome; only the verdict differs.
Reply ServiceServer::SignedForm(RecordedRequest& r) {
  auto& v = r.verdict;
  if (!IsPost(r)) v.problems.push_back("method " + r.method + ", not POST");
  r.fields = ParseForm(r.body);
  v.headersOk = true;
  std::optional<SignRule> rule;
  {
    std::lock_guard lock(mutex_);
    for (const auto& s : signRules_) {
      if (Matches(s.pattern, r.path)) rule = s;
    }
  }
  if (rule) {
    // Two fields with values a and b sign as "(a|b%salt%date)", using the decoded values. An
    // absent field is signed as an empty text here, where VerifyForm uses "(null)".
    std::string text = "(";
    for (std::size_t i = 0; i < rule->fields.size(); ++i) {
      if (i) text += "|";
      text += Field(r.fields, rule->fields[i].c_str());
    }
    text += "%" + SecretText(rule->saltSetting.c_str()) + "%" + Today() + ")";
    v.signatureOk = Field(r.fields, rule->signField.c_str()) == Md5Hex(text);
    if (!v.signatureOk) v.problems.push_back("the " + rule->signField + " does not verify");
  } else if (RecordChecks()) {
    Verdict record = Verify(r.path, r.body);
    if (!record.record.empty()) {
      v.record = record.record;
      v.signatureOk = record.signatureOk;
      v.problems.insert(v.problems.end(), record.problems.begin(), record.problems.end());
    }
  }
  Reply reply;
  reply.json = Value{{"status", "1"}, {"message", "{}"}};
  return reply;
}

// Unlike SignedForm, takes over the problems even when no record fits, so an unknown registration
// form is reported.
Reply ServiceServer::Registration(RecordedRequest& r) {
  auto& v = r.verdict;
  if (!IsPost(r)) v.problems.push_back("method " + r.method + ", not POST");
  r.fields = ParseForm(r.body);
  v.headersOk = true;
  if (RecordChecks()) {
    Verdict record = Verify(r.path, r.body);
    v.record = record.record;
    v.signatureOk = record.signatureOk;
    v.problems.insert(v.problems.end(), record.problems.begin(), record.problems.end());
  }
  Reply reply;
  reply.json = RegistrationAnswer(r);
  return reply;
}

// The signed text is "sid%date%salt", without parentheses and with the date before the salt, the
// reverse of the login forms. An empty salt fails the sign even if the digest would match.
Reply ServiceServer::VipLookup(RecordedRequest& r) {
  auto& v = r.verdict;
  if (!IsPost(r)) v.problems.push_back("method " + r.method + ", not POST");
  r.fields = ParseForm(r.body);
  v.headersOk = v.problems.empty();
  const std::string sid = Field(r.fields, "sid");
  if (sid.empty()) v.problems.push_back("no sid");
  const std::string salt = SecretText("sdk.vip_salt");
  v.signatureOk =
      !salt.empty() && Field(r.fields, "sign") == Md5Hex(sid + "%" + Today() + "%" + salt);
  if (!v.signatureOk) v.problems.push_back("the sign does not verify");
  Reply reply;
  reply.json = Value{{"status", 100},
                     {"message", "success"},
                     {"data", {{"zhichiKfId", "kf-vip-7"}, {"ios_overflow", "1"}}}};
  return reply;
}

// inet_pton takes only full dotted IPv4, so an empty or missing ip is reported too. The country
// comes from SetCountry whatever the address.
Reply ServiceServer::IpCountry(RecordedRequest& r) {
  r.fields = ParseForm(r.query);
  const std::string ip = Field(r.fields, "ip");
  in_addr_t parsed{};
  if (r.method != "GET") r.verdict.problems.push_back("method " + r.method + ", not GET");
  if (::inet_pton(AF_INET, ip.c_str(), &parsed) != 1) {
    r.verdict.problems.push_back("ip \"" + ip + "\" is no IPv4 address");
  }
  r.verdict.headersOk = r.verdict.problems.empty();
  std::lock_guard lock(mutex_);
  Reply reply;
  reply.json = Value{{"status", "success"}, {"data", country_}};
  return reply;
}

// Depends on the identifier alone, so a test can work out the expected picture itself and compare
// it with the one served. A failed drawing gives no bytes.
Bytes ServiceServer::CaptchaPng(const std::string& id) {
  // The identifier's digest picks the colour, so two identifiers give two pictures.
  const Md5Digest digest = Md5(std::string_view(id));
  const auto picture = Image::Filled({kCaptchaWidth, kCaptchaHeight}, 1,
                                     Color::FromRgb255(digest[0], digest[1], digest[2]));
  return picture ? picture->EncodePng() : Bytes{};
}

// The method must be POST, yet the parameters are read from the query and not from the body.
Reply ServiceServer::CaptchaMode(RecordedRequest& r) {
  if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
  r.fields = ParseForm(r.query);
  if (Field(r.fields, "sys").empty()) r.verdict.problems.push_back("no sys in the query");
  r.verdict.headersOk = r.verdict.problems.empty();
  Reply reply;
  reply.json = Value{{"status", "1"}, {"type", ""}, {"data", "2"}, {"message", ""}};
  return reply;
}

Reply ServiceServer::ConfigFile(RecordedRequest& r) {
  if (r.method != "GET") r.verdict.problems.push_back("method " + r.method + ", not GET");
  if (!r.tls) r.verdict.problems.push_back("the configuration was fetched without TLS");
  r.verdict.headersOk = r.verdict.problems.empty();
  Value record;
  {
    // Copied under the lock, so the encryption in Make runs without holding it.
    std::lock_guard lock(mutex_);
    record = configRecord_;
  }
  Reply reply;
  if (record.is_null()) {
    reply.status = 404;
    reply.body = "no configuration";
    reply.contentType = "text/plain";
    return reply;
  }
  reply.json = ConfigFixture::Make(record);
  return reply;
}

Reply ServiceServer::AdConfig(RecordedRequest& r) {
  if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
  r.fields = ParseForm(r.body);
  // The values are run together without a separator: gameCode "g1" and channel "c2" sign as "g1c2"
  // followed by the salt.
  const std::string expected = Md5Hex(Field(r.fields, "gameCode") + Field(r.fields, "channel") +
                                      SecretText("sdk.logmonitor_salt"));
  r.verdict.signatureOk = Field(r.fields, "sign") == expected;
  if (!r.verdict.signatureOk) r.verdict.problems.push_back("the sign does not verify");
  r.verdict.headersOk = true;
  Reply reply;
  reply.json = Value{{"status", "success"}, {"message", ""}};
  return reply;
}

namespace {

// A log form's JSON "params" field as an object, with a problem noted when it is none.
Value ParamsOf(RecordedRequest& r) {
  auto params = platform::phone::ParseJsonBounded(Field(r.fields, "params"), 1 << 20);
  if (!params || !params->is_object()) {
    r.verdict.problems.push_back("\"params\" is no JSON object");
    // An empty object lets the handler go on: its fields read as empty texts, so the sign check
    // then fails as well.
    return Value::object();
  }
  return *params;
}

// Must come before ParamsOf and the sign checks, because it fills r.fields from the body. The
// content type is tested by its beginning, so a charset after it is accepted. A request without
// HTTPS is a problem but does not clear headersOk.
void CheckForm(RecordedRequest& r) {
  if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
  const auto type = r.Header("Content-Type").value_or("");
  r.verdict.headersOk = type.starts_with("application/x-www-form-urlencoded");
  if (!r.verdict.headersOk) r.verdict.problems.push_back("content type " + type);
  if (!r.tls) r.verdict.problems.push_back("not over HTTPS");
  r.fields = ParseForm(r.body);
}

// signed_ is the complete text, salt included, in the order the endpoint calls for. The underscore
// is there because `signed` is a keyword.
void CheckSign(RecordedRequest& r, const std::string& sign, const std::string& signed_) {
  r.verdict.signatureOk = sign == Md5Hex(signed_);
  if (!r.verdict.signatureOk) r.verdict.problems.push_back("the sign does not verify");
}

Reply Success() {
  Reply reply;
  reply.json = Value{{"status", "success"}, {"message", ""}};
  return reply;
}

// The analytics receiver, the search-ads exchanges and the content check.
void InstallReportingEndpoints(ServiceServer& server) {
  server.Handle("attrib", "*sync_data", [](RecordedRequest& r) {
    CheckForm(r);
    // No sign is checked for this endpoint, so the flag is set outright and only the JSON in
    // "data" is tested.
    r.verdict.signatureOk = true;
    if (!platform::phone::ParseJsonBounded(Field(r.fields, "data"), 1 << 20)) {
      r.verdict.problems.push_back("\"data\" is no JSON");
    }
    Reply reply;
    reply.json = Value{{"code", 0}, {"msg", ""}};
    return reply;
  });
  server.Handle("attrib", "asa/adservices/api", [](RecordedRequest& r) {
    if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
    r.verdict.headersOk = r.Header("Content-Type").value_or("").starts_with("application/json");
    if (!r.verdict.headersOk) r.verdict.problems.push_back("not a JSON body");
    const auto body = platform::phone::ParseJsonBounded(r.body, 1 << 20);
    if (body && body->is_object()) r.fields = *body;
    r.verdict.signatureOk = !Field(r.fields, "token").empty();
    if (!r.verdict.signatureOk) r.verdict.problems.push_back("no \"token\"");
    Reply reply;
    reply.json = Value{{"success", true},
                       {"data",
                        {{"attribution", true},
                         {"orgId", 40669820},
                         {"campaignId", 542370539},
                         {"conversionType", "Download"},
                         {"clickDate", "2021-03-04T05:06Z"},
                         {"adGroupId", 542317095},
                         {"countryOrRegion", "CN"},
                         {"keywordId", 87675432},
                         {"creativeSetId", 542317136}}}};
    return reply;
  });
  server.Handle("logmonitor", "*sdk_log!mdSearchAdData.action", [](RecordedRequest& r) {
    CheckForm(r);
    const Value params = ParamsOf(r);
    CheckSign(
        r, Field(params, "sign"),
        Field(params, "gameCode") + SecretText("sdk.adclient_salt") + Field(params, "createDate"));
    // Puts the parsed object in place of the JSON text, so a test can read single members. It must
    // follow ParamsOf, which parses the text.
    r.fields["params"] = params;
    return Success();
  });
  server.Handle("member", "common/sensitive/detection/*", [](RecordedRequest& r) {
    if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
    r.verdict.headersOk = r.Header("Content-Type").value_or("").starts_with("application/json");
    if (!r.verdict.headersOk) r.verdict.problems.push_back("not a JSON body");
    if (!r.tls) r.verdict.problems.push_back("not over HTTPS");
    const auto body = platform::phone::ParseJsonBounded(r.body, 1 << 20);
    if (body && body->is_object()) r.fields = *body;
    CheckSign(
        r, Field(r.fields, "sign"),
        Field(r.fields, "game") + Field(r.fields, "sid") + "%" + SecretText("sdk.wordfilter_salt"));
    Reply reply;
    reply.json = Value{{"status", 0}, {"data", {{"code", 1}, {"yd", "1"}}}};
    return reply;
  });
}
}  // namespace

// The MG logs: the activation log and any log without an "accountName" sign the game code,
// the others the account name, each with the log salt and the creation date.
Reply ServiceServer::MgLog(RecordedRequest& r) {
  CheckForm(r);
  const Value params = ParamsOf(r);
  // The path decides first: an activation log signs the game code even when it carries an
  // accountName.
  const bool activation = r.path.find("addMgActivateLog") != std::string::npos;
  const std::string signedName = activation || !params.contains("accountName")
                                     ? Field(params, "gameCode")
                                     : Field(params, "accountName");
  CheckSign(r, Field(params, "sign"),
            signedName + SecretText("sdk.logmonitor_salt") + Field(params, "createDate"));
  // extend may come as a JSON text or as an object: Field dumps the latter, and both then parse
  // the same way.
  const auto extend = platform::phone::ParseJsonBounded(Field(params, "extend"), 1 << 20);
  if (!extend || !extend->is_object() || !extend->contains("new_caid")) {
    r.verdict.problems.push_back("\"extend\" lacks the CAID values");
  }
  r.fields["params"] = params;
  return Success();
}

// The attribution logs: a sign over the account name (the registration log) or the game code,
// the salt and the day.
Reply ServiceServer::AttributionLog(RecordedRequest& r) {
  CheckForm(r);
  const Value params = ParamsOf(r);
  const bool registration = r.path.find("addRegisterLog") != std::string::npos;
  CheckSign(r, Field(params, "sign"),
            Field(params, registration ? "accountName" : "gameCode") +
                SecretText("sdk.logmonitor_salt") + Field(params, "createDate"));
  r.fields["params"] = params;
  return Success();
}

Reply ServiceServer::NetReport(RecordedRequest& r) {
  CheckForm(r);
  r.verdict.signatureOk = true;
  if (!r.fields.contains("parm")) r.verdict.problems.push_back("no \"parm\"");
  Reply reply;
  reply.json = Value{{"ret", "0"}};
  return reply;
}

Reply ServiceServer::ConsentLog(RecordedRequest& r) {
  CheckForm(r);
  const Value params = ParamsOf(r);
  CheckSign(r, Field(params, "sign"), Field(params, "updateTime") + SecretText("sdk.gdpr_salt"));
  r.fields["params"] = params;
  return Success();
}

Reply ServiceServer::AdLog(RecordedRequest& r) {
  CheckForm(r);
  const std::string sid = Field(r.fields, "sid");
  const std::string channel = Field(r.fields, "channel");
  // sid and channel enter the signed text twice: gameCode "g", sid "s" and channel "c" give
  // "gscsc" followed by the salt.
  CheckSign(r, Field(r.fields, "sign"),
            Field(r.fields, "gameCode") + sid + channel + sid + channel +
                SecretText("sdk.logmonitor_salt"));
  return Success();
}

Reply ServiceServer::Caid(RecordedRequest& r) {
  CheckForm(r);
  r.verdict.signatureOk = true;
  for (const char* field :
       {"bootTimeInSec", "countryCode", "language", "deviceName", "systemVersion", "machine",
        "carrierInfo", "memory", "disk", "sysFileTime", "model", "timeZone"}) {
    // Presence alone is tested, so an empty value passes.
    if (!r.fields.contains(field)) r.verdict.problems.push_back(std::string("no ") + field);
  }
  Reply reply;
  reply.json = Value{{"status", 0},
                     {"data", Value::array({{{"version", "3"}, {"caid", "c3-test"}},
                                            {{"version", "12"}, {"caid", "c12-test"}}})}};
  return reply;
}

// The heartbeat: a multipart form whose sign is MD5(sid, game, channel, timestamp, salt).
Reply ServiceServer::HeartBeat(RecordedRequest& r) {
  if (!IsPost(r)) r.verdict.problems.push_back("method " + r.method + ", not POST");
  const std::string type = r.Header("Content-Type").value_or("");
  constexpr std::string_view kType = "multipart/form-data;boundary=";
  // There must be no space after ';', and the boundary must have 14 characters: with a prefix of
  // 29 that makes 43 in all. Any further parameter would break the length.
  r.verdict.headersOk = type.starts_with(kType) && type.size() == kType.size() + 14;
  if (!r.verdict.headersOk) r.verdict.problems.push_back("content type " + type);
  // Already filled from the parts by the handler made in the constructor, so ParseForm is not
  // called here.
  const Value& f = r.fields;
  for (const char* name : {"sid", "gameCode", "type", "channel", "gameType", "loginType", "imei",
                           "timestamp", "sign"}) {
    if (!f.contains(name)) r.verdict.problems.push_back(std::string("no part ") + name);
  }
  r.verdict.signatureOk =
      Field(f, "sign") == Md5Hex(Field(f, "sid") + Field(f, "gameCode") + Field(f, "channel") +
                                 Field(f, "timestamp") + SecretText("sdk.logmonitor_salt"));
  if (!r.verdict.signatureOk) r.verdict.problems.push_back("the sign does not verify");
  Reply reply;
  reply.json = Value{{"status", "success"}, {"message", ""}};
  return reply;
}

Reply ServiceServer::SkanQuery(RecordedRequest& r) {
  if (r.method != "GET") r.verdict.problems.push_back("method " + r.method + ", not GET");
  r.fields = ParseForm(r.query);
  const std::string timestamp = Field(r.fields, "timestamp");
  // Milliseconds cut to whole seconds end in "000". At least one character must come before them,
  // so "1000" passes and "000" alone does not.
  if (timestamp.size() < 4 || !timestamp.ends_with("000")) {
    r.verdict.problems.push_back("the timestamp \"" + timestamp + "\" is not whole seconds");
  }
  const std::string key = SecretText("sdk.skan_hmac_key");
  // The parameter names are part of the signed text and gameCode comes first, whatever the order
  // in the query; the values are the decoded ones. The sign is upper-case hex, unlike the MD5
  // signs of the other endpoints here.
  const std::string text = "gameCode=" + Field(r.fields, "gameCode") + "&timestamp=" + timestamp;
  const std::string expected =
      platform::phone::HexUpper(platform::phone::HmacSha1(AsBytes(key), AsBytes(text)));
  r.verdict.signatureOk = Field(r.fields, "sign") == expected;
  if (!r.verdict.signatureOk) r.verdict.problems.push_back("the sign does not verify");
  r.verdict.headersOk = true;
  Value model;
  {
    std::lock_guard lock(mutex_);
    model = skanModel_;
  }
  // Without a model from SetSkanModel, one with both switches on and no events is made, carrying
  // the request's own gameCode.
  if (model.is_null()) {
    model = Value{{"converValuesSwitch", 1},        {"installVerSwitch", 1},
                  {"gameName", "deposits"},         {"gameCode", Field(r.fields, "gameCode")},
                  {"converValuesWindowPeriod", 24}, {"eventList", Value::array()}};
  }
  Reply reply;
  reply.json = Value{{"status", 0}, {"data", model}};
  return reply;
}

}  // namespace platform::phone::testing_support
