/*
 * Turns a small JSON file into the addresses and certificates the online service uses. Locate
 * picks the path, Read loads and checks the file through Parse, and the resulting object derives
 * the server settings, the report address and the certificate text from its two stored values. Bad
 * content or an unreadable file ends in a ServiceDeploymentError that names the file.
 */
#include "frontend/app/service_deployment.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "frontend/app/http_client.h"

namespace frontend {

namespace {

std::string ReadBounded(const std::filesystem::path& file, std::string_view what) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    throw ServiceDeploymentError(std::string(what) + " " + file.string() +
                                 " cannot be read: " + error.message());
  }
  // Checked before reading, so an oversized file is refused without being loaded into memory.
  if (size > ServiceDeployment::kMaxFileBytes) {
    throw ServiceDeploymentError(std::string(what) + " " + file.string() + " is too large");
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed open sets the fail bit without the end-of-file bit, so it throws here instead of
  // passing for an empty file.
  if (!in && !in.eof()) {
    throw ServiceDeploymentError(std::string(what) + " " + file.string() + " cannot be read");
  }
  return text.str();
}

// "scheme://host[:port]" -> host.
std::string HostOf(const std::string& origin) {
  std::string_view host(origin);
  host.remove_prefix(host.find("://") + 3);
  if (host.starts_with('[')) return std::string(host.substr(0, host.find(']') + 1));
  return std::string(host.substr(0, host.rfind(':')));
}

}  // namespace

ServiceDeployment ServiceDeployment::Parse(std::string_view text,
                                           const std::filesystem::path& file) {
  const auto fail = [&file](const std::string& why) {
    return ServiceDeploymentError("the service deployment file " + file.string() + " " + why);
  };
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // line reports in this class's own error type.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw fail("is not a JSON object");
  const auto online = j.find("online");
  if (online == j.end() || !online->is_string()) throw fail("names no \"online\" address");
  ServiceDeployment d;
  d.file = file;
  d.online = online->get<std::string>();
  while (d.online.ends_with('/')) d.online.pop_back();
  const std::optional<std::string> origin = HttpClient::OriginOf(d.online);
  if (!origin) throw fail("has an \"online\" address that is no URL: " + d.online);
  if (!d.online.starts_with("https://")) {
    throw fail("has an \"online\" address that is not https: " + d.online);
  }
  if (const auto ca = j.find("ca_file"); ca != j.end()) {
    if (!ca->is_string()) throw fail("has a \"ca_file\" that is no text");
    const std::filesystem::path path(ca->get<std::string>());
    // A relative path is taken from the deployment file's folder, not the working directory:
    // "ca.pem" named in /srv/a/d.json becomes /srv/a/ca.pem. An empty one counts as not given. The
    // certificate file itself is not opened until TrustedCertificates.
    if (!path.empty()) d.caFile = path.is_absolute() ? path : file.parent_path() / path;
  }
  return d;
}

ServiceDeployment ServiceDeployment::Read(const std::filesystem::path& file) {
  return Parse(ReadBounded(file, "the service deployment file"), file);
}

std::filesystem::path ServiceDeployment::DefaultLocalFolder() {
  // A variable set to an empty string is treated like an unset one, here and for HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / kLocalServicesFolder;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kLocalServicesFolder;
  }
  return std::filesystem::temp_directory_path() / kLocalServicesFolder;
}

std::optional<std::filesystem::path> ServiceDeployment::Locate(bool useLocalDefault) {
  // The variable wins over the local default, and setting it to empty turns the deployment off
  // even when useLocalDefault is true. A named path is not checked here, so a wrong one fails in
  // Read instead of being passed over.
  if (const char* named = std::getenv(kEnvironment); named != nullptr) {
    if (*named == '\0') return std::nullopt;
    return std::filesystem::path(named);
  }
  if (!useLocalDefault) return std::nullopt;
  const std::filesystem::path local = DefaultLocalFolder() / kFileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(local, error)) return std::nullopt;
  return local;
}

ServerSettings ServiceDeployment::Servers() const {
  ServerSettings s;
  s.domestic = online;
  s.overseas = online;
  s.groupB = online;
  // Both endpoint families are the one service's.
  s.second = online;
  if (const std::optional<std::string> origin = HttpClient::OriginOf(online)) {
    s.tokenHosts.push_back(HostOf(*origin));
  }
  return s;
}

std::string ServiceDeployment::ReportBase() const { return online + "/events"; }

std::string ServiceDeployment::TrustedCertificates() const {
  // Empty text means the file named no certificates; a named file that cannot be read throws
  // instead.
  if (caFile.empty()) return {};
  return ReadBounded(caFile, "the certificate file");
}

}  // namespace frontend
