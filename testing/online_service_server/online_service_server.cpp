/*
 * Runs a loopback HTTP or HTTPS server whose worker threads record each request, choose a reply
 * and send it, possibly late or cut off. Each request is recorded first, then offered to queued
 * replies, standing handlers, prefix handlers and finally the built-in service behaviour, where
 * the first taker decides. Scripts, recorded requests and built-in state share one mutex. It is
 * not recursive, so it is released before a handler runs and before one locking method calls
 * another. The constructor returns once the listening loop runs, and the destructor wakes delayed
 * replies before it joins the thread.
 */
#include "testing/online_service_server/online_service_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "frontend/app/online_service_protocol.h"

namespace testing_support {
namespace {

using frontend::OnlineServiceProtocol;
using ProtocolJson = OnlineServiceProtocol::Json;

// The parameter is unsigned char because std::tolower has undefined behaviour for negative values,
// which a plain char above 0x7F can be.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Base64 of the URL alphabet without padding (the token's parts), or of the standard alphabet
// with padding.
std::string Base64Of(std::string_view bytes, bool url) {
  // Both alphabets agree on the first 62 characters and differ in the last two, so one loop serves
  // both forms.
  const std::string_view kAlphabet =
      url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
          : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  // The buffer is not cleared between bytes: old bits shift out at the top, and the 0x3F mask
  // picks just the six wanted. For the single byte 0x4D, bits goes to 8, then 0x4D >> 2 = 19 gives
  // 'T' and two bits remain.
  for (unsigned char c : bytes) {
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(buffer >> bits) & 0x3Fu];
    }
  }
  // Leftover bits are moved to the top of a last six-bit group with zeros below. Continuing with
  // 0x4D, (0x4D << 4) & 0x3F = 16 gives 'Q', so the result is "TQ" for the URL form and "TQ==" for
  // the padded one. Empty input gives an empty string.
  if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3Fu];
  while (!url && out.size() % 4 != 0) out += '=';
  return out;
}

std::string Base64Url(std::string_view bytes) { return Base64Of(bytes, true); }

// The key and self-signed certificate of one HTTPS server: EC P-256, valid for a day, for
// 127.0.0.1 and localhost, usable as its own trust anchor.
struct Credentials {
  // Owns both objects. They are filled in place through a reference, because a copy would free the
  // same pointers twice. The free functions accept null, so a partly filled pair is released
  // correctly when MakeCredentials throws.
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  ~Credentials() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

// Adds one extension, given in OpenSSL's configuration syntax. The certificate must already hold
// its public key and names, since a value such as "hash" is computed from the certificate in the
// context.
void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) throw std::runtime_error("OnlineServiceServer: certificate extension");
  // X509_add_ext stores a copy, so the extension made here still has to be freed. The position -1
  // appends it.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// The order matters: the public key goes in before the subject key identifier that hashes it, and
// the signature comes last because it covers everything before it. On a throw, the caller's
// Credentials frees what was made.
void MakeCredentials(Credentials& out, const std::string& certifiedName) {
  out.key = EVP_EC_gen("P-256");
  out.cert = X509_new();
  if (out.key == nullptr || out.cert == nullptr) {
    throw std::runtime_error("OnlineServiceServer: key generation failed");
  }
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(out.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(out.cert), 1);
  // Starting a minute in the past keeps a small clock difference from making the new certificate
  // "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(out.cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(out.cert), 24 * 3600);
  X509_set_pubkey(out.cert, out.key);
  X509_NAME* name = X509_get_subject_name(out.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equal to subject makes the certificate self-signed. Together with CA:TRUE and
  // keyCertSign below, this lets a client use it as its own trust anchor.
  X509_set_issuer_name(out.cert, name);
  AddExtension(out.cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(out.cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
  const std::string names =
      certifiedName.empty() ? std::string("IP:127.0.0.1,DNS:localhost") : "DNS:" + certifiedName;
  AddExtension(out.cert, NID_subject_alt_name, names.c_str());
  AddExtension(out.cert, NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's size, so zero means failure.
  if (X509_sign(out.cert, out.key, EVP_sha256()) == 0) {
    throw std::runtime_error("OnlineServiceServer: certificate signing failed");
  }
}

std::string ToPem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // The pointer refers to the BIO's own buffer, so the text must be copied into the string before
  // BIO_free.
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return pem;
}

RecordedRequest Record(const httplib::Request& req) {
  RecordedRequest r;
  r.method = req.method;
  r.path = req.path;
  for (const auto& [name, value] : req.params) r.params.emplace_back(name, value);
  // Header names are case-insensitive in HTTP. Lower-casing them here and the searched name in
  // Header makes lookups independent of how the client wrote them.
  for (const auto& [name, value] : req.headers) r.headers.emplace(Lower(name), value);
  r.body = req.body;
  return r;
}

// Returns an empty string both for a missing member and for one that is not a string, so callers
// need just one test and get<std::string> cannot throw on the type.
std::string JsonText(const nlohmann::json& body, std::string_view member) {
  const auto it = body.find(member);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
  const auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

std::string RecordedRequest::Param(std::string_view name) const {
  for (const auto& [n, v] : params) {
    if (n == name) return v;
  }
  return {};
}

bool RecordedRequest::HasParam(std::string_view name) const {
  return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == name; });
}

OnlineServiceServer::OnlineServiceServer(Scheme scheme, std::string certifiedName)
    : scheme_(scheme) {
  // The credentials live just for this block. The PEM copy is taken here because it is what
  // CertificatePem hands to clients later.
  if (scheme == Scheme::Https) {
    Credentials credentials;
    MakeCredentials(credentials, certifiedName);
    certificatePem_ = ToPem(credentials.cert);
    // The server context takes its own references to the key and the certificate.
    server_ = std::make_unique<httplib::SSLServer>(credentials.cert, credentials.key);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("OnlineServiceServer: server set-up failed");

  // Every method and path comes to one handler, which reads the body itself.
  const auto respond = [this](const httplib::Request& req, httplib::Response& res, std::string body,
                              std::vector<RecordedRequest::Part> parts) {
    RecordedRequest request = Record(req);
    request.body = std::move(body);
    request.parts = std::move(parts);
    {
      // The request is recorded before the reply is chosen or delayed, so a test can see it while
      // the client still waits. The lock ends with this block because Answer takes the same mutex.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const ScriptedReply reply = Answer(request);
    // The delay holds this worker thread alone; Wait gives up the mutex while it sleeps, so other
    // requests go on being answered.
    if (reply.delaySeconds > 0.0) Wait(reply.delaySeconds);
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.drop) {
      // Announces one byte more than it ever sends; the provider's refusal closes the socket.
      res.set_content_provider(reply.body.size() + 1, reply.contentType,
                               [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    } else {
      res.set_content(reply.body, reply.contentType);
    }
  };
  // GET and OPTIONS requests use the plain handler. The library also routes HEAD through the GET
  // handlers, which is why Answer maps the method.
  const httplib::Server::Handler handler = [respond](const httplib::Request& req,
                                                     httplib::Response& res) {
    respond(req, res, req.body, {});
  };
  const httplib::Server::HandlerWithContentReader reading =
      [respond](const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader) {
        std::string body;
        std::vector<RecordedRequest::Part> parts;
        if (req.is_multipart_form_data()) {
          // The first callback runs once at the start of each part, the second for each piece of
          // its content. parts.back() is therefore the part being read, and content is appended
          // because it may arrive in several pieces.
          reader(
              [&parts](const httplib::MultipartFormData& part) {
                parts.push_back({part.name, part.filename, part.content_type, {}});
                return true;
              },
              [&parts](const char* data, std::size_t size) {
                parts.back().content.append(data, size);
                return true;
              });
        } else {
          reader([&body](const char* data, std::size_t size) {
            body.append(data, size);
            return true;
          });
        }
        respond(req, res, std::move(body), std::move(parts));
      };
  // The patterns are regular expressions that match any path; the choice by path happens in
  // Answer, so scripts can be changed while the server runs.
  server_->Get(".*", handler);
  server_->Post(".*", reading);
  server_->Put(".*", reading);
  server_->Patch(".*", reading);
  server_->Delete(".*", reading);
  server_->Options(".*", handler);
  // One request per connection: a kept-alive connection would hold a worker, and the stop,
  // until its idle time-out.
  server_->set_keep_alive_max_count(1);

  // Binding happens before the thread starts, so the port is known, and a failure is thrown to the
  // caller, before anything listens. The library reports failure as a negative number.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("OnlineServiceServer: no loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

OnlineServiceServer::~OnlineServiceServer() {
  {
    // The flag is set under the mutex so that a thread in Wait cannot test it, miss the
    // notification and then sleep for its full delay.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  // The listening loop waits for its workers when it ends, so the notification above has to come
  // first; otherwise the join would last as long as the longest pending delay.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string OnlineServiceServer::BaseUrl() const {
  return std::string(scheme_ == Scheme::Https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_);
}

void OnlineServiceServer::SetReply(std::string method, std::string path, ScriptedReply reply) {
  // A fixed reply is stored as a handler that ignores the request and returns a fresh copy each
  // time. It replaces an earlier standing reply or handler for the same key but leaves queued
  // replies in place.
  SetHandler(std::move(method), std::move(path),
             [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void OnlineServiceServer::QueueReply(std::string method, std::string path, ScriptedReply reply) {
  std::lock_guard lock(mutex_);
  // operator[] creates the entry when needed, so a reply can be queued without a standing one.
  // Once the queue is empty, such an entry answers nothing and Answer searches on.
  scripts_[{std::move(method), std::move(path)}].queued.push_back(std::move(reply));
}

void OnlineServiceServer::SetHandler(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  scripts_[{std::move(method), std::move(path)}].standing = std::move(handler);
}

void OnlineServiceServer::ClearScripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

std::vector<RecordedRequest> OnlineServiceServer::Requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, because worker threads may append to the list at any
  // moment.
  return requests_;
}

std::vector<RecordedRequest> OnlineServiceServer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& r : requests_) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

void OnlineServiceServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void OnlineServiceServer::SetTokenLifetime(int64_t seconds) {
  std::lock_guard lock(mutex_);
  // Applies to tokens issued from now on. A negative value puts the expiry in the past, which
  // yields an already expired token.
  tokenLifetime_ = seconds;
}

void OnlineServiceServer::SetTokenRole(std::string role) {
  std::lock_guard lock(mutex_);
  tokenRole_ = std::move(role);
}

void OnlineServiceServer::SetSdkToken(std::string userId, std::string token) {
  std::lock_guard lock(mutex_);
  sdkTokens_[std::move(userId)] = std::move(token);
}

std::string OnlineServiceServer::LastIssuedToken() const {
  std::lock_guard lock(mutex_);
  return lastToken_;
}

// Uses no server state, which lets BuiltIn call it while holding the mutex.
std::string OnlineServiceServer::MakeToken(int64_t expirySeconds, std::string_view role) {
  nlohmann::json payload;
  payload[std::string(OnlineServiceProtocol::kExpiryClaim)] = expirySeconds;
  payload[std::string(OnlineServiceProtocol::kRoleClaim)] = std::string(role);
  return Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(payload.dump()) + "." +
         Base64Url("local-test-signature");
}

std::string OnlineServiceServer::UnusedUrl() {
  // A port that was free a moment ago: bound, its number taken, then closed again.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back in network byte
  // order.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 9;  // the discard port, should the probe fail
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port);
}

ScriptedReply OnlineServiceServer::Answer(const RecordedRequest& request) {
  const std::string method = request.method == "HEAD" ? "GET" : request.method;
  // The standing handler is copied out and called after the lock is released. It may thus call the
  // server's own methods without deadlock, but it can run on several workers at once, and even
  // just after it was replaced.
  Handler standing;
  {
    std::lock_guard lock(mutex_);
    // The exact method is tried before "*". A queued reply returns at once, while a standing one
    // is just remembered, so a reply queued under "*" still goes before the standing handler of
    // the exact method.
    for (const std::string& m : {method, std::string("*")}) {
      const auto it = scripts_.find({m, request.path});
      if (it == scripts_.end()) continue;
      if (!it->second.queued.empty()) {
        ScriptedReply reply = std::move(it->second.queued.front());
        it->second.queued.pop_front();
        return reply;
      }
      if (it->second.standing && !standing) standing = it->second.standing;
    }
  }
  if (standing) return standing(request);
  Handler prefixed;
  {
    std::lock_guard lock(mutex_);
    std::size_t longest = 0;
    for (const auto& [prefix, handler] : prefixHandlers_) {
      // With prefixes "/a" and "/a/b", the path "/a/b/c" goes to the second whatever order the map
      // gives. An empty prefix has no length greater than zero and so does not match.
      if (prefix.size() > longest && request.path.rfind(prefix, 0) == 0) {
        longest = prefix.size();
        prefixed = handler;
      }
    }
  }
  if (prefixed) return prefixed(request);
  return BuiltIn(request);
}

void OnlineServiceServer::SetPrefixHandler(std::string prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  prefixHandlers_[std::move(prefix)] = std::move(handler);
}

ScriptedReply OnlineServiceServer::BuiltIn(const RecordedRequest& request) {
  // Both helpers lock the mutex themselves, so they must be called before this method takes it.
  // They return true when they have filled in the reply, even if it is a refusal.
  if (ScriptedReply reply; NameBuiltIn(request, reply)) return reply;
  if (ScriptedReply reply; StoredBuiltIn(request, reply)) return reply;
  const bool isLogin =
      request.method == "POST" && (request.path == OnlineServiceProtocol::kSdkTokenPath ||
                                   request.path == OnlineServiceProtocol::kSdkCallbackPath ||
                                   request.path == OnlineServiceProtocol::kPasswordLoginPath);
  if (isLogin) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // and so ends in the 400 reply.
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return ScriptedReply::Status(400, R"({"error":"error.bad_request"})");
    // The SDK's user name comes first, and the general name member is the fallback for bodies
    // without one.
    std::string name = JsonText(body, ProtocolJson::kSdkUserName);
    if (name.empty()) name = JsonText(body, ProtocolJson::kName);
    std::lock_guard lock(mutex_);
    if (request.path != OnlineServiceProtocol::kPasswordLoginPath) {
      // A user id is no proof: the SDK's login token of that user is.
      const std::string token = JsonText(body, ProtocolJson::kSdkToken);
      const auto expected = sdkTokens_.find(JsonText(body, ProtocolJson::kSdkUserId));
      // An empty token is refused in every case. A non-empty one must match if SetSdkToken
      // registered the user id, and is accepted as it is for an id that was not registered.
      if (token.empty() || (expected != sdkTokens_.end() && expected->second != token)) {
        return ScriptedReply::Status(401, R"({"error":"error.unknown_account"})");
      }
    }
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // Each login replaces the remembered token, so the session check stops accepting the one
    // issued before.
    lastToken_ = MakeToken(now + tokenLifetime_, tokenRole_);
    nlohmann::json reply;
    reply[std::string(ProtocolJson::kToken)] = lastToken_;
    reply[std::string(ProtocolJson::kName)] = name;
    reply[std::string(ProtocolJson::kId)] = nextUserId_;
    reply[std::string(ProtocolJson::kFlag)] = false;
    return ScriptedReply::Status(200, reply.dump());
  }
  if (request.method == "GET" && request.path == OnlineServiceProtocol::kSessionCheckPath) {
    std::lock_guard lock(mutex_);
    const std::string expected =
        std::string(OnlineServiceProtocol::kAuthorizationPrefix) + lastToken_;
    // The emptiness test keeps a header with nothing but the prefix from counting as a session
    // before the first login.
    if (!lastToken_.empty() &&
        request.Header(OnlineServiceProtocol::kAuthorizationHeader) == expected) {
      return ScriptedReply::Status(200, "true");
    }
    return ScriptedReply::Status(401, R"({"error":"error.session_expired"})");
  }
  if (request.method == "GET" && request.path.starts_with(OnlineServiceProtocol::kServerInfoPath)) {
    std::lock_guard lock(mutex_);
    nlohmann::json reply;
    reply[std::string(ProtocolJson::kDataVersion)] = dataVersion_;
    reply[std::string(ProtocolJson::kInfoNumber)] = lowestMajorVersion_;
    reply[std::string(ProtocolJson::kInfoText)] = "";
    return ScriptedReply::Status(200, reply.dump());
  }
  if (request.path == OnlineServiceProtocol::kProfilePath) {
    std::lock_guard lock(mutex_);
    if (request.method == "POST") {
      storedProfile_ = request.body;
      return ScriptedReply::Status(200, "{}");
    }
    if (request.method == "GET") {
      nlohmann::json reply = nlohmann::json::object();
      // The member is left out, not sent empty, when no profile is stored, so the reply is then
      // {}. Stored bytes are encoded with padding and the standard alphabet, unlike token parts.
      if (!storedProfile_.empty()) {
        reply[std::string(ProtocolJson::kProfileData)] = Base64Of(storedProfile_, false);
      }
      return ScriptedReply::Status(200, reply.dump());
    }
  }
  if (request.method == "POST" && request.path == OnlineServiceProtocol::kReportPath) {
    return ScriptedReply::Status(200, "{}");
  }
  return ScriptedReply::Status(404, R"({"error":"not_found"})");
}

void OnlineServiceServer::SetVersion(int32_t lowestMajorVersion, int32_t dataVersion) {
  // Both numbers change under one lock, so a version reply cannot mix an old number with a new
  // one.
  std::lock_guard lock(mutex_);
  lowestMajorVersion_ = lowestMajorVersion;
  dataVersion_ = dataVersion;
}

std::string OnlineServiceServer::StoredProfile() const {
  std::lock_guard lock(mutex_);
  return storedProfile_;
}

void OnlineServiceServer::SetStoredProfile(std::string bytes) {
  std::lock_guard lock(mutex_);
  storedProfile_ = std::move(bytes);
}

// The name check (GET kWithSdkLoginPath, the name in kSdkTextParam) and the two renames (POST
// kWithSdkLoginPath and kRenamePath, the name in the record's kAccountText): a name outside 3 to
// 12 UTF-16 units, or one of the taken names, is refused with its error key.
bool OnlineServiceServer::NameBuiltIn(const RecordedRequest& request, ScriptedReply& reply) {
  const bool check =
      request.method == "GET" && request.path == OnlineServiceProtocol::kWithSdkLoginPath;
  const bool rename =
      request.method == "POST" && (request.path == OnlineServiceProtocol::kWithSdkLoginPath ||
                                   request.path == OnlineServiceProtocol::kRenamePath);
  // Returning false leaves the reply untouched and lets BuiltIn go on to its other answers.
  if (!check && !rename) return false;
  std::string name;
  if (check) {
    name = request.Param(OnlineServiceProtocol::kSdkTextParam);
  } else {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
      reply = ScriptedReply::Status(400, R"({"error":"error.bad_request"})");
      return true;
    }
    name = JsonText(body, ProtocolJson::kAccountText);
  }
  std::size_t units = 0;
  for (const unsigned char c : name) {
    // Counts UTF-16 units from UTF-8 bytes. Continuation bytes (10xxxxxx) add nothing, and a lead
    // byte adds 1, or 2 from 0xF0 up, where the character needs a surrogate pair. "ab" plus one
    // emoji is six bytes but 1 + 1 + 2 = 4 units, so it passes the lower limit.
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  std::lock_guard lock(mutex_);
  if (units < 3 || units > 12) {
    reply = ScriptedReply::Status(400, R"({"error":"error.name_length"})");
  } else if (std::find(takenNames_.begin(), takenNames_.end(), name) != takenNames_.end()) {
    // The comparison is byte for byte, so names differing in case count as different. Length is
    // judged first: a taken name of two letters gets the length error.
    reply = ScriptedReply::Status(400, R"({"error":"error.name_taken"})");
  } else {
    nlohmann::json answer = nlohmann::json::object();
    answer[std::string(ProtocolJson::kName)] = name;
    // A mere check gets the same answer but must not change what RenamedTo reports.
    if (rename) renamedTo_ = name;
    reply = ScriptedReply::Status(200, answer.dump());
  }
  return true;
}

namespace {

// The id a path of the pattern (one "{}") names; nothing for another path or an id that is not a
// whole number.
std::optional<int32_t> StoredIdIn(std::string_view path, std::string_view pattern) {
  const std::size_t hole = pattern.find("{}");
  if (hole == std::string_view::npos) return std::nullopt;
  const std::string_view head = pattern.substr(0, hole);
  const std::string_view tail = pattern.substr(hole + 2);
  // The strict size test demands at least one character for the id and keeps head and tail from
  // overlapping, which would make the length below wrap around. For pattern "/x/{}/y" and path
  // "/x/12/y", 7 > 3 + 2 holds and the id is the 7 - 3 - 2 = 2 characters "12".
  if (path.size() <= head.size() + tail.size() || !path.starts_with(head) ||
      !path.ends_with(tail)) {
    return std::nullopt;
  }
  const std::string_view digits = path.substr(head.size(), path.size() - head.size() - tail.size());
  int32_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole text must be consumed, so "12a" is rejected, as is a number that does not fit 32
  // bits.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

std::optional<int32_t> StoredParam(const RecordedRequest& request, std::string_view name) {
  // The text is kept in a local variable because from_chars works on pointers into it. A missing
  // parameter reads as empty and gives nothing.
  const std::string text = request.Param(name);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void OnlineServiceServer::StoreReplay(int32_t id, std::string reply) {
  std::lock_guard lock(mutex_);
  storedReplays_[id] = std::move(reply);
}

void OnlineServiceServer::StoreDefinition(int32_t number, std::string definitionText) {
  std::lock_guard lock(mutex_);
  storedDefinitions_[number] = std::move(definitionText);
}

void OnlineServiceServer::StoreLevelRecord(int32_t definition, int32_t a, int32_t b,
                                           std::string record) {
  std::lock_guard lock(mutex_);
  storedRecords_[{definition, a, b}] = std::move(record);
}

bool OnlineServiceServer::StoredBuiltIn(const RecordedRequest& request, ScriptedReply& reply) {
  if (request.method != "GET") return false;
  using P = OnlineServiceProtocol;
  // Returns true even for the 404: once a path fits one of the patterns, the request is settled
  // here and not passed on.
  const auto answer = [&reply](const std::string* body) {
    reply = body ? ScriptedReply::Status(200, *body)
                 : ScriptedReply::Status(404, R"({"error":"not_found"})");
    return true;
  };
  // The pointer leads into the map itself, so it may be used just while the lock below is held;
  // answer copies the text into the reply before that ends.
  const auto find = [](const auto& stored, const auto& key) -> const std::string* {
    const auto it = stored.find(key);
    return it == stored.end() ? nullptr : &it->second;
  };
  std::lock_guard lock(mutex_);
  if (const std::optional<int32_t> id = StoredIdIn(request.path, P::kByIdAltPath)) {
    return answer(find(storedReplays_, *id));
  }
  if (const std::optional<int32_t> number = StoredIdIn(request.path, P::kCPath)) {
    const std::string* text = find(storedDefinitions_, *number);
    if (text == nullptr) return answer(nullptr);
    // The definition is sent as one JSON string, quoted and escaped, not as a nested object: the
    // text a"b becomes "a\"b". Replays and level records go out exactly as stored.
    const std::string body = nlohmann::json(*text).dump();
    return answer(&body);
  }
  if (const std::optional<int32_t> definition =
          StoredIdIn(request.path, P::Campaign::kWithParamsPath)) {
    // The key's a comes from the second parameter name and b from the first. Keep this pairing in
    // step with StoreLevelRecord, or records are looked up with the two swapped.
    const std::optional<int32_t> a = StoredParam(request, P::Campaign::kWithParamsSecondParam);
    const std::optional<int32_t> b = StoredParam(request, P::Campaign::kWithParamsFirstParam);
    if (!a || !b) return answer(nullptr);
    return answer(find(storedRecords_, std::make_tuple(*definition, *a, *b)));
  }
  return false;
}

void OnlineServiceServer::SetTakenNames(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  takenNames_ = std::move(names);
}

std::string OnlineServiceServer::RenamedTo() const {
  std::lock_guard lock(mutex_);
  return renamedTo_;
}

void OnlineServiceServer::Wait(double seconds) {
  std::unique_lock lock(mutex_);
  // Sleeping releases the mutex, and the predicate guards against spurious wake-ups. If the server
  // is already stopping, the wait returns at once.
  stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

}  // namespace testing_support
