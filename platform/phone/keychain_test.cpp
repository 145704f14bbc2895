/*
 * Drives the shared keychain through its status codes, its sealed file on disk, injected failures
 * and concurrent writers. Each KeychainTest builds a PhoneTestEnvironment before it touches
 * Keychain::Shared(), and where an answer must come from items.json and not from memory,
 * env.Restart() stands between the write and the read. Tests of damaged, linked or clear-text
 * files put the file there directly, then check both the returned status and what is left on disk.
 * The last test calls only the parse and serialize functions, so it needs no environment.
 */
#include "platform/phone/keychain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/sealing/sealed_box.h"
#include "platform/phone/codecs.h"
#include "platform/phone/file_util.h"
#include "platform/phone/sandbox.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

// The one key fills both service and account, so a query on either field finds the item, and two
// items made with the same key can differ in identity only by group.
KeychainItem Item(std::string key, Bytes data, std::string group = "") {
  KeychainItem item;
  item.service = key;
  item.account = key;
  item.group = std::move(group);
  item.accessible = kKeychainAccessibleAfterFirstUnlock;
  item.data = std::move(data);
  return item;
}

std::filesystem::path ItemsFile() { return Sandbox::KeychainDir() / "items.json"; }

TEST(KeychainTest, AnswersWithTheStatusCodes) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  KeychainItem out;
  EXPECT_EQ(k.CopyMatching({.service = "a"}, &out), kKeychainItemNotFound);
  EXPECT_EQ(k.Update({.service = "a"}, {.data = Bytes{1}}), kKeychainItemNotFound);
  EXPECT_EQ(k.Delete({.service = "a"}), kKeychainItemNotFound);
  EXPECT_EQ(k.Add(Item("a", {1})), kKeychainSuccess);
  EXPECT_EQ(k.Add(Item("a", {2})), kKeychainDuplicateItem);
  // The group is part of an item's identity: the same service and account in another group make a
  // new item, while different data alone, as in the line above, does not.
  EXPECT_EQ(k.Add(Item("a", {3}, "other-group")), kKeychainSuccess);
  EXPECT_EQ(k.Add(Item("b", {4})), kKeychainSuccess);
  // Renaming b onto a's key would make two items one.
  EXPECT_EQ(k.Update({.service = "b"}, {.service = "a", .account = "a"}), kKeychainDuplicateItem);
  // Two items have service a by now; naming the group narrows the update to one of them.
  EXPECT_EQ(k.Update({.service = "a", .group = ""}, {.label = "L", .data = Bytes{9}}),
            kKeychainSuccess);
  ASSERT_EQ(k.CopyMatching({.service = "a", .group = ""}, &out), kKeychainSuccess);
  EXPECT_EQ(out.data, Bytes{9});
  EXPECT_EQ(out.label, "L");
  std::vector<KeychainItem> all;
  ASSERT_EQ(k.CopyAllMatching({.account = "a"}, &all), kKeychainSuccess);
  EXPECT_EQ(all.size(), 2u);
  // One Delete removes every match, here the a items of both groups, which is why the next query
  // finds nothing.
  EXPECT_EQ(k.Delete({.service = "a"}), kKeychainSuccess);
  EXPECT_EQ(k.CopyMatching({.service = "a"}, &out), kKeychainItemNotFound);
  // Only b is left, so a query that names neither service nor account can return nothing else.
  EXPECT_EQ(k.CopyMatching({.generic = ""}, &out), kKeychainSuccess);
  EXPECT_EQ(out.service, "b");
}

TEST(KeychainTest, ItemsSurviveARestartAndAFailedWrite) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  ASSERT_EQ(k.Add(Item("ChnUserInfo", {1, 2})), kKeychainSuccess);
  // Each stage of the atomic write fails in its turn, because a change could be half applied at
  // any of them.
  for (const auto step :
       {base::AtomicWriteStep::Write, base::AtomicWriteStep::Sync, base::AtomicWriteStep::Rename}) {
    SCOPED_TRACE(base::AtomicWriteStepName(step));
    k.SetWriteHookForTesting([step](base::AtomicWriteStep s) {
      if (s == step) throw base::AtomicWriteError(s, "disk full");
    });
    // A failed write must also undo the change in memory: the reads below run without a restart
    // and still have to see {1, 2} and no item named other.
    EXPECT_EQ(k.Update({.service = "ChnUserInfo"}, {.data = Bytes{7}}), kKeychainIoError);
    EXPECT_EQ(k.Add(Item("other", {3})), kKeychainIoError);
    EXPECT_EQ(k.Delete({.service = "ChnUserInfo"}), kKeychainIoError);
    k.SetWriteHookForTesting(nullptr);
    KeychainItem out;
    ASSERT_EQ(k.CopyMatching({.service = "ChnUserInfo"}, &out), kKeychainSuccess);
    EXPECT_EQ(out.data, (Bytes{1, 2}));
    EXPECT_EQ(k.CopyMatching({.service = "other"}, &out), kKeychainItemNotFound);
  }
  // The loop checked the state in memory; this restart checks that the file kept the old item too.
  env.Restart();
  KeychainItem out;
  ASSERT_EQ(k.CopyMatching({.service = "ChnUserInfo"}, &out), kKeychainSuccess);
  EXPECT_EQ(out, Item("ChnUserInfo", {1, 2}));
}

TEST(KeychainTest, FilesAreOwnerOnlyAndWiderModesAreTightened) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  ASSERT_EQ(k.Add(Item("a", {1})), kKeychainSuccess);
  ::chmod(ItemsFile().c_str(), 0644);
  ::chmod(Sandbox::KeychainDir().c_str(), 0755);
  // The modes are widened after the item is stored, so the checks below pass only if reopening the
  // keychain narrows both again without losing the item.
  env.Restart();
  KeychainItem out;
  ASSERT_EQ(k.CopyMatching({.service = "a"}, &out), kKeychainSuccess);
  struct stat st {};
  ASSERT_EQ(::stat(ItemsFile().c_str(), &st), 0);
  // The mask drops the file type bits that st_mode carries beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(Sandbox::KeychainDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(KeychainTest, RefusesAFileReachedThroughASymbolicLink) {
  testing_support::PhoneTestEnvironment env;
  const auto elsewhere = Sandbox::Documents() / "planted.json";
  // The link's target is a well-formed, empty keychain. Following the link would answer
  // kKeychainItemNotFound, so kKeychainIoError shows that it was refused.
  ASSERT_TRUE(WriteAtomically(elsewhere, R"({"version":1,"items":[]})"));
  std::filesystem::create_symlink(elsewhere, ItemsFile());
  KeychainItem out;
  EXPECT_EQ(Keychain::Shared().CopyMatching({.service = "a"}, &out), kKeychainIoError);
}

TEST(KeychainTest, EachDamagedFileIsKeptAsideAndTheKeychainStartsEmpty) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  // Three kinds of damage: data that is not Base64, text that is not JSON, and a version the
  // parser does not accept.
  const std::vector<std::string> damaged = {R"({"version":1,"items":[{"data":"***"}]})",
                                            "{not json", R"({"version":7,"items":[]})"};
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(damaged[i]);
    ASSERT_TRUE(WriteAtomically(ItemsFile(), damaged[i]));
    // From the second round on, memory still holds the item added in the round before; the restart
    // drops it, so the query meets the damaged file.
    env.Restart();
    EXPECT_EQ(k.CopyMatching({.service = "a"}, nullptr), kKeychainItemNotFound);
    EXPECT_EQ(k.Add(Item("a", {1})), kKeychainSuccess);
  }
  // A later damaged copy never replaces an earlier one.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    std::string name = "items.json.corrupt";
    // The first copy has no number and the next ones count from 2: i = 0 gives items.json.corrupt,
    // i = 1 gives items.json.corrupt.2 and i = 2 gives items.json.corrupt.3.
    if (i > 0) name += "." + std::to_string(i + 1);
    const auto kept = ReadFile(Sandbox::KeychainDir() / name, 1 << 10);
    ASSERT_TRUE(kept) << name;
    EXPECT_EQ(std::string(kept->begin(), kept->end()), damaged[i]);
  }
}

// A remembered password, as the SDK's account store keeps one.
KeychainItem RememberedPassword() {
  KeychainItem item = Item("QVSDKPWD", {});
  item.account = "player@example.com";
  const std::string password = "hunter2-the-players-password";
  item.data.assign(password.begin(), password.end());
  return item;
}

bool KeychainBytesHold(const Bytes& bytes, std::string_view text) {
  // An empty text counts as found in any non-empty bytes, since std::search then returns the
  // beginning.
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The file is sealed and holds neither the password, nor its Base64, nor the account.
void ExpectSealedWithoutThePassword() {
  const auto bytes = ReadFile(ItemsFile(), 1 << 20);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(base::SealedBox::IsSealed(*bytes));
  EXPECT_FALSE(KeychainBytesHold(*bytes, "hunter2"));
  // The unsealed format stores data as Base64, so the raw password would be absent even from a
  // clear-text file. This is the check that would notice one.
  EXPECT_FALSE(KeychainBytesHold(*bytes, Base64Encode(RememberedPassword().data)));
  EXPECT_FALSE(KeychainBytesHold(*bytes, "player@example.com"));
}

TEST(KeychainTest, TheFileIsSealedAndHoldsNoneOfTheItems) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  ASSERT_EQ(k.Add(RememberedPassword()), kKeychainSuccess);
  ExpectSealedWithoutThePassword();
  EXPECT_TRUE(Exists(env.Root() / "keys" / "keychain.key")) << "the key is outside the sandbox";
  env.Restart();
  KeychainItem out;
  ASSERT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, &out), kKeychainSuccess);
  EXPECT_EQ(out, RememberedPassword());
}

TEST(KeychainTest, AKeychainKeptInTheClearStillReadsAndIsSealedAtOnce) {
  testing_support::PhoneTestEnvironment env;
  ASSERT_TRUE(CreateDirectories(Sandbox::KeychainDir()));
  // Written before the keychain is first used in this test, so the first query below is what loads
  // the clear-text file.
  ASSERT_TRUE(WriteAtomically(ItemsFile(), SerializeKeychainItems({RememberedPassword()})));
  auto& k = Keychain::Shared();
  KeychainItem out;
  ASSERT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, &out), kKeychainSuccess);
  EXPECT_EQ(out, RememberedPassword());
  // Nothing has been added or updated, so the read alone must have rewritten the file in sealed
  // form.
  ExpectSealedWithoutThePassword();
  env.Restart();
  ASSERT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, &out), kKeychainSuccess);
  EXPECT_EQ(out, RememberedPassword());
}

TEST(KeychainTest, WithoutItsKeyTheSealedKeychainIsLeftAsItIsAndNothingIsWrittenInTheClear) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  ASSERT_EQ(k.Add(RememberedPassword()), kKeychainSuccess);
  const auto sealed = ReadFile(ItemsFile(), 1 << 20);
  ASSERT_TRUE(sealed);

  // Another key (its file lost, another machine's folder): not damage, and nothing is written.
  env.SetSettings({{"keychain", {{"key_folder", (env.Root() / "other-keys").string()}}}});
  // The settings change comes before the restart, so the reopened keychain looks for its key in
  // the new folder.
  env.Restart();
  {
    ::testing_support::LogCapture log("Keychain");
    // An I/O error, not kKeychainItemNotFound, lets a caller tell a keychain that cannot be read
    // from one that lacks the item.
    EXPECT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, nullptr), kKeychainIoError);
    EXPECT_THAT(log.Text(), ::testing::HasSubstr("sealed with a key that is not here now"));
  }
  // Writing now would replace items that could not be read, so Add has to fail and the file must
  // stay the same byte for byte.
  EXPECT_EQ(k.Add(Item("other", {1})), kKeychainIoError);
  const auto after = ReadFile(ItemsFile(), 1 << 20);
  ASSERT_TRUE(after);
  EXPECT_EQ(*after, *sealed);
  EXPECT_FALSE(Exists(Sandbox::KeychainDir() / "items.json.corrupt"));

  // With its key back, everything is there.
  env.SetSettings(Value::object());
  env.Restart();
  KeychainItem out;
  ASSERT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, &out), kKeychainSuccess);
  EXPECT_EQ(out, RememberedPassword());
}

TEST(KeychainTest, WithoutAnyKeyNothingIsWritten) {
  testing_support::PhoneTestEnvironment env(Value{{"keychain", {{"key_folder", ""}}}});
  auto& k = Keychain::Shared();
  ::testing_support::LogCapture log("Keychain");
  EXPECT_EQ(k.Add(RememberedPassword()), kKeychainIoError);
  EXPECT_THAT(log.Text(), ::testing::HasSubstr("cannot seal the keychain"));
  EXPECT_FALSE(Exists(ItemsFile()));
  // The refused item must not linger in memory either, and with no file on disk the answer is not
  // found, not an I/O error.
  EXPECT_EQ(k.CopyMatching({.service = "QVSDKPWD"}, nullptr), kKeychainItemNotFound);
}

TEST(KeychainTest, TheFaultInjectorAnswersInsteadOfTheStore) {
  testing_support::PhoneTestEnvironment env;
  auto& k = Keychain::Shared();
  ASSERT_EQ(k.Add(Item("UUID", {1})), kKeychainSuccess);
  int reads = 0;
  k.SetFaultInjectorForTesting([&](KeychainOperation op) -> std::optional<int32_t> {
    // The operation is tested first, so other calls do not use up the count. Reads with the
    // counter at 0, 1 and 2 fail; the fourth sees 3 and, through nullopt, reaches the store.
    if (op == KeychainOperation::CopyMatching && reads++ < 3) return kKeychainItemNotFound;
    return std::nullopt;
  });
  KeychainItem out;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(k.CopyMatching({.service = "UUID"}, &out), kKeychainItemNotFound);
  EXPECT_EQ(k.CopyMatching({.service = "UUID"}, &out), kKeychainSuccess);
}

TEST(KeychainTest, EightWriterThreadsLoseNoItem) {
  testing_support::PhoneTestEnvironment env;
  constexpr int kThreads = 8;
  constexpr int kItems = 10;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads already run.
    writers.emplace_back([t] {
      for (int i = 0; i < kItems; ++i) {
        const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
        // No two threads share a key, so every call must succeed; what they contend for is the one
        // store and its file.
        EXPECT_EQ(Keychain::Shared().Add(Item(key, {static_cast<uint8_t>(i)})), kKeychainSuccess);
        EXPECT_EQ(Keychain::Shared().Update({.service = key}, {.data = Bytes{uint8_t(i + 1)}}),
                  kKeychainSuccess);
      }
    });
  }
  for (auto& w : writers) w.join();
  env.Restart();
  std::vector<KeychainItem> all;
  ASSERT_EQ(Keychain::Shared().CopyAllMatching({}, &all), kKeychainSuccess);
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kItems));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kItems; ++i) {
      KeychainItem out;
      const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
      ASSERT_EQ(Keychain::Shared().CopyMatching({.service = key}, &out), kKeychainSuccess) << key;
      // Add stored i and Update stored i + 1, so a lost update shows up here even when the item
      // itself survived.
      EXPECT_EQ(out.data, Bytes{uint8_t(i + 1)});
    }
  }
}

TEST(KeychainFileTest, RejectsMalformedFiles) {
  const std::vector<std::string> bad = {
      "",
      "[]",
      R"({"version":2,"items":[]})",
      R"({"version":1})",
      R"({"version":1,"items":[1]})",
      R"({"version":1,"items":[{"service":5}]})",
      R"({"version":1,"items":[{"data":"AAE"}]})",
      R"({"version":1,"items":[{"service":"a"},{"service":"a"}]})",
  };
  // Among the less obvious cases, "AAE" is Base64 without its padding, and the last text holds two
  // items with the same identity.
  for (const auto& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseKeychainItems(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
  }
  // The round trip covers the byte values 0 and 255, which text handling could spoil, and an item
  // with no data.
  const std::string text = SerializeKeychainItems({Item("a", {0, 255}), Item("b", {})});
  const auto back = ParseKeychainItems(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (std::vector<KeychainItem>{Item("a", {0, 255}), Item("b", {})}));
}

}  // namespace
}  // namespace platform::phone
