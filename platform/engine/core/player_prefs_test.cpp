/*
 * Exercises the preference store against a real prefs.json in the fixture's user root, through the
 * static PlayerPrefs calls and, where a hook or a reload is needed, through engine().prefs().
 * Restarting the engine between a write and a read makes the value come back from the file instead
 * of from memory. What reached the disk is checked apart from the store, by reading files and
 * their modes.
 */
#include "platform/engine/core/player_prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class PlayerPrefsTest : public EngineFixture {
 protected:
  // A missing file gives an empty string, since an unopened stream has nothing to copy.
  std::string FileText() const {
    std::ifstream in(userRoot() / "prefs.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PlayerPrefsTest, RoundTripAcrossEnginesWithOneTypePerKey) {
  PlayerPrefs::SetInt("fps", 60);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("lang", "de");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::SetString("kind", "text");
  PlayerPrefs::SetInt("kind", 3);  // replaces the string
  StepFrames(1);                   // a dirty frame saves
  EXPECT_NE(FileText().find("\"fps\": 60"), std::string::npos) << FileText();
  RestartEngine();
  EXPECT_EQ(PlayerPrefs::GetInt("fps", 30), 60);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "de");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("kind"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("kind", "none"), "none") << "another type gives the default";
}

TEST_F(PlayerPrefsTest, DamagedFilesAreSetAsideWithAnErrorEachKept) {
  // Each text fails in its own way: broken syntax, an array at the top, a string among the ints,
  // version 2, one key under two types, and 4294967296, which is 2^32 and past int32_t.
  const std::vector<std::string> kDamaged = {"{not json",
                                             "[1,2]",
                                             R"({"version":1,"ints":{"a":"x"}})",
                                             R"({"version":2})",
                                             R"({"version":1,"ints":{"a":1},"strings":{"a":"b"}})",
                                             R"({"version":1,"ints":{"a":4294967296}})"};
  for (std::size_t i = 0; i < kDamaged.size(); ++i) {
    SCOPED_TRACE(kDamaged[i]);
    // No value changes between the two restarts, so quitting has nothing to save over the damaged
    // text.
    RestartEngine();
    std::ofstream(userRoot() / "prefs.json") << kDamaged[i];
    RestartEngine();
    // This use makes sure the file has been read, so the log line checked next exists.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    const std::string aside =
        i == 0 ? "prefs.json.damaged" : "prefs.json.damaged." + std::to_string(i + 1);
    EXPECT_TRUE(logs().Contains(LogType::Error, "set aside as " + aside));
    PlayerPrefs::SetInt("after", 1);
    PlayerPrefs::Save();
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1) << "the store works on after the damage";
  }
  // Every damaged file is still there, a later one never over an earlier one.
  for (std::size_t i = 0; i < kDamaged.size(); ++i) {
    SCOPED_TRACE(i);
    std::filesystem::path aside = userRoot() / "prefs.json.damaged";
    if (i > 0) aside += "." + std::to_string(i + 1);
    std::ifstream in(aside);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kDamaged[i]);
  }
}

TEST_F(PlayerPrefsTest, TheUserRootAndItsPersistentFolderAreTheOwnersOnly) {
  config.userRoot = userRoot() / "fresh" / "user";
  // With the mask cleared, the folder modes seen below are the ones the code asked for; a mask of
  // 077 would let a folder created with 0777 pass as 0700.
  const mode_t umask = ::umask(0);
  RestartEngine();
  ::umask(umask);
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  for (const auto& folder :
       {userRoot() / "fresh", config.userRoot, config.userRoot / "persistent"}) {
    SCOPED_TRACE(folder.string());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  struct stat info {};
  ASSERT_EQ(::stat((config.userRoot / "prefs.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PlayerPrefsTest, AKillDuringSaveLeavesTheOldFileWhole) {
  PlayerPrefs::SetString("state", "old");
  PlayerPrefs::Save();
  const std::string before = FileText();
  PlayerPrefs::SetString("state", "new");
  // The child has its own copy of the unsaved "new" but writes to the same folder, so the parent
  // can inspect what its death left.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine().prefs().SetWriteHookForTesting([](base::AtomicWriteStep step) {
      // The hook runs before the step, so the temporary file exists but has not replaced
      // prefs.json.
      if (step == base::AtomicWriteStep::Rename) raise(SIGKILL);
    });
    engine().prefs().Save();
    // Reached only if the kill did not happen: _exit skips the test's teardown in the child, and
    // the parent's WIFSIGNALED check fails.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(FileText(), before);
  const auto temporaries = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(userRoot())) {
      n += entry.path().filename().string().starts_with("prefs.json.tmp-");
    }
    return n;
  };
  EXPECT_EQ(temporaries(), 1) << "the killed writer's";
  // Drops the parent's own unsaved "new" as well, so the "old" read below comes from the file.
  engine().prefs().Load();
  EXPECT_EQ(temporaries(), 0) << "the next load removes it";
  EXPECT_EQ(PlayerPrefs::GetString("state"), "old");

  // A write that fails in this process: logged, the old file kept.
  engine().prefs().SetWriteHookForTesting([](base::AtomicWriteStep step) {
    // Unlike the kill, a throw lets Save clean up, hence no temporary file at the end.
    if (step == base::AtomicWriteStep::Sync) throw std::runtime_error("disk full");
  });
  EXPECT_FALSE(engine().prefs().Save());
  EXPECT_TRUE(logs().Contains(LogType::Error, "could not save"));
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(temporaries(), 0);
}

TEST_F(PlayerPrefsTest, SettersThrowOverTheLimitOrThroughTheHook) {
  // The value alone is 1048576 characters, the whole limit, so anything counted for the key takes
  // it over.
  EXPECT_THROW(PlayerPrefs::SetString("big", std::string(PlayerPrefsStore::kMaxStoreBytes, 'x')),
               PlayerPrefsException);
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  engine().prefs().SetFailSettersForTesting(true);
  EXPECT_THROW(PlayerPrefs::SetInt("a", 1), PlayerPrefsException);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

}  // namespace
}  // namespace platform::engine
