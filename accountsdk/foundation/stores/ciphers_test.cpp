// The SDK's AES, DES and MD5 services over the test fixture's keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/file_util.h"
#include "platform/phone/sandbox.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::Secret;
using platform::phone::Value;
namespace testing_support = platform::phone::testing_support;

class CiphersTest : public ::testing::Test {
 protected:
  testing_support::PhoneTestEnvironment env{testing_support::SdkTestSettings()};
  Secret desKey = *SdkSettings::DesKey();
};

TEST_F(CiphersTest, AesKnownAnswers) {
  EXPECT_EQ(AESUtil::AesEncryptDic(Value::object()), "f1/ToTBZh0IOg3agvtjS3w==");
  EXPECT_EQ(AESUtil::AesEncrypt("abc"), "LW1e94O5id8kA+bYUZZz3Q==");
  EXPECT_EQ(AESUtil::AesDecrypt("LW1e94O5id8kA+bYUZZz3Q=="), "abc");
  const Value request = {{"phone", "13800000000"}, {"type", 1}, {"nick", "昵称"}};
  EXPECT_EQ(AESUtil::AesDecryptDic(AESUtil::AesEncryptDic(request)), request);
}

TEST_F(CiphersTest, AesDictionaryAndListEdges) {
  struct Case {
    const char* name;
    Value value;
  };
  for (const auto& c : {Case{"array", Value::array({1})}, Case{"text", Value("x")},
                        Case{"null", Value()}, Case{"number", Value(1)}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AESUtil::AesEncryptDic(c.value), "");
  }
  const std::string object = AESUtil::AesEncryptDic({{"a", 1}});
  // A stray "*" ends the Base64; line breaks and blanks are skipped.
  EXPECT_EQ(AESUtil::AesDecryptDic(object.substr(0, 4) + "*" + object.substr(4)), Value::object());
  std::string broken = object;
  broken.insert(8, "\n  ");
  broken.insert(2, " ");
  EXPECT_EQ(AESUtil::AesDecryptDic(broken), (Value{{"a", 1}}));
  EXPECT_EQ(AESUtil::AesDecryptDic(std::nullopt), Value::object());
  EXPECT_EQ(AESUtil::AesDecryptDic(""), Value::object());

  // ECB texts holding a JSON object, a list and a bare scalar.
  const auto objectEcb = AESUtil::AesEncrypt(R"({"a":1})");
  const auto listEcb = AESUtil::AesEncrypt(R"([1,"b"])");
  const auto scalarEcb = AESUtil::AesEncrypt("7");
  EXPECT_EQ(AESUtil::AesDecryptArray(objectEcb), Value::array());
  EXPECT_EQ(AESUtil::AesDecryptArray(listEcb), (Value::array({1, "b"})));
  EXPECT_EQ(AESUtil::AesDecryptArray(scalarEcb), Value::array());
  // A CBC text holding a bare scalar parses, then is refused as no dictionary.
  const auto key = *SdkSettings::AesKey();
  const auto iv = *SdkSettings::AesIv();
  const auto scalarCbc = platform::phone::AesCbcEncrypt(key, iv, Bytes{'7'});
  EXPECT_EQ(AESUtil::AesDecryptDic(platform::phone::Base64Encode(*scalarCbc)), Value::object());
}

TEST_F(CiphersTest, AesFailuresNeverHandBackThePlainText) {
  // Bytes that are not UTF-8 once decrypted, a text that is no cipher text, and no Base64.
  const auto key = *SdkSettings::AesKey();
  const auto latin = platform::phone::AesEcbEncrypt(key, Bytes{0xff, 0xfe});
  EXPECT_FALSE(AESUtil::AesDecrypt(platform::phone::Base64Encode(*latin)));
  EXPECT_FALSE(AESUtil::AesDecrypt("YWJj"));
  EXPECT_FALSE(AESUtil::AesDecrypt("not base64!"));
  // Without the key settings nothing is encrypted, and the plain text is not returned either.
  env.SetSettings(Value::object());
  EXPECT_FALSE(AESUtil::AesEncrypt("secret text"));
  EXPECT_EQ(AESUtil::AesEncryptDic({{"a", 1}}), "");
  EXPECT_FALSE(AESUtil::AesDecrypt("LW1e94O5id8kA+bYUZZz3Q=="));
  EXPECT_FALSE(SdkSettings::DesKey());
}

TEST(SdkBase64Test, DecodesLeniently) {
  struct Case {
    std::optional<std::string> text;
    std::optional<Bytes> bytes;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", Bytes{}},
      {"Zg", Bytes{'f'}},
      {"Zg==", Bytes{'f'}},
      {"Z=g", Bytes{'f'}},  // "=" is skipped wherever it stands
      {"Zm9v", Bytes{'f', 'o', 'o'}},
      {"Zm9vYg", Bytes{'f', 'o', 'o', 'b'}},
      {"Zm 9v\r\nYmE=", Bytes{'f', 'o', 'o', 'b', 'a'}},
      {"Z", std::nullopt},
      {"Zm9vY", std::nullopt},
      {"Zm9v*", std::nullopt},
      {"Zm9v\xc3\xa9", std::nullopt},  // not ASCII
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(absent)"));
    EXPECT_EQ(AESUtil::DataWithBase64EncodedString(c.text), c.bytes);
  }
  EXPECT_EQ(AESUtil::Base64EncodedStringFrom(Bytes{}), "");
  EXPECT_EQ(AESUtil::Base64EncodedStringFrom(Bytes{'f', 'o'}), "Zm8=");
}

TEST_F(CiphersTest, DesKnownAnswersAndRoundTrips) {
  EXPECT_EQ(DESUtil::EncryptUseDES("abc", desKey), "aa1ae684cf1d0322");
  EXPECT_EQ(DESUtil::EncryptUseDES("", desKey), "bc16a68bcade7bc7");
  EXPECT_EQ(DESUtil::DecryptUseDES("aa1ae684cf1d0322", desKey), "abc");
  EXPECT_EQ(DESUtil::DecryptUseDES("AA1AE684CF1D0322", desKey), "abc");
  // Only the first 8 bytes of the key text count.
  EXPECT_EQ(DESUtil::EncryptUseDES("abc", Secret(desKey.Reveal() + std::string(1, '\0') + "xyz")),
            "aa1ae684cf1d0322");
  const std::string config = R"({"loginUrl":"https://login.svc.test/","中":"文"})";
  EXPECT_EQ(DESUtil::DecryptUseDES(DESUtil::EncryptUseDES(config, desKey), desKey), config);
}

TEST_F(CiphersTest, DesBuffersAndFailures) {
  // Past the first buffer the long form takes over; past the second nothing can be encrypted.
  const std::string medium(20'000, 'm');
  const auto mediumHex = DESUtil::EncryptUseDES(medium, desKey);
  ASSERT_TRUE(mediumHex);
  EXPECT_EQ(mediumHex->size(), 2u * 20'008);
  EXPECT_EQ(DESUtil::DecryptUseDES(mediumHex, desKey), medium);
  EXPECT_TRUE(DESUtil::EncryptUseDES(std::string(40'952, 'x'), desKey));
  EXPECT_FALSE(DESUtil::EncryptUseDES(std::string(40'953, 'x'), desKey));
  EXPECT_FALSE(DESUtil::EncryptUseDESWithLongLength(std::string(40'953, 'x'), desKey));

  EXPECT_EQ(DESUtil::DecryptUseDES(std::nullopt, desKey), "");
  EXPECT_EQ(DESUtil::DecryptUseDESWithLongLength(std::nullopt, desKey), "");
  EXPECT_EQ(DESUtil::DecryptUseDES(DESUtil::EncryptUseDES("", desKey), desKey), "");
  for (const char* bad : {"", "aa1ae684cf1d032", "zz1ae684cf1d0322", "aa1ae684"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DESUtil::DecryptUseDES(bad, desKey));
  }
  // Plain bytes that are not UTF-8.
  std::array<uint8_t, 8> key{};
  const auto text = desKey.RevealBytes();
  std::copy_n(text.begin(), std::min<std::size_t>(8, text.size()), key.begin());
  const auto latin = platform::phone::DesEcbEncrypt(platform::phone::DesKey(key), Bytes{0xff});
  ASSERT_TRUE(latin);
  EXPECT_FALSE(DESUtil::DecryptUseDES(platform::phone::HexLower(*latin), desKey));
}

TEST(DesHexTest, DecodesBothCasesAndRefusesTheRest) {
  EXPECT_EQ(DESUtil::DataWithHexString("0aFf"), (Bytes{0x0a, 0xff}));
  EXPECT_EQ(DESUtil::DataWithHexString(""), Bytes{});
  for (const char* bad : {"0", "0g", "abc", "-1", " 0a"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DESUtil::DataWithHexString(bad));
  }
}

TEST_F(CiphersTest, Md5OfTextsAndFiles) {
  EXPECT_EQ(MD5::EncryptUseMDfive("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MD5::EncryptUseMDfive(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
  const auto path = platform::phone::Sandbox::Documents() / "f.bin";
  const std::string content(1000, 'q');
  ASSERT_TRUE(platform::phone::WriteAtomically(path, content));
  EXPECT_EQ(MD5::FileMD5(path), MD5::EncryptUseMDfive(content));
  EXPECT_EQ(MD5::FileMD5(path.parent_path() / "missing"), "ERROR GETTING FILE MD5");
  EXPECT_EQ(MD5::FileMD5(path.parent_path()), "ERROR GETTING FILE MD5");
  // A file that opens but whose read fails (this process's memory at address 0 is not mapped).
  EXPECT_EQ(MD5::FileMD5("/proc/self/mem"), "ERROR GETTING FILE MD5");
}

}  // namespace
}  // namespace accountsdk
