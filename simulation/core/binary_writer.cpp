#include "simulation/core/binary_writer.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace simulation {

void BinaryWriter::WriteFloat(float v) { WriteUInt32(std::bit_cast<uint32_t>(v)); }

void BinaryWriter::WriteString(std::string_view v) {
  // Readers take lengths up to 2^31 - 1; a longer string could be written but never read.
  if (v.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("string of " + std::to_string(v.size()) +
                            " bytes is too long for a record");
  }
  uint32_t length = static_cast<uint32_t>(v.size());
  while (length >= 0x80) {
    WriteByte(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  WriteByte(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), v.begin(), v.end());
}

}  // namespace simulation
