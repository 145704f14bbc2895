#pragma once

// Salted slow password hashes: PBKDF2-HMAC-SHA256 with a random 16-byte salt, in the stored form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", so that the iteration count can grow
// without losing the hashes made before.
//
//   const std::string stored = PasswordHash::Make("secret");
//   PasswordHash::Matches(stored, "secret");   // true, in constant time over the hash

#include <cstdint>
#include <string>
#include <string_view>

namespace services {

class PasswordHash {
 public:
  static constexpr uint32_t kIterations = 60000;
  static constexpr std::size_t kSaltBytes = 16;
  static constexpr std::size_t kHashBytes = 32;

  static std::string Make(std::string_view password, uint32_t iterations = kIterations);
  // False for a stored form that does not read.
  static bool Matches(std::string_view stored, std::string_view password);
};

// Random bytes from OpenSSL's generator as lower hex (2 * bytes characters). Throws
// std::runtime_error when the generator fails.
std::string RandomHex(std::size_t bytes);
// The SHA-256 digest of a text as lower hex.
std::string Sha256Hex(std::string_view text);
// Whether two secrets (or their digests) are equal, in time that does not depend on where they
// differ; texts of different lengths differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace services
