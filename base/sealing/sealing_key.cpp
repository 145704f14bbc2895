/*
 * Holds a 32-byte key together with an id computed from it by SHA-256. Random and FromBytes both
 * go through the constructor, so a key has its id from the start and equal bytes give equal ids.
 * The id can stand openly in a sealed form, as the digest does not lead back to the key.
 */
#include "base/sealing/sealing_key.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace base {
namespace {

// Set before the key in the digest, so that the id is this digest's alone.
constexpr std::string_view kIdDomain = "deposits sealing key id v1";

}  // namespace

SealingKey::SealingKey(std::span<const uint8_t, kSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), bytes_.begin());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const bool done = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, kIdDomain.data(), kIdDomain.size()) == 1 &&
                    EVP_DigestUpdate(context, bytes_.data(), bytes_.size()) == 1 &&
                    EVP_DigestFinal_ex(context, digest, &length) == 1 && length >= id_.size();
  // Freed before the throw, so a failure leaks nothing; a null context is accepted.
  EVP_MD_CTX_free(context);
  if (!done) throw std::runtime_error("the sealing key's id cannot be computed");
  // The id is the first 8 of the digest's 32 bytes.
  std::copy(digest, digest + id_.size(), id_.begin());
}

SealingKey::~SealingKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

SealingKey SealingKey::Random() {
  std::array<uint8_t, kSize> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random source gave no key");
  }
  SealingKey key{std::span<const uint8_t, kSize>(bytes)};
  // The key object has its own copy by now, so this one is wiped.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return key;
}

std::optional<SealingKey> SealingKey::FromBytes(std::span<const uint8_t> bytes) {
  // first<kSize>() requires that many bytes, so the size is checked before it.
  if (bytes.size() != kSize) return std::nullopt;
  return SealingKey(bytes.first<kSize>());
}

}  // namespace base
