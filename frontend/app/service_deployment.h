#pragma once

// Where the game's services are: the deployment's setting, one JSON file that the game and the
// account SDK read alike. The game takes the online service's address and the certificate it
// trusts from it; the phone layer reads the same file as its deployment settings layer
// ($PHONE_SETTINGS: the SDK's addresses, host map, keys), and ignores the game's members.
//
//   {"online": "https://localhost:47615", "ca_file": "ca.pem", "network": {...}, "sdk": {...}}
//
//   std::optional<ServiceDeployment> d;
//   if (auto file = ServiceDeployment::Locate(true)) d = ServiceDeployment::Read(*file);  // throws
//   if (d) OnlineService::UseDeployment(d->ForOnlineService());
//
// `online` (required) is an https URL (the token goes to its host only); `ca_file` (optional)
// is the PEM file of the authorities the game trusts for it, relative to the file's folder when
// not absolute (without it: the system's store). The local services (apps/local_services) write
// such a file into their folder at first start. Without a deployment file the game keeps the
// shipped addresses of data/Online/ (the local services at their default port).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/app/online_service.h"

namespace frontend {

// A deployment file that cannot be used; the message names the file and the fault.
class ServiceDeploymentError : public std::runtime_error {
 public:
  explicit ServiceDeploymentError(const std::string& message) : std::runtime_error(message) {}
};

struct ServiceDeployment {
  // The variable naming the deployment file; set and empty: no deployment file at all.
  static constexpr const char* kEnvironment = "DEPOSITS_SERVICES";
  // The file's name in the local services' folder, and that folder below the user's data folder
  // ($XDG_DATA_HOME, else ~/.local/share).
  static constexpr const char* kFileName = "services.json";
  static constexpr const char* kLocalServicesFolder = "deposits-services";
  // Larger files are refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

  std::filesystem::path file;
  std::string online;
  std::filesystem::path caFile;

  // Reads the text of a deployment file found at `file` (its folder resolves `ca_file`).
  // Throws ServiceDeploymentError.
  static ServiceDeployment Parse(std::string_view text, const std::filesystem::path& file);
  static ServiceDeployment Read(const std::filesystem::path& file);
  // The file $DEPOSITS_SERVICES names; unset, the local services' file where one was written
  // (only when `useLocalDefault`); else nothing.
  static std::optional<std::filesystem::path> Locate(bool useLocalDefault);
  // The local services' folder by default.
  static std::filesystem::path DefaultLocalFolder();

  // The online service for every region, the token sent to its host only.
  ServerSettings Servers() const;
  // Where every account type's event reports go: the online service's "/events".
  std::string ReportBase() const;
  // Both, as the online service takes them.
  OnlineService::Deployed ForOnlineService() const { return {Servers(), ReportBase()}; }
  // The text of ca_file (empty without one). Throws ServiceDeploymentError.
  std::string TrustedCertificates() const;
};

}  // namespace frontend
