// The move of earlier versions' files into the persistent data path.

#include "frontend/app/app_bootstrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "frontend/app/save_manager.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// One moment for every file of a test, so that equal ages are equal times.
const fs::file_time_type kNow = fs::file_time_type::clock::now();

void Put(const fs::path& path, const std::string& text, int ageSeconds) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  fs::last_write_time(path, kNow - std::chrono::seconds(ageSeconds));
}
std::optional<std::string> Get(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AppBootstrapTest : public platform::engine::EngineFixture {
 protected:
  fs::path Data() const { return SaveManager::DataPath(); }
  fs::path Legacy(int index) const { return SaveManager::LegacyFolders()[index]; }
};

TEST_F(AppBootstrapTest, TheNewestCopyOfAPathWinsAndTheOthersAreKeptAsItsBackups) {
  const fs::path relative = fs::path("user_0") / "profile.sav";
  struct Case {
    const char* name;
    // Ages in seconds of the copies in legacy folder 0, legacy folder 2 and the data path
    // (-1: no copy there).
    int ageA, ageB, ageHere;
    const char* kept;     // at the path
    const char* backup;   // at its backup name
    const char* backup2;  // at the backup name's ".2"
  };
  const Case kCases[] = {
      {"the second legacy copy is newest", 30, 10, 20, "B", "here", "A"},
      {"the first legacy copy is newest", 10, 30, 20, "A", "here", "B"},
      {"the copy in place is newest", 20, 30, 10, "here", "A", "B"},
      {"a tie keeps the copy in place", 10, 10, 10, "here", "A", "B"},
      {"nothing in place", 20, 10, -1, "B", "A", nullptr},
      {"one legacy copy only", 20, -1, -1, "A", nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Data());
    if (c.ageA >= 0) Put(Legacy(0) / relative, "A", c.ageA);
    if (c.ageB >= 0) Put(Legacy(2) / relative, "B", c.ageB);
    if (c.ageHere >= 0) Put(Data() / relative, "here", c.ageHere);
    const fs::path target = Data() / relative;
    const fs::path backup = SaveManager::GetBackupPath(target);
    fs::path backup2 = backup;
    backup2 += ".2";

    AppBootstrap::MigrateLegacyFiles();

    EXPECT_EQ(Get(target), c.kept);
    EXPECT_EQ(Get(backup), c.backup ? std::optional<std::string>(c.backup) : std::nullopt);
    EXPECT_EQ(Get(backup2), c.backup2 ? std::optional<std::string>(c.backup2) : std::nullopt);
    for (const fs::path& folder : SaveManager::LegacyFolders()) EXPECT_FALSE(fs::exists(folder));
  }
}

TEST_F(AppBootstrapTest, EveryLegacyFileMovesToItsRelativePathAndNothingElseChanges) {
  Put(Legacy(0) / "user_3" / "saves" / "campaign_a.sav", "save", 5);
  Put(Legacy(5) / "online" / "user.sav", "user", 5);
  Put(Data() / "user_3" / "unlocks.sav", "unlocks", 5);
  AppBootstrap::MigrateLegacyFiles();
  EXPECT_EQ(Get(Data() / "user_3" / "saves" / "campaign_a.sav"), "save");
  EXPECT_EQ(Get(Data() / "online" / "user.sav"), "user");
  EXPECT_EQ(Get(Data() / "user_3" / "unlocks.sav"), "unlocks");
  EXPECT_FALSE(fs::exists(SaveManager::LegacyFolder() / "saves"));

  // Without legacy files the data path is left alone.
  AppBootstrap::MigrateLegacyFiles();
  EXPECT_EQ(Get(Data() / "user_3" / "unlocks.sav"), "unlocks");
}

TEST_F(AppBootstrapTest, AFailureStopsTheMigrationAndKeepsTheLegacyFiles) {
  Put(Legacy(0) / "user_0" / "profile.sav", "A", 5);
  // A folder where the file should go: the file cannot take its place.
  fs::create_directories(Data() / "user_0" / "profile.sav" / "inside");
  AppBootstrap::MigrateLegacyFiles();
  EXPECT_EQ(Get(Legacy(0) / "user_0" / "profile.sav"), "A");
  EXPECT_TRUE(fs::exists(Legacy(0)));
}

}  // namespace
}  // namespace frontend
