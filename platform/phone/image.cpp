/*
 * Decodes PNG and JPEG bytes into tightly packed 8-bit bitmaps, encodes such bitmaps again, and
 * derives new ones filled with a colour or reduced to grey. A lookup by name goes from the cache
 * to the bundle's files, then through the file reader to the decoder that the first bytes select;
 * the hook sees the result last. The cache and the hook are the only state kept between calls,
 * both under one mutex that is not held while files are read or the hook runs. libjpeg reports
 * faults by a long jump, so its calls stay in two functions that set the jump target first. Bad
 * input gives nullptr or empty bytes.
 */
#include "platform/phone/image.h"

// clang-format off: jpeglib.h needs <cstdio> before it.
#include <jerror.h>
#include <jpeglib.h>

#include <cstdio>
// clang-format on
#include <png.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/screen.h"

namespace platform::phone {

namespace {

// The mutex guards both the cache and the hook. The cache holds images as loaded, before any hook,
// so a new hook also applies to names already cached.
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
    // The error_code overload reports a failed lookup as false instead of throwing, so the search
    // goes on.
    if (!std::filesystem::is_regular_file(root / file, ec)) continue;
    auto image = Image::FromFile(root / file, scale);
    if (!image) continue;
    // Rebuilt so that the image carries the name asked for; FromFile gives it the file's own name.
    return std::make_shared<const Image>(name, image->PixelWidth(), image->PixelHeight(), scale,
                                         image->PixelFormat(), image->Pixels());
  }
  return nullptr;
}

// libjpeg reports a fault by calling error_exit, which must not return: it jumps back to the
// frame that set `jump`. Only plain data lives in those frames, so the jump skips no destructor.
struct JpegError {
  // Must stay the first member: JpegErrorExit casts libjpeg's pointer to the manager back to the
  // whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings stay quiet, except that data ending early fails the decode (libjpeg would fill the
// rest with grey), as a truncated PNG does.
void JpegEmitMessage(j_common_ptr info, int level) {
  // Negative levels are warnings and the others are trace messages. Any other warning lets
  // decoding continue.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(info);
}

void JpegOutputMessage(j_common_ptr) {}

// A progressive file may hold any number of scans, each a pass over the whole image: a few
// bytes could keep the decoder busy for minutes. Real encoders write a dozen.
constexpr int kMaxJpegScans = 500;

void JpegProgress(j_common_ptr info) {
  // The flag is tested first because the cast holds only for a decompressor's struct.
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
    JpegErrorExit(info);
  }
}

void UseJpegErrors(JpegError& error) {
  // Fills the whole table with defaults, so it has to run before the three handlers below replace
  // theirs.
  jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegEmitMessage;
  error.manager.output_message = JpegOutputMessage;
}

// Sets `width` and `height` only once decompression has started. After a false return, `pixels`
// may hold part of an image and must not be used.
bool DecodeJpeg(const Bytes& jpeg, Bytes& pixels, uint32_t& width, uint32_t& height) {
  // Zeroed so that destroying it is harmless even if creation itself fails and jumps back.
  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  UseJpegErrors(error);
  info.err = &error.manager;
  // Returns 0 when first called and 1 when JpegErrorExit jumps back. It has to come before the
  // first libjpeg call that can fail.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // Set after creation, which clears every field of `info` but the error manager and client data.
  progress.progress_monitor = JpegProgress;
  info.progress = &progress;
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // The header alone gives the size, so an oversized picture is refused before its pixels are
  // allocated. At the cap, 8192 × 8192 × 4 is 268,435,456 bytes.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
      info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(Image::kMaxSide) ||
      info.image_height > static_cast<JDIMENSION>(Image::kMaxSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Must come after the header, whose reading resets the output colour space, and before
  // decompression starts. This format writes 255 as the alpha.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  width = info.output_width;
  height = info.output_height;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Caught here so that libjpeg's own memory is released before returning.
  try {
    pixels.assign(stride * height, 0);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg advances output_scanline itself, so each row is decoded straight into its final place.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Rows of `components` bytes a pixel (4: RGBA, alpha ignored; 1: grey) into a file in
// `*out` (malloc'ed by libjpeg, the caller frees it).
bool EncodeJpegRows(const uint8_t* pixels, uint32_t width, uint32_t height, int components,
                    int quality, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info{};
  JpegError error{};
  UseJpegErrors(error);
  info.err = &error.manager;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // With `*out` null, libjpeg allocates the buffer and replaces it with a larger one as the file
  // grows.
  jpeg_mem_dest(&info, out, size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 4 ? JCS_EXT_RGBA : JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that is set first. They also reset the
  // quality, so the quality is set afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is not const; it only reads the rows.
    auto* row =
        const_cast<JSAMPLE*>(pixels + static_cast<std::size_t>(info.next_scanline) * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Writes out the last bytes and stores the final buffer and length in `*out` and `*size`, which
  // are not valid before this.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(const Bytes& data, const std::array<uint8_t, N>& signature) {
  // The length test comes first, so data shorter than the signature is never read past its end.
  return data.size() >= N && std::equal(signature.begin(), signature.end(), data.begin());
}

}  // namespace

// A scale that is zero, negative or NaN becomes 1, since PointSize divides by it. The length of
// `pixels` is not checked here; callers must pass a buffer that fits the size and format.
Image::Image(std::string name, int32_t pixelWidth, int32_t pixelHeight, double scale, Format format,
             Bytes pixels)
    : name_(std::move(name)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      scale_(scale > 0 ? scale : 1),
      format_(format),
      pixels_(std::move(pixels)) {}

// Takes the cached image or loads it, then lets the hook decide the answer. A missing image is not
// cached, so a later call looks on disk again.
std::shared_ptr<const Image> Image::Named(const std::string& name) {
  NamedState& state = State();
  std::shared_ptr<const Image> original;
  ImageNamedHook hook;
  {
    // The hook is copied out and called after the lock is released: the mutex is not recursive,
    // and a hook that itself called Named would otherwise deadlock.
    std::lock_guard lock(state.mutex);
    auto it = state.cache.find(name);
    if (it != state.cache.end()) original = it->second;
    hook = state.hook;
  }
  if (!original) {
    original = LoadNamed(name);
    if (original) {
      std::lock_guard lock(state.mutex);
      // If two threads load the same name at once, emplace keeps the first image; the other thread
      // still returns its own copy.
      state.cache.emplace(name, original);
    }
  }
  return hook ? hook(name, std::move(original)) : original;
}

std::shared_ptr<const Image> Image::FromFile(const std::filesystem::path& path, double scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // Images above the pixel cap are refused by the decoders; cap the read as well.
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so a negative size must be refused before it becomes a buffer
  // length.
  if (size < 0 || size > static_cast<std::streamoff>(kMaxFileBytes)) return nullptr;
  in.seekg(0);
  Bytes bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // A read that comes up short, as when the file shrank meanwhile, sets the fail state and is
  // refused.
  if (!in) return nullptr;
  return FromData(bytes, scale, path.filename().string());
}

std::shared_ptr<const Image> Image::FromData(const Bytes& data, double scale, std::string name) {
  if (StartsWith(data, kPngSignature)) return FromPng(data, scale, std::move(name));
  if (StartsWith(data, kJpegSignature)) return FromJpeg(data, scale, std::move(name));
  return nullptr;
}

std::shared_ptr<const Image> Image::FromJpeg(const Bytes& jpeg, double scale, std::string name) {
  // The size is checked again because bytes can arrive here without passing through FromFile.
  if (!StartsWith(jpeg, kJpegSignature) || jpeg.size() > kMaxFileBytes) return nullptr;
  Bytes pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  if (!DecodeJpeg(jpeg, pixels, width, height)) return nullptr;
  return std::make_shared<const Image>(std::move(name), static_cast<int32_t>(width),
                                       static_cast<int32_t>(height), scale, Format::Rgba8,
                                       std::move(pixels));
}

std::shared_ptr<const Image> Image::FromPng(const Bytes& png, double scale, std::string name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Reads only the header, so the dimensions can be checked before the pixel buffer is allocated.
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    png_image_free(&image);
    return nullptr;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  // Makes libpng convert any PNG, palette, grey or 16-bit, to 8-bit RGBA. PNG_IMAGE_SIZE depends
  // on the format, so this must be set first.
  image.format = PNG_FORMAT_RGBA;
  Bytes pixels(static_cast<std::size_t>(PNG_IMAGE_SIZE(image)));
  // A row stride of 0 means rows without padding, the layout Image expects. No background is
  // needed because the output keeps its alpha.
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
  // Truncated, not rounded: 10.5 points at scale 3 make 31.5, so 31 pixels.
  double w = std::trunc(points.width * scale);
  double h = std::trunc(points.height * scale);
  // Written as a negation so that NaN is refused too. The range is checked before the casts, as
  // converting an oversized double to int32_t is undefined.
  if (!(w >= 1 && h >= 1) || w > kMaxSide || h > kMaxSide) return nullptr;
  auto pw = static_cast<int32_t>(w);
  auto ph = static_cast<int32_t>(h);
  // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5, stored as 128.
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
  // With no buffer, this call only works out the size; the second one writes the file into memory
  // of that size.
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

Bytes Image::EncodeJpeg(double quality) const {
  const std::size_t count = static_cast<std::size_t>(std::max(pixelWidth_, 0)) *
                            static_cast<std::size_t>(std::max(pixelHeight_, 0));
  // EncodeJpegRows reads rows by pointer with no bounds check, so the buffer must match the
  // dimensions exactly.
  if (count == 0 || pixelWidth_ > kMaxSide || pixelHeight_ > kMaxSide ||
      pixels_.size() != count * static_cast<std::size_t>(Channels())) {
    return {};
  }
  Bytes grey;
  const uint8_t* rows = pixels_.data();
  if (format_ == Format::GreyAlpha8) {
    grey.resize(count);
    // Grey and alpha alternate, so the grey of pixel 3 is byte 6. JPEG has no alpha, and the grey
    // bytes are packed alone.
    for (std::size_t i = 0; i < count; ++i) grey[i] = pixels_[2 * i];
    rows = grey.data();
  }
  // Maps 0..1 to libjpeg's scale: 0.85 gives 85, and 0 is raised to 1 in the call below.
  const int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool ok =
      EncodeJpegRows(rows, static_cast<uint32_t>(pixelWidth_), static_cast<uint32_t>(pixelHeight_),
                     format_ == Format::Rgba8 ? 4 : 1, std::max(q, 1), &out, &size);
  // After a failure `out` may name a buffer libjpeg already replaced: leave it (the checks above
  // leave libjpeg nothing to fail on).
  if (!ok || !out) return {};
  // Copied first, then released with free, because libjpeg allocated the buffer with malloc.
  Bytes file(out, out + size);
  std::free(out);
  return file;
}

// Takes effect from the next Named call; one that has already copied the old hook still runs it.
void SetImageNamedHook(ImageNamedHook hook) {
  std::lock_guard lock(State().mutex);
  State().hook = std::move(hook);
}

// Images already handed out stay valid, as their holders share ownership. The hook is kept.
void ClearNamedImageCache() {
  std::lock_guard lock(State().mutex);
  State().cache.clear();
}

// Samples one source pixel for each target pixel, without blending. A 90 × 60 pixel image at scale
// 2 becomes 45 × 30 pixels.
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
  // The sampling below uses raw pointers, so a buffer too short for its stated size is refused
  // here.
  if (sw <= 0 || sh <= 0 ||
      src.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) *
                       static_cast<std::size_t>(channels)) {
    return nullptr;
  }
  // Nearest source pixel of each target pixel's centre.
  std::vector<std::size_t> column(static_cast<std::size_t>(w));
  // Source columns are the same for every row, so they are worked out once. From 6 pixels to 3,
  // the centres 0.5, 1.5 and 2.5 pick columns 1, 3 and 5. The minimum keeps the index inside the
  // row.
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
      // The weights add up to 256, so white stays 255, while pure red gives 77 × 255 / 256, stored
      // as 76. An image that is already grey is copied as it is.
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
