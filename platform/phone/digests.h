#pragma once

// MD5 (whole buffers and streamed), HMAC-SHA1, and hexadecimal text of bytes.
//
//   HexLower(Md5(text))                 // "900150983cd24fb0d6963f7d28e17f72" for "abc"
//   Md5Stream s; s.Update(chunk); ...; s.Finish();
//   HexUpper(HmacSha1(key, data));

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::phone {

using Md5Digest = std::array<uint8_t, 16>;
using Sha1Digest = std::array<uint8_t, 20>;

Md5Digest Md5(std::span<const uint8_t> bytes);
Md5Digest Md5(std::string_view text);
Sha1Digest HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data);

class Md5Stream {
 public:
  Md5Stream();
  ~Md5Stream();
  Md5Stream(const Md5Stream&) = delete;
  Md5Stream& operator=(const Md5Stream&) = delete;

  void Update(std::span<const uint8_t> bytes);
  // The digest of everything given; the stream starts over after.
  Md5Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string HexLower(std::span<const uint8_t> bytes);
std::string HexUpper(std::span<const uint8_t> bytes);

}  // namespace platform::phone
