#include "platform/engine/core/player_prefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class PlayerPrefsTest : public EngineFixture {
 protected:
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

TEST_F(PlayerPrefsTest, DamagedFilesAreSetAsideWithAnError) {
  for (const char* damaged :
       {"{not json", "[1,2]", R"({"version":1,"ints":{"a":"x"}})", R"({"version":2})",
        R"({"version":1,"ints":{"a":1},"strings":{"a":"b"}})",
        R"({"version":1,"ints":{"a":4294967296}})"}) {
    SCOPED_TRACE(damaged);
    RestartEngine();
    std::ofstream(userRoot() / "prefs.json") << damaged;
    RestartEngine();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(logs().Contains(LogType::Error, "damaged"));
    EXPECT_TRUE(std::filesystem::exists(userRoot() / "prefs.json.damaged"));
    PlayerPrefs::SetInt("after", 1);
    PlayerPrefs::Save();
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1) << "the store works on after the damage";
  }
}

TEST_F(PlayerPrefsTest, AKillDuringSaveLeavesTheOldFileWhole) {
  PlayerPrefs::SetString("state", "old");
  PlayerPrefs::Save();
  const std::string before = FileText();
  PlayerPrefs::SetString("state", "new");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine().prefs().SetWriteHookForTesting([](base::AtomicWriteStep step) {
      if (step == base::AtomicWriteStep::Rename) raise(SIGKILL);
    });
    engine().prefs().Save();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(FileText(), before);

  // A write that fails in this process: logged, the old file kept.
  engine().prefs().SetWriteHookForTesting([](base::AtomicWriteStep step) {
    if (step == base::AtomicWriteStep::Sync) throw std::runtime_error("disk full");
  });
  EXPECT_FALSE(engine().prefs().Save());
  EXPECT_TRUE(logs().Contains(LogType::Error, "could not save"));
  EXPECT_EQ(FileText(), before);
}

TEST_F(PlayerPrefsTest, SettersThrowOverTheLimitOrThroughTheHook) {
  EXPECT_THROW(PlayerPrefs::SetString("big", std::string(PlayerPrefsStore::kMaxStoreBytes, 'x')),
               PlayerPrefsException);
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  engine().prefs().SetFailSettersForTesting(true);
  EXPECT_THROW(PlayerPrefs::SetInt("a", 1), PlayerPrefsException);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

}  // namespace
}  // namespace platform::engine
