#include "platform/phone/value_archive.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/phone/json_reader.h"

namespace platform::phone {
namespace {

constexpr char kMark[] = "PKA1";
constexpr std::size_t kMarkSize = 4;

}  // namespace

Bytes ArchiveValue(const Value& value) {
  // One text first: g++ 12 at -O3 misreads an insert after the four mark bytes as out of bounds.
  const std::string text = std::string(kMark, kMarkSize) + value.dump();
  return Bytes(text.begin(), text.end());
}

std::optional<Value> UnarchiveValue(std::span<const uint8_t> bytes) {
  if (bytes.size() < kMarkSize || bytes.size() > kMaxArchiveBytes + kMarkSize) return std::nullopt;
  if (std::memcmp(bytes.data(), kMark, kMarkSize) != 0) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + kMarkSize,
                              bytes.size() - kMarkSize);
  return ParseJsonBounded(text, kMaxArchiveBytes);
}

}  // namespace platform::phone
