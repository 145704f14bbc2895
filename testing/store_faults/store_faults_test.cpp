// The stores of both platform layers when their file is there but cannot be read (no free
// descriptor): the engine's preferences, the phone layer's user defaults and its keychain. Such
// a read says nothing about the file's content, so each store reports it, changes no file, sets
// nothing aside and writes nothing over it; once the file reads again, its values are back (with
// the changes made meanwhile, where the store keeps those in memory).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/phone/keychain.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/user_defaults.h"
#include "testing/byte_fixtures/no_free_descriptors.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing_support::NoFreeDescriptors;
using Environment = platform::phone::testing_support::PhoneTestEnvironment;

// One store as the table drives it; `restart` drops what it holds in memory, as a new process.
struct Store {
  fs::path file;
  std::string logger;
  std::function<bool(const std::string& key, const std::string& value)> set;
  std::function<std::optional<std::string>(const std::string& key)> get;
  // Nothing for a store whose every change is a write of its own.
  std::function<bool()> save;
  std::function<void()> restart;
};

struct Case {
  const char* name;
  std::function<Store(Environment&)> make;
  // A change made while the file is unread is kept in memory, and reaches the file once it
  // reads (the keychain instead refuses it with an I/O error: it changes only what it wrote).
  bool keepsChangesWhileUnread;
  // What the store logs for the read that failed.
  const char* logged;
};

Store EnginePreferences(Environment& env) {
  auto store = std::make_shared<std::unique_ptr<platform::engine::PlayerPrefsStore>>();
  const fs::path file = env.Root() / "prefs.json";
  const auto open = [store, file] {
    *store = std::make_unique<platform::engine::PlayerPrefsStore>(file);
  };
  open();
  return {file,
          "engine",
          [store](const std::string& key, const std::string& value) {
            (*store)->SetString(key, value);
            return true;
          },
          [store](const std::string& key) -> std::optional<std::string> {
            if (!(*store)->HasKey(key)) return std::nullopt;
            return (*store)->GetString(key, "");
          },
          [store] { return (*store)->Save(); },
          open};
}

Store PhoneUserDefaults(Environment& env) {
  auto& defaults = platform::phone::UserDefaults::Standard();
  return {defaults.FilePath(),
          "UserDefaults",
          [&defaults](const std::string& key, const std::string& value) {
            defaults.Set(key, value);
            return true;
          },
          [&defaults](const std::string& key) -> std::optional<std::string> {
            const auto value = defaults.Get(key);
            if (!value || !value->is_string()) return std::nullopt;
            return value->get<std::string>();
          },
          [&defaults] { return defaults.Synchronize(); },
          [&env] { env.Restart(); }};
}

Store PhoneKeychain(Environment& env) {
  auto& keychain = platform::phone::Keychain::Shared();
  return {
      platform::phone::Sandbox::KeychainDir() / "items.json",
      "Keychain",
      [&keychain](const std::string& key, const std::string& value) {
        platform::phone::KeychainItem item;
        item.service = item.account = key;
        item.data.assign(value.begin(), value.end());
        return keychain.Add(item) == platform::phone::kKeychainSuccess;
      },
      [&keychain](const std::string& key) -> std::optional<std::string> {
        platform::phone::KeychainItem item;
        if (keychain.CopyMatching({.service = key}, &item) != platform::phone::kKeychainSuccess) {
          return std::nullopt;
        }
        return std::string(item.data.begin(), item.data.end());
      },
      nullptr,
      [&env] { env.Restart(); }};
}

std::optional<std::string> Bytes(const fs::path& file) {
  return base::ReadTextFileLimited(file, 1 << 20);
}

// The names in the file's folder that start with the file's own name: the file, and any copy
// of it set aside.
std::vector<std::string> FileAndCopies(const fs::path& file) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(file.filename().string())) names.push_back(name);
  }
  return names;
}

TEST(StoreFaultsTest, AFileThatCannotBeReadIsLeftAsItIsAndReadOnceItCanBe) {
  const std::vector<Case> cases = {
      {"engine preferences", EnginePreferences, true, "could not be read"},
      {"phone user defaults", PhoneUserDefaults, true, "could not be read"},
      {"phone keychain", PhoneKeychain, false, "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment env;
    Store store = c.make(env);
    ASSERT_TRUE(store.set("kept", "the player's"));
    if (store.save) {
      ASSERT_TRUE(store.save());
    }
    store.restart();
    const std::optional<std::string> before = Bytes(store.file);
    ASSERT_TRUE(before.has_value());

    // The sanitizer checks a formatted line's buffer type once, through a pipe: so a line is
    // formatted first, while descriptors are free.
    testing_support::LogCapture log(store.logger);
    base::GetLogger(store.logger)
        ->info("{}: formatted once before descriptors run out", store.file.string());
    log.Clear();
    {
      NoFreeDescriptors exhausted;
      EXPECT_EQ(store.get("kept"), std::nullopt);
      EXPECT_EQ(store.set("meanwhile", "made now"), c.keepsChangesWhileUnread);
      EXPECT_EQ(store.get("meanwhile"),
                c.keepsChangesWhileUnread ? std::optional<std::string>("made now") : std::nullopt);
      if (store.save) {
        EXPECT_FALSE(store.save()) << "no save replaces the unread file";
      }
    }
    EXPECT_THAT(log.Text(), HasSubstr(c.logged));
    EXPECT_THAT(log.Text(), HasSubstr("Too many open files"));
    EXPECT_EQ(Bytes(store.file), before) << "the file is unchanged";
    EXPECT_EQ(FileAndCopies(store.file), std::vector<std::string>{store.file.filename().string()})
        << "nothing was set aside";

    // The next use reads the file: the player's value is back, with the change made meanwhile.
    EXPECT_EQ(store.get("kept"), "the player's");
    if (store.save) {
      EXPECT_TRUE(store.save());
    }
    store.restart();
    EXPECT_EQ(store.get("kept"), "the player's");
    EXPECT_EQ(store.get("meanwhile"),
              c.keepsChangesWhileUnread ? std::optional<std::string>("made now") : std::nullopt);
  }
}

}  // namespace
