/*
 * Converts between bottom-up RGBA8 pixels and PNG bytes in memory. Each public call checks its
 * input, puts a Context on the heap, creates the libpng structs and runs WriteInto or ReadInto,
 * which hold the setjmp point. libpng moves the bytes through WriteBytes and ReadBytes; a failure
 * goes to OnError, which jumps back and makes the helper return false. The public call then
 * destroys the structs on success and failure alike, so the helpers leave them alone.
 */
#include "platform/engine/render/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform::engine {
namespace {

struct Reader {
  std::span<const uint8_t> bytes;
  std::size_t pos = 0;
};

// Everything the libpng calls touch; it lives outside the frames that setjmp saves, and those
// frames hold nothing with a destructor.
struct Context {
  Reader reader;
  DecodedImage image;
  std::vector<png_bytep> rows;
  std::vector<uint8_t>* out = nullptr;
  char message[200] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // pos never passes the end, so the subtraction cannot wrap. With 100 bytes and pos at 90, a
  // request for 10 is copied and one for 11 ends in png_error, which does not return.
  if (length > r->bytes.size() - r->pos) png_error(png, "the file ends early");
  std::memcpy(out, r->bytes.data() + r->pos, length);
  r->pos += length;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// libpng reports errors through longjmp; keep its message for the caller.
void OnError(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<Context*>(png_get_error_ptr(png));
  if (ctx != nullptr) std::snprintf(ctx->message, sizeof(ctx->message), "%s", message);
  // libpng requires that an error handler does not return, so control has to leave by this jump.
  // The message is copied before it, cut to 199 characters if longer.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool WriteInto(png_structp png, png_infop info, Context* ctx, int32_t width, int32_t height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, ctx->out, WriteBytes, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, ctx->rows.data());
  png_write_end(png, nullptr);
  return true;
}

bool ReadInto(png_structp png, png_infop info, Context* ctx) {
  // Has to come before the calls below, since an error in one of them lands here with a nonzero
  // value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &ctx->reader, ReadBytes);
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // From here to the filler, the transforms bring each colour type to four 8-bit channels. A 2-bit
  // gray file, for instance, is widened to 8 bits, its gray is spread over three channels, and
  // 0xFF is added as alpha.
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_GRAY ||
      colorType == PNG_COLOR_TYPE_PALETTE) {
    // Where a tRNS chunk has already become an alpha channel, libpng adds no filler.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The buffer below is sized for four bytes a pixel; a longer row would be written past its slot.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) {
    png_error(png, "unexpected row size");
  }
  ctx->image.width = static_cast<int32_t>(w);
  ctx->image.height = static_cast<int32_t>(h);
  ctx->image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  ctx->rows.resize(h);
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (png_uint_32 y = 0; y < h; ++y) {
    // Flips the image while reading: at 2 by 3 pixels the stride is 8, so file rows 0, 1 and 2
    // land at offsets 16, 8 and 0.
    ctx->rows[y] = ctx->image.rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride;
  }
  // An interlaced file is read in several passes over the same rows, so all the row pointers must
  // be set by now.
  png_read_image(png, ctx->rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return out;
  }
  auto ctx = std::make_unique<Context>();
  ctx->out = &out;
  // A PNG stores the top row first.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  ctx->rows.resize(static_cast<std::size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    // libpng's row type is not const, but writing only reads the pixels.
    ctx->rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, ctx.get(), OnError, OnWarning);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  const bool ok = info != nullptr && WriteInto(png, info, ctx.get(), width, height);
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // An error can come after some bytes were appended, so a partial file is dropped.
  if (!ok) out.clear();
  return out;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* why) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    if (why != nullptr) *why = "not a PNG file";
    return std::nullopt;
  }
  auto ctx = std::make_unique<Context>();
  ctx->reader.bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx.get(), OnError, OnWarning);
  if (png == nullptr) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  const bool ok = info != nullptr && ReadInto(png, info, ctx.get());
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  if (!ok) {
    if (why != nullptr) *why = ctx->message[0] != '\0' ? ctx->message : "damaged PNG data";
    return std::nullopt;
  }
  return std::move(ctx->image);
}

}  // namespace platform::engine
