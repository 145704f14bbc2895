#pragma once

// A certificate authority and a server certificate for one test run, made in memory at start
// (no key is ever committed): the server certificate names "*.svc.test", the service hosts and
// 127.0.0.1, and is valid from an hour ago for two days. The CA certificate is written as PEM
// for the clients' trust setting ("tls.ca_file"); the keys stay in memory.

#include <filesystem>
#include <memory>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace platform::phone::testing_support {

class TestCertificates {
 public:
  // Throws std::runtime_error when OpenSSL cannot make them.
  TestCertificates();
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  X509* ServerCertificate() const { return serverCert_; }
  EVP_PKEY* ServerKey() const { return serverKey_; }
  // Writes the CA certificate (PEM).
  void WriteCaPem(const std::filesystem::path& path) const;

 private:
  EVP_PKEY* caKey_ = nullptr;
  X509* caCert_ = nullptr;
  EVP_PKEY* serverKey_ = nullptr;
  X509* serverCert_ = nullptr;
};

}  // namespace platform::phone::testing_support
