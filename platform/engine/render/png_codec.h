#pragma once

// PNG files through libpng: RGBA8 pixels, rows bottom to top as textures keep them.
//
//   std::vector<uint8_t> file = EncodePng(width, height, rgba);
//   std::optional<DecodedImage> image = DecodePng(file, &why);   // nothing (and why) when bad
//
// The decoder takes any colour type libpng reads and gives RGBA8; it refuses images above
// kMaxPngSide pixels a side and input that libpng rejects, never crashing on damaged bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::engine {

inline constexpr uint32_t kMaxPngSide = 8192;

struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, the bottom row first
};

// An empty result when libpng fails (it does not for valid sizes).
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, std::span<const uint8_t> rgba);
std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* why);

}  // namespace platform::engine
