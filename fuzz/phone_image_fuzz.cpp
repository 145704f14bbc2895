// The phone layer's PNG reader (Image::FromPng: bundle images, downloaded captcha pictures) over
// arbitrary bytes: an image of allowed size whose pixels fill it exactly, or nothing, never a
// crash; an image encodes and decodes back to the same pixels.
#include <cstddef>
#include <cstdint>

#include "platform/phone/image.h"

using platform::phone::Bytes;
using platform::phone::Image;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto image = Image::FromPng(Bytes(data, data + size), 2);
  if (!image) return 0;
  if (image->PixelWidth() < 1 || image->PixelWidth() > Image::kMaxSide ||
      image->PixelHeight() < 1 || image->PixelHeight() > Image::kMaxSide) {
    __builtin_trap();
  }
  const std::size_t pixels = static_cast<std::size_t>(image->PixelWidth()) *
                             static_cast<std::size_t>(image->PixelHeight());
  if (image->Pixels().size() != pixels * static_cast<std::size_t>(image->Channels())) {
    __builtin_trap();
  }
  const auto again = Image::FromPng(image->EncodePng(), 2);
  if (!again || again->Pixels() != image->Pixels() || again->PixelWidth() != image->PixelWidth()) {
    __builtin_trap();
  }
  return 0;
}
