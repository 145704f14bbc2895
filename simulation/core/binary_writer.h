#pragma once

// Little-endian binary writer into a growing byte buffer: the encodings shared by every record
// of the library (bools as one byte, strings as a 7-bit-group byte length and UTF-8 bytes).

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

class BinaryWriter {
 public:
  void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
  void WriteByte(uint8_t v) { bytes_.push_back(v); }
  void WriteUInt16(uint16_t v) { WriteLittleEndian(v, 2); }
  void WriteInt32(int32_t v) { WriteLittleEndian(static_cast<uint32_t>(v), 4); }
  void WriteUInt32(uint32_t v) { WriteLittleEndian(v, 4); }
  void WriteInt64(int64_t v) { WriteLittleEndian(static_cast<uint64_t>(v), 8); }
  void WriteUInt64(uint64_t v) { WriteLittleEndian(v, 8); }
  void WriteFloat(float v);
  // The byte length in 7-bit groups (least significant first, high bit on all but the last),
  // then the bytes. Throws std::length_error above 2^31 - 1 bytes, which no reader takes.
  void WriteString(std::string_view v);
  void WriteFixedQ16(FixedQ16 v) { WriteInt32(v.raw); }
  void WriteFixedQ32(FixedQ32 v) { WriteInt64(v.raw); }
  void WriteBytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void WriteLittleEndian(uint64_t v, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  std::vector<uint8_t> bytes_;
};

}  // namespace simulation
