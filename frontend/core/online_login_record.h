#pragma once

// OnlineLoginRecord: the signed-in user of the game's online service. Token and PasswordDigest
// are credentials: the record is stored sealed (SaveManager) in a file only its owner can read
// (OnlineLoginRecord::FilePermissions), and none of its fields is ever logged.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "frontend/core/login_result.h"

namespace frontend {

struct OnlineLoginRecord {
  // The mode of the record's file and of its backup copy.
  static constexpr mode_t FilePermissions = 0600;

  // The session token; signed in means not empty.
  std::string Token;
  std::string Name;
  // UTC, from the token's expiry claim.
  base::DateTime TokenExpiry;
  int32_t UserId = 0;
  // The salted digest of the name-and-password login; empty for SDK logins.
  std::string PasswordDigest;
  bool ReplyFlag = false;
  std::vector<std::string> Entries;
  uint64_t Extra = 0;

  // Not stored. Derived from the token: its role claim equals the flagged value.
  bool IsFlagged = false;
  // Not stored and not cleared by Clear: the account SDK's login of this run and the time until
  // which the online service may be signed in with it without asking the SDK again (UTC).
  std::optional<LoginResult> SdkLogin;
  base::DateTime SdkLoginDeadline;

  // Empties the texts and the entries and sets the numbers, the flag and TokenExpiry to zero.
  void Clear() {
    Token.clear();
    Name.clear();
    TokenExpiry = base::DateTime();
    UserId = 0;
    PasswordDigest.clear();
    ReplyFlag = false;
    Entries.clear();
    Extra = 0;
    IsFlagged = false;
  }

  friend bool operator==(const OnlineLoginRecord&, const OnlineLoginRecord&) = default;
};

}  // namespace frontend
