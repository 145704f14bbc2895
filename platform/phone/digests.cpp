/*
 * Wraps OpenSSL's EVP and HMAC calls in fixed-size arrays and turns bytes into hexadecimal text.
 * Whole buffers are hashed in one call, while a stream keeps an OpenSSL context between updates
 * and can be used again after each finish.
 */
#include "platform/phone/digests.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace platform::phone {
namespace {

// Writes the high four bits first, so each byte takes exactly two characters: 0x0f becomes "0f".
// The digit table passed in decides the letter case.
std::string Hex(std::span<const uint8_t> bytes, const char* digits) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace

struct Md5Stream::State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~State() { EVP_MD_CTX_free(ctx); }
};

Md5Stream::Md5Stream() : state_(std::make_unique<State>()) {
  // A throw here does not leak the context: `state_` is already built, so its destructor frees it,
  // and freeing null does nothing.
  if (!state_->ctx || EVP_DigestInit_ex(state_->ctx, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 is not available");
  }
}

// Defined here because State is an incomplete type in the header, and unique_ptr needs the full
// type to delete it.
Md5Stream::~Md5Stream() = default;

void Md5Stream::Update(std::span<const uint8_t> bytes) {
  if (!bytes.empty()) EVP_DigestUpdate(state_->ctx, bytes.data(), bytes.size());
}

Md5Digest Md5Stream::Finish() {
  Md5Digest out{};
  unsigned int n = 0;
  EVP_DigestFinal_ex(state_->ctx, out.data(), &n);
  // Finalising ends the context's use, so it is initialised again; otherwise the next Update would
  // have no digest to add to.
  EVP_DigestInit_ex(state_->ctx, EVP_md5(), nullptr);
  return out;
}

Md5Digest Md5(std::span<const uint8_t> bytes) {
  Md5Digest out{};
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &n, EVP_md5(), nullptr);
  return out;
}

Md5Digest Md5(std::string_view text) {
  return Md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Sha1Digest HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  Sha1Digest out{};
  unsigned int n = 0;
  static const uint8_t kEmpty = 0;
  // An empty span may carry a null pointer, so HMAC gets the address of a real byte instead. The
  // length stays 0, so that byte never enters the result.
  HMAC(EVP_sha1(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()),
       data.empty() ? &kEmpty : data.data(), data.size(), out.data(), &n);
  return out;
}

std::string HexLower(std::span<const uint8_t> bytes) { return Hex(bytes, "0123456789abcdef"); }
std::string HexUpper(std::span<const uint8_t> bytes) { return Hex(bytes, "0123456789ABCDEF"); }

}  // namespace platform::phone
