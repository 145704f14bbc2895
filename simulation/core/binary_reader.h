#pragma once

// Little-endian binary reader over outside bytes. Every read checks the bytes left first and
// throws BinaryReadException on a truncated stream or a malformed length, so a reader never
// reads past its input nor allocates more than the input could hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simulation/core/fixed_point.h"

namespace simulation {

class BinaryReadException : public std::runtime_error {
 public:
  explicit BinaryReadException(const std::string& message) : std::runtime_error(message) {}
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Any non-zero byte is true.
  bool ReadBool() { return ReadByte() != 0; }
  uint8_t ReadByte();
  uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLittleEndian(2)); }
  int32_t ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(4))); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLittleEndian(4)); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLittleEndian(8)); }
  uint64_t ReadUInt64() { return ReadLittleEndian(8); }
  float ReadFloat();
  std::string ReadString();
  FixedQ16 ReadFixedQ16() { return FixedQ16::FromRaw(ReadInt32()); }
  FixedQ32 ReadFixedQ32() { return FixedQ32::FromRaw(ReadInt64()); }
  std::span<const uint8_t> ReadBytes(std::size_t count);

  // A signed 32-bit element count, refused when negative or when count elements of at least
  // minElementSize bytes each cannot fit in the bytes left.
  int32_t ReadCount(std::size_t minElementSize);

  // A record's signed 32-bit version, refused unless within [minVersion, maxVersion]; the
  // message names the record, the accepted range and the version found, e.g.
  // "statistics record version 7 not in 1..1".
  int32_t ReadVersion(std::string_view record, int32_t minVersion, int32_t maxVersion);

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }

 private:
  void Require(std::size_t count) const;
  uint64_t ReadLittleEndian(int count);

  std::span<const uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace simulation
