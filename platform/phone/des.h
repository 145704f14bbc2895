#pragma once

// Single DES in ECB mode with PKCS#7 padding, which the SDK's peers still speak. OpenSSL 3 keeps
// DES in its legacy provider: it is loaded, with the default provider, into a private library
// context, leaving the process's global context and openssl.cnf alone. Where that provider
// cannot load (minimal images, FIPS set-ups), nettle does the work. The first use runs the
// known-answer self-test, which picks the backend; when neither passes, DES is off and every
// call gives nothing.
//
//   std::optional<Bytes> c = DesEcbEncrypt(key, plain);
//   DesBackendName();   // "openssl-legacy", "nettle" or "none"

#include <cstdint>
#include <optional>
#include <span>

#include "platform/phone/types.h"

namespace platform::phone {

using DesKey = std::span<const uint8_t, 8>;

enum class DesBackend { Automatic, OpensslLegacy, Nettle, Disabled };

std::optional<Bytes> DesEcbEncrypt(DesKey key, std::span<const uint8_t> plain);
// Nothing for an empty input, a length that is no multiple of 8, or bad padding.
std::optional<Bytes> DesEcbDecrypt(DesKey key, std::span<const uint8_t> cipher);

const char* DesBackendName();
// Tests: forces a backend (Automatic: the self-test chooses again). Forcing OpensslLegacy where
// the provider does not load leaves DES disabled.
void SetDesBackendForTesting(DesBackend backend);
// Whether OpenSSL's legacy provider loaded into the private context.
bool OpensslLegacyDesAvailable();

}  // namespace platform::phone
