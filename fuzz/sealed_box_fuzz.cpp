// SealedBox over arbitrary bytes, as the sealed stores (the keychain, the login record) read
// them: the key id is found only in a whole sealed form, and opening refuses, or gives bytes
// that seal and open back to themselves. The key is a fixed fuzzing key (bytes 0 to 31), so the
// corpus can hold a sealed seed that opens (purpose "fuzz").

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/sealing/sealed_box.h"

namespace {

const base::SealingKey& FuzzKey() {
  static const base::SealingKey key = [] {
    std::array<uint8_t, base::SealingKey::kSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    return *base::SealingKey::FromBytes(bytes);
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto id = base::SealedBox::KeyIdOf(bytes);
  if (id && !base::SealedBox::IsSealed(bytes)) __builtin_trap();
  const auto plain = base::SealedBox::Open(bytes, FuzzKey(), "fuzz");
  if (!plain) return 0;
  if (!id || *id != FuzzKey().id()) __builtin_trap();
  const auto sealed = base::SealedBox::Seal(*plain, FuzzKey(), "fuzz");
  if (base::SealedBox::Open(sealed, FuzzKey(), "fuzz") != plain) __builtin_trap();
  if (base::SealedBox::Open(sealed, FuzzKey(), "another store")) __builtin_trap();
  return 0;
}
