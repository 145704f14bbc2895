/*
 * Packs bytes into a single gzip member and unpacks one again, with zlib doing the coding. Each
 * direction owns its z_stream through a small holder whose destructor ends the stream, so a throw
 * from the middle of a loop still releases zlib's memory. Both loops grow the output vector by up
 * to one chunk, let zlib write into the new tail and cut the vector back to what was written.
 */
#include "simulation/core/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace simulation {
namespace {

// Window bits 15 plus 16: a gzip wrapper, not a zlib one, on both sides.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunk = 64 * 1024;

// zlib counts in uInt; feed and drain at most this much per call.
constexpr std::size_t kMaxStep = std::numeric_limits<uInt>::max();

std::string ZlibMessage(const z_stream& stream, int code) {
  return stream.msg != nullptr ? std::string(stream.msg) : "zlib error " + std::to_string(code);
}

class DeflateStream {
 public:
  DeflateStream() {
    const int rc = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits,
                                kMemoryLevel, Z_DEFAULT_STRATEGY);
    // A throw here skips the destructor, so deflateEnd runs only for a stream that was set up.
    if (rc != Z_OK) throw GzipException("gzip compression: " + ZlibMessage(stream_, rc));
  }
  ~DeflateStream() { deflateEnd(&stream_); }
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
};

class InflateStream {
 public:
  InflateStream() {
    const int rc = inflateInit2(&stream_, kGzipWindowBits);
    if (rc != Z_OK) throw GzipException("gzip decompression: " + ZlibMessage(stream_, rc));
  }
  ~InflateStream() { inflateEnd(&stream_); }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  z_stream& get() { return stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> bytes) {
  DeflateStream deflater;
  z_stream& s = deflater.get();
  std::vector<uint8_t> out;
  std::size_t consumed = 0;
  for (;;) {
    const std::size_t step = std::min(bytes.size() - consumed, kMaxStep);
    // zlib takes a non-const pointer but does not write through next_in.
    s.next_in = const_cast<Bytef*>(bytes.data() + consumed);
    s.avail_in = static_cast<uInt>(step);
    // Empty input makes the first step both 0 bytes long and the last, so Z_FINISH still writes a
    // complete empty member.
    const bool last = consumed + step == bytes.size();
    int rc = Z_OK;
    do {
      const std::size_t at = out.size();
      out.resize(at + kChunk);
      s.next_out = out.data() + at;
      s.avail_out = static_cast<uInt>(kChunk);
      rc = deflate(&s, last ? Z_FINISH : Z_NO_FLUSH);
      out.resize(at + kChunk - s.avail_out);
      // Z_BUF_ERROR is let through: it can come when the previous call filled its chunk exactly
      // and nothing is left to write.
      if (rc == Z_STREAM_ERROR) throw GzipException("gzip compression: " + ZlibMessage(s, rc));
    } while (s.avail_out == 0 || (last && rc != Z_STREAM_END));
    consumed += step;
    if (last) break;
  }
  return out;
}

std::vector<uint8_t> Gzip::Decompress(std::span<const uint8_t> bytes, std::size_t maxOutputBytes) {
  InflateStream inflater;
  z_stream& s = inflater.get();
  std::vector<uint8_t> out;
  std::size_t consumed = 0;
  for (;;) {
    // consumed counts the bytes handed to zlib; those it has not read yet are in avail_in.
    if (s.avail_in == 0 && consumed < bytes.size()) {
      const std::size_t step = std::min(bytes.size() - consumed, kMaxStep);
      s.next_in = const_cast<Bytef*>(bytes.data() + consumed);
      s.avail_in = static_cast<uInt>(step);
      consumed += step;
    }
    // Room for at most one byte past the cap, so passing it is seen at once.
    const std::size_t left = maxOutputBytes - out.size();
    // left + 1 cannot overflow, as left is below kChunk here. With the cap reached, left is 0 and
    // room 1, so inflate still has space to finish the trailer.
    const std::size_t room = left >= kChunk ? kChunk : left + 1;
    const std::size_t at = out.size();
    out.resize(at + room);
    s.next_out = out.data() + at;
    s.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&s, Z_NO_FLUSH);
    out.resize(at + room - s.avail_out);
    // Tested before Z_STREAM_END, or a member whose last bytes pass the cap would be returned. It
    // also keeps the subtraction for left from wrapping on the next round.
    if (out.size() > maxOutputBytes) {
      throw GzipException("gzip data expands past the limit of " + std::to_string(maxOutputBytes) +
                          " bytes");
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR) {
      throw GzipException("invalid gzip data: " + ZlibMessage(s, rc));
    }
    // Z_BUF_ERROR or Z_OK with every input byte taken and no way forward: truncated.
    if (s.avail_in == 0 && consumed == bytes.size() && s.avail_out != 0) {
      throw GzipException("truncated gzip data");
    }
  }
  if (s.avail_in != 0 || consumed != bytes.size()) {
    throw GzipException("unexpected bytes after the gzip member");
  }
  return out;
}

}  // namespace simulation
