// The SDK's decrypt-and-parse paths over arbitrary replies, with the test fixture's keys: the
// AES dictionary, list and text readings and the DES reading of the online configuration
// refuse or give values of their promised kinds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_encoding.h"
#include "testing/phone_fixture/sdk_test_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const platform::phone::Secret desKey = [] {
    platform::phone::Settings::Get().LoadForTesting(
        platform::phone::testing_support::SdkTestSettings());
    return *accountsdk::SdkSettings::DesKey();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!accountsdk::AESUtil::AesDecryptDic(text).is_object()) __builtin_trap();
  if (!accountsdk::AESUtil::AesDecryptArray(text).is_array()) __builtin_trap();
  if (const auto plain = accountsdk::AESUtil::AesDecrypt(text)) {
    if (!platform::phone::IsValidUtf8(*plain)) __builtin_trap();
  }
  if (const auto config = accountsdk::DESUtil::DecryptUseDES(text, desKey)) {
    if (!platform::phone::IsValidUtf8(*config)) __builtin_trap();
  }
  // The same bytes as cipher text: encrypted, they must decrypt to themselves.
  if (platform::phone::IsValidUtf8(text) && size > 0) {
    const auto hex = accountsdk::DESUtil::EncryptUseDES(text, desKey);
    if (!hex || accountsdk::DESUtil::DecryptUseDES(*hex, desKey) != text) __builtin_trap();
    const auto b64 = accountsdk::AESUtil::AesEncrypt(text);
    if (!b64 || accountsdk::AESUtil::AesDecrypt(*b64) != text) __builtin_trap();
  }
  return 0;
}
