/*
 * Decodes typed values from a byte span by moving one cursor, position_, forward. The basic reads
 * call Require before they touch the span or the cursor, and strings, counts and versions are
 * built on them. When one of those composite reads throws, the cursor may therefore already stand
 * past the part it decoded.
 */
#include "simulation/core/binary_reader.h"

#include <bit>
#include <string>

namespace simulation {

// Comparing with Remaining() instead of adding count to position_ means that a huge count cannot
// overflow.
void BinaryReader::Require(std::size_t count) const {
  if (count > Remaining()) {
    throw BinaryReadException("unexpected end of data: " + std::to_string(count) +
                              " bytes needed at offset " + std::to_string(position_) + ", " +
                              std::to_string(Remaining()) + " left");
  }
}

uint8_t BinaryReader::ReadByte() {
  Require(1);
  return bytes_[position_++];
}

uint64_t BinaryReader::ReadLittleEndian(int count) {
  Require(static_cast<std::size_t>(count));
  uint64_t v = 0;
  // Widening before the shift is needed for shifts of 32 and more. The bytes 01 02 give 0x0201, or
  // 513.
  for (int i = 0; i < count; ++i) v |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
  position_ += static_cast<std::size_t>(count);
  return v;
}

float BinaryReader::ReadFloat() { return std::bit_cast<float>(ReadUInt32()); }

std::string BinaryReader::ReadString() {
  // At most five 7-bit groups, and the length must be a non-negative 32-bit value.
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw BinaryReadException("malformed string length");
    const uint8_t b = ReadByte();
    // The fifth group may fill only bits 28 to 30, which caps the length at 2^31 - 1; a
    // continuation bit here is refused too. A shorter example: AC 02 is 44 + (2 << 7) = 300.
    if (shift == 28 && b > 0x07) throw BinaryReadException("malformed string length");
    length |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  const std::span<const uint8_t> bytes = ReadBytes(length);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The result is a view into the input, not a copy, so it is valid only as long as those bytes are.
std::span<const uint8_t> BinaryReader::ReadBytes(std::size_t count) {
  Require(count);
  const std::span<const uint8_t> out = bytes_.subspan(position_, count);
  position_ += count;
  return out;
}

int32_t BinaryReader::ReadCount(std::size_t minElementSize) {
  const std::size_t at = position_;
  const int32_t count = ReadInt32();
  if (count < 0) {
    throw BinaryReadException("negative element count " + std::to_string(count) + " at offset " +
                              std::to_string(at));
  }
  // Dividing avoids an overflowing product: with 10 bytes left and elements of 4, at most 2 pass.
  // A minElementSize of 0 skips this limit.
  if (minElementSize > 0 && static_cast<std::size_t>(count) > Remaining() / minElementSize) {
    throw BinaryReadException("element count " + std::to_string(count) + " at offset " +
                              std::to_string(at) + " exceeds the " + std::to_string(Remaining()) +
                              " bytes left");
  }
  return count;
}

int32_t BinaryReader::ReadVersion(std::string_view record, int32_t minVersion, int32_t maxVersion) {
  const int32_t version = ReadInt32();
  if (version < minVersion || version > maxVersion) {
    throw BinaryReadException(std::string(record) + " version " + std::to_string(version) +
                              " not in " + std::to_string(minVersion) + ".." +
                              std::to_string(maxVersion));
  }
  return version;
}

}  // namespace simulation
