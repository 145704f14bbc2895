/*
 * Runs each cipher and digest on a published test vector and records the names of those that
 * differ. A failed check does not stop the later ones, so one report lists all failures, which are
 * logged at the end.
 */
#include "platform/phone/crypto_self_test.h"

#include <spdlog/spdlog.h>

#include <array>
#include <string_view>

#include "base/logging.h"
#include "platform/phone/aes.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"

namespace platform::phone {

CryptoSelfTestReport CryptoSelfTest() {
  CryptoSelfTestReport report;
  const auto check = [&report](bool passed, const char* name) {
    if (!passed) {
      report.ok = false;
      report.failures.emplace_back(name);
    }
  };

  std::array<uint8_t, 16> key{};
  std::array<uint8_t, 16> block{};
  for (uint8_t i = 0; i < 16; ++i) {
    // The key counts 00, 01 to 0f and the block 00, 11 to ff; the largest product, 15 * 0x11 =
    // 255, still fits a byte.
    key[i] = i;
    block[i] = static_cast<uint8_t>(i * 0x11);
  }
  const auto aes = AesEcbEncrypt(key, block);
  // A full 16-byte block gains a block of padding, hence 32 bytes; the published answer covers
  // only the first 16. DES below does the same with 8 of 16.
  check(aes && aes->size() == 32 &&
            HexLower(std::span(aes->data(), 16)) == "69c4e0d86a7b0430d8cdb78070b4c55a",
        "AES-128 FIPS-197");

  const uint8_t desKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const uint8_t desBlock[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const auto des = DesEcbEncrypt(DesKey(desKey), desBlock);
  check(des && des->size() == 16 && HexLower(std::span(des->data(), 8)) == "85e813540f0ab405",
        "DES");
  // Recorded even when the DES check fails, where "none" tells a disabled backend from a wrong
  // result.
  report.desBackend = DesBackendName();

  check(HexLower(Md5("abc")) == "900150983cd24fb0d6963f7d28e17f72", "MD5");

  const std::array<uint8_t, 20> hmacKey = [] {
    std::array<uint8_t, 20> k{};
    k.fill(0x0b);
    return k;
  }();
  constexpr std::string_view hmacData = "Hi There";
  check(HexLower(HmacSha1(hmacKey, std::span(reinterpret_cast<const uint8_t*>(hmacData.data()),
                                             hmacData.size()))) ==
            "b617318655057264e28bc0b6fb378c8ef146be00",
        "HMAC-SHA1");

  if (!report.ok) {
    for (const auto& f : report.failures) {
      base::GetLogger("CryptoSelfTest")->error("known-answer test failed: {}", f);
    }
  }
  return report;
}

}  // namespace platform::phone
