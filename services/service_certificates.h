#pragma once

// The local services' certificates: a certificate authority of their own and a server
// certificate it signs for the names the services answer at (localhost, 127.0.0.1 and the
// account services' hosts under *.svc.test). The game and the SDK trust the authority's
// certificate through their settings (the deployment file's ca_file and tls.ca_file), never by
// turning verification off.
//
//   ServiceCertificates made = ServiceCertificates::Make();                   // in memory
//   ServiceCertificates kept = ServiceCertificates::LoadOrMake(folder);       // made once
//   httplib::SSLServer server(kept.ServerCertificate(), kept.ServerKey());
//
// LoadOrMake keeps ca.pem, server.pem and server-key.pem (owner-only) in the folder and makes
// them afresh when one is missing, does not read, or the server certificate ends within a day.
// The authority's key is used once, to sign, and never written.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace services {

class ServiceCertificates {
 public:
  static constexpr const char* kCaFile = "ca.pem";
  static constexpr const char* kServerFile = "server.pem";
  static constexpr const char* kServerKeyFile = "server-key.pem";
  // The names the server certificate holds (subjectAltName).
  static constexpr const char* kNames =
      "DNS:localhost,DNS:*.svc.test,DNS:login.svc.test,DNS:login2.svc.test,"
      "DNS:member.svc.test,DNS:config.svc.test,DNS:logmonitor.svc.test,DNS:attrib.svc.test,"
      "DNS:misc.svc.test,IP:127.0.0.1";

  // Throws std::runtime_error when OpenSSL cannot make them. `lifetime`: from an hour ago.
  static ServiceCertificates Make(std::chrono::hours lifetime = std::chrono::hours(24 * 825));
  static ServiceCertificates LoadOrMake(const std::filesystem::path& folder);

  ServiceCertificates(ServiceCertificates&&) noexcept;
  ServiceCertificates& operator=(ServiceCertificates&&) noexcept;
  ~ServiceCertificates();

  X509* ServerCertificate() const { return serverCert_; }
  EVP_PKEY* ServerKey() const { return serverKey_; }
  std::string CaPem() const;
  // Writes the authority's certificate (PEM) atomically.
  void WriteCaPem(const std::filesystem::path& path) const;

 private:
  ServiceCertificates() = default;

  X509* caCert_ = nullptr;
  EVP_PKEY* serverKey_ = nullptr;
  X509* serverCert_ = nullptr;
};

// Writes `text` to `path` through a temporary file in its folder and a rename; `ownerOnly`
// makes the file readable by its owner alone from the start. Throws base::AtomicWriteError.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         bool ownerOnly = false);

}  // namespace services
