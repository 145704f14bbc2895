// The save-file store over the engine's persistent data path: every file role through one table
// of fallbacks, paths per user and server, the slot folder's name, saves refused after a read
// that failed, deletes and the profile bundle.

#include "frontend/app/save_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sealing/sealed_box.h"
#include "frontend/app/online_service.h"
#include "frontend/core/save_files.h"
#include "frontend/core/save_record_serializer.h"
#include "testing/byte_fixtures/no_free_descriptors.h"
#include "testing/byte_fixtures/no_room_on_disk.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;
using ::testing_support::LogCapture;

// The build number that the fixture writes into BuildConfig and that Info stamps on a record by
// default, so slot information made here passes LoadSlotInfo's build check. The literal "this is
// build 12" expected further down has to change together with it.
constexpr int32_t kBuild = 12;
// Has to count as damage for every role in the table below: not a binary record, not JSON for the
// counter file, and not a sealed box for the online user.
const Bytes kGarbage = {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};

// A path that cannot be opened gives an empty vector and no failure, so a comparison of two
// results only proves something when one of them is known to hold bytes.
Bytes SaveGet(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Writes straight to the path, past SaveFiles: no backup is kept and nothing is renamed into
// place. The folder is not created either, and a missing one loses the write silently, so the
// tests save a record or make the folder first.
void Put(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<const simulation::CampaignDefinition> Definition(std::string name) {
  auto definition = std::make_shared<simulation::CampaignDefinition>();
  definition->Name = std::move(name);
  return definition;
}

// The kind picks the file that SaveSlotInfo writes, the tag travels as the replay's Profit so that
// a load can tell which save it got, and the build is what LoadSlotInfo compares with the running
// one.
SlotInfo Info(int32_t kind, int32_t tag, int32_t build = kBuild) {
  SlotInfo info;
  info.SlotKind = kind;
  info.Replay = std::make_shared<ReplayRecord>();
  info.Replay->BuildNumber = build;
  info.Replay->Profit = tag;
  return info;
}

class SaveManagerTest : public platform::engine::EngineFixture {
 protected:
  // User 4 and this address are what the expected paths are built from, such as "user_4" and
  // "slots/play.example.com_8443_api/4". No token is set here, so a slot save that asks for an
  // upload resolves with NotSignedIn until a test sets one.
  SaveManagerTest() {
    WriteData("Build/BuildConfig.asset.json", R"({"BuildNumber": )" + std::to_string(kBuild) +
                                                  R"(, "SecondNumber": 3, "DataVersion": 7})");
    service = OnlineService::Instance();
    SetUser(4);
    service->BaseUrl = "https://play.example.com:8443/api";
  }
  // The seams are static and would outlive the test. Some tests install lambdas that capture their
  // locals by reference, such as the level id or the upload count, and a call after the test would
  // read a dead variable.
  ~SaveManagerTest() override {
    SaveManager::SetDefinitionFinder(nullptr);
    SaveManager::SetStatisticsSource(nullptr);
    SaveManager::SetLevelIdSource(nullptr);
    CloudUpload::SetUploader(nullptr);
  }

  // Changes the id alone and leaves the token as it was. As paths are computed on each call, the
  // very next load or save already goes to the new user's folder.
  void SetUser(int32_t id) { service->User().UserId = id; }
  fs::path Data() const { return SaveManager::DataPath(); }

  platform::engine::Ref<OnlineService> service;
};

// One file role of the store: how to write a record that carries a tag, where it goes, and how
// to load it back as its tag (nothing for a null result; a fresh record's tag otherwise).
struct Role {
  // More than a label for the trace: the test of unreadable files picks its roles by comparing
  // this text, so renaming "online user" or "profile" here makes that test skip the role without
  // failing.
  const char* name;
  // A function and not a stored path, because the location depends on the user, server and level
  // id at the time of the call.
  std::function<fs::path()> path;
  std::function<void(int32_t)> save;
  std::function<std::optional<int32_t>()> load;
  // What a load gives when no file gives a record.
  std::optional<int32_t> none;
};

// Tests save the tags 1, 2 and 3, which must differ from each role's `none` (null, 0, or -1 for
// the slot save). Otherwise a fresh record could pass for a stored one. A new role needs a field
// that survives the round trip to carry its tag.
std::vector<Role> Roles() {
  using M = SaveManager;
  std::vector<Role> roles = {
      {"named save", [] { return M::GetSavePath("game"); },
       [](int32_t tag) {
         SaveGame game;
         game.offerChoice = tag;
         M::SaveSaveGame(game, "game");
       },
       []() -> std::optional<int32_t> {
         auto game = M::LoadSaveGame("game");
         if (!game) return std::nullopt;
         return game->offerChoice;
       },
       std::nullopt},
      {"slot save", [] { return M::GetSlotPath(2); },
       [](int32_t tag) {
         SaveGame game;
         game.offerChoice = tag;
         // Without the upload flag nothing goes to the cloud, so the returned promise can be
         // dropped; whether the file was written shows in the next load.
         M::SaveSlot(game, 2, false);
       },
       []() -> std::optional<int32_t> { return M::LoadSlot(2).offerChoice; }, -1},
      {"profile", [] { return M::ProfilePath(); },
       [](int32_t tag) {
         SaveProfile profile;
         profile.ProgressA = tag;
         M::SaveProfileRecord(profile);
       },
       []() -> std::optional<int32_t> { return M::LoadProfile().ProgressA; }, 0},
      {"unlock record", [] { return M::UnlockPath(); },
       [](int32_t tag) {
         UnlockRecord record;
         record.SeedBests = {{9, tag}};
         M::SaveUnlockRecord(record);
       },
       []() -> std::optional<int32_t> {
         const UnlockRecord record = M::LoadUnlockRecord();
         // A fresh unlock record has an empty list, which is mapped to 0, the role's `none`;
         // indexing it would be undefined.
         return record.SeedBests.empty() ? 0 : record.SeedBests[0].BestProfit;
       },
       0},
      {"online user", [] { return M::OnlineUserPath(); },
       [](int32_t tag) {
         OnlineLoginRecord user;
         user.UserId = tag;
         M::SaveOnlineUser(user);
       },
       []() -> std::optional<int32_t> {
         auto user = M::LoadOnlineUser();
         if (!user) return std::nullopt;
         return user->UserId;
       },
       std::nullopt},
      {"pending challenge result", [] { return M::PendingChallengePath(); },
       [](int32_t tag) {
         SuspendedLevelRecord result;
         result.ValueA = tag;
         M::SaveSuspendedLevel(result);
       },
       []() -> std::optional<int32_t> {
         auto result = M::LoadSuspendedLevel();
         if (!result) return std::nullopt;
         return result->ValueA;
       },
       std::nullopt},
      {"counter record", [] { return M::CounterFilePath(); },
       [](int32_t tag) {
         CounterRecord record;
         record.Counts["n"] = tag;
         M::SaveJsonFile(record);
       },
       []() -> std::optional<int32_t> {
         const CounterRecord record = M::LoadCounterRecord();
         // at() throws for a missing key, so a fresh counter record without "n" is turned into 0
         // first.
         return record.Counts.contains("n") ? record.Counts.at("n") : 0;
       },
       0},
  };
  static const char* const kKindNames[] = {"slot information 0", "slot information 1",
                                           "slot information 2", "slot information 3"};
  for (int32_t kind = 0; kind < 4; ++kind) {
    // The kind is captured by value since these functions run long after the loop variable is
    // gone.
    roles.push_back({kKindNames[kind], [kind] { return M::GetSlotInfoPath(kind); },
                     [kind](int32_t tag) { M::SaveSlotInfo(Info(kind, tag)); },
                     [kind]() -> std::optional<int32_t> {
                       auto info = M::LoadSlotInfo(kind);
                       if (!info) return std::nullopt;
                       return info->Replay->Profit;
                     },
                     std::nullopt});
  }
  return roles;
}

// Takes each role through three starts. With tags 1 and 2 saved, the file holds 2 and the backup
// 1. Damaging the file must give 1 back, with the backup moved into the file's place; damaging
// both must give `none` and leave two damaged copies and no record file.
TEST_F(SaveManagerTest, EveryFileRoleFallsBackToItsBackupAndSetsDamageAside) {
  enum class Start { FirstRun, PrimaryDamaged, BothDamaged };
  for (const Role& role : Roles()) {
    for (const Start start : {Start::FirstRun, Start::PrimaryDamaged, Start::BothDamaged}) {
      SCOPED_TRACE(std::string(role.name) + (start == Start::FirstRun         ? ": first run"
                                             : start == Start::PrimaryDamaged ? ": primary damaged"
                                                                              : ": both damaged"));
      // Each round begins with no files, so a backup or a damaged copy left by the round before
      // cannot satisfy this round's checks.
      fs::remove_all(Data());
      const fs::path file = role.path();
      const fs::path backup = SaveManager::GetBackupPath(file);
      const fs::path damaged = SaveFiles::GetDamagedPath(file);
      const fs::path damagedBackup = SaveFiles::GetDamagedPath(backup);
      if (start == Start::FirstRun) {
        EXPECT_EQ(role.load(), role.none);
        // A load never makes a record file.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(backup));
        continue;
      }
      // Two saves are needed: the first has no earlier file to keep, and only the second turns
      // record 1 into the backup.
      role.save(1);
      role.save(2);
      ASSERT_TRUE(fs::exists(backup)) << "every save keeps the previous file as its backup";
      const Bytes older = SaveGet(backup);
      Put(file, kGarbage);
      if (start == Start::PrimaryDamaged) {
        EXPECT_EQ(role.load(), 1) << "the backup's record";
        EXPECT_EQ(SaveGet(file), older) << "the backup became the file";
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(SaveGet(damaged), kGarbage);
        // The next save works on top of the restored file.
        role.save(3);
        EXPECT_EQ(role.load(), 3);
      } else {
        Put(backup, kGarbage);
        EXPECT_EQ(role.load(), role.none);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(SaveGet(damaged), kGarbage);
        EXPECT_EQ(SaveGet(damagedBackup), kGarbage);
      }
    }
  }
}

// A umask of 0 removes no permission bits, so the modes seen are the ones the store asks for
// itself; under a umask of 077 a file created with 0666 would also end up as 0600. The umask
// belongs to the whole process, hence its restoration at the end.
TEST_F(SaveManagerTest, EveryRecordFileAndItsBackupAreTheOwnersOnly) {
  const auto mode = [](const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits, leaving the permissions. If stat fails, the zeroed struct
    // gives 0, which matches neither expected mode.
    return info.st_mode & 0777;
  };
  // Whatever the umask would let through.
  const mode_t umask = ::umask(0);
  for (const Role& role : Roles()) {
    SCOPED_TRACE(role.name);
    role.save(1);
    role.save(2);
    const fs::path file = role.path();
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(SaveManager::GetBackupPath(file)), 0600u);
    // Checks each folder between the file and the data path, the data path itself excluded: for a
    // slot save the user's, the server's and "slots". The loop ends only because each role's file
    // lies below Data(), as the parent of the root is the root again.
    for (fs::path folder = file.parent_path(); folder != Data(); folder = folder.parent_path()) {
      EXPECT_EQ(mode(folder), 0700u) << folder;
    }
  }
  ::umask(umask);
}

// The save accepts a record stamped 13 and the build is compared only at the load, under build 12.
// Another build's record is intact, so it must not be handled like damage: the bytes stay and no
// damaged copy appears.
TEST_F(SaveManagerTest, SlotInformationOfAnotherBuildIsNullLoggedAndLeftAlone) {
  SaveManager::SaveSlotInfo(Info(1, 5, kBuild + 1));
  const Bytes stored = SaveGet(SaveManager::GetSlotInfoPath(1));
  LogCapture log("SaveManager");
  EXPECT_FALSE(SaveManager::LoadSlotInfo(1).has_value());
  EXPECT_THAT(log.Text(), HasSubstr("of build 13, this is build 12"));
  EXPECT_EQ(SaveGet(SaveManager::GetSlotInfoPath(1)), stored);
  EXPECT_FALSE(fs::exists(SaveFiles::GetDamagedPath(SaveManager::GetSlotInfoPath(1))));
}

// A campaign is stored by name and needs the finder to bind its definition. No finder and a finder
// that returns null must both give null, while the same file loads once "Coast" is found, so the
// failure must neither alter the file nor set it aside.
TEST_F(SaveManagerTest, ANamedSaveOfAnUnloadedDefinitionIsNullAndItsFileUnchanged) {
  SaveGame game;
  game.campaign = std::make_shared<simulation::Campaign>();
  game.campaign->Name = "Coast";
  SaveManager::SaveSaveGame(game, "game");
  const Bytes stored = SaveGet(SaveManager::GetSavePath("game"));

  {
    LogCapture log("SaveManager");
    EXPECT_FALSE(SaveManager::LoadSaveGame("game").has_value()) << "no finder at all";
    EXPECT_THAT(log.Text(), HasSubstr("no campaign definition named \"Coast\""));
  }
  SaveManager::SetDefinitionFinder(
      [](std::string_view name) { return name == "Coast" ? Definition("Coast") : nullptr; });
  const std::optional<SaveGame> loaded = SaveManager::LoadSaveGame("game");
  ASSERT_TRUE(loaded.has_value());
  ASSERT_NE(loaded->campaign->Definition, nullptr);
  EXPECT_EQ(loaded->campaign->Definition->Name, "Coast");

  SaveManager::SetDefinitionFinder(
      [](std::string_view) -> std::shared_ptr<const simulation::CampaignDefinition> {
        return nullptr;
      });
  EXPECT_FALSE(SaveManager::LoadSaveGame("game").has_value());
  EXPECT_EQ(SaveGet(SaveManager::GetSavePath("game")), stored);
  EXPECT_FALSE(fs::exists(SaveFiles::GetDamagedPath(SaveManager::GetSavePath("game"))));
}

// Tries the values just outside the range on both sides. The last check shows that the refusal
// comes before any file work: not even the records folder has been made.
TEST_F(SaveManagerTest, SlotInformationKindsOutsideZeroToThreeAreRefused) {
  for (const int32_t kind : {-1, 4}) {
    SCOPED_TRACE(kind);
    EXPECT_THROW(SaveManager::GetSlotInfoPath(kind), std::out_of_range);
    EXPECT_THROW(SaveManager::SaveSlotInfo(Info(kind, 1)), std::out_of_range);
    EXPECT_THROW(SaveManager::LoadSlotInfo(kind), std::out_of_range);
    EXPECT_THROW(SaveManager::DeleteSlotInfo(kind), std::out_of_range);
  }
  EXPECT_FALSE(fs::exists(SaveManager::RecordFolder()));
}

// The source reads `level` through a reference, so assigning the variable switches the online
// level. Level 5 stores 50, level 6 finds nothing and then stores 60, and going back to 5 still
// gives 50 from level_5.rec.
TEST_F(SaveManagerTest, KindThreeIsOneFilePerOnlineLevel) {
  int32_t level = 5;
  SaveManager::SetLevelIdSource([&level] { return level; });
  SaveManager::SaveSlotInfo(Info(3, 50));
  level = 6;
  EXPECT_FALSE(SaveManager::LoadSlotInfo(3).has_value());
  SaveManager::SaveSlotInfo(Info(3, 60));
  EXPECT_EQ(SaveManager::LoadSlotInfo(3)->Replay->Profit, 60);
  level = 5;
  EXPECT_EQ(SaveManager::LoadSlotInfo(3)->Replay->Profit, 50);
  EXPECT_EQ(SaveManager::GetSlotInfoPath(3).filename(), "level_5.rec");
}

// User 4 stores 1 and user 9 stores 2; switching the id back must give 1 again, which a path or
// record remembered from the earlier call would break. For the counters a new address changes the
// server folder while the user folder below it stays "user_4".
TEST_F(SaveManagerTest, PathsFollowTheUserAndServerOfEachCall) {
  SaveProfile first;
  first.ProgressA = 1;
  SaveManager::SaveProfileRecord(first);
  SetUser(9);
  SaveProfile second;
  second.ProgressA = 2;
  SaveManager::SaveProfileRecord(second);
  EXPECT_TRUE(fs::exists(Data() / "user_9" / "profile.sav"));
  EXPECT_EQ(SaveManager::LoadProfile().ProgressA, 2);
  SetUser(4);
  EXPECT_EQ(SaveManager::LoadProfile().ProgressA, 1);

  // The counter record is kept per server too.
  const fs::path here = SaveManager::CounterFilePath();
  service->BaseUrl = "https://other.example.com";
  EXPECT_NE(SaveManager::CounterFilePath(), here);
  EXPECT_EQ(SaveManager::CounterFilePath().parent_path().filename(), "user_4");
}

TEST_F(SaveManagerTest, TheServerAddressBecomesOneSafeFolderNameOrIsRefused) {
  struct Case {
    const char* address;
    const char* folder;  // nullptr: refused
  };
  const Case kCases[] = {
      {"https://play.example.com:8443/api", "play.example.com_8443_api"},
      {"http://10.0.0.2/", "10.0.0.2_"},
      {"", "no-server"},
      {"https://a/../../../etc", nullptr},
      {"..", nullptr},
      {"...", nullptr},
      {".", nullptr},
      {"https://host/%2e%2e/x", "host__2e_2e_x"},
      {"C:\\saves\\x", "C__saves_x"},
      {"host\nname\0x", "host_name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.address);
    service->BaseUrl = c.address;
    if (!c.folder) {
      EXPECT_THROW(SaveManager::SanitizeFileName(c.address), std::invalid_argument);
      EXPECT_THROW(SaveManager::SlotFolder(), std::invalid_argument);
      LogCapture log("SaveManager");
      // SanitizeFileName and SlotFolder throw for such an address, but a save must not: the error
      // stops inside SaveSlot and shows up in the log.
      SaveManager::SaveSlot(SaveGame(), 1, false);
      EXPECT_THAT(log.Text(), HasSubstr("gives no safe folder name"));
      continue;
    }
    EXPECT_EQ(SaveManager::SanitizeFileName(c.address), c.folder);
    // The user's folder under the slot root is the bare id, "4", without the "user_" prefix used
    // elsewhere.
    EXPECT_EQ(SaveManager::SlotFolder(), Data() / "slots" / c.folder / "4");
  }
  // Nothing was written anywhere but under the data path's own folders.
  for (const auto& entry : fs::directory_iterator(userRoot())) {
    EXPECT_EQ(entry.path().filename(), "persistent") << entry.path();
  }
}

// The refusal is state left by the failed load: the save comes when descriptors are free again and
// is still turned away. A later load that succeeds lifts it, after which saving 3 makes the good
// file with record 1 the backup.
TEST_F(SaveManagerTest, AFileThatCouldNotBeReadIsNeverReplacedByAFreshRecord) {
  for (const Role& role : Roles()) {
    // These two roles cover both outcomes of a failed load: null for the online user and a fresh
    // record for the profile. The fresh profile is the dangerous one, since a caller could save it
    // over the good file.
    if (std::string(role.name) != "online user" && std::string(role.name) != "profile") continue;
    SCOPED_TRACE(role.name);
    fs::remove_all(Data());
    // One save only, so that no backup exists. The load then has nothing to fall back on, and the
    // later check for a missing backup shows that the refused save did not touch the file.
    role.save(1);
    {
      // The sanitizers meet the log lines' types here, while descriptors are free.
      LogCapture warm("SaveFiles");
      role.load();
    }
    const Bytes good = SaveGet(role.path());
    std::optional<int32_t> loaded;
    {
      LogCapture log("SaveFiles");
      ::testing_support::NoFreeDescriptors exhausted;
      loaded = role.load();
    }
    EXPECT_EQ(loaded, role.none) << "the store could not read it";
    {
      LogCapture log("SaveManager");
      role.save(2);
      EXPECT_THAT(log.Text(), HasSubstr("could not be read when it was loaded"));
    }
    EXPECT_EQ(SaveGet(role.path()), good);
    EXPECT_FALSE(fs::exists(SaveManager::GetBackupPath(role.path())));
    // Once it reads again, saves go on as before.
    EXPECT_EQ(role.load(), 1);
    role.save(3);
    EXPECT_EQ(role.load(), 3);
    EXPECT_EQ(SaveGet(SaveManager::GetBackupPath(role.path())), good);
  }
}

// Each record is saved twice so that a backup exists. After a single save, a delete that forgot
// the backup would pass unnoticed, while here the load's fallback would bring the record back.
TEST_F(SaveManagerTest, ADeletedRecordDoesNotComeBackFromItsBackup) {
  SaveManager::SaveSlotInfo(Info(3, 1));
  SaveManager::SaveSlotInfo(Info(3, 2));
  ASSERT_TRUE(fs::exists(SaveManager::GetBackupPath(SaveManager::GetSlotInfoPath(3))));
  SaveManager::DeleteSlotInfo(3);
  EXPECT_FALSE(SaveManager::SlotFileExists(3));
  EXPECT_FALSE(SaveManager::LoadSlotInfo(3).has_value());

  SaveGame game;
  SaveManager::SaveSaveGame(game, "x");
  SaveManager::SaveSaveGame(game, "x");
  SaveManager::DeleteSave("x");
  EXPECT_FALSE(SaveManager::LoadSaveGame("x").has_value());

  SaveManager::SaveSuspendedLevel({});
  SaveManager::SaveSuspendedLevel({});
  SaveManager::DeleteSuspendedLevel();
  EXPECT_FALSE(SaveManager::LoadSuspendedLevel().has_value());
}

// An upload needs both a token and the flag. The three saves try token missing, flag missing and
// both present, and only the last reaches the uploader, so the count ends at 1. The campaign is
// left out of the file only; the caller's game keeps its own.
TEST_F(SaveManagerTest, ASlotSaveLeavesTheCampaignOutAndUploadsOnlyWhenSignedIn) {
  int uploads = 0;
  CloudUpload::SetUploader([&uploads] {
    ++uploads;
    return Promise<CloudUploadResult>::Resolved(CloudUploadResult::Uploaded);
  });
  SaveGame game;
  game.campaign = std::make_shared<simulation::Campaign>();
  game.campaign->Name = "Coast";
  EXPECT_EQ(testing_support::ValueOf(SaveManager::SaveSlot(game, 1, true)),
            CloudUploadResult::NotSignedIn);
  EXPECT_EQ(uploads, 0);
  service->User().Token = "t";
  EXPECT_EQ(testing_support::ValueOf(SaveManager::SaveSlot(game, 1, false)),
            CloudUploadResult::NotSignedIn);
  EXPECT_EQ(testing_support::ValueOf(SaveManager::SaveSlot(game, 1, true)),
            CloudUploadResult::Uploaded);
  EXPECT_EQ(uploads, 1);
  ASSERT_NE(game.campaign, nullptr);
  EXPECT_EQ(SaveManager::LoadSlot(1).campaign, nullptr);
  service->User().Token.clear();
}

// Good saves come first, so the full disk has earlier bytes to endanger. The failed slot save must
// reject its promise, leave the upload count at 1 and keep the old file, and the next save with
// room brings the count to 2.
TEST_F(SaveManagerTest, ASaveThatIsNotWrittenSaysSoAndASlotSaveThenUploadsNothing) {
  int uploads = 0;
  CloudUpload::SetUploader([&uploads] {
    ++uploads;
    return Promise<CloudUploadResult>::Resolved(CloudUploadResult::Uploaded);
  });
  service->User().Token = "t";
  SaveGame game;
  game.offerChoice = 1;
  ASSERT_EQ(testing_support::ValueOf(SaveManager::SaveSlot(game, 1, true)),
            CloudUploadResult::Uploaded);
  ASSERT_TRUE(SaveManager::SaveSaveGame(game, "a"));
  const Bytes slot = SaveGet(SaveManager::GetSlotPath(1));
  const Bytes named = SaveGet(SaveManager::GetSavePath("a"));

  game.offerChoice = 2;
  game.campaign = std::make_shared<simulation::Campaign>();
  // Declared outside the full-disk scope and filled inside it, so that the result can be examined
  // after there is room again.
  Promise<CloudUploadResult> saved = nullptr;
  {
    ::testing_support::NoRoomOnDisk full;
    saved = SaveManager::SaveSlot(game, 1, true);
    EXPECT_FALSE(SaveManager::SaveSaveGame(game, "a"));
    EXPECT_FALSE(SaveManager::SaveProfileRecord(SaveProfile()));
  }
  EXPECT_EQ(uploads, 1) << "nothing is uploaded after a save that was not written";
  ASSERT_EQ(saved.Status(), PromiseStatus::Rejected);
  // Rethrowing the stored error checks its type, which callers need to tell an unwritten file from
  // a failed upload; the text check after it shows that the message names the slot.
  EXPECT_THROW(std::rethrow_exception(saved.RejectionError()), SaveWriteError);
  EXPECT_THAT(testing_support::RejectionOf(saved), HasSubstr("the slot save 1"));
  EXPECT_NE(game.campaign, nullptr) << "the game keeps its campaign";
  EXPECT_EQ(SaveGet(SaveManager::GetSlotPath(1)), slot) << "the last good save stays";
  EXPECT_EQ(SaveGet(SaveManager::GetSavePath("a")), named);

  // With room again, the next save is written and uploaded.
  EXPECT_EQ(testing_support::ValueOf(SaveManager::SaveSlot(game, 1, true)),
            CloudUploadResult::Uploaded);
  EXPECT_EQ(uploads, 2);
  EXPECT_EQ(SaveManager::LoadSlot(1).offerChoice, 2);
  service->User().Token.clear();
}

// A signed-in user whose credentials a test looks for in the stored bytes.
OnlineLoginRecord SignedInUser() {
  OnlineLoginRecord user;
  // The token and the digest share the fragment "the-players", which ExpectNoCredentialIn searches
  // for as well, so a stored piece of either is found even when the whole string is not there.
  user.Token = "token-7f3a-the-players-session";
  user.PasswordDigest = "digest-19c2-of-the-players-password";
  user.Name = "Player";
  user.UserId = 4;
  user.Entries = {"a"};
  return user;
}

// Looks for the text as a run of consecutive bytes. Keep it to plain ASCII: where char is signed,
// a character above 127 is negative and never equals its uint8_t byte. An empty text counts as
// found in non-empty bytes.
bool StoredBytesHold(const Bytes& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The login record's files and every copy beside them hold neither credential.
void ExpectNoCredentialIn(const fs::path& folder, const OnlineLoginRecord& user) {
  // Goes over whatever lies in the folder, so the backup is checked along with the file. An empty
  // folder passes without a single check, so callers must have stored the record before.
  for (const auto& entry : fs::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const Bytes bytes = SaveGet(entry.path());
    EXPECT_TRUE(base::SealedBox::IsSealed(bytes));
    EXPECT_FALSE(StoredBytesHold(bytes, user.Token));
    EXPECT_FALSE(StoredBytesHold(bytes, user.PasswordDigest));
    EXPECT_FALSE(StoredBytesHold(bytes, "the-players"));
  }
}

TEST_F(SaveManagerTest, TheOnlineUserIsSealedAtRestAndReadsBack) {
  const OnlineLoginRecord user = SignedInUser();
  OnlineLoginRecord before = user;
  before.Token = "token-of-an-earlier-session";
  // Saved first so that the second save leaves a backup, which holds credentials too and has to be
  // sealed just like the file.
  ASSERT_TRUE(SaveManager::SaveOnlineUser(before));
  ASSERT_TRUE(SaveManager::SaveOnlineUser(user));
  ASSERT_TRUE(fs::exists(SaveManager::GetBackupPath(SaveManager::OnlineUserPath())));
  ExpectNoCredentialIn(SaveManager::OnlineUserPath().parent_path(), user);
  EXPECT_EQ(SaveManager::LoadOnlineUser(), user);
  // The key is kept outside the data folder.
  EXPECT_TRUE(fs::exists(root() / "keys" / "online-login.key"));
  for (const auto& entry : fs::recursive_directory_iterator(Data())) {
    EXPECT_NE(entry.path().extension(), ".key") << entry.path();
  }
}

TEST_F(SaveManagerTest, AnOnlineUserKeptInTheClearStillReadsAndIsSealedAtOnce) {
  const OnlineLoginRecord user = SignedInUser();
  OnlineLoginRecord older = user;
  older.Token = "token-of-an-earlier-session";
  // Gives the serialized record without the sealing step that SaveOnlineUser adds, which is the
  // form a file kept in the clear has.
  const auto plain = [](const OnlineLoginRecord& record) {
    simulation::BinaryWriter writer;
    SaveRecordSerializer::WriteOnlineUser(writer, record);
    return writer.TakeBytes();
  };
  fs::create_directories(SaveManager::OnlineUserPath().parent_path());
  Put(SaveManager::OnlineUserPath(), plain(user));
  Put(SaveManager::GetBackupPath(SaveManager::OnlineUserPath()), plain(older));

  // This load is what seals both files: the folder check after it finds neither file in the clear,
  // and the second load then reads the sealed form.
  EXPECT_EQ(SaveManager::LoadOnlineUser(), user);
  ExpectNoCredentialIn(SaveManager::OnlineUserPath().parent_path(), user);
  EXPECT_EQ(SaveManager::LoadOnlineUser(), user);

  // A damaged sealed file falls back to the backup, which is the earlier record sealed.
  Put(SaveManager::OnlineUserPath(), kGarbage);
  // The expected record is `user` and not `older`: sealing during the first load left the backup
  // holding the current record, so damage to the file no longer goes back to the earlier session.
  EXPECT_EQ(SaveManager::LoadOnlineUser(), user);
}

TEST_F(SaveManagerTest, WithoutItsKeyTheSealedUserIsLeftAsItIsAndNothingIsWrittenInTheClear) {
  const OnlineLoginRecord user = SignedInUser();
  ASSERT_TRUE(SaveManager::SaveOnlineUser(user));
  const fs::path file = SaveManager::OnlineUserPath();
  const Bytes sealed = SaveGet(file);
  const fs::path keys = config.keyFolder;

  // Another key (the key file lost, another machine's folder): not damage, and nothing is
  // written over it.
  config.keyFolder = root() / "other-keys";
  // The new key folder takes effect with the restart. The load that follows cannot open the box,
  // and as that counts as unreadable and not as damaged, the next save is refused and the sealed
  // bytes stay.
  RestartEngine();
  {
    LogCapture log("SaveFiles");
    EXPECT_FALSE(SaveManager::LoadOnlineUser().has_value());
    EXPECT_THAT(log.Text(), HasSubstr("sealed with a key that is not here now"));
  }
  OnlineLoginRecord other = user;
  other.Token = "token-of-another-sign-in";
  EXPECT_FALSE(SaveManager::SaveOnlineUser(other));
  EXPECT_EQ(SaveGet(file), sealed);
  EXPECT_FALSE(fs::exists(SaveFiles::GetDamagedPath(file)));

  // No key to be had at all: nothing is saved, never the record in the clear.
  config.keyFolder.clear();
  RestartEngine();
  // The sealed file is moved away so that a file found after the save could only have been written
  // by it. No load has run since the restart either, so the refusal comes from the missing key, as
  // the log text confirms.
  fs::rename(file, root() / "kept");
  {
    LogCapture log("SaveManager");
    EXPECT_FALSE(SaveManager::SaveOnlineUser(other));
    EXPECT_THAT(log.Text(), HasSubstr("no key to seal the online user with"));
  }
  EXPECT_FALSE(fs::exists(file));
  fs::rename(root() / "kept", file);

  // With its key back, the record is there as it was.
  config.keyFolder = keys;
  RestartEngine();
  EXPECT_EQ(SaveManager::LoadOnlineUser(), user);
}

// Records are saved out of order (b before a, 7 before 3) while the bundle must list them sorted,
// each name or number at the index of its save. The garbage save, the backup and the kind 3 slot
// information stay out without spoiling the rest.
TEST_F(SaveManagerTest, TheProfileBundleHoldsEveryReadableRecordAndSkipsBadNames) {
  // Set on the current profile and not saved to a file, because the bundle takes the profile from
  // memory.
  SaveProfile::Current().ProgressA = 5;
  SaveGame named;
  named.offerChoice = 1;
  SaveManager::SaveSaveGame(named, "b");
  SaveManager::SaveSaveGame(named, "b");  // a backup, which is left out
  named.offerChoice = 2;
  SaveManager::SaveSaveGame(named, "a");
  Put(SaveManager::GetSavePath("broken"), kGarbage);
  SaveGame slot;
  slot.offerChoice = 7;
  SaveManager::SaveSlot(slot, 7, false);
  SaveManager::SaveSlot(slot, 3, false);
  // The copy has readable content, so only its name can exclude it: "x" is no slot number.
  fs::copy_file(SaveManager::GetSlotPath(3), SaveManager::SlotFolder() / "slot_x.sav");
  SaveManager::SaveSlotInfo(Info(0, 1));
  SaveManager::SaveSlotInfo(Info(2, 3));
  SaveManager::SaveSlotInfo(Info(3, 4));
  UnlockRecord unlocks;
  unlocks.SeedBests = {{1, 11}};
  SaveManager::SaveUnlockRecord(unlocks);

  LogCapture log("SaveManager");
  const ProfileBundle bundle = SaveManager::CollectProfileBundle(base::DateTime::FromTicks(5));
  EXPECT_EQ(bundle.BundleTime, base::DateTime::FromTicks(5));
  EXPECT_EQ(bundle.Profile.ProgressA, 5);
  EXPECT_EQ(bundle.SaveNames, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(bundle.NamedSaves.size(), 2u);
  EXPECT_EQ(bundle.NamedSaves[0].offerChoice, 2);
  EXPECT_EQ(bundle.SlotNumbers, (std::vector<int32_t>{3, 7}));
  ASSERT_EQ(bundle.SlotSaves.size(), 2u);
  // LoadSlot gives a game that has its level progress, so the bundle has to take it out again for
  // each slot save.
  EXPECT_FALSE(bundle.SlotSaves[0].levelProgress.has_value());
  ASSERT_EQ(bundle.SlotInfos.size(), 2u);
  EXPECT_EQ(bundle.SlotInfos[1].SlotKind, 2);
  ASSERT_TRUE(bundle.Unlocks.has_value());
  EXPECT_EQ(bundle.Unlocks->SeedBests, unlocks.SeedBests);
  EXPECT_THAT(log.Text(), HasSubstr("slot_x.sav is left out"));
  // The current profile is shared state that this test changed; a fresh one keeps ProgressA = 5
  // from reaching whatever uses it next.
  SaveProfile::SetCurrent(SaveProfile());
}

TEST_F(SaveManagerTest, TheRecordHooksSaveTheProfileAndLoadTheUnlocks) {
  UnlockRecord unlocks;
  unlocks.SeedBests = {{1, 42}};
  SaveManager::SaveUnlockRecord(unlocks);
  SaveManager::InstallRecordHooks();
  SaveProfile profile;
  // There is no explicit save here: adding the flag has to reach SaveProfileRecord through the
  // installed saver, and the load after it reads the file that was written.
  profile.AddUniqueFlag("seen");
  EXPECT_EQ(SaveManager::LoadProfile().MarkedIds, (std::vector<std::string>{"seen"}));
  EXPECT_EQ(UnlockRecord::Instance().SeedBests, unlocks.SeedBests);
  SaveProfile::SetSaver(nullptr);
  UnlockRecord::SetLoader(nullptr);
}

// Needs no engine, as the result depends on the path alone. The dot in the folder "a.b" must not
// count: searching the whole path would turn "a.b/c" into "a_backup.b/c" instead of refusing it.
TEST(SaveManagerPathTest, TheBackupPathNeedsADotInTheFileName) {
  EXPECT_EQ(SaveManager::GetBackupPath("a.b/c.sav"), fs::path("a.b/c_backup.sav"));
  EXPECT_THROW(SaveManager::GetBackupPath("a.b/c"), std::out_of_range);
}

}  // namespace
}  // namespace frontend
