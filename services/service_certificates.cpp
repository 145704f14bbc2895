/*
 * Makes a small certificate authority and a server certificate signed by it, or loads the pair
 * kept in a folder. LoadOrMake reads three PEM files and falls back to Make when they do not form
 * a usable set, then writes the new ones out. Make creates both keys, signs the authority with its
 * own key and the server certificate with the authority's, and frees the authority's key before
 * returning. The object owns its raw OpenSSL pointers: moves hand them over and the destructor
 * frees them.
 */
#include "services/service_certificates.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/atomic_file.h"

namespace services {
namespace {

// Turns a failed OpenSSL step into std::runtime_error; `what` names the step and ends the message.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("the services' certificates: ") + what);
}

// The context names `cert` as the subject, and the value "hash" is computed from that
// certificate's public key, so the key has to be set before this call. X509_add_ext stores a copy,
// which is why `ext` is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A null `issuer` makes a self-signed authority, with `issuerKey` being its own key; otherwise the
// result is a server certificate. The caller owns what is returned.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                      EVP_PKEY* issuerKey, long seconds) {
  X509* cert = X509_new();
  Check(cert != nullptr, "X509_new");
  // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Starting an hour back lets a client whose clock runs somewhat behind accept a new certificate.
  // `seconds` counts from now, so the whole span is `seconds` + 3600.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), seconds);
  X509_set_pubkey(cert, key);
  // This pointer leads into the certificate itself, so the entries added below change its subject
  // directly and nothing has to be set back or freed.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("deposits local services"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // The issuer name has to equal the authority's subject, since clients find the signer by it; a
  // self-signed certificate names itself.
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
    AddExtension(cert, signer, NID_subject_alt_name, ServiceCertificates::kNames);
  }
  // Signing comes last because the signature covers the names, dates and extensions; a change made
  // afterwards would break it. X509_sign returns the signature's size, or 0 on failure.
  Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "X509_sign");
  return cert;
}

std::string CertificatePem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  Check(bio != nullptr && PEM_write_bio_X509(bio, cert) == 1, "PEM_write_bio_X509");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // The bytes belong to the BIO, so they are copied before it is freed.
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return pem;
}

// No cipher or passphrase is given, so the PEM text holds the key in the clear; LoadOrMake writes
// it with the owner-only mode for that reason.
std::string KeyPem(EVP_PKEY* key) {
  BIO* bio = BIO_new(BIO_s_mem());
  Check(bio != nullptr &&
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "PEM_write_bio_PrivateKey");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return pem;
}

// No value from the read becomes an empty text, from which the readers below get null. A missing
// file thus takes the same path as a damaged one.
std::string ReadSmall(const std::filesystem::path& path) {
  return base::ReadTextFileLimited(path, 64 * 1024).value_or(std::string());
}

// Returns null when the text holds no certificate; otherwise the caller owns the result. The BIO
// reads `pem` in place, without a copy.
X509* ReadCertificate(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  return cert;
}

EVP_PKEY* ReadKey(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  return key;
}

}  // namespace

ServiceCertificates ServiceCertificates::Make(std::chrono::hours lifetime) {
  ServiceCertificates made;
  EVP_PKEY* caKey = EVP_EC_gen("P-256");
  made.serverKey_ = EVP_EC_gen("P-256");
  // Either key may be the one that failed. The authority's key is freed by hand, while the server
  // key already belongs to `made` and goes with it when Check throws.
  if (caKey == nullptr || made.serverKey_ == nullptr) {
    EVP_PKEY_free(caKey);
    Check(false, "key generation");
  }
  // The default of 825 days is 19,800 hours, which gives 71,280,000 seconds.
  const long seconds = static_cast<long>(lifetime.count()) * 3600;
  // The authority's key has no owner object, so it is freed on both ways out; certificates already
  // stored in `made` are freed by its destructor.
  try {
    // The authority outlives the server certificates it signs.
    made.caCert_ = MakeCertificate(caKey, "deposits local services CA", 1, nullptr, caKey,
                                   seconds + 24L * 3600);
    made.serverCert_ =
        MakeCertificate(made.serverKey_, "localhost", 2, made.caCert_, caKey, seconds);
  } catch (...) {
    EVP_PKEY_free(caKey);
    throw;
  }
  EVP_PKEY_free(caKey);
  return made;
}

ServiceCertificates ServiceCertificates::LoadOrMake(const std::filesystem::path& folder) {
  ServiceCertificates kept;
  kept.caCert_ = ReadCertificate(ReadSmall(folder / kCaFile));
  kept.serverCert_ = ReadCertificate(ReadSmall(folder / kServerFile));
  kept.serverKey_ = ReadKey(ReadSmall(folder / kServerKeyFile));
  // A certificate and a key that both read can still come from different runs, so they are also
  // checked against each other.
  const bool whole = kept.caCert_ && kept.serverCert_ && kept.serverKey_ &&
                     X509_check_private_key(kept.serverCert_, kept.serverKey_) == 1;
  if (whole) {
    std::time_t soon = std::time(nullptr) + 24 * 3600;
    // X509_cmp_time gives 1 when the end lies after `soon`, and 0 when the time cannot be read; an
    // unreadable end therefore leads to new certificates too.
    if (X509_cmp_time(X509_get0_notAfter(kept.serverCert_), &soon) > 0) return kept;
  }
  ServiceCertificates made = Make();
  // The key is written first: if the process stops before server.pem is replaced, the old
  // certificate does not fit the new key, and the next start makes the set again.
  WriteFileAtomically(folder / kServerKeyFile, KeyPem(made.serverKey_), true);
  WriteFileAtomically(folder / kServerFile, CertificatePem(made.serverCert_));
  made.WriteCaPem(folder / kCaFile);
  return made;
}

// The source is left with null pointers, so its destructor has nothing to free and each object is
// freed once.
ServiceCertificates::ServiceCertificates(ServiceCertificates&& other) noexcept
    : caCert_(std::exchange(other.caCert_, nullptr)),
      serverKey_(std::exchange(other.serverKey_, nullptr)),
      serverCert_(std::exchange(other.serverCert_, nullptr)) {}

// The objects held before pass to `other` and are freed when it is destroyed, not at this point.
// Assigning an object to itself changes nothing.
ServiceCertificates& ServiceCertificates::operator=(ServiceCertificates&& other) noexcept {
  std::swap(caCert_, other.caCert_);
  std::swap(serverKey_, other.serverKey_);
  std::swap(serverCert_, other.serverCert_);
  return *this;
}

ServiceCertificates::~ServiceCertificates() {
  X509_free(serverCert_);
  X509_free(caCert_);
  EVP_PKEY_free(serverKey_);
}

std::string ServiceCertificates::CaPem() const { return CertificatePem(caCert_); }

void ServiceCertificates::WriteCaPem(const std::filesystem::path& path) const {
  WriteFileAtomically(path, CaPem());
}

void WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         bool ownerOnly) {
  base::AtomicWriteOptions options;
  // 0600 lets the owner alone read and write; 0644 lets others read as well, which suits
  // certificates.
  options.permissions = ownerOnly ? 0600 : 0644;
  base::WriteFileAtomically(path, text, options);
}

}  // namespace services
