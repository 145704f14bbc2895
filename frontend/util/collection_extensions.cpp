/*
 * Supplies the randomness behind the shuffles: Mersenne Twister generators seeded from clock
 * ticks, and 32-bit values read through getrandom.
 */
#include "frontend/util/collection_extensions.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <system_error>

namespace frontend {

std::mt19937 CollectionExtensions::ClockSeeded() {
  const auto ticks =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // seed_seq works on 32-bit words, so the 64-bit tick count goes in as two halves.
  std::seed_seq seed{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
  return std::mt19937(seed);
}

std::mt19937& CollectionExtensions::SharedRandom() {
  static std::mt19937 generator = ClockSeeded();
  return generator;
}

uint32_t CollectionExtensions::SecureRandom32() {
  uint32_t value = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  // A call may deliver fewer bytes than asked, so the loop resumes after those already filled,
  // such as 3 and then 1.
  while (filled < sizeof(value)) {
    const ssize_t got = getrandom(bytes + filled, sizeof(value) - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "ShuffleSecure: getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  return value;
}

}  // namespace frontend
