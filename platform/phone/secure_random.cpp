/*
 * Turns 64-bit draws into UUID text and uniform integers. Both take their bits from one function,
 * which uses the seeded generator while a seed is set and OpenSSL otherwise, so a seed makes both
 * repeatable. One mutex guards the choice of generator and the draw.
 */
#include "platform/phone/secure_random.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>
#include <stdexcept>

#include "platform/phone/digests.h"

namespace platform::phone {
namespace {

std::mutex g_randomMutex;
std::optional<std::mt19937_64> g_seeded;

uint64_t Next64() {
  std::lock_guard lock(g_randomMutex);
  if (g_seeded) return (*g_seeded)();
  uint64_t v = 0;
  // RAND_bytes returns 1 on success; throwing keeps a failed draw from passing as a number.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return v;
}

}  // namespace

std::string RandomUuidText() {
  uint8_t b[16];
  const uint64_t hi = Next64();
  const uint64_t lo = Next64();
  for (int i = 0; i < 8; ++i) {
    b[i] = static_cast<uint8_t>(hi >> (8 * i));
    b[8 + i] = static_cast<uint8_t>(lo >> (8 * i));
  }
  // Sets the version nibble to 4 and, below, the top two variant bits to 10: 0xFF becomes 0x4F
  // here and 0xBF there.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  const std::string h = HexUpper(b);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20);
}

int64_t UniformInt(int64_t lo, int64_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span =
      static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1;  // wraps to 0 for the full range
  if (span == 0) return static_cast<int64_t>(Next64());
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do {
    v = Next64();
  } while (v >= limit);
  return static_cast<int64_t>(static_cast<uint64_t>(lo) + v % span);
}

void SeedRandomForTesting(std::optional<uint64_t> seed) {
  std::lock_guard lock(g_randomMutex);
  if (seed) {
    g_seeded.emplace(*seed);
  } else {
    g_seeded.reset();
  }
}

}  // namespace platform::phone
