// Password hashes: a hash matches its password only, salts differ, and stored forms that do not
// read are refused before any work.

#include "services/password_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace services {
namespace {

// The low count of 1000 is written into the stored form, and Matches has to read it back from
// there. The last check leaves the count out, so the default travels the same way.
TEST(PasswordHashTest, MatchesItsPasswordOnlyAndSaltsEachHash) {
  const std::string stored = PasswordHash::Make("correct horse", 1000);
  EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$1000$")) << stored;
  EXPECT_TRUE(PasswordHash::Matches(stored, "correct horse"));
  EXPECT_FALSE(PasswordHash::Matches(stored, "correct hors"));
  EXPECT_FALSE(PasswordHash::Matches(stored, ""));
  EXPECT_EQ(stored.find("correct"), std::string::npos);
  const std::string again = PasswordHash::Make("correct horse", 1000);
  // Equal passwords under equal counts still give different texts, because each Make draws its own
  // salt.
  EXPECT_NE(again, stored);
  EXPECT_TRUE(PasswordHash::Matches(again, "correct horse"));
  EXPECT_TRUE(PasswordHash::Matches(PasswordHash::Make("x"), "x"));  // the default count
}

TEST(PasswordHashTest, RefusesStoredFormsThatDoNotRead) {
  const std::string good = PasswordHash::Make("pw", 1000);
  // The prefix "pbkdf2-sha256$1000$" is 13 + 1 + 4 + 1 = 19 characters, the salt's 16 bytes take
  // 32 hex digits, and after the "$" at 51 the hash starts at 52. Another count length would shift
  // these offsets.
  const std::string salt = good.substr(19, 32);
  const std::string hash = good.substr(52);
  for (const std::string& stored : {
           std::string(),
           std::string("plain text"),
           "md5$1000$" + salt + "$" + hash,
           "pbkdf2-sha256$0$" + salt + "$" + hash,
           "pbkdf2-sha256$-5$" + salt + "$" + hash,
           "pbkdf2-sha256$99999999999$" + salt + "$" + hash,
           "pbkdf2-sha256$1000$$" + hash,
           "pbkdf2-sha256$1000$zz$" + hash,
           "pbkdf2-sha256$1000$" + salt + "$" + hash.substr(2),
           "pbkdf2-sha256$1000$" + salt + "$" + hash + "$extra",
       }) {
    SCOPED_TRACE(stored);
    EXPECT_FALSE(PasswordHash::Matches(stored, "pw"));
  }
  // The same pieces put together unspoilt still match, so the refusals above come from the spoilt
  // part and not from wrong offsets.
  EXPECT_TRUE(PasswordHash::Matches("pbkdf2-sha256$1000$" + salt + "$" + hash, "pw"));
}

TEST(PasswordHashTest, RandomTextsAreFreshHexOfTheirLength) {
  const std::string a = RandomHex(24);
  EXPECT_EQ(a.size(), 48u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(RandomHex(24), a);
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace services
