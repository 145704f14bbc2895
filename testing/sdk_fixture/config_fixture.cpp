/*
 * Builds encrypted configuration replies: a record becomes JSON text, DesHex turns that into hex
 * cipher text, and the token is the MD5 of that hex text followed by a suffix, with key and suffix
 * read from Settings on each call.
 */
#include "testing/sdk_fixture/config_fixture.h"

#include <array>
#include <stdexcept>

#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/settings.h"

namespace accountsdk::testing_support {

using platform::phone::Settings;
using platform::phone::Value;

std::string DesHex(const std::string& plain) {
  const std::string keyText = Settings::Get().SecretValue("sdk.des_key").Reveal();
  // Starts as zeros and takes at most 8 characters: a 5-character key text leaves bytes 5 to 7
  // zero, a 10-character one loses its last two.
  std::array<uint8_t, 8> key{};
  for (std::size_t i = 0; i < key.size() && i < keyText.size(); ++i) {
    key[i] = static_cast<uint8_t>(keyText[i]);
  }
  const auto cipher = platform::phone::DesEcbEncrypt(
      key, {reinterpret_cast<const uint8_t*>(plain.data()), plain.size()});
  if (!cipher) throw std::runtime_error("DES is not available");
  return platform::phone::HexLower(*cipher);
}

Value MakeConfigReplyOfText(const std::string& plain) {
  const std::string config = DesHex(plain);
  const std::string suffix = Settings::Get().SecretValue("sdk.config_token_suffix").Reveal();
  return {{"token", platform::phone::HexLower(platform::phone::Md5(config + suffix))},
          {"config", config}};
}

Value MakeConfigReply(const Value& record) { return MakeConfigReplyOfText(record.dump()); }

}  // namespace accountsdk::testing_support
