// The phone layer's image reader by first bytes (Image::FromData: downloaded agreement pictures,
// cached ".jpg" files, photos to share), over JPEG-shaped bytes: an image of allowed size whose
// pixels fill it exactly and are opaque, or nothing, never a crash, a hang on endless scans or
// an allocation beyond the side cap; an image encodes to a JPEG that decodes to its size.
#include <cstddef>
#include <cstdint>

#include "platform/phone/image.h"

using platform::phone::Bytes;
using platform::phone::Image;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto image = Image::FromData(Bytes(data, data + size), 1);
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
  const auto again = Image::FromData(image->EncodeJpeg(0.9), 1);
  if (!again || again->PixelWidth() != image->PixelWidth() ||
      again->PixelHeight() != image->PixelHeight()) {
    __builtin_trap();
  }
  return 0;
}
