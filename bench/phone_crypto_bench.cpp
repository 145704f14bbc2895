// The phone layer's ciphers and digest at the sizes the SDK uses (a request or reply of about
// 1 KB, an online configuration of up to 40 KB, a 1 MB file digest), and one keychain write and
// read (an atomic, fsynced file rewrite).

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/phone/aes.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/keychain.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace phone_crypto_bench {

namespace {

using platform::phone::Bytes;

// Used as both the key and the initialisation vector in the AES benchmarks; 16 bytes is the
// AES-128 key size and also the AES block size.
const std::array<uint8_t, 16> kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const std::array<uint8_t, 8> kDesKey = {1, 2, 3, 4, 5, 6, 7, 8};

void BM_AesCbcEncrypt(benchmark::State& state) {
  const Bytes plain(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(platform::phone::AesCbcEncrypt(kKey, kKey, plain));
  // Throughput counts plaintext bytes, 1,024 or 40,960 an iteration, and leaves out anything the
  // cipher adds to the output.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesCbcEncrypt)->Arg(1 << 10)->Arg(40 << 10);

void BM_AesCbcDecrypt(benchmark::State& state) {
  // The ciphertext is made once, before the loop, so only decryption is timed. The rate again
  // counts plaintext bytes, which keeps it comparable with the encryption benchmark.
  const auto cipher = *platform::phone::AesCbcEncrypt(
      kKey, kKey, Bytes(static_cast<std::size_t>(state.range(0)), 'a'));
  for (auto _ : state) benchmark::DoNotOptimize(platform::phone::AesCbcDecrypt(kKey, kKey, cipher));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AesCbcDecrypt)->Arg(1 << 10)->Arg(40 << 10);

// range(1): 0 OpenSSL's legacy provider, 1 nettle.
void BM_DesEcbEncrypt(benchmark::State& state) {
  // The backend is a setting that outlives this call, so it is chosen before any cipher work and
  // put back to Automatic at the end; otherwise later benchmarks would run on whichever backend
  // was used last.
  platform::phone::SetDesBackendForTesting(state.range(1) == 0
                                               ? platform::phone::DesBackend::OpensslLegacy
                                               : platform::phone::DesBackend::Nettle);
  // Read after the switch, so the label names the backend that is active for this run.
  state.SetLabel(platform::phone::DesBackendName());
  const Bytes plain(static_cast<std::size_t>(state.range(0)), 'a');
  for (auto _ : state) benchmark::DoNotOptimize(platform::phone::DesEcbEncrypt(kDesKey, plain));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  platform::phone::SetDesBackendForTesting(platform::phone::DesBackend::Automatic);
}
BENCHMARK(BM_DesEcbEncrypt)
    ->Args({1 << 10, 0})
    ->Args({40 << 10, 0})
    ->Args({1 << 10, 1})
    ->Args({40 << 10, 1});

void BM_DesEcbDecrypt(benchmark::State& state) {
  platform::phone::SetDesBackendForTesting(state.range(1) == 0
                                               ? platform::phone::DesBackend::OpensslLegacy
                                               : platform::phone::DesBackend::Nettle);
  state.SetLabel(platform::phone::DesBackendName());
  // Encrypted after the backend is chosen, so the same backend produces the ciphertext and
  // decrypts it.
  const auto cipher = *platform::phone::DesEcbEncrypt(
      kDesKey, Bytes(static_cast<std::size_t>(state.range(0)), 'a'));
  for (auto _ : state) benchmark::DoNotOptimize(platform::phone::DesEcbDecrypt(kDesKey, cipher));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  platform::phone::SetDesBackendForTesting(platform::phone::DesBackend::Automatic);
}
BENCHMARK(BM_DesEcbDecrypt)
    ->Args({1 << 10, 0})
    ->Args({40 << 10, 0})
    ->Args({1 << 10, 1})
    ->Args({40 << 10, 1});

void BM_Md5OneMegabyte(benchmark::State& state) {
  // 1 << 20 is 1,048,576 bytes, allocated once outside the timing.
  const Bytes data(1 << 20, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(platform::phone::Md5(data));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Md5OneMegabyte);

void BM_KeychainWriteAndRead(benchmark::State& state) {
  // Declared before the shared keychain is first reached here, so the test environment is in place
  // for the whole benchmark and is destroyed after the items and queries below.
  platform::phone::testing_support::PhoneTestEnvironment env;
  auto& keychain = platform::phone::Keychain::Shared();
  platform::phone::KeychainItem item;
  item.service = item.account = "ChnUserInfo";
  item.data = Bytes(300, 'x');
  // The item is added once, so each iteration rewrites an existing item instead of adding another.
  keychain.Add(item);
  platform::phone::KeychainAttributes update;
  platform::phone::KeychainQuery query;
  // The query names only the service and leaves the account unset.
  query.service = "ChnUserInfo";
  uint8_t n = 0;
  for (auto _ : state) {
    // The fill byte changes with each iteration, so no write repeats the data of the one before.
    // It is unsigned and wraps from 255 to 0, which is harmless here.
    update.data = Bytes(300, n++);
    benchmark::DoNotOptimize(keychain.Update(query, update));
    // A fresh item receives each read, so nothing carries over from the last one. One iteration's
    // time covers the write and the read together.
    platform::phone::KeychainItem out;
    benchmark::DoNotOptimize(keychain.CopyMatching(query, &out));
  }
}
BENCHMARK(BM_KeychainWriteAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace phone_crypto_bench
