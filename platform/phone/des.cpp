/*
 * Runs DES in ECB mode with PKCS#7 padding on OpenSSL's legacy provider or on nettle. The public
 * calls go through Run, which asks Backend for the choice; the first use makes it and caches it in
 * an atomic. Choose accepts a backend only after it passes a known answer, and when none does, DES
 * is off and calls return nullopt.
 */
#include "platform/phone/des.h"

#include <nettle/des.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>

#include "base/logging.h"
#include "platform/phone/digests.h"

namespace platform::phone {
namespace {

// OpenSSL's legacy DES, fetched once from a private library context.
class LegacyDes {
 public:
  // Built once on first use and never freed, so the cipher pointer stays valid until the process
  // ends.
  static LegacyDes& Get() {
    static LegacyDes* des = new LegacyDes();
    return *des;
  }
  const EVP_CIPHER* Cipher() const { return cipher_; }

 private:
  LegacyDes() {
    // A private context keeps the legacy algorithms out of OpenSSL's default context, which other
    // code in the process may use.
    ctx_ = OSSL_LIB_CTX_new();
    if (!ctx_) return;
    legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");
    // Loading a provider by name stops OpenSSL from adding the default one on its own, so it is
    // loaded explicitly too.
    default_ = OSSL_PROVIDER_load(ctx_, "default");
    if (!legacy_ || !default_) {
      base::GetLogger("Des")->info("OpenSSL's legacy provider does not load; DES uses nettle");
      return;
    }
    // A failed fetch leaves null, which callers take to mean that this backend is unavailable.
    cipher_ = EVP_CIPHER_fetch(ctx_, "DES-ECB", nullptr);
  }
  OSSL_LIB_CTX* ctx_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

struct DesCtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<Bytes> OpensslRun(DesKey key, std::span<const uint8_t> in, bool encrypt) {
  const EVP_CIPHER* cipher = LegacyDes::Get().Cipher();
  // OpenSSL takes lengths as int; the margin of 16 leaves room for the padding in the output
  // length.
  if (!cipher || in.size() > static_cast<std::size_t>(INT_MAX - 16)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, DesCtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1) {
    return std::nullopt;
  }
  // Encryption can write one block more than it reads: 8 bytes in, 16 out.
  Bytes out(in.size() + 8);
  int n = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // When encrypting, this writes the padded last block; when decrypting, it checks and strips the
  // padding and fails if that is malformed.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

std::optional<Bytes> NettleRun(DesKey key, std::span<const uint8_t> in, bool encrypt) {
  des_ctx ctx;
  // The result only says whether the key is weak; the schedule is set either way, as OpenSSL
  // also accepts weak keys.
  des_set_key(&ctx, key.data());
  if (encrypt) {
    // The count runs from 1 to 8: 3 bytes gain five bytes of 05, and 8 bytes gain eight of 08.
    const std::size_t pad = 8 - in.size() % 8;
    Bytes buffer(in.begin(), in.end());
    buffer.insert(buffer.end(), pad, static_cast<uint8_t>(pad));
    Bytes out(buffer.size());
    des_encrypt(&ctx, buffer.size(), out.data(), buffer.data());
    return out;
  }
  if (in.empty() || in.size() % 8 != 0) return std::nullopt;
  Bytes out(in.size());
  des_decrypt(&ctx, in.size(), out.data(), in.data());
  const uint8_t pad = out.back();
  // With at least 8 bytes of output, a padding value of 1 to 8 also keeps the subtraction below
  // from wrapping.
  if (pad == 0 || pad > 8) return std::nullopt;
  for (std::size_t i = out.size() - pad; i < out.size(); ++i) {
    if (out[i] != pad) return std::nullopt;
  }
  out.resize(out.size() - pad);
  return out;
}

using Runner = std::optional<Bytes> (*)(DesKey, std::span<const uint8_t>, bool);

// The classic DES known answer: key 133457799BBCDFF1, block 0123456789ABCDEF.
bool PassesKnownAnswer(Runner run) {
  const uint8_t key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const uint8_t block[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const auto c = run(DesKey(key), std::span<const uint8_t>(block), true);
  // The answer covers the first of two blocks; the second is padding, which the decryption below
  // checks by the round trip.
  if (!c || c->size() != 16 || HexLower(std::span(c->data(), 8)) != "85e813540f0ab405") {
    return false;
  }
  const auto p = run(DesKey(key), *c, false);
  return p && *p == Bytes(block, block + 8);
}

std::mutex g_desMutex;
std::atomic<DesBackend> g_chosen{DesBackend::Automatic};

DesBackend Choose(DesBackend wanted) {
  auto logger = base::GetLogger("Des");
  if (wanted == DesBackend::Disabled) return DesBackend::Disabled;
  // Automatic tries OpenSSL first and falls back to nettle, while an explicit request for OpenSSL
  // turns DES off if it fails, so a test never runs on the other backend unnoticed.
  if (wanted != DesBackend::Nettle) {
    if (LegacyDes::Get().Cipher() && PassesKnownAnswer(&OpensslRun)) {
      return DesBackend::OpensslLegacy;
    }
    if (wanted == DesBackend::OpensslLegacy) {
      logger->error("OpenSSL's legacy DES is not available; DES is off");
      return DesBackend::Disabled;
    }
  }
  if (PassesKnownAnswer(&NettleRun)) return DesBackend::Nettle;
  logger->error("no DES backend passes the known-answer test; DES is off");
  return DesBackend::Disabled;
}

DesBackend Backend() {
  DesBackend b = g_chosen.load();
  if (b != DesBackend::Automatic) return b;
  std::lock_guard lock(g_desMutex);
  // Another thread may have chosen while this one waited for the lock. Choose never returns
  // Automatic, so the cached value ends the search for later calls.
  b = g_chosen.load();
  if (b == DesBackend::Automatic) {
    b = Choose(DesBackend::Automatic);
    g_chosen = b;
  }
  return b;
}

std::optional<Bytes> Run(DesKey key, std::span<const uint8_t> in, bool encrypt) {
  switch (Backend()) {
    case DesBackend::OpensslLegacy:
      return OpensslRun(key, in, encrypt);
    case DesBackend::Nettle:
      return NettleRun(key, in, encrypt);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Bytes> DesEcbEncrypt(DesKey key, std::span<const uint8_t> plain) {
  return Run(key, plain, true);
}

std::optional<Bytes> DesEcbDecrypt(DesKey key, std::span<const uint8_t> cipher) {
  // Refuses bad lengths before a backend is chosen, so both backends treat them alike.
  if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
  return Run(key, cipher, false);
}

const char* DesBackendName() {
  switch (Backend()) {
    case DesBackend::OpensslLegacy:
      return "openssl-legacy";
    case DesBackend::Nettle:
      return "nettle";
    default:
      return "none";
  }
}

void SetDesBackendForTesting(DesBackend backend) {
  // Shares the lock with the first-use choice, which therefore cannot overwrite a forced backend.
  // Choose calls the runners directly rather than through Run, which could take this non-recursive
  // mutex again.
  std::lock_guard lock(g_desMutex);
  g_chosen = backend == DesBackend::Automatic ? DesBackend::Automatic : Choose(backend);
}

// Tells only whether the cipher was fetched; the known answer is checked when the backend is
// chosen.
bool OpensslLegacyDesAvailable() { return LegacyDes::Get().Cipher() != nullptr; }

}  // namespace platform::phone
