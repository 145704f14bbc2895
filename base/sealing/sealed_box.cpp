/*
 * Seals bytes with AES-256-GCM into one self-contained buffer and opens them again. Seal lays out
 * header, ciphertext and tag, and feeds the header and the purpose to the cipher as authenticated
 * data. Open checks form, length and key id before it touches the cipher, then repeats the same
 * steps in the same order, since any difference in key, nonce or authenticated data makes the tag
 * fail. Seal throws on failure, while Open reports bytes it refuses through its result and
 * `error`.
 */
#include "base/sealing/sealed_box.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <stdexcept>

namespace base {
namespace {

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// The id starts at byte 8 and the nonce at byte 16; the header ends at 28, where the ciphertext
// begins.
constexpr std::size_t kIdOffset = SealedBox::kMagic.size();
constexpr std::size_t kNonceOffset = kIdOffset + sizeof(SealingKey::Id);
// OpenSSL counts lengths in int.
constexpr std::size_t kMaxPlainBytes =
    static_cast<std::size_t>(std::numeric_limits<int>::max()) - SealedBox::kOverhead;

// The authenticated data beyond the header: the purpose.
bool AddPurpose(EVP_CIPHER_CTX* context, bool encrypt, std::span<const uint8_t> header,
                std::string_view purpose) {
  // With a null output buffer, OpenSSL takes GCM input as authenticated data and produces no text.
  // The count it reports is of no use here.
  int ignored = 0;
  const auto update = encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate;
  // The header has a fixed length, so nothing needs to mark where it ends and the purpose begins.
  // The casts to int hold because Seal and Open bound the purpose first.
  return update(context, nullptr, &ignored, header.data(), static_cast<int>(header.size())) == 1 &&
         (purpose.empty() ||
          update(context, nullptr, &ignored, reinterpret_cast<const uint8_t*>(purpose.data()),
                 static_cast<int>(purpose.size())) == 1);
}

}  // namespace

bool SealedBox::IsSealed(std::span<const uint8_t> bytes) {
  // The size test must come first: std::equal reads as many bytes as the magic has, whatever the
  // span holds.
  return bytes.size() >= kMagic.size() &&
         std::equal(kMagic.begin(), kMagic.end(), bytes.begin(),
                    [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
}

std::optional<SealingKey::Id> SealedBox::KeyIdOf(std::span<const uint8_t> bytes) {
  // Matching the magic is not enough: at least 44 bytes must be there, the size of a sealed empty
  // text.
  if (!IsSealed(bytes) || bytes.size() < kOverhead) return std::nullopt;
  SealingKey::Id id{};
  std::copy_n(bytes.begin() + kIdOffset, id.size(), id.begin());
  return id;
}

std::vector<uint8_t> SealedBox::Seal(std::span<const uint8_t> plain, const SealingKey& key,
                                     std::string_view purpose) {
  if (plain.size() > kMaxPlainBytes || purpose.size() > kMaxPlainBytes) {
    throw std::runtime_error("too many bytes to seal");
  }
  // Sized in full at once, so the pointers into it below stay valid. A plain of 5 bytes gives 49:
  // ciphertext at 28 to 32, tag at 33 to 48.
  std::vector<uint8_t> sealed(kOverhead + plain.size());
  std::copy(kMagic.begin(), kMagic.end(), sealed.begin());
  std::copy(key.id().begin(), key.id().end(), sealed.begin() + kIdOffset);
  uint8_t* nonce = sealed.data() + kNonceOffset;
  // The nonce must be fresh for each seal: GCM loses both secrecy and integrity when a nonce
  // repeats under one key.
  if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
    throw std::runtime_error("the system's random source gave no nonce");
  }
  Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  uint8_t* out = sealed.data() + kHeaderSize;  // never null: the header comes first
  // The chain stops at the first failure, and its order matters: the nonce length is set before
  // the nonce, the authenticated data goes in before the text, and the tag exists only after the
  // final step.
  const bool done =
      context &&
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                          nullptr) == 1 &&
      EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.bytes().data(), nonce) == 1 &&
      AddPurpose(context.get(), true, std::span(sealed.data(), kHeaderSize), purpose) &&
      (plain.empty() || EVP_EncryptUpdate(context.get(), out, &written, plain.data(),
                                          static_cast<int>(plain.size())) == 1) &&
      EVP_EncryptFinal_ex(context.get(), out + written, &last) == 1 &&
      static_cast<std::size_t>(written) + static_cast<std::size_t>(last) == plain.size() &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          sealed.data() + kHeaderSize + plain.size()) == 1;
  if (!done) throw std::runtime_error("the bytes could not be sealed");
  return sealed;
}

std::optional<std::vector<uint8_t>> SealedBox::Open(std::span<const uint8_t> sealed,
                                                    const SealingKey& key, std::string_view purpose,
                                                    std::string* error) {
  const auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (!IsSealed(sealed)) return fail("the bytes are not sealed");
  if (sealed.size() < kOverhead) return fail("the sealed bytes are cut short");
  // Both lengths are cast to int further down. The subtraction cannot wrap, because the size was
  // checked just above.
  if (sealed.size() - kOverhead > kMaxPlainBytes || purpose.size() > kMaxPlainBytes) {
    return fail("too many sealed bytes");
  }
  const std::optional<SealingKey::Id> id = KeyIdOf(sealed);
  // Compared before decrypting so that a wrong key gets its own reason; otherwise it would look
  // the same as altered bytes.
  if (!id || *id != key.id()) return fail("the bytes were sealed with another key");
  const std::size_t length = sealed.size() - kOverhead;
  std::vector<uint8_t> plain(length);
  // GCM's tag control takes a writable buffer, even to set the expected tag.
  std::array<uint8_t, kTagSize> tag{};
  // The tag is the last 16 bytes: for 49 sealed bytes the length is 5, so it starts at 28 + 5 =
  // 33.
  std::copy_n(sealed.begin() + kHeaderSize + length, kTagSize, tag.begin());
  Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  int last = 0;
  const bool ready =
      context &&
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                          nullptr) == 1 &&
      EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.bytes().data(),
                         sealed.data() + kNonceOffset) == 1 &&
      AddPurpose(context.get(), false, sealed.first(kHeaderSize), purpose) &&
      (length == 0 ||
       EVP_DecryptUpdate(context.get(), plain.data(), &written, sealed.data() + kHeaderSize,
                         static_cast<int>(length)) == 1) &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                          tag.data()) == 1;
  if (!ready) return fail("the sealed bytes could not be opened");
  // GCM's final step writes nothing; an empty text still needs somewhere to point.
  uint8_t none = 0;
  uint8_t* end = length == 0 ? &none : plain.data() + written;
  // Only this step checks the tag, so nothing in `plain` may be handed out before it succeeds. A
  // changed nonce, ciphertext or tag and a different purpose all fail here alike, which is why the
  // message names both causes.
  if (EVP_DecryptFinal_ex(context.get(), end, &last) != 1 ||
      static_cast<std::size_t>(written) + static_cast<std::size_t>(last) != length) {
    std::fill(plain.begin(), plain.end(), uint8_t{0});
    return fail("the sealed bytes were altered, or sealed for another store");
  }
  return plain;
}

void SealedBox::Wipe(std::vector<uint8_t>& plain) {
  // Must come before clear(), after which size() is 0 and nothing would be overwritten.
  OPENSSL_cleanse(plain.data(), plain.size());
  plain.clear();
}

void SealedBox::Wipe(std::string& plain) {
  OPENSSL_cleanse(plain.data(), plain.size());
  plain.clear();
}

}  // namespace base
