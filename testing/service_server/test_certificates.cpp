/*
 * Builds a two-level chain with OpenSSL: a self-signed CA, then a server certificate signed with
 * the CA's key, each on a fresh P-256 key. The constructor runs the whole sequence through
 * MakeCertificate, and WriteCaPem exports only the CA certificate. A failed Check surfaces as
 * std::runtime_error.
 */
#include "testing/service_server/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform::phone::testing_support {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

// The context carries issuer and subject because values such as "hash" are computed from the
// certificate's public key, so that key must be set first. X509_add_ext stores a copy, hence the
// free here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A null issuer selects the self-signed CA role, and issuerKey must then be the certificate's own
// key. The caller owns the result.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                      EVP_PKEY* issuerKey) {
  X509* cert = X509_new();
  Check(cert != nullptr, "X509_new");
  // The field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 2L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("deposits tests"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Copies the name, so the subject must be complete by now.
  X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer ? issuer : cert;
  if (!issuer) {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    AddExtension(cert, signer, NID_subject_alt_name,
                 "DNS:*.svc.test,DNS:login.svc.test,DNS:member.svc.test,DNS:config.svc.test,"
                 "DNS:logmonitor.svc.test,DNS:attrib.svc.test,DNS:misc.svc.test,IP:127.0.0.1");
  }
  // Signing comes last because the signature covers every field and extension above. It returns
  // the signature's length, or 0 on failure.
  Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "X509_sign");
  return cert;
}

}  // namespace

TestCertificates::TestCertificates() {
  caKey_ = EVP_EC_gen("P-256");
  serverKey_ = EVP_EC_gen("P-256");
  Check(caKey_ && serverKey_, "key generation");
  caCert_ = MakeCertificate(caKey_, "deposits test CA", 1, nullptr, caKey_);
  serverCert_ = MakeCertificate(serverKey_, "svc.test", 2, caCert_, caKey_);
}

TestCertificates::~TestCertificates() {
  X509_free(serverCert_);
  X509_free(caCert_);
  EVP_PKEY_free(serverKey_);
  EVP_PKEY_free(caKey_);
}

void TestCertificates::WriteCaPem(const std::filesystem::path& path) const {
  FILE* f = std::fopen(path.c_str(), "w");
  Check(f != nullptr, "cannot write the CA file");
  // The result is kept so that the file is closed before Check can throw.
  const bool ok = PEM_write_X509(f, caCert_) == 1;
  std::fclose(f);
  Check(ok, "PEM_write_X509");
}

}  // namespace platform::phone::testing_support
