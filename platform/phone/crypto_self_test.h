#pragma once

// The known-answer self-test of the layer's ciphers and digests (AES FIPS-197, DES, MD5 "abc",
// HMAC-SHA1 RFC 2202 case 1). It runs on demand (the host may run it at start); DES also runs
// its own part on first use and turns itself off when no backend passes. Failures are logged.
//
//   CryptoSelfTestReport r = CryptoSelfTest();
//   if (!r.ok) ...;

#include <string>
#include <vector>

namespace platform::phone {

struct CryptoSelfTestReport {
  bool ok = true;
  std::string desBackend;
  std::vector<std::string> failures;
};

CryptoSelfTestReport CryptoSelfTest();

}  // namespace platform::phone
