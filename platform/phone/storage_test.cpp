// The sandbox's layout and reinstall, and the file operations.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/phone/file_util.h"
#include "platform/phone/keychain.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST(SandboxTest, ReinstallWipesUserDefaultsAndFilesWhileKeychainItemsSurvive) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_EQ(Sandbox::Home(), env.Root() / "app");
  EXPECT_EQ(Sandbox::KeychainDir(), env.Root() / "keychain");
  UserDefaults::Standard().Set("QV_ISCHN", true);
  ASSERT_TRUE(UserDefaults::Standard().Synchronize());
  ASSERT_TRUE(WriteAtomically(Sandbox::Documents() / "note.txt", "x"));
  KeychainItem item;
  item.service = item.account = "QVSDKUUID";
  item.data = {1, 2, 3};
  ASSERT_EQ(Keychain::Shared().Add(item), kKeychainSuccess);

  Sandbox::SimulateReinstall();
  env.Restart();

  EXPECT_FALSE(UserDefaults::Standard().Get("QV_ISCHN"));
  EXPECT_FALSE(Exists(Sandbox::Documents() / "note.txt"));
  EXPECT_TRUE(IsDirectory(Sandbox::Preferences()));
  KeychainItem back;
  ASSERT_EQ(Keychain::Shared().CopyMatching({.service = "QVSDKUUID"}, &back), kKeychainSuccess);
  EXPECT_EQ(back.data, (Bytes{1, 2, 3}));
  EXPECT_EQ(ModeOf(Sandbox::KeychainDir()), 0700u);
  EXPECT_EQ(ModeOf(Sandbox::KeychainDir() / "items.json"), 0600u);
}

TEST(FileUtilTest, WritesAtomicallyWithTheModeAndReadsWithACap) {
  testing_support::PhoneTestEnvironment env;
  const auto path = Sandbox::Caches() / "a.bin";
  ASSERT_TRUE(WriteAtomically(path, "hello", 0640));
  EXPECT_EQ(ModeOf(path), 0640u);
  auto bytes = ReadFile(path, 5);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
  EXPECT_FALSE(ReadFile(path, 4));
  EXPECT_FALSE(ReadFile(Sandbox::Caches() / "missing", 100));
  EXPECT_FALSE(WriteAtomically(Sandbox::Caches() / "no-such-dir" / "f", "x"));
}

TEST(FileUtilTest, RemoveTreeRefusesWhatLiesOutsideTheSandbox) {
  testing_support::PhoneTestEnvironment env;
  const fs::path outside = env.Root().parent_path() / (env.Root().filename().string() + "-out");
  fs::create_directories(outside / "keep");
  const auto words = Sandbox::Documents() / "words";
  ASSERT_TRUE(CreateDirectories(words / "sub"));
  ASSERT_TRUE(WriteAtomically(words / "sub" / "f", "x"));
  fs::create_directory_symlink(outside, Sandbox::Documents() / "link");

  struct Case {
    const char* name;
    fs::path path;
  };
  const std::vector<Case> refused = {
      {"outside", outside / "keep"},
      {"dot-dot", words / ".." / ".." / ".." / ".." / fs::path(outside.filename()) / "keep"},
      {"through a link", Sandbox::Documents() / "link" / "keep"},
      {"the link itself", Sandbox::Documents() / "link"},
      {"the data root", env.Root()},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(RemoveTree(c.path));
  }
  EXPECT_TRUE(fs::exists(outside / "keep"));
  EXPECT_TRUE(RemoveTree(words));
  EXPECT_FALSE(Exists(words));
  fs::remove_all(outside);
}

TEST(FileUtilTest, ListsInByteOrder) {
  testing_support::PhoneTestEnvironment env;
  const auto dir = Sandbox::Documents() / "lists";
  for (const char* name : {"b.txt", "B.txt", "a.txt", "_x", "sub/z", "sub/a"}) {
    ASSERT_TRUE(CreateDirectories((dir / name).parent_path()));
    ASSERT_TRUE(WriteAtomically(dir / name, "x"));
  }
  std::vector<std::string> flat;
  for (const auto& p : ListSorted(dir, false)) flat.push_back(p.filename().string());
  EXPECT_EQ(flat, (std::vector<std::string>{"B.txt", "_x", "a.txt", "b.txt", "sub"}));
  std::vector<std::string> deep;
  for (const auto& p : ListSorted(dir, true)) deep.push_back(p.lexically_relative(dir).string());
  EXPECT_EQ(deep,
            (std::vector<std::string>{"B.txt", "_x", "a.txt", "b.txt", "sub", "sub/a", "sub/z"}));
  EXPECT_TRUE(ListSorted(dir / "missing", true).empty());
}

}  // namespace
}  // namespace platform::phone
