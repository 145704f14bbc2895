// The PNG reader (sprites of the resources folder, Texture2D::LoadImage): any bytes give an
// image or a clean refusal, and an image encodes and decodes back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/render/png_codec.h"

using namespace platform::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto image = DecodePng(std::span<const uint8_t>(data, size), &why);
  if (!image) return 0;
  if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
    __builtin_trap();
  }
  const auto file = EncodePng(image->width, image->height, image->rgba);
  const auto again = DecodePng(file, &why);
  if (!again || again->rgba != image->rgba) __builtin_trap();
  return 0;
}
