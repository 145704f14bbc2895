#pragma once

// SealingKey: the 256-bit key that seals a store's secrets at rest (SealedBox), with its id: the
// first 8 bytes of a SHA-256 digest of the key, which a sealed file names so that a reader can
// tell "sealed with a key I do not have" from "damaged". The id tells nothing usable about the
// key. The bytes are wiped when a key goes.
//
//   base::SealingKey key = base::SealingKey::Random();
//   std::optional<base::SealingKey> same = base::SealingKey::FromBytes(key.bytes());

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace base {

class SealingKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Id = std::array<uint8_t, 8>;

  // A new key from the system's random source; throws std::runtime_error when it fails.
  static SealingKey Random();
  // Nothing unless exactly kSize bytes.
  static std::optional<SealingKey> FromBytes(std::span<const uint8_t> bytes);

  SealingKey(const SealingKey& other) = default;
  SealingKey& operator=(const SealingKey& other) = default;
  ~SealingKey();

  std::span<const uint8_t, kSize> bytes() const { return bytes_; }
  const Id& id() const { return id_; }

  friend bool operator==(const SealingKey& a, const SealingKey& b) { return a.bytes_ == b.bytes_; }

 private:
  explicit SealingKey(std::span<const uint8_t, kSize> bytes);

  std::array<uint8_t, kSize> bytes_{};
  Id id_{};
};

}  // namespace base
