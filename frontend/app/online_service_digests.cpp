// OnlineService: the digests of the name-and-password accounts (SHA-512) and of the report
// signature (MD5), in upper-case hexadecimal.

#include <openssl/evp.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "frontend/app/online_service.h"

namespace frontend {

namespace {

std::vector<uint8_t> Digest(const EVP_MD* md, std::span<const uint8_t> data) {
  std::array<uint8_t, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
    throw std::runtime_error("OnlineService: digest failed");
  }
  return std::vector<uint8_t>(out.begin(), out.begin() + length);
}

}  // namespace

std::string OnlineService::UpperHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::string OnlineService::ComputeDigest(std::string_view text) {
  return UpperHex(
      Digest(EVP_sha512(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

std::string OnlineService::Md5Hex(std::string_view text) {
  // The runtime's ASCII encoding: every UTF-16 unit outside ASCII is one '?'.
  std::vector<uint8_t> ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ascii.push_back(c);
      continue;
    }
    // A character beyond U+FFFF is two UTF-16 units, so two '?'.
    ascii.push_back('?');
    if (c >= 0xF0) ascii.push_back('?');
    std::size_t extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    while (extra > 0 && i + 1 < text.size() &&
           (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      ++i;
      --extra;
    }
  }
  return UpperHex(Digest(EVP_md5(), ascii));
}

}  // namespace frontend
