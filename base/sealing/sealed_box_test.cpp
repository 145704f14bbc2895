/*
 * Checks the sealed form from both sides: what Seal makes opens again, and bytes that were
 * changed, cut or sealed otherwise are refused with the fitting reason. Most tests use random keys
 * and nonces, so they compare properties and not fixed output. One test opens a fixed form with a
 * fixed key, which pins the layout and the key id. The last covers SealingKey itself.
 */
#include "base/sealing/sealed_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace base {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

bool Holds(const Bytes& haystack, std::string_view needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

constexpr std::string_view kPurpose = "online login record";

TEST(SealedBoxTest, SealsAndOpensAnyLengthWithAFreshNonceEachTime) {
  const SealingKey key = SealingKey::Random();
  // 0 takes the branches that skip the cipher's update call, 37 is no multiple of the 16-byte AES
  // block, and 1 << 20 is a text of one MiB.
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{1}, std::size_t{37}, std::size_t{1} << 20}) {
    SCOPED_TRACE(length);
    Bytes plain(length);
    // A pattern that varies from byte to byte (3, 10, 17 and so on), so misplaced bytes would
    // show.
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes sealed = SealedBox::Seal(plain, key, kPurpose);
    EXPECT_EQ(sealed.size(), plain.size() + SealedBox::kOverhead);
    EXPECT_TRUE(SealedBox::IsSealed(sealed));
    EXPECT_EQ(SealedBox::KeyIdOf(sealed), key.id());
    EXPECT_EQ(SealedBox::Open(sealed, key, kPurpose), plain);
    // Same text, key and purpose: only the nonce can make the two results differ.
    EXPECT_NE(SealedBox::Seal(plain, key, kPurpose), sealed) << "a new nonce per seal";
  }
}

TEST(SealedBoxTest, TheSealedBytesHoldNoneOfTheSecrets) {
  const SealingKey key = SealingKey::Random();
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.session-token-of-the-player";
  const std::string digest = "5f4dcc3b5aa765d61d8327deb882cf99";
  const Bytes sealed = SealedBox::Seal(Of(token + digest), key, kPurpose);
  EXPECT_FALSE(Holds(sealed, token));
  EXPECT_FALSE(Holds(sealed, digest));
  EXPECT_FALSE(Holds(sealed, "session-token"));
}

TEST(SealedBoxTest, OpeningRefusesWhatWasNotSealedSoWithThisKeyForThisStore) {
  const SealingKey key = SealingKey::Random();
  const Bytes plain = Of("the player's secrets");
  const Bytes sealed = SealedBox::Seal(plain, key, kPurpose);
  // `reason` is a part of the message Open must give, so each case also proves which check refused
  // it.
  struct Case {
    std::string name;
    Bytes bytes;
    const char* reason;
  };
  // The plain text has 20 bytes, so the sealed form has 64. Without its tag 48 are left, still
  // over the 44 that a whole form needs: Open takes the last 16 as the tag and fails on it. With a
  // text under 16 bytes this case would be "cut short" instead.
  std::vector<Case> cases = {
      {"plain bytes", plain, "not sealed"},
      {"empty", {}, "not sealed"},
      {"the form's name only", Of(SealedBox::kMagic), "cut short"},
      {"cut inside its header", Bytes(sealed.begin(), sealed.begin() + 20), "cut short"},
      {"without its tag", Bytes(sealed.begin(), sealed.end() - SealedBox::kTagSize), "altered"},
      {"another key's", SealedBox::Seal(plain, SealingKey::Random(), kPurpose), "another key"},
      {"another store's", SealedBox::Seal(plain, key, "keychain items"), "altered"},
      {"one byte more", sealed, "altered"},
  };
  // Has to come before the loop adds more cases, while back() is still "one byte more".
  cases.back().bytes.push_back(0);
  // Every byte after the form's name, changed: the key id, the nonce, the text, the tag.
  for (std::size_t at = SealedBox::kMagic.size(); at < sealed.size(); ++at) {
    Bytes changed = sealed;
    changed[at] ^= 0x01;
    // Bytes 8 to 15 are the key id, which Open compares before it decrypts; a change from byte 16
    // on is found only by the tag.
    const bool inId = at < SealedBox::kMagic.size() + sizeof(SealingKey::Id);
    cases.push_back(
        {"byte " + std::to_string(at) + " changed", changed, inId ? "another key" : "altered"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(SealedBox::Open(c.bytes, key, kPurpose, &error), std::nullopt);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The form as the header describes it, made by another implementation of AES-256-GCM (Python's
// cryptography) from key bytes 0 to 31, nonce bytes 100 to 111 and the purpose "fuzz": this
// build reads what it documents (the fuzz corpus's seed sealed_items is the same bytes).
TEST(SealedBoxTest, AFormMadeElsewhereOpens) {
  const std::string hex =
      "44505345414c3031160563bd42fbc6036465666768696a6b6c6d6e6f3339a8030b9a3ff1504065d9f64703"
      "8927af7528b1378850d4b4de3e92c0c06aaecb21e26030fa679e9c0d518960f0ed7a79b4c5442b3549d8cb"
      "8e97bec898a875d1a64e4b2430bc83ebdb28a6b000e2ee2276";
  Bytes sealed;
  // Two hex digits make one byte: "44" becomes 0x44.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    sealed.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  Bytes keyBytes(SealingKey::kSize);
  for (std::size_t i = 0; i < keyBytes.size(); ++i) keyBytes[i] = static_cast<uint8_t>(i);
  const std::optional<SealingKey> key = SealingKey::FromBytes(keyBytes);
  ASSERT_TRUE(key.has_value());
  // The same eight bytes stand in the form above after its first eight. The check on the key
  // computes them anew, so it fails if the way an id is derived changes; forms sealed earlier
  // would then be refused as another key's.
  const SealingKey::Id id = {0x16, 0x05, 0x63, 0xbd, 0x42, 0xfb, 0xc6, 0x03};
  EXPECT_EQ(key->id(), id);
  EXPECT_EQ(SealedBox::KeyIdOf(sealed), id);
  std::string error;
  EXPECT_EQ(SealedBox::Open(sealed, *key, "fuzz", &error),
            Of(R"({"version":1,"items":[{"service":"a","account":"a","data":"AQI="}]})"))
      << error;
}

TEST(SealedBoxTest, KeysAreWholeAndKnownByTheirId) {
  const SealingKey key = SealingKey::Random();
  // One byte short and one byte long are both refused: a key is never padded or cut.
  EXPECT_FALSE(SealingKey::FromBytes(Bytes(SealingKey::kSize - 1)).has_value());
  EXPECT_FALSE(SealingKey::FromBytes(Bytes(SealingKey::kSize + 1)).has_value());
  const std::optional<SealingKey> same = SealingKey::FromBytes(key.bytes());
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(*same, key);
  EXPECT_EQ(same->id(), key.id());
  // Ids are 8 bytes of a digest, so two random keys sharing one is too unlikely to disturb the
  // test.
  EXPECT_NE(SealingKey::Random().id(), key.id());
}

}  // namespace
}  // namespace base
