#include "platform/phone/image.h"

#include <png.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/screen.h"

namespace platform::phone {

namespace {

struct NamedState {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const Image>> cache;
  ImageNamedHook hook;
};

NamedState& State() {
  static NamedState state;
  return state;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::shared_ptr<const Image> LoadNamed(const std::string& name) {
  const std::filesystem::path root = Bundle::Main().Root();
  std::vector<std::pair<std::string, double>> candidates;
  if (EndsWith(name, ".png")) {
    candidates.emplace_back(name, 1);
  } else {
    int screen = static_cast<int>(std::lround(Screen::Scale()));
    if (screen >= 2) candidates.emplace_back(name + "@" + std::to_string(screen) + "x.png", screen);
    candidates.emplace_back(name + ".png", 1);
    candidates.emplace_back(name + "@2x.png", 2);
    candidates.emplace_back(name + "@3x.png", 3);
  }
  for (const auto& [file, scale] : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root / file, ec)) continue;
    auto image = Image::FromFile(root / file, scale);
    if (!image) continue;
    return std::make_shared<const Image>(name, image->PixelWidth(), image->PixelHeight(), scale,
                                         image->PixelFormat(), image->Pixels());
  }
  return nullptr;
}

}  // namespace

Image::Image(std::string name, int32_t pixelWidth, int32_t pixelHeight, double scale, Format format,
             Bytes pixels)
    : name_(std::move(name)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      scale_(scale > 0 ? scale : 1),
      format_(format),
      pixels_(std::move(pixels)) {}

std::shared_ptr<const Image> Image::Named(const std::string& name) {
  NamedState& state = State();
  std::shared_ptr<const Image> original;
  ImageNamedHook hook;
  {
    std::lock_guard lock(state.mutex);
    auto it = state.cache.find(name);
    if (it != state.cache.end()) original = it->second;
    hook = state.hook;
  }
  if (!original) {
    original = LoadNamed(name);
    if (original) {
      std::lock_guard lock(state.mutex);
      state.cache.emplace(name, original);
    }
  }
  return hook ? hook(name, std::move(original)) : original;
}

std::shared_ptr<const Image> Image::FromFile(const std::filesystem::path& path, double scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // PNGs above the pixel cap are refused by the decoder; cap the read as well.
  constexpr std::streamoff kMaxFile = 64LL * 1024 * 1024;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFile) return nullptr;
  in.seekg(0);
  Bytes bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) return nullptr;
  return FromPng(bytes, scale, path.filename().string());
}

std::shared_ptr<const Image> Image::FromPng(const Bytes& png, double scale, std::string name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    png_image_free(&image);
    return nullptr;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(static_cast<std::size_t>(PNG_IMAGE_SIZE(image)));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return std::make_shared<const Image>(std::move(name), static_cast<int32_t>(image.width),
                                       static_cast<int32_t>(image.height), scale, Format::Rgba8,
                                       std::move(pixels));
}

std::shared_ptr<const Image> Image::Filled(Size points, double scale, Color color) {
  if (!(scale > 0)) scale = 1;
  double w = std::trunc(points.width * scale);
  double h = std::trunc(points.height * scale);
  if (!(w >= 1 && h >= 1) || w > kMaxSide || h > kMaxSide) return nullptr;
  auto pw = static_cast<int32_t>(w);
  auto ph = static_cast<int32_t>(h);
  auto channel = [](double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  uint8_t px[4] = {channel(color.red), channel(color.green), channel(color.blue),
                   channel(color.alpha)};
  Bytes pixels(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    std::copy(px, px + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
  return std::make_shared<const Image>("", pw, ph, scale, Format::Rgba8, std::move(pixels));
}

Bytes Image::EncodePng() const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixelWidth_);
  image.height = static_cast<png_uint_32>(pixelHeight_);
  image.format = format_ == Format::Rgba8 ? PNG_FORMAT_RGBA : PNG_FORMAT_GA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
    return {};
  }
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) {
    return {};
  }
  out.resize(size);
  return out;
}

void SetImageNamedHook(ImageNamedHook hook) {
  std::lock_guard lock(State().mutex);
  State().hook = std::move(hook);
}

void ClearNamedImageCache() {
  std::lock_guard lock(State().mutex);
  State().cache.clear();
}

std::shared_ptr<const Image> GreyImage(const Image& image) {
  Size points = image.PointSize();
  double tw = std::trunc(points.width);
  double th = std::trunc(points.height);
  if (!(tw >= 1 && th >= 1)) return nullptr;
  auto w = static_cast<int32_t>(tw);
  auto h = static_cast<int32_t>(th);
  const int32_t sw = image.PixelWidth();
  const int32_t sh = image.PixelHeight();
  const int32_t channels = image.Channels();
  const Bytes& src = image.Pixels();
  if (sw <= 0 || sh <= 0 ||
      src.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) *
                       static_cast<std::size_t>(channels)) {
    return nullptr;
  }
  // Nearest source pixel of each target pixel's centre.
  std::vector<std::size_t> column(static_cast<std::size_t>(w));
  for (int32_t x = 0; x < w; ++x) {
    auto sx = static_cast<int64_t>((x + 0.5) * sw / w);
    column[static_cast<std::size_t>(x)] = static_cast<std::size_t>(std::min<int64_t>(sx, sw - 1));
  }
  Bytes out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2);
  uint8_t* dst = out.data();
  for (int32_t y = 0; y < h; ++y) {
    auto sy = std::min<int64_t>(static_cast<int64_t>((y + 0.5) * sh / h), sh - 1);
    const uint8_t* row = src.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw) *
                                          static_cast<std::size_t>(channels);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p =
          row + column[static_cast<std::size_t>(x)] * static_cast<std::size_t>(channels);
      if (channels == 4) {
        // Rec. 601 luminance in fixed point: (77 R + 150 G + 29 B) / 256.
        *dst++ = static_cast<uint8_t>((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8);
        *dst++ = p[3];
      } else {
        *dst++ = p[0];
        *dst++ = p[1];
      }
    }
  }
  return std::make_shared<const Image>(image.Name(), w, h, 1, Image::Format::GreyAlpha8,
                                       std::move(out));
}

}  // namespace platform::phone
