// Known answers of the ciphers and digests, DES on both backends in one run, and the cipher
// edge cases.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/crypto_self_test.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/secure_random.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace platform::phone {
namespace {

// Reads two digits per byte, so "0AFF" gives 0A and FF. A last unpaired digit is dropped, and
// std::stoi throws if a pair does not start with a hex digit.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The SDK's key texts from the test fixture, as key bytes (zero-padded).
template <std::size_t N>
std::array<uint8_t, N> KeyBytes(const char* name) {
  // A text shorter than N leaves zeros at the end of the key, and a longer one is cut to N bytes.
  const std::string text = testing_support::SdkTestSettings()["sdk"][name].get<std::string>();
  std::array<uint8_t, N> key{};
  for (std::size_t i = 0; i < N && i < text.size(); ++i) key[i] = static_cast<uint8_t>(text[i]);
  return key;
}

class DesBackendTest : public ::testing::TestWithParam<DesBackend> {
 protected:
  // The backend choice is global to the process, so a forced one would leak into later tests.
  // Automatic clears it, and the next DES call chooses again.
  void TearDown() override { SetDesBackendForTesting(DesBackend::Automatic); }
};

TEST_P(DesBackendTest, KnownAnswers) {
  // Without this check, a missing provider would turn DES off and show up only as a wrong backend
  // name and failed encryptions.
  if (GetParam() == DesBackend::OpensslLegacy) {
    ASSERT_TRUE(OpensslLegacyDesAvailable()) << "OpenSSL's legacy provider does not load here";
  }
  SetDesBackendForTesting(GetParam());
  // Forcing a backend that fails its known answer leaves DES disabled with the name "none", so
  // this proves that the wanted backend is the one under test.
  EXPECT_STREQ(DesBackendName(),
               GetParam() == DesBackend::OpensslLegacy ? "openssl-legacy" : "nettle");
  const auto sdkKey = KeyBytes<8>("des_key");
  struct Case {
    const char* name;
    Bytes key;
    Bytes plain;
    std::string cipherHex;  // full output, padding block included
  };
  const std::vector<Case> cases = {
      {"classic", FromHex("133457799BBCDFF1"), FromHex("0123456789ABCDEF"), "85e813540f0ab405"},
      {"sdk abc", Bytes(sdkKey.begin(), sdkKey.end()), B("abc"), "aa1ae684cf1d0322"},
      {"sdk empty", Bytes(sdkKey.begin(), sdkKey.end()), B(""), "bc16a68bcade7bc7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cipher = DesEcbEncrypt(DesKey(c.key.data(), 8), c.plain);
    ASSERT_TRUE(cipher);
    // Compares only as many digits as the case lists. The two SDK cases fit in one block and are
    // compared whole; the classic case lists the first of its two blocks, and its padding is
    // covered by the size check and the round trip.
    EXPECT_EQ(HexLower(*cipher).substr(0, c.cipherHex.size()), c.cipherHex);
    // Padding always adds 1 to 8 bytes: lengths 0 and 3 give 8, and length 8 gives 16.
    EXPECT_EQ(cipher->size(), (c.plain.size() / 8 + 1) * 8);
    EXPECT_EQ(DesEcbDecrypt(DesKey(c.key.data(), 8), *cipher), c.plain);
  }
  const Bytes key(sdkKey.begin(), sdkKey.end());
  // Padded output is never empty and is a multiple of 8 long, so neither 0 nor 7 bytes can be a
  // valid cipher text.
  EXPECT_FALSE(DesEcbDecrypt(DesKey(key.data(), 8), Bytes{}));
  EXPECT_FALSE(DesEcbDecrypt(DesKey(key.data(), 8), Bytes(7, 0)));
  // A block that decrypts to a bad padding byte.
  const auto wrong = DesEcbEncrypt(DesKey(key.data(), 8), B("12345678"));
  ASSERT_TRUE(wrong);
  // Dropping the padding block leaves one that decrypts to "12345678". Its last byte, '8', is 0x38
  // or 56, above the largest padding value of 8.
  EXPECT_FALSE(DesEcbDecrypt(DesKey(key.data(), 8), Bytes(wrong->begin(), wrong->begin() + 8)));
  // The self-test uses the global choice, so here it exercises the forced backend.
  const auto self = CryptoSelfTest();
  EXPECT_TRUE(self.ok);
  EXPECT_EQ(self.desBackend, DesBackendName());
}

// Names both backends explicitly, because Automatic would settle on one and leave the other
// untested.
INSTANTIATE_TEST_SUITE_P(Backends, DesBackendTest,
                         ::testing::Values(DesBackend::OpensslLegacy, DesBackend::Nettle),
                         [](const auto& info) {
                           return info.param == DesBackend::OpensslLegacy ? "OpensslLegacy"
                                                                          : "Nettle";
                         });

TEST(DesTest, DisabledGivesNothing) {
  SetDesBackendForTesting(DesBackend::Disabled);
  const uint8_t key[8] = {};
  EXPECT_FALSE(DesEcbEncrypt(DesKey(key), B("abc")));
  EXPECT_STREQ(DesBackendName(), "none");
  // Leaving Disabled for Automatic makes the next call choose afresh, so encryption must work
  // again within the same process.
  SetDesBackendForTesting(DesBackend::Automatic);
  EXPECT_TRUE(DesEcbEncrypt(DesKey(key), B("abc")));
}

TEST(AesTest, KnownAnswers) {
  std::array<uint8_t, 16> fipsKey{};
  for (uint8_t i = 0; i < 16; ++i) fipsKey[i] = i;
  const auto fips = AesEcbEncrypt(fipsKey, FromHex("00112233445566778899aabbccddeeff"));
  ASSERT_TRUE(fips);
  // The output is 32 bytes, or 64 digits; the published answer is the first 32 digits, and the
  // rest is the encrypted padding block.
  EXPECT_EQ(HexLower(*fips).substr(0, 32), "69c4e0d86a7b0430d8cdb78070b4c55a");

  const auto key = KeyBytes<16>("aes_key");
  const auto iv = KeyBytes<16>("aes_iv");
  // Two bytes of text gain 14 bytes of padding, so the result is one 16-byte block, or 24 Base64
  // characters.
  const auto cbc = AesCbcEncrypt(key, iv, B("{}"));
  ASSERT_TRUE(cbc);
  EXPECT_EQ(Base64Encode(*cbc), "f1/ToTBZh0IOg3agvtjS3w==");
  EXPECT_EQ(AesCbcDecrypt(key, iv, *cbc), B("{}"));
  const auto ecb = AesEcbEncrypt(key, B("abc"));
  ASSERT_TRUE(ecb);
  EXPECT_EQ(Base64Encode(*ecb), "LW1e94O5id8kA+bYUZZz3Q==");
  EXPECT_EQ(AesEcbDecrypt(key, *ecb), B("abc"));
  // A full block of input gains a full block of padding.
  EXPECT_EQ(AesEcbEncrypt(key, Bytes(16, 7))->size(), 32u);
}

TEST(AesTest, BadLengthsAndPaddingGiveNothing) {
  const std::array<uint8_t, 16> key{};
  const std::array<uint8_t, 16> otherKey{1};
  const auto c = AesCbcEncrypt(key, key, B("hello"));
  ASSERT_TRUE(c);
  EXPECT_FALSE(AesCbcDecrypt(key, key, Bytes{}));
  // 15 and 17 bytes lie on either side of the 16-byte block, so both wrong lengths next to a valid
  // one are tried.
  EXPECT_FALSE(AesCbcDecrypt(key, key, Bytes(c->begin(), c->begin() + 15)));
  EXPECT_FALSE(AesEcbDecrypt(key, Bytes(17, 0)));
  // The wrong key almost always leaves bad padding; these bytes do.
  EXPECT_FALSE(AesCbcDecrypt(otherKey, key, *c));
}

TEST(DigestTest, KnownAnswersAndStreaming) {
  EXPECT_EQ(HexLower(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HexLower(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
  const Bytes key(20, 0x0b);
  EXPECT_EQ(HexLower(HmacSha1(key, B("Hi There"))), "b617318655057264e28bc0b6fb378c8ef146be00");
  // RFC 2202 case 2: a key shorter than the block.
  EXPECT_EQ(HexLower(HmacSha1(B("Jefe"), B("what do ya want for nothing?"))),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  // The digit pair for 0x0a keeps its leading zero.
  EXPECT_EQ(HexUpper(Bytes{0x0a, 0xff}), "0AFF");
  Md5Stream stream;
  const std::string text(1000, 'x');
  // Feeds chunks of 256, 256, 256 and 232 bytes, as substr shortens the last one. Since 1000 is no
  // multiple of MD5's 64-byte block, the stream must also finish a partial block.
  for (std::size_t i = 0; i < text.size(); i += 256) {
    const auto chunk = text.substr(i, 256);
    stream.Update(B(chunk));
  }
  EXPECT_EQ(stream.Finish(), Md5(text));
  EXPECT_EQ(stream.Finish(), Md5(""));  // starts over
}

TEST(RandomTest, UuidsAndBoundedIntegers) {
  const std::string a = RandomUuidText();
  EXPECT_EQ(a.size(), 36u);
  // In the 8-4-4-4-12 layout, index 14 is the first digit of the third group (8 + 1 + 4 + 1),
  // which holds the UUID version; 4 means random.
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(a, RandomUuidText());
  for (int i = 0; i < 2000; ++i) {
    const int64_t v = UniformInt(1'000'000, 9'999'998);
    // Both bounds are inclusive, so either end is an allowed result.
    ASSERT_GE(v, 1'000'000);
    ASSERT_LE(v, 9'999'998);
  }
  EXPECT_EQ(UniformInt(5, 5), 5);
  // A reversed range yields its first argument.
  EXPECT_EQ(UniformInt(5, 1), 5);
  SeedRandomForTesting(7);
  const int64_t first = UniformInt(0, 1'000'000);
  // Seeding again with the same number must replay the same first draw.
  SeedRandomForTesting(7);
  EXPECT_EQ(UniformInt(0, 1'000'000), first);
  SeedRandomForTesting(std::nullopt);
}

}  // namespace
}  // namespace platform::phone
