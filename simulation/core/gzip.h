#pragma once

// Gzip (RFC 1952) over zlib. Compress writes one member (no file name, time stamp 0, default
// level), so the same bytes always compress alike. Decompress takes exactly one member from
// outside bytes and refuses anything else: invalid data, a truncated member, bytes after the
// member, and output beyond a cap given by the caller, which it checks while inflating so that
// a small input never expands past the cap in memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace simulation {

class GzipException : public std::runtime_error {
 public:
  explicit GzipException(const std::string& message) : std::runtime_error(message) {}
};

class Gzip {
 public:
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  // Throws GzipException; never holds more than maxOutputBytes + 1 bytes of output.
  static std::vector<uint8_t> Decompress(std::span<const uint8_t> bytes,
                                         std::size_t maxOutputBytes);
};

}  // namespace simulation
