/*
 * Exercises Compress and Decompress by round trips, by members written with zlib directly, by
 * damaged input and by output caps. The data comes from a seeded generator or is constant, so a
 * failure repeats with the same bytes. The refusal tests expect GzipException whether the damage
 * lies in the header, the compressed data, the trailer or after the member.
 */
#include "simulation/core/gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace simulation {
namespace {

std::vector<uint8_t> Pseudorandom(std::size_t n, uint32_t seed) {
  std::vector<uint8_t> out(n);
  for (auto& b : out) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator modulo 2^32 have short
    // periods; the lowest one just alternates.
    b = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

// A gzip member written by zlib directly, with the header fields Compress never sets.
std::vector<uint8_t> ForeignMember(const std::vector<uint8_t>& data, int level) {
  z_stream s{};
  EXPECT_EQ(deflateInit2(&s, level, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  gz_header header{};
  std::string name = "log.bin";
  std::string comment = "written elsewhere";
  std::vector<uint8_t> extra = {'X', 'Y', 2, 0, 7, 7};
  header.time = 1234567890;
  header.os = 11;
  header.name = reinterpret_cast<Bytef*>(name.data());
  header.comment = reinterpret_cast<Bytef*>(comment.data());
  header.extra = extra.data();
  header.extra_len = static_cast<uInt>(extra.size());
  header.hcrc = 1;
  // zlib keeps only a pointer to header, which in turn points at name, comment and extra, so all
  // four must live until deflate has written them. The call has to come before the first deflate.
  EXPECT_EQ(deflateSetHeader(&s, &header), Z_OK);
  // The single Z_FINISH call below must complete the member, so the buffer is sized for the worst
  // case up front.
  std::vector<uint8_t> out(deflateBound(&s, data.size()) + 64);
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

constexpr std::size_t kNoCap = std::size_t{1} << 30;

TEST(GzipTest, RoundTripsAndWritesOneDeterministicMember) {
  const std::vector<std::vector<uint8_t>> inputs = {{},
                                                    {0, 0, 0, 0},
                                                    Pseudorandom(1000, 1),
                                                    Pseudorandom(300'000, 2),
                                                    std::vector<uint8_t>(3 << 20, 0)};
  for (const auto& input : inputs) {
    const std::vector<uint8_t> packed = Gzip::Compress(input);
    // 18 bytes are the 10-byte header and the 8-byte trailer that a member has at the least.
    ASSERT_GE(packed.size(), 18u);
    // Magic, deflate, no flags, time stamp 0.
    EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + 8),
              (std::vector<uint8_t>{0x1F, 0x8B, 8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Gzip::Compress(input), packed);
    EXPECT_EQ(Gzip::Decompress(packed, kNoCap), input) << "size " << input.size();
    // With the cap equal to the size, Decompress has to reach the end of the member with only its
    // one spare byte of room.
    EXPECT_EQ(Gzip::Decompress(packed, input.size()), input) << "cap exactly the size";
  }
}

TEST(GzipTest, AcceptsAnyValidMember) {
  const std::vector<uint8_t> data = Pseudorandom(5000, 3);
  for (int level : {0, 1, 9}) {
    EXPECT_EQ(Gzip::Decompress(ForeignMember(data, level), kNoCap), data) << "level " << level;
  }
}

TEST(GzipTest, RefusesInvalidData) {
  const std::vector<uint8_t> data = Pseudorandom(2000, 4);
  const std::vector<uint8_t> member = Gzip::Compress(data);
  // The offsets used below follow the gzip layout: magic at 0 and 1, method at 2, flags at 3, and
  // at the end four bytes of CRC followed by four of length.
  auto changed = [&](std::size_t at, uint8_t value) {
    std::vector<uint8_t> v = member;
    v[at] = value;
    return v;
  };
  auto plus = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> v = member;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  // A zlib stream of the same data: deflate, but not gzip.
  std::vector<uint8_t> zlibStream(compressBound(data.size()));
  uLongf zlibLength = zlibStream.size();
  ASSERT_EQ(compress(zlibStream.data(), &zlibLength, data.data(), data.size()), Z_OK);
  zlibStream.resize(zlibLength);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not compressed at all", data},
      {"a zlib stream", zlibStream},
      {"wrong magic", changed(0, 0x1E)},
      {"unknown method", changed(2, 7)},
      {"reserved flag bits", changed(3, 0xE0)},
      {"corrupt CRC", changed(member.size() - 8, member[member.size() - 8] ^ 1)},
      {"corrupt length", changed(member.size() - 1, member[member.size() - 1] ^ 1)},
      {"one byte after the member", plus({0})},
      {"a second member", plus(Gzip::Compress(data))},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Gzip::Decompress(c.bytes, kNoCap), GzipException) << c.name;
  }
  // Cuts the member at each possible place, from no bytes up to all but the last one.
  for (std::size_t n = 0; n < member.size(); ++n) {
    EXPECT_THROW(Gzip::Decompress(std::span(member).first(n), kNoCap), GzipException)
        << "prefix of " << n << " bytes";
  }
}

TEST(GzipTest, StopsAsSoonAsTheOutputPassesTheCap) {
  const std::vector<uint8_t> data = Pseudorandom(100'000, 5);
  EXPECT_THROW(Gzip::Decompress(Gzip::Compress(data), data.size() - 1), GzipException);
  EXPECT_THROW(Gzip::Decompress(Gzip::Compress(data), 0), GzipException);
  // A cap of 0 is legal and fits exactly the empty member.
  EXPECT_EQ(Gzip::Decompress(Gzip::Compress({}), 0), std::vector<uint8_t>{});

  // 64 MiB of zeros pack into some 64 KiB; a 1 MiB cap refuses them, whatever the ratio.
  const std::vector<uint8_t> bomb = Gzip::Compress(std::vector<uint8_t>(64 << 20, 0));
  ASSERT_LT(bomb.size(), 100'000u);
  // Caught by hand because the message is checked too: it must name the cap, and 1 << 20 is
  // 1048576.
  try {
    Gzip::Decompress(bomb, 1 << 20);
    FAIL() << "a member past the cap was accepted";
  } catch (const GzipException& e) {
    EXPECT_NE(std::string(e.what()).find("1048576"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace simulation
