/*
 * Runs one-shot AES-128 through OpenSSL's EVP interface. The four public functions only choose
 * mode and direction; Run does the work with a fresh context per call, so no state is shared
 * between calls. Each failure comes back as nullopt.
 */
#include "platform/phone/aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace platform::phone {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<Bytes> Run(const EVP_CIPHER* cipher, const uint8_t* key, const uint8_t* iv,
                         std::span<const uint8_t> in, bool encrypt) {
  // EVP takes lengths as int, so this bound keeps the cast below and the padded output length in
  // range.
  if (in.size() > static_cast<std::size_t>(INT_MAX - 32)) return std::nullopt;
  // Padding adds 1 to 16 bytes, so valid ciphertext is a nonzero multiple of 16.
  if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  Bytes out(in.size() + 16);
  int n = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // When decrypting, this step checks and strips the padding. For 32 bytes holding 20 of text,
  // Update gives 16 and Final gives 4, hence the resize to n + tail.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

std::optional<Bytes> AesCbcEncrypt(AesKey key, AesIv iv, std::span<const uint8_t> plain) {
  return Run(EVP_aes_128_cbc(), key.data(), iv.data(), plain, true);
}

std::optional<Bytes> AesCbcDecrypt(AesKey key, AesIv iv, std::span<const uint8_t> cipher) {
  return Run(EVP_aes_128_cbc(), key.data(), iv.data(), cipher, false);
}

std::optional<Bytes> AesEcbEncrypt(AesKey key, std::span<const uint8_t> plain) {
  return Run(EVP_aes_128_ecb(), key.data(), nullptr, plain, true);
}

std::optional<Bytes> AesEcbDecrypt(AesKey key, std::span<const uint8_t> cipher) {
  return Run(EVP_aes_128_ecb(), key.data(), nullptr, cipher, false);
}

}  // namespace platform::phone
