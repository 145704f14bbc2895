/*
 * Tests Base64 from three sides. Fixed pairs tie both directions to the standard encoding, which
 * round trips alone could not do, since an error made alike in both directions would cancel out.
 * The round trips then add byte values and lengths, and malformed texts must raise
 * Base64Exception.
 */
#include "simulation/core/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace simulation {
namespace {

std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(BytesOf(c.plain)), c.encoded) << c.plain;
    EXPECT_EQ(Base64::Decode(c.encoded), BytesOf(c.plain)) << c.encoded;
    EXPECT_EQ(Base64::EncodedLength(std::string_view(c.plain).size()),
              std::string_view(c.encoded).size());
  }
}

TEST(Base64Test, EveryByteValueAndLengthRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  const std::string text = Base64::Encode(all);
  // 256 bytes leave a remainder of one after 85 groups, so the text ends in "==" and the allowed
  // set has to include '='.
  EXPECT_EQ(
      text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);
  EXPECT_EQ(Base64::Decode(text), all);
  // Lengths 0..70 of shifting contents cover every padding case many times.
  uint32_t state = 12345;
  for (std::size_t n = 0; n <= 70; ++n) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < n; ++i) {
      // The fixed seed makes a failing length reproducible. The top byte is used because the low
      // bits of such a generator repeat after short periods.
      state = state * 1103515245u + 12345u;
      bytes.push_back(static_cast<uint8_t>(state >> 24));
    }
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << "length " << n;
  }
}

TEST(Base64Test, RefusesAnythingButCanonicalText) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The first two rows and the nine-character "line break" and "space" rows fail on length; the
  // others have a multiple of four characters and reach the later checks. The NUL row passes its
  // length explicitly, as the string would otherwise end before the NUL.
  const Case cases[] = {
      {"length not a multiple of four", "Zg="},
      {"unpadded tail", "Zm9vYg"},
      {"three padding characters", "Z==="},
      {"only padding", "===="},
      {"padding inside the last group", "Zg=a"},
      {"padding before the last group", "Zg==Zg=="},
      {"an extra padding group", "Zm9v===="},
      {"non-zero bits under two paddings", "Zh=="},
      {"non-zero bits under one padding", "Zm9="},
      {"line break", "Zm9v\nYmFy"},
      {"space", "Zm9 vYmFy"},
      {"trailing line break", "Zm9v\n\n\n\n"},
      {"URL-safe alphabet", "Zm-_"},
      {"non-ASCII byte", "Zm9\xC3"},
      {"NUL byte", std::string("Zm9\0", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Base64::Decode(c.text), Base64Exception) << c.name;
  }
}

}  // namespace
}  // namespace simulation
