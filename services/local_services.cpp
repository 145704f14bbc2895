/*
 * Serves the online service and the account services from one HTTPS server on loopback and one
 * shared store. The constructor takes the folder, settles the shared keys and builds both
 * answerers. Start then binds the port, writes the deployment file, which needs that port, and
 * runs the listening loop on a thread until Stop. A request goes from the server's handler, which
 * picks the service from the Host header, to Handle, which holds one mutex and one store
 * transaction around the whole answer.
 */
#include "services/local_services.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "services/account_service.h"
#include "services/folder_lock.h"
#include "services/online_answers.h"
#include "services/password_hash.h"
#include "services/sdk_config_record.h"
#include "services/service_certificates.h"
#include "services/service_store.h"

namespace services {
namespace {

using Json = nlohmann::json;

spdlog::logger& ServicesLog() {
  static const base::LoggerPtr logger = base::GetLogger("LocalServices");
  return *logger;
}

// The account services' hosts, all on this machine.
constexpr const char* kAccountHosts[] = {"login",      "login2", "member", "config",
                                         "logmonitor", "attrib", "misc"};
// Begins with the dot, so joining it to "login" makes the host name and cutting it off in
// ServiceOfHost gives "login" back.
constexpr const char* kHostSuffix = ".svc.test";

// The SDK's address settings ("sdk.<name>") and where on which host each points.
struct SdkAddress {
  const char* setting;
  const char* host;
  // Written without a leading "/", since WriteDeployment puts one before it.
  const char* path;
};
constexpr SdkAddress kSdkAddresses[] = {
    {"login_host", "login", ""},
    {"logmonitor_host", "logmonitor", ""},
    {"config_host", "config", ""},
    {"f_config_host", "config", "oversea/"},
    {"captcha_url", "member", ""},
    {"member_url", "member", ""},
    {"region_probe_url", "misc", "probe"},
    {"ip_echo_url", "misc", "ip"},
    {"static_url", "misc", ""},
    {"proxy_url", "logmonitor", ""},
    {"skan_url", "attrib", "api/skan/query_detail"},
    {"analytics_url", "attrib", "ta"},
    {"ads_token_url", "attrib", "asa/adservices/api"},
    {"safe_url", "member", ""},
    {"wordlist_config_url", "misc", "sensitive/sensitive.json"},
    {"community_url", "misc", ""},
    {"account_host", "account", ""},
    {"help_host", "help", ""},
    {"f_sdk_host", "fsdk", ""},
    {"f_help_host", "fhelp", ""},
    {"f_log_host", "flog", ""},
};
// The same without the trailing "/": origins.
constexpr SdkAddress kSdkOrigins[] = {
    {"ip_locator_host", "misc", ""}, {"ip_lookup_host", "misc", ""}, {"web_origin", "misc", ""}};

// The keys the SDK shares with the account service, made at first start: texts of random hex
// digits of the lengths the ciphers take (AES: 16 bytes of key and IV, DES: 8).
struct SharedKey {
  const char* name;
  // Characters of the text, not bytes. Keep it even: the constructor hands RandomHex half of it by
  // integer division, so an odd length would be cut.
  std::size_t hexDigits;
};
constexpr SharedKey kSharedKeys[] = {
    {"aes_key", 16},
    {"aes_iv", 16},
    {"des_key", 8},
    {"sign_salt", 16},
    {"config_token_suffix", 8},
    {"logmonitor_salt", 12},
    {"gdpr_salt", 12},
    {"wordfilter_salt", 8},
    {"vip_salt", 8},
    {"adclient_salt", 8},
    {"analytics_app_id", 32},
    {"analytics_username_salt", 12},
    {"skan_hmac_key", 28},
    {"wordlist_key", 16},
};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for a negative char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "login.svc.test:47615" -> "login"; "localhost:47615" -> "online"; else empty.
std::string ServiceOfHost(std::string host) {
  // Cuts at the last colon to drop the port; a host without one is taken whole.
  host =
      Lower(host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':')));
  if (host == "localhost" || host == "127.0.0.1") return "online";
  if (host.ends_with(kHostSuffix))
    return host.substr(0, host.size() - std::string(kHostSuffix).size());
  // An empty name makes the server's handler answer 404 without calling Handle.
  return {};
}

// A file that cannot be read, is not JSON or holds something other than an object gives an empty
// object, so the caller can look up members without checking. Parsing is told not to throw; its
// discarded value fails is_object.
Json ReadJsonFile(const std::filesystem::path& path) {
  const std::optional<std::string> text = base::ReadTextFileLimited(path, 1 << 20);
  if (!text) return Json::object();
  Json j = Json::parse(*text, nullptr, false);
  return j.is_object() ? j : Json::object();
}

}  // namespace

// The order of the members matters. The lock is taken before the database is opened and the
// certificates are loaded or made, and it is released last. The two answerers are built over the
// store and declared after it, so they are destroyed first.
struct LocalServices::State {
  explicit State(const std::filesystem::path& folder)
      : lock(folder),
        store(folder / kDatabaseFile),
        certificates(ServiceCertificates::LoadOrMake(folder)) {}

  FolderLock lock;
  ServiceStore store;
  ServiceCertificates certificates;
  // Only the keys of kSharedKeys; WriteDeployment adds the addresses to a copy, so they don't mix
  // with what is kept.
  Json sdkKeys = Json::object();
  std::unique_ptr<AccountService> accounts;
  std::unique_ptr<OnlineAnswers> online;
  std::mutex mutex;
};

LocalServices::LocalServices(LocalServicesOptions options) : options_(std::move(options)) {
  std::string error;
  // Comes first, because the lock, the database and the certificates of State all live in this
  // folder.
  if (!base::CreateOwnerOnlyDirectories(options_.folder, &error)) {
    throw std::runtime_error("the services' folder " + options_.folder.string() +
                             " cannot be made: " + error);
  }
  // The deployment file names the CA file by this path, and its readers may run in another working
  // directory.
  options_.folder = std::filesystem::absolute(options_.folder);
  state_ = std::make_unique<State>(options_.folder);
  // The shared keys of an earlier start stay (what the SDK sealed with them still opens).
  const Json earlier = ReadJsonFile(DeploymentFile());
  for (const SharedKey& key : kSharedKeys) {
    // Points into `earlier`, which outlives the loop. Each key is decided by itself: one that is
    // absent or not a string is made anew while the others stay, so a key added to the table
    // doesn't change the existing ones.
    const Json* kept = nullptr;
    if (const auto sdk = earlier.find("sdk"); sdk != earlier.end() && sdk->is_object()) {
      if (const auto it = sdk->find(key.name); it != sdk->end() && it->is_string()) kept = &*it;
    }
    // For aes_key, 16 digits are asked for as RandomHex(8).
    state_->sdkKeys[key.name] = kept ? kept->get<std::string>() : RandomHex(key.hexDigits / 2);
  }
  state_->accounts =
      std::make_unique<AccountService>(state_->store,
                                       AccountKeys{state_->sdkKeys["aes_key"].get<std::string>(),
                                                   state_->sdkKeys["aes_iv"].get<std::string>(),
                                                   state_->sdkKeys["des_key"].get<std::string>()},
                                       state_->sdkKeys["logmonitor_salt"].get<std::string>());
  std::optional<ChallengeLevel> challengeLevel;
  std::optional<CampaignDefinitionFiles> campaign;
  // Without a data folder both stay empty. A folder that lacks one of them costs a warning and
  // that feature, not the start.
  if (!options_.dataRoot.empty()) {
    challengeLevel = ChallengeLevel::Read(options_.dataRoot);
    if (!challengeLevel) {
      ServicesLog().warn("no challenge level in {}: no online challenges",
                         options_.dataRoot.string());
    }
    campaign = CampaignDefinitionFiles::Read(options_.dataRoot);
    if (!campaign) {
      ServicesLog().warn("no campaign in {}: no online campaigns", options_.dataRoot.string());
    }
  }
  state_->online = std::make_unique<OnlineAnswers>(state_->store, std::move(challengeLevel),
                                                   std::move(campaign));
  // port_ is still 0 here unless Start has run, so this is a placeholder for callers that use
  // Handle without a socket; Start sets the address again with the real port.
  state_->online->SetBaseUrl(OnlineUrl());
  if (!options_.dataRoot.empty()) {
    state_->online->SetDataVersion(OnlineAnswers::ReadDataVersion(options_.dataRoot));
  }
}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// process, and its loop uses server_ and state_.
LocalServices::~LocalServices() { Stop(); }

std::string LocalServices::OnlineUrl() const {
  return "https://localhost:" + std::to_string(port_);
}

std::filesystem::path LocalServices::DeploymentFile() const {
  return options_.folder / kDeploymentFile;
}

std::string LocalServices::CaPem() const { return state_->certificates.CaPem(); }

// Writes the whole file anew, so the kept keys survive only because state_->sdkKeys carries them
// over. Needs port_ to be set, as the addresses contain it.
void LocalServices::WriteDeployment() {
  const std::string port = std::to_string(port_);
  const auto url = [&port](const char* host, const char* path) {
    return "https://" + std::string(host) + kHostSuffix + ":" + port + "/" + path;
  };
  Json hosts = Json::object();
  Json loginHosts = Json::array();
  for (const char* host : kAccountHosts) hosts[std::string(host) + kHostSuffix] = "127.0.0.1";
  loginHosts.push_back(std::string("login") + kHostSuffix);
  loginHosts.push_back(std::string("login2") + kHostSuffix);
  Json sdk = state_->sdkKeys;
  sdk["login_hosts"] = loginHosts;
  for (const SdkAddress& a : kSdkAddresses) sdk[a.setting] = url(a.host, a.path);
  for (const SdkAddress& a : kSdkOrigins) {
    std::string origin = url(a.host, "");
    origin.pop_back();
    sdk[a.setting] = origin;
  }
  const std::string ca = (options_.folder / ServiceCertificates::kCaFile).string();
  const Json deployment = {{"online", OnlineUrl()},
                           {"ca_file", ca},
                           {"network", {{"hosts", hosts}}},
                           {"tls", {{"ca_file", ca}}},
                           {"sdk", sdk}};
  // It holds the shared keys: the owner's only.
  WriteFileAtomically(DeploymentFile(), deployment.dump(2) + "\n", true);
  // The SDK's online configuration names the same addresses, signed and enciphered with the
  // keys the SDK reads from this file.
  state_->accounts->ServeSdkConfig(SdkConfigRecord::Seal(
      SdkConfigRecord::FromDeployment(sdk), state_->sdkKeys["des_key"].get<std::string>(),
      state_->sdkKeys["config_token_suffix"].get<std::string>()));
}

ServiceReply LocalServices::Handle(const ServiceRequest& request) {
  // The server calls its handler from several worker threads; the lock spans transaction and
  // answer, so two requests don't interleave in the store.
  std::lock_guard lock(state_->mutex);
  try {
    ServiceStore::Transaction transaction(state_->store);
    ServiceReply reply = request.service == "online" ? state_->online->Answer(request)
                                                     : state_->accounts->Answer(request);
    // Committed before the reply leaves: a kill after this point loses nothing confirmed.
    transaction.Commit();
    return reply;
  } catch (const StoreError& e) {
    // Only StoreError becomes a 500 here; any other exception passes to the caller. The client
    // gets a fixed text and the details go to the log.
    ServicesLog().error("{} {}: {}", request.method, request.path, e.what());
    return ServiceReply::Json(500, R"({"error":"error.server"})");
  }
}

void LocalServices::Start() {
  server_ = std::make_unique<httplib::SSLServer>(state_->certificates.ServerCertificate(),
                                                 state_->certificates.ServerKey());
  if (!server_->is_valid()) throw std::runtime_error("the HTTPS server cannot start");
  // 8 MiB.
  server_->set_payload_max_length(8 << 20);
  // Replies leave at once (a reply written in parts would wait on the peer's delayed ack).
  server_->set_tcp_nodelay(true);
  const auto answer = [this](const httplib::Request& req, httplib::Response& res) {
    ServiceRequest request;
    request.service = ServiceOfHost(req.get_header_value("Host"));
    request.method = req.method;
    request.path = req.path;
    // The account answers know their paths without the leading slash, "sdk/login.do", while the
    // online ones keep it, "/session".
    if (request.service != "online" && request.path.starts_with('/')) request.path.erase(0, 1);
    request.body = req.body;
    // Query parameters and the fields of a URL-encoded form arrive together in req.params.
    for (const auto& [name, value] : req.params) request.params.emplace(name, value);
    // A multipart form's fields (the SDK's heartbeat), parsed by the server within the payload's
    // bound.
    for (const auto& [name, part] : req.files) request.params.emplace(name, part.content);
    // Header names are case-insensitive in HTTP; lowering them lets the answers look them up by
    // one spelling. Values stay as sent.
    for (const auto& [name, value] : req.headers) request.headers.emplace(Lower(name), value);
    const ServiceReply reply = request.service.empty()
                                   ? ServiceReply::Json(404, R"({"error":"not_found"})")
                                   : Handle(request);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
  };
  server_->Get(".*", answer);
  server_->Post(".*", answer);
  server_->Put(".*", answer);
  server_->Delete(".*", answer);
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
  } else if (server_->bind_to_port("127.0.0.1", options_.port)) {
    port_ = options_.port;
  } else {
    throw std::runtime_error("the port " + std::to_string(options_.port) +
                             " on 127.0.0.1 is taken");
  }
  // Both need the final port, and both are done before the thread starts, so no request is
  // answered with the old address.
  state_->online->SetBaseUrl(OnlineUrl());
  WriteDeployment();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Listening once the thread runs the loop (the socket is bound already: clients that come
  // sooner wait in its backlog).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // httplib's stop acts only on a running server, so waiting here lets a Stop that follows at once
  // end the loop.
  while (!server_->is_running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ServicesLog().info("serving on {} (folder {})", OnlineUrl(), options_.folder.string());
}

void LocalServices::Wait() {
  // Returns at once when Start has not run or the thread was joined already.
  if (thread_.joinable()) thread_.join();
}

void LocalServices::Stop() {
  // Ends listen_after_bind, which the join waits for. Calling Stop again, as the destructor does,
  // finds nothing left to join.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace services
