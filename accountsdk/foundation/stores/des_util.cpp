#include "accountsdk/foundation/stores/des_util.h"

#include <spdlog/spdlog.h>

#include <array>

#include "base/logging.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/text_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Bytes;

std::array<uint8_t, 8> KeyBytes(const platform::phone::Secret& key) {
  std::array<uint8_t, 8> bytes{};
  const auto text = key.RevealBytes();
  for (std::size_t i = 0; i < bytes.size() && i < text.size(); ++i) bytes[i] = text[i];
  return bytes;
}

std::optional<std::string> Encrypt(std::string_view text, const platform::phone::Secret& key,
                                   std::size_t limit) {
  // The buffer must hold the text and a whole block of padding.
  if (text.size() + 8 > limit) return std::nullopt;
  const auto k = KeyBytes(key);
  const auto cipher = platform::phone::DesEcbEncrypt(
      platform::phone::DesKey(k),
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!cipher) return std::nullopt;
  return platform::phone::HexLower(*cipher);
}

// The plain bytes, or nothing.
std::optional<Bytes> Decrypt(std::string_view hex, const platform::phone::Secret& key,
                             std::size_t limit) {
  const auto cipher = DESUtil::DataWithHexString(hex);
  if (!cipher || cipher->size() > limit) return std::nullopt;
  const auto k = KeyBytes(key);
  return platform::phone::DesEcbDecrypt(platform::phone::DesKey(k), *cipher);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> DESUtil::EncryptUseDES(std::string_view text,
                                                  const platform::phone::Secret& key) {
  if (auto hex = Encrypt(text, key, kShortBufferBytes)) return hex;
  base::GetLogger("DESUtil")->error("DES加密失败");
  return EncryptUseDESWithLongLength(text, key);
}

std::optional<std::string> DESUtil::EncryptUseDESWithLongLength(
    std::string_view text, const platform::phone::Secret& key) {
  if (auto hex = Encrypt(text, key, kLongBufferBytes)) return hex;
  base::GetLogger("DESUtil")->error("DES加密失败");
  return std::nullopt;
}

std::optional<std::string> DESUtil::DecryptUseDES(std::optional<std::string_view> hex,
                                                  const platform::phone::Secret& key) {
  if (!hex) return std::string();
  if (const auto plain = Decrypt(*hex, key, kShortBufferBytes)) {
    std::string text(plain->begin(), plain->end());
    if (!text.empty() && platform::phone::IsValidUtf8(text)) return text;
  }
  return DecryptUseDESWithLongLength(hex, key);
}

std::optional<std::string> DESUtil::DecryptUseDESWithLongLength(
    std::optional<std::string_view> hex, const platform::phone::Secret& key) {
  if (!hex) return std::string();
  const auto plain = Decrypt(*hex, key, kLongBufferBytes);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  if (!platform::phone::IsValidUtf8(text)) return std::nullopt;
  return text;
}

std::optional<Bytes> DESUtil::DataWithHexString(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexValue(text[i]);
    const int lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return out;
}

}  // namespace accountsdk
