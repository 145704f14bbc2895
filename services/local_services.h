#pragma once

// The game's online service and the account services as one HTTPS server on loopback, over a
// folder of their own: the lock that keeps a second process off it (FolderLock), the database
// (ServiceStore), the certificates (ServiceCertificates) and the deployment file
// (services.json, frontend/app/service_deployment.h) that tells the game and the SDK where the
// services are, which certificate to trust and the keys the SDK shares with the account service.
// The keys are made at the first start and kept in that file (owner-only); later starts keep
// them and rewrite only the addresses.
//
//   LocalServices services({.folder = dir, .port = 0});   // 0: any free port
//   services.Start();                                     // listening when it returns
//   ... https://localhost:<services.Port()> ...
//   services.Stop();
//
// Requests are told apart by their Host: localhost and 127.0.0.1 are the online service, the
// <name>.svc.test hosts the account services. They are answered one at a time, each in one
// transaction committed before its reply is sent: what the services confirmed is on disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/service_exchange.h"

namespace httplib {
class SSLServer;
}

namespace services {

struct LocalServicesOptions {
  std::filesystem::path folder;
  // The port on 127.0.0.1; 0 picks a free one.
  int port = 47615;
  // The game's data folder, whose standard level the online challenges play; empty: no
  // challenges.
  std::filesystem::path dataRoot;
};

class LocalServices {
 public:
  static constexpr int kDefaultPort = 47615;
  static constexpr const char* kDatabaseFile = "services.db";
  static constexpr const char* kDeploymentFile = "services.json";

  // Takes the folder (made when missing) and opens everything in it. Throws FolderLockError when
  // another process holds the folder, std::runtime_error for anything else that fails.
  explicit LocalServices(LocalServicesOptions options);
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  // Binds and serves on a thread of its own; throws std::runtime_error when the port is taken.
  // Writes the deployment file with the port it got.
  void Start();
  // Blocks until Stop (from another thread or a signal handler's thread).
  void Wait();
  void Stop();

  int Port() const { return port_; }
  std::string OnlineUrl() const;
  std::filesystem::path DeploymentFile() const;
  std::string CaPem() const;

  // Answers one request as the server does (tests of the answers use it without a socket).
  ServiceReply Handle(const ServiceRequest& request);

 private:
  struct State;
  void WriteDeployment();

  LocalServicesOptions options_;
  std::unique_ptr<State> state_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace services
