/*
 * Turns passwords into salted PBKDF2-HMAC-SHA256 text and checks them against it, and supplies
 * random hex, SHA-256 hex and a constant-time comparison. Make writes scheme, iteration count,
 * salt and hash separated by '$'; Matches splits that text and derives again with the same salt
 * and count. Malformed stored text gives false, while a failure of the random generator or the
 * derivation throws.
 */
#include "services/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace services {
namespace {

// Written into each stored form and compared on reading, so changing it makes existing stored
// passwords stop matching.
constexpr std::string_view kScheme = "pbkdf2-sha256";
// Stored forms outside these bounds are refused before any work.
constexpr uint32_t kMaxIterations = 10'000'000;

// Each byte gives exactly two digits, high half first, so 0x0a becomes "0a"; Unhex relies on the
// pairs.
std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xf];
  }
  return out;
}

// Use out only when this returns true: a bad pair leaves the bytes read before it. Empty text
// succeeds with no bytes, which is why Matches tests the salt for emptiness.
bool Unhex(std::string_view hex, std::vector<unsigned char>& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // The end test catches a half-read pair: "1g" parses as 1 but stops after one character.
    if (error != std::errc() || end != hex.data() + i + 2) return false;
    out.push_back(static_cast<unsigned char>(value));
  }
  return true;
}

std::array<unsigned char, PasswordHash::kHashBytes> Derive(std::string_view password,
                                                           const std::vector<unsigned char>& salt,
                                                           uint32_t iterations) {
  std::array<unsigned char, PasswordHash::kHashBytes> out{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1) {
    // Throwing keeps the zero-filled array from being taken for a real hash.
    throw std::runtime_error("PBKDF2 failed");
  }
  return out;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return Hex(buffer.data(), buffer.size());
}

std::string Sha256Hex(std::string_view text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  return Hex(digest.data(), digest.size());
}

// Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both. Its
// time does not depend on where the texts differ.
bool SameSecret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A fresh salt makes two results for one password differ, so compare through Matches, not by
// equality. The count must lie between 1 and kMaxIterations, or Matches refuses the result.
std::string PasswordHash::Make(std::string_view password, uint32_t iterations) {
  std::vector<unsigned char> salt;
  Unhex(RandomHex(kSaltBytes), salt);
  const auto hash = Derive(password, salt, iterations);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" +
         Hex(salt.data(), salt.size()) + "$" + Hex(hash.data(), hash.size());
}

bool PasswordHash::Matches(std::string_view stored, std::string_view password) {
  // Cuts off the text before the next '$' and moves stored past it: "a$b" gives "a", then "b",
  // then empty parts.
  const auto next = [&stored]() {
    const std::size_t at = stored.find('$');
    std::string_view part = stored.substr(0, at);
    stored = at == std::string_view::npos ? std::string_view() : stored.substr(at + 1);
    return part;
  };
  if (next() != kScheme) return false;
  const std::string_view count = next();
  uint32_t iterations = 0;
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  // Refuses trailing characters such as "1000x" and counts too large for 32 bits. The bound comes
  // before Derive, whose cost grows with the count.
  if (error != std::errc() || end != count.data() + count.size() || iterations == 0 ||
      iterations > kMaxIterations) {
    return false;
  }
  std::vector<unsigned char> salt;
  std::vector<unsigned char> expected;
  // The calls to next must run in this order, salt then hash, which || guarantees. The size test
  // protects the fixed-length comparison below, and text left over after the hash is refused.
  if (!Unhex(next(), salt) || salt.empty() || !Unhex(next(), expected) ||
      expected.size() != kHashBytes || !stored.empty()) {
    return false;
  }
  const auto hash = Derive(password, salt, iterations);
  return CRYPTO_memcmp(hash.data(), expected.data(), kHashBytes) == 0;
}

}  // namespace services
