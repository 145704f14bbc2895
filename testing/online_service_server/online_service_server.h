#pragma once

// A local stand-in for the game's online service: a cpp-httplib server on 127.0.0.1 and an
// ephemeral port, plain HTTP or HTTPS with a certificate made for this server alone (a fresh
// key in memory, never written anywhere), whose replies tests script per method and path, so
// that the client's every path - success, HTTP errors, delays, cut-off connections - runs over a
// real socket.
//
//   testing_support::OnlineServiceServer server(OnlineServiceServer::Scheme::Https);
//   WebRequest::SetTrustedCertificates(server.CertificatePem());   // trust this server only
//   server.SetReply("GET", "/status", ScriptedReply::Status(200, R"({"ok":true})"));
//   server.QueueReply("GET", "/status", ScriptedReply::Dropped());   // the next one only
//   ... requests to server.BaseUrl() + "/status" ...
//   EXPECT_EQ(server.RequestsTo("/status").size(), 2u);
//
// Paths are matched exactly, without the query (the paths of
// frontend/app/online_service_protocol.h, with ids filled in). For each request the first
// queued reply of its method and path is used up; without one the standing reply (SetReply) or
// handler (SetHandler) answers; without those, the service's built-in answer (Login and the
// session check, below), else 404 with {"error":"not_found"}. The method "*" matches every
// method. HEAD requests are answered by the GET scripts, without a body.
//
// Built in, as the online service does it: POST kSdkTokenPath, kSdkCallbackPath and
// kPasswordLoginPath answer with a session reply whose token (MakeToken) expires
// tokenLifetimeSeconds from now. The two SDK sign-ins are taken only with the SDK's login token
// in the body (Json::kSdkToken): the one SetSdkToken gave for the body's user id, else any
// non-empty text; any other is 401 {"error":"error.unknown_account"}, as the service refuses it;
// GET kSessionCheckPath answers 200 for the bearer token of the last session reply and 401
// otherwise. GET kServerInfoPath + any build tag answers the version reply (SetVersion: the lowest
// application major version the service accepts and its data version). POST kProfilePath keeps the
// body as the cloud copy of the profile, and GET kProfilePath answers it as {"data": Base64} ({}
// before the first upload). POST kReportPath (an event report) answers 200 with {}. GET
// kByIdAltPath answers the replay stored under its id (StoreReplay), GET kCPath the campaign
// definition stored under its number as a JSON text (StoreDefinition), and GET
// Campaign::kWithParamsPath the level record stored for its definition and its two parameters
// (StoreLevelRecord); one not stored answers 404. Scripts take precedence over them.
//
// Thread-safe: the server answers on its own threads; every method may be called from the test's
// thread at any time. The destructor stops the server (delayed replies are cut short).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

struct ScriptedReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // Further reply headers (a Location for a redirect, for instance).
  std::vector<std::pair<std::string, std::string>> headers;
  // Real time the server waits before it answers.
  double delaySeconds = 0.0;
  // Sends the status line and headers announcing a longer body, then closes the connection: the
  // client sees a reply cut off in the middle, a network error.
  bool drop = false;

  // Chained set-up (designated initialisers would warn about the members left out):
  //   ScriptedReply::Status(400, R"({"error":"error.name_taken"})").Delay(0.2)
  static ScriptedReply Status(int status, std::string body = {}) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
  }
  static ScriptedReply Dropped() {
    ScriptedReply reply;
    reply.drop = true;
    return reply;
  }
  ScriptedReply& Delay(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
  ScriptedReply& Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  ScriptedReply& ContentType(std::string type) {
    contentType = std::move(type);
    return *this;
  }
};

struct RecordedRequest {
  std::string method;
  std::string path;
  // The query parameters as decoded, in the order they came.
  std::vector<std::pair<std::string, std::string>> params;
  // Names lower-cased.
  std::multimap<std::string, std::string> headers;
  // The body as it came; empty for a multipart/form-data body, whose parts the server's own
  // parser took apart into `parts`.
  std::string body;
  struct Part {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
  };
  std::vector<Part> parts;

  // The first value of a header or parameter; empty when missing.
  std::string Header(std::string_view name) const;
  std::string Param(std::string_view name) const;
  bool HasParam(std::string_view name) const;
};

class OnlineServiceServer {
 public:
  enum class Scheme { Http, Https };
  using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

  // HTTPS: the certificate names 127.0.0.1 and localhost, or only `certifiedName` (a DNS name)
  // when one is given - a server whose certificate does not fit the address it is reached at.
  explicit OnlineServiceServer(Scheme scheme = Scheme::Http, std::string certifiedName = {});
  ~OnlineServiceServer();
  OnlineServiceServer(const OnlineServiceServer&) = delete;
  OnlineServiceServer& operator=(const OnlineServiceServer&) = delete;

  // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>", no trailing '/'.
  std::string BaseUrl() const;
  int Port() const { return port_; }
  Scheme scheme() const { return scheme_; }
  // HTTPS: the server's self-signed certificate (PEM), for the client to trust; empty for HTTP.
  const std::string& CertificatePem() const { return certificatePem_; }

  // The standing reply of a method and path.
  void SetReply(std::string method, std::string path, ScriptedReply reply);
  // A reply used once, before the standing one; several queue up in order.
  void QueueReply(std::string method, std::string path, ScriptedReply reply);
  // A standing handler that computes the reply from the request.
  void SetHandler(std::string method, std::string path, Handler handler);
  // A handler of every method for the paths under a prefix that no script of its own answers
  // (the longest prefix wins); ClearScripts leaves it.
  void SetPrefixHandler(std::string prefix, Handler handler);
  void ClearScripts();

  // Every request received so far, in arrival order (a dropped or delayed one counts at arrival).
  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  void ClearRequests();

  // The built-in login: the lifetime of the tokens it issues (seconds; may be negative), their
  // role claim, and the last token issued.
  void SetTokenLifetime(int64_t seconds);
  void SetTokenRole(std::string role);
  std::string LastIssuedToken() const;
  // The account service's login token of an SDK user id: that user's SDK sign-in is taken only
  // with it.
  void SetSdkToken(std::string userId, std::string token);

  // The version reply's numbers (0 and 0 until set).
  void SetVersion(int32_t lowestMajorVersion, int32_t dataVersion);
  // The cloud copy of the profile: the bytes of the last upload (empty: none).
  std::string StoredProfile() const;
  void SetStoredProfile(std::string bytes);

  // The service's stored replays (the reply body of GetByIdAlt), campaign definitions (the
  // definition's text) and level records (the reply body of the campaign's record request for
  // the definition and the parameters a and b); storing again replaces.
  void StoreReplay(int32_t id, std::string reply);
  void StoreDefinition(int32_t number, std::string definitionText);
  void StoreLevelRecord(int32_t definition, int32_t a, int32_t b, std::string record);

  // The built-in name check (GET kWithSdkLoginPath) and renames (POST kWithSdkLoginPath and
  // kRenamePath) refuse names outside 3 to 12 UTF-16 units ("error.name_length") and the taken
  // ones ("error.name_taken"); an accepted rename answers {"name": ...} and is kept.
  void SetTakenNames(std::vector<std::string> names);
  // The name of the last accepted rename; empty before one.
  std::string RenamedTo() const;

  // A token as the service issues it: header.payload.signature, each part unpadded base64url;
  // the payload holds the expiry claim (seconds since 1970) and the role claim. The signature is
  // not checked by the client and holds a fixed text.
  static std::string MakeToken(int64_t expirySeconds, std::string_view role = "player");
  // A loopback URL on which nothing listens (a connection there is refused at once).
  static std::string UnusedUrl();

 private:
  struct Script {
    std::deque<ScriptedReply> queued;
    Handler standing;
  };

  ScriptedReply Answer(const RecordedRequest& request);
  ScriptedReply BuiltIn(const RecordedRequest& request);
  bool NameBuiltIn(const RecordedRequest& request, ScriptedReply& reply);
  bool StoredBuiltIn(const RecordedRequest& request, ScriptedReply& reply);
  void Wait(double seconds);

  Scheme scheme_;
  std::string certificatePem_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Script> scripts_;
  std::map<std::string, Handler> prefixHandlers_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::string> takenNames_;
  std::string renamedTo_;
  int64_t tokenLifetime_ = 24 * 3600;
  std::string tokenRole_ = "player";
  std::string lastToken_;
  std::map<std::string, std::string> sdkTokens_;
  int32_t nextUserId_ = 1;
  int32_t lowestMajorVersion_ = 0;
  int32_t dataVersion_ = 0;
  std::string storedProfile_;
  std::map<int32_t, std::string> storedReplays_;
  std::map<int32_t, std::string> storedDefinitions_;
  std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> storedRecords_;
};

}  // namespace testing_support
