#pragma once

// Random identifiers and numbers. Drawn from OpenSSL's generator, unless a test seeded a
// deterministic one.
//
//   RandomUuidText();            // "1B4E28BA-2FA1-4D3B-9C5A-0F6E2D1B8A7C" (version 4, upper case)
//   UniformInt(0, 8'999'998);    // both ends included

#include <cstdint>
#include <optional>
#include <string>

namespace platform::phone {

std::string RandomUuidText();
// A uniform integer in [lo, hi]; lo when hi < lo.
int64_t UniformInt(int64_t lo, int64_t hi);
// nullopt returns to OpenSSL's generator.
void SeedRandomForTesting(std::optional<uint64_t> seed);

}  // namespace platform::phone
