// The key-file road of SealingKeys (the one every machine has, the CI's included), and the
// sealed form with the key it gives. The secret-service road: secret_service_test.cpp.

#include "base/sealing/sealing_keys.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/sealing/key_file.h"
#include "base/sealing/sealed_box.h"

namespace base {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits and drops the file type, so a result compares directly with 0600. If
// stat fails, the zeroed struct gives 0 and the test goes on with a recorded failure.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Gives each test a scratch root of its own. The key folder in it, two levels down, is left
// uncreated so that tests can see whether the code makes it, and the empty application name keeps
// the desktop's secret service out of these tests.
class SealingKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "sealing-keys-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "config" / "keys";
  }
  void TearDown() override { fs::remove_all(root_); }

  SealingKeysOptions Options() const {
    return {.keyFolder = folder_, .secretServiceApplication = {}};
  }

  fs::path root_;
  fs::path folder_;
};

TEST_F(SealingKeysTest, TheFirstSealMakesAnOwnerOnlyKeyFileThatLaterRunsFind) {
  // With the mask cleared, the modes checked below must come from the code that creates the file
  // and folders, not from the umask of whoever runs the test.
  const mode_t umask = ::umask(0);
  std::optional<SealingKey> key;
  {
    SealingKeys keys(Options());
    std::string error;
    key = keys.ForSealing("keychain", &error);
    ASSERT_TRUE(key.has_value()) << error;
    // Answered from sealing_, without reading the file again.
    EXPECT_EQ(keys.ForSealing("keychain", &error), key);
  }
  ::umask(umask);
  EXPECT_EQ(ModeOf(folder_ / "keychain.key"), 0600u);
  EXPECT_EQ(ModeOf(folder_), 0700u);
  // The parent folder did not exist either, so it too has to be made for the owner alone.
  EXPECT_EQ(ModeOf(folder_.parent_path()), 0700u);
  // The file is the raw 32 bytes, with no header and no hexadecimal form.
  EXPECT_EQ(fs::file_size(folder_ / "keychain.key"), SealingKey::kSize);

  // A later run (a new store) seals with the same key and opens what the first one sealed.
  SealingKeys later(Options());
  std::string error;
  // This object starts with empty maps, so an equal key can only have come from the file.
  EXPECT_EQ(later.ForSealing("keychain", &error), key);
  // An empty message will do: what is needed from the sealed bytes is the key id they carry.
  const std::vector<uint8_t> sealed = SealedBox::Seal(std::vector<uint8_t>{}, *key, "test");
  EXPECT_EQ(later.ForOpening("keychain", *SealedBox::KeyIdOf(sealed), &error), key);
  // Another name, another key.
  const std::optional<SealingKey> other = later.ForSealing("online-login", &error);
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(*other, *key);
}

TEST_F(SealingKeysTest, WithoutARoadOrWithABadNameThereIsNoKeyAndNothingIsMade) {
  SealingKeys none;
  std::string error;
  // Default options name neither an application nor a folder, so both roads are skipped and the
  // last one's reason is reported.
  EXPECT_FALSE(none.ForSealing("keychain", &error).has_value());
  EXPECT_NE(error.find("no key folder is set"), std::string::npos) << error;

  SealingKeys keys(Options());
  // One name for each way to fail: no characters, dots with a slash, an upper-case letter, a slash
  // alone, a dot alone.
  for (const char* name : {"", "../escape", "Keychain", "a/b", "key.file"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(keys.ForSealing(name, &error).has_value());
  }
  // Bad names are turned away before a path is built, so not even the folder appears.
  EXPECT_FALSE(fs::exists(folder_));
}

// ForSealing may create a key file only when none is there. A file that exists but does not hold a
// key has to end in an error, because writing a new key over it would lose whatever the old one
// sealed.
TEST_F(SealingKeysTest, AKeyFileThatIsNoKeyIsNeverReplaced) {
  fs::create_directories(folder_);
  struct Case {
    const char* name;
    std::string content;
  };
  // 31 and 33 bytes lie one to each side of the required 32. The empty file checks that "exists
  // with nothing in it" is not taken for "missing".
  for (const Case& c : {Case{"too short", std::string(31, 'k')},
                        Case{"too long", std::string(33, 'k')}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder_ / "keychain.key", std::ios::binary | std::ios::trunc) << c.content;
    // A new object for each case, so that no key or state carries over from the one before.
    SealingKeys keys(Options());
    std::string error;
    EXPECT_FALSE(keys.ForSealing("keychain", &error).has_value());
    EXPECT_NE(error.find("is not a key file"), std::string::npos) << error;
    std::ifstream in(folder_ / "keychain.key", std::ios::binary);
    // Reading the file back shows that the refusal left its bytes as they were.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
  }
  // Nor is a link followed.
  fs::remove(folder_ / "keychain.key");
  // The target has exactly 32 bytes, a valid length, so the refusal below must be due to the link
  // and not to the content.
  std::ofstream(root_ / "elsewhere", std::ios::binary) << std::string(32, 'k');
  fs::create_symlink(root_ / "elsewhere", folder_ / "keychain.key");
  SealingKeys keys(Options());
  std::string error;
  EXPECT_FALSE(keys.ForSealing("keychain", &error).has_value());
}

TEST_F(SealingKeysTest, AWiderModeIsTightened) {
  SealingKeys first(Options());
  std::string error;
  const std::optional<SealingKey> key = first.ForSealing("keychain", &error);
  ASSERT_TRUE(key.has_value());
  ::chmod((folder_ / "keychain.key").c_str(), 0644);
  // A second object has to read the file, and it is that read which brings 0644 back to 0600;
  // `first` would answer from memory and leave the mode alone.
  SealingKeys later(Options());
  EXPECT_EQ(later.ForSealing("keychain", &error), key);
  EXPECT_EQ(ModeOf(folder_ / "keychain.key"), 0600u);
}

// Each thread has its own SealingKeys, so mutex_ does not order them and the race is settled at
// the key file, as between separate processes.
TEST_F(SealingKeysTest, CreatorsRacingForOneKeyAllGetTheOneThatWasMade) {
  constexpr int kCreators = 8;
  // Sized before the threads start: each one writes its own element and the vector never
  // reallocates under them.
  std::vector<std::optional<SealingKey>> made(kCreators);
  std::vector<std::thread> threads;
  for (int i = 0; i < kCreators; ++i) {
    threads.emplace_back([&, i] {
      SealingKeys keys(Options());
      std::string error;
      made[static_cast<std::size_t>(i)] = keys.ForSealing("keychain", &error);
    });
  }
  for (std::thread& t : threads) t.join();
  const std::optional<SealingKey> onDisk = KeyFile::Read(folder_ / "keychain.key", nullptr);
  ASSERT_TRUE(onDisk.has_value());
  // A creator that failed would have left an empty optional, which differs from `onDisk`, so this
  // covers failures as well as differing keys.
  for (const auto& key : made) EXPECT_EQ(key, onDisk);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST_F(SealingKeysTest, AKeyThatIsNotHereIsMissingAndTheOneThatIsHereIsFoundById) {
  SealingKeys keys(Options());
  std::string error;
  // Sealed with a random key that is stored nowhere, so neither road can produce its id.
  const std::vector<uint8_t> sealedElsewhere =
      SealedBox::Seal(std::vector<uint8_t>{1, 2, 3}, SealingKey::Random(), "test");
  EXPECT_FALSE(keys.ForOpening("keychain", *SealedBox::KeyIdOf(sealedElsewhere), &error));
  EXPECT_NE(error.find("that sealed it is not here"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder_ / "keychain.key")) << "opening makes no key";

  const std::optional<SealingKey> key = keys.ForSealing("keychain", &error);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(keys.ForOpening("keychain", key->id(), &error), key);
  // A key of the right name now exists, but its id differs. Opening must still fail, and not hand
  // out the key that happens to be there.
  EXPECT_FALSE(keys.ForOpening("keychain", *SealedBox::KeyIdOf(sealedElsewhere), &error));
}

// Runs each mix of the three variables through DefaultKeyFolder and DefaultOptions. The variables
// belong to the whole process, so they are saved first and put back at the end.
TEST(SealingKeysDefaultTest, TheKeyFolderComesFromTheSettingElseTheConfigFolder) {
  struct Case {
    const char* name;
    const char* setting;
    const char* config;
    const char* home;
    const char* folder;
  };
  // A nullptr means the variable is unset for that case. The first row has all three set, to show
  // that the setting wins; the third falls through to the home folder because "cfg" is not
  // absolute.
  const Case kCases[] = {
      {"the setting", "/srv/keys", "/cfg", "/home/p", "/srv/keys"},
      {"the config folder", nullptr, "/cfg", "/home/p", "/cfg/deposits/keys"},
      {"a relative config folder is ignored", nullptr, "cfg", "/home/p",
       "/home/p/.config/deposits/keys"},
      {"the home folder", nullptr, nullptr, "/home/p", "/home/p/.config/deposits/keys"},
      {"nothing to go by", nullptr, nullptr, nullptr, ""},
  };
  // Copies the text, since the pointer from getenv may not outlive the setenv calls below.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  const auto setting = saved("DEPOSITS_KEY_FOLDER");
  const auto config = saved("XDG_CONFIG_HOME");
  const auto home = saved("HOME");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto value = [](const char* text) {
      return text ? std::optional<std::string>(text) : std::nullopt;
    };
    put("DEPOSITS_KEY_FOLDER", value(c.setting));
    put("XDG_CONFIG_HOME", value(c.config));
    put("HOME", value(c.home));
    EXPECT_EQ(SealingKeys::DefaultKeyFolder("deposits"), fs::path(c.folder));
    // A folder named by the setting is where the keys are: no secret service is asked then.
    const SealingKeysOptions options = SealingKeys::DefaultOptions("deposits");
    EXPECT_EQ(options.keyFolder, fs::path(c.folder));
    EXPECT_EQ(options.secretServiceApplication, c.setting ? "" : "deposits");
  }
  // EXPECT failures do not leave the function, so a failing case still gets here.
  put("DEPOSITS_KEY_FOLDER", setting);
  put("XDG_CONFIG_HOME", config);
  put("HOME", home);
}

}  // namespace
}  // namespace base
