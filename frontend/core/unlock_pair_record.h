#pragma once

// UnlockPairRecord: two ints kept inside the entries of the unlock record; a challenge's
// options (the variant of the challenge) are one.

#include <cstdint>

namespace frontend {

struct UnlockPairRecord {
  int32_t First = 0;
  int32_t Second = 0;

  friend bool operator==(const UnlockPairRecord&, const UnlockPairRecord&) = default;
};

using ChallengeOptions = UnlockPairRecord;

}  // namespace frontend
