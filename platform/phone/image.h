#pragma once

// Bitmaps of the headless views: RGBA or grey-plus-alpha pixels, 8 bits a channel, with a
// scale (pixels per point). PNG in and out through libpng, JPEG in and out through libjpeg.
//
//   auto logo = Image::Named("quorvelbundle.bundle/Contents/Resources/qv_logo");
//   logo->PointSize();                // pixels / scale
//   auto grey = GreyImage(*logo);     // the grey display mode's form
//
// `Named` looks in the main bundle for <name>@<screen scale>x.png, then <name>.png, @2x and
// @3x (a name ending in ".png" is taken as it is) and keeps what it loaded. The named-image
// hook, when set, sees every `Named` answer (nullptr for a missing image) and returns what the
// caller gets: the SDK's grey display mode installs one that greys every image, the game's
// included.
//
// `GreyImage` draws the image into a bitmap of its point size truncated to whole points, at
// scale 1, and keeps the luminance and alpha of each pixel; an image under one point wide or
// high gives nullptr. Decoded and filled images are capped at 8192 pixels a side, and files at
// 64 MiB.
//
// `FromData` and `FromFile` tell the format by the first bytes, never by a file's name (the
// SDK's caches name every picture ".jpg", whatever it holds). A decoded JPEG is opaque RGBA.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/phone/color.h"
#include "platform/phone/geometry.h"
#include "platform/phone/types.h"

namespace platform::phone {

class Image {
 public:
  enum class Format { Rgba8, GreyAlpha8 };
  static constexpr int32_t kMaxSide = 8192;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // `pixels` holds width × height × channels bytes (4 for RGBA, 2 for grey + alpha).
  Image(std::string name, int32_t pixelWidth, int32_t pixelHeight, double scale, Format format,
        Bytes pixels);

  static std::shared_ptr<const Image> Named(const std::string& name);
  // A PNG or JPEG file; nullptr for any other, or one above the caps.
  static std::shared_ptr<const Image> FromFile(const std::filesystem::path& path, double scale = 1);
  // PNG or JPEG bytes, told apart by their signature; nullptr for anything else.
  static std::shared_ptr<const Image> FromData(const Bytes& data, double scale = 1,
                                               std::string name = "");
  // nullptr for bytes that are not a PNG of allowed size.
  static std::shared_ptr<const Image> FromPng(const Bytes& png, double scale = 1,
                                              std::string name = "");
  // nullptr for bytes that are not a baseline or progressive JPEG of allowed size.
  static std::shared_ptr<const Image> FromJpeg(const Bytes& jpeg, double scale = 1,
                                               std::string name = "");
  // A bitmap of `points` × `scale` pixels (truncated), all of one colour; nullptr when empty.
  static std::shared_ptr<const Image> Filled(Size points, double scale, Color color);

  Bytes EncodePng() const;
  // `quality` from 0 to 1 (clamped); alpha is dropped. Empty on failure.
  Bytes EncodeJpeg(double quality) const;

  const std::string& Name() const { return name_; }
  Size PointSize() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
  double Scale() const { return scale_; }
  int32_t PixelWidth() const { return pixelWidth_; }
  int32_t PixelHeight() const { return pixelHeight_; }
  Format PixelFormat() const { return format_; }
  int32_t Channels() const { return format_ == Format::Rgba8 ? 4 : 2; }
  const Bytes& Pixels() const { return pixels_; }

 private:
  std::string name_;
  int32_t pixelWidth_;
  int32_t pixelHeight_;
  double scale_;
  Format format_;
  Bytes pixels_;
};

using ImageNamedHook = std::function<std::shared_ptr<const Image>(
    const std::string& name, std::shared_ptr<const Image> original)>;
// Replaces the hook; an empty function removes it.
void SetImageNamedHook(ImageNamedHook hook);
// Forgets the images `Named` loaded (between tests, or after the bundle changed).
void ClearNamedImageCache();

std::shared_ptr<const Image> GreyImage(const Image& image);

}  // namespace platform::phone
