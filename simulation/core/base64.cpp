/*
 * Converts between bytes and padded Base64 text through a single alphabet, which Encode indexes
 * directly and Decode reads through an inverse table derived from it at compile time. Encode works
 * on groups of three bytes, while Decode feeds characters one by one through a small bit
 * accumulator. Decode checks the length first, then each character, then the leftover bits, and
 * throws rather than return a partial result.
 */
#include "simulation/core/base64.h"

#include <array>

namespace simulation {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;

// Every entry starts as kInvalid because 0 is a real value, that of 'A'. The '=' sign is not in
// the alphabet, so it stays invalid as well.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(EncodedLength(bytes.size()));
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes from the top: "foo" is 0x666F6F,
    // giving 25, 38, 61, 47, or "Zm9v".
    const uint32_t group =
        (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(group >> 18) & 0x3F]);
    out.push_back(kAlphabet[(group >> 12) & 0x3F]);
    out.push_back(kAlphabet[(group >> 6) & 0x3F]);
    out.push_back(kAlphabet[group & 0x3F]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t group = uint32_t{bytes[i]} << 16;
    out.push_back(kAlphabet[(group >> 18) & 0x3F]);
    out.push_back(kAlphabet[(group >> 12) & 0x3F]);
    out.append("==");
  } else if (rest == 2) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out.push_back(kAlphabet[(group >> 18) & 0x3F]);
    out.push_back(kAlphabet[(group >> 12) & 0x3F]);
    out.push_back(kAlphabet[(group >> 6) & 0x3F]);
    out.push_back('=');
  }
  return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw Base64Exception("Base64 text length " + std::to_string(text.size()) +
                          " is not a multiple of 4");
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') {
    // At most two signs count as padding; a third one is met in the loop below and refused there.
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  }
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 - padding);
  const std::size_t dataLength = text.size() - padding;
  uint32_t group = 0;
  int bits = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    // The cast matters where char is signed: a byte above 0x7F would otherwise index before the
    // table.
    const int8_t v = kDecode[static_cast<uint8_t>(text[i])];
    if (v == kInvalid) {
      throw Base64Exception(
          text[i] == '=' ? "Base64 padding at offset " + std::to_string(i) + " before the end"
                         : "invalid Base64 character at offset " + std::to_string(i));
    }
    group = (group << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(group >> bits));
      // Dropping the bits already written keeps group within 12 bits and leaves only unused ones
      // for the final check. For "Zh==" the values 25 and 33 yield 0x66 and a remainder of 1,
      // which is refused.
      group &= (uint32_t{1} << bits) - 1;
    }
  }
  // What is left are the bits under the padding: 4 after "xx==", 2 after "xxx=".
  if (group != 0) throw Base64Exception("non-zero bits under the Base64 padding");
  return out;
}

}  // namespace simulation
