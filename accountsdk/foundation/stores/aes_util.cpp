#include "accountsdk/foundation/stores/aes_util.h"

#include <spdlog/spdlog.h>

#include <array>

#include "accountsdk/foundation/stores/sdk_settings.h"
#include "base/logging.h"
#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/text_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;
using platform::phone::Value;

// Decrypted replies are small; a cap keeps a hostile reply from growing a huge tree.
constexpr std::size_t kMaxPlainBytes = 16 << 20;

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::optional<Bytes> CbcDecrypt(std::optional<std::string_view> text) {
  const auto key = SdkSettings::AesKey();
  const auto iv = SdkSettings::AesIv();
  if (!key || !iv) return std::nullopt;
  const auto cipher = AESUtil::DataWithBase64EncodedString(text);
  if (!cipher) return std::nullopt;
  return platform::phone::AesCbcDecrypt(*key, *iv, *cipher);
}

std::optional<Bytes> EcbDecrypt(std::optional<std::string_view> text) {
  const auto key = SdkSettings::AesKey();
  if (!key) return std::nullopt;
  const auto cipher = AESUtil::DataWithBase64EncodedString(text);
  if (!cipher) return std::nullopt;
  return platform::phone::AesEcbDecrypt(*key, *cipher);
}

std::optional<Value> ParseJson(const Bytes& plain) {
  return platform::phone::ParseJsonBounded(
      std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()), kMaxPlainBytes);
}

int Base64Value(uint8_t c) {
  static const std::array<int8_t, 256> table = [] {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    for (int c = 0; c < 256; ++c)
      t[static_cast<std::size_t>(c)] =
          static_cast<int8_t>(platform::phone::Base64Value(static_cast<char>(c)));
    return t;
  }();
  return table[c];
}

bool IsBlank(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string AESUtil::AesEncryptDic(const Value& value) {
  if (!value.is_object()) return {};
  const auto key = SdkSettings::AesKey();
  const auto iv = SdkSettings::AesIv();
  if (!key || !iv) return {};
  std::string json;
  try {
    json = value.dump();
  } catch (const Value::exception&) {
    base::GetLogger("AESUtil")->error("a request value holds text that is not UTF-8");
    return {};
  }
  const auto cipher = platform::phone::AesCbcEncrypt(*key, *iv, AsBytes(json));
  if (!cipher) return {};
  return Base64EncodedStringFrom(*cipher);
}

Value AESUtil::AesDecryptDic(std::optional<std::string_view> text) {
  const auto plain = CbcDecrypt(text);
  if (!plain || plain->empty()) return Value::object();
  auto parsed = ParseJson(*plain);
  if (!parsed || !parsed->is_object()) return Value::object();
  return std::move(*parsed);
}

std::optional<Value> AESUtil::AesDecryptObject(std::optional<std::string_view> text) {
  const auto plain = CbcDecrypt(text);
  if (!plain || plain->empty()) return std::nullopt;
  auto parsed = ParseJson(*plain);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(*parsed);
}

std::optional<std::string> AESUtil::AesEncrypt(std::string_view text) {
  const auto key = SdkSettings::AesKey();
  if (!key) return std::nullopt;
  const auto cipher = platform::phone::AesEcbEncrypt(*key, AsBytes(text));
  if (!cipher) return std::nullopt;
  return Base64EncodedStringFrom(*cipher);
}

std::optional<std::string> AESUtil::AesDecrypt(std::optional<std::string_view> text) {
  const auto plain = EcbDecrypt(text);
  if (!plain) return std::nullopt;
  std::string out(plain->begin(), plain->end());
  if (!platform::phone::IsValidUtf8(out)) return std::nullopt;
  return out;
}

Value AESUtil::AesDecryptArray(std::optional<std::string_view> text) {
  const auto plain = EcbDecrypt(text);
  if (!plain) return Value::array();
  auto parsed = ParseJson(*plain);
  if (!parsed || !parsed->is_array()) return Value::array();
  return std::move(*parsed);
}

std::string AESUtil::Base64EncodedStringFrom(std::span<const uint8_t> bytes) {
  return platform::phone::Base64Encode(bytes);
}

std::optional<Bytes> AESUtil::DataWithBase64EncodedString(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  Bytes out;
  out.reserve((text->size() + 3) / 4 * 3);
  uint32_t group = 0;
  int count = 0;
  for (const char ch : *text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c >= 0x80) return std::nullopt;
    if (IsBlank(c) || c == '=') continue;
    const int v = Base64Value(c);
    if (v < 0) return std::nullopt;
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(group >> 16));
      out.push_back(static_cast<uint8_t>(group >> 8));
      out.push_back(static_cast<uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  if (count == 1) return std::nullopt;
  if (count == 2) {
    out.push_back(static_cast<uint8_t>(group >> 4));
  } else if (count == 3) {
    out.push_back(static_cast<uint8_t>(group >> 10));
    out.push_back(static_cast<uint8_t>(group >> 2));
  }
  return out;
}

}  // namespace accountsdk
