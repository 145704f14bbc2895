/*
 * Checks the loading, fallback, rotation and crash behaviour of SaveFiles on real files in a
 * temporary folder. Records differ only in one profit number, so comparing a file's bytes or the
 * loaded profit tells which save ended up where. Failures are provoked for real: files are cut or
 * replaced, descriptors are used up, and the hook that runs before each atomic write step kills a
 * child process or throws. The tests then compare the folder's content, the outcome and the
 * captured log lines with what that point of failure allows.
 */
#include "frontend/core/save_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frontend/core/save_record_serializer.h"
#include "testing/byte_fixtures/no_free_descriptors.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

// A record whose content tells the saves apart: one seed best with the given profit.
Bytes Unlocks(int32_t profit) {
  // Writes through the real serializer, so the bytes pass the same reader that the tests hand to
  // SaveFiles. Equal profits are expected to give equal bytes, which lets a test compare a whole
  // file with Unlocks(2).
  UnlockRecord record;
  record.SeedBests = {{1, profit}};
  simulation::BinaryWriter writer;
  SaveRecordSerializer::WriteUnlockRecord(writer, record);
  return writer.TakeBytes();
}
// Also compared after a load, to show that a damaged file is renamed with its bytes intact.
const Bytes kDamaged = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};

using ::testing_support::NoFreeDescriptors;

// Gives nothing both for a missing record and for one without seed bests, so a test that expects 1
// or 2 fails in either case.
std::optional<int32_t> ProfitOf(const std::optional<UnlockRecord>& record) {
  if (!record || record->SeedBests.empty()) return std::nullopt;
  return record->SeedBests[0].BestProfit;
}

// Gives each test its own folder and the paths that SaveFiles should derive from unlocks.sav. The
// paths are spelled out here, not taken from GetBackupPath or GetDamagedPath, so an error in those
// cannot hide itself.
class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "save-files-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
    // pattern holds the real folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "unlocks.sav";
    backup_ = dir_ / "unlocks_backup.sav";
    damaged_ = dir_ / "unlocks.damaged";
    damagedBackup_ = dir_ / "unlocks_backup.damaged";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes directly, without SaveFiles, so a test can set up any state, including content that
  // Save would not produce.
  static void Put(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The file's bytes, or nothing when it does not exist.
  static std::optional<Bytes> Get(const fs::path& path) {
    // Keeps a missing file apart from an empty one, which would give an empty byte vector.
    if (!fs::exists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_)) out.push_back(entry.path().filename());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::optional<UnlockRecord> Load() {
    return SaveFiles::Load(file_, &SaveRecordSerializer::ReadUnlockRecord);
  }
  void Save(const Bytes& bytes, const base::AtomicWriteOptions& options = {}) {
    SaveFiles::Save(file_, bytes, &SaveRecordSerializer::ReadUnlockRecord, options);
  }

  fs::path dir_, file_, backup_, damaged_, damagedBackup_;
};

TEST(SaveFilesPathTest, OnlyTheFileNamesOwnExtensionCounts) {
  struct Case {
    const char* file;
    const char* backup;
    const char* damaged;
    const char* damagedBackup;
  };
  // The rows cover an ordinary name, a dot in the folder only, two extensions and a leading dot.
  // For game.tar.sav only .sav is the extension, so the insert goes after game.tar. The filesystem
  // library treats .hidden as a stem without an extension, so the texts are appended.
  const Case kCases[] = {
      {"saves/slot1.sav", "saves/slot1_backup.sav", "saves/slot1.damaged",
       "saves/slot1_backup.damaged"},
      {"user.v2/profile", "user.v2/profile_backup", "user.v2/profile.damaged",
       "user.v2/profile_backup.damaged"},
      {"data.d/game.tar.sav", "data.d/game.tar_backup.sav", "data.d/game.tar.damaged",
       "data.d/game.tar_backup.damaged"},
      {"/abs/.hidden", "/abs/.hidden_backup", "/abs/.hidden.damaged",
       "/abs/.hidden_backup.damaged"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(SaveFiles::GetBackupPath(c.file), fs::path(c.backup));
    EXPECT_EQ(SaveFiles::GetDamagedPath(c.file), fs::path(c.damaged));
    // The damaged backup's name comes from applying both functions in turn: slot1.sav gives
    // slot1_backup.sav, and that gives slot1_backup.damaged.
    EXPECT_EQ(SaveFiles::GetDamagedPath(SaveFiles::GetBackupPath(c.file)),
              fs::path(c.damagedBackup));
  }
}

TEST_F(SaveFilesTest, TheBackupFallbackLeavesTheFilesAsItsTableSays) {
  using Outcome = SaveFiles::LoadOutcome;
  using FileMap = std::map<std::string, Bytes>;
  // oldDamaged differs from kDamaged, so overwriting an older damaged copy would show in the
  // compared bytes.
  const Bytes good = Unlocks(1), oldDamaged = {'o', 'l', 'd'};
  // A backup that exists but does not read.
  const Bytes badBackup(good.begin(), good.end() - 1);
  struct Case {
    const char* name;
    FileMap before;
    std::optional<int32_t> profit;  // of the record read
    Outcome outcome;
    FileMap after;
    bool logsTheBackup;  // two error lines: the backup's, then the reader's message
  };
  // Each row lists the whole folder before and after. The free damaged name is searched separately
  // for the file and the backup: in the row where unlocks.damaged and unlocks.damaged.2 are taken,
  // the file goes to .3, while the backup, with only its plain name taken, goes to .2.
  const Case kCases[] = {
      {"the file is damaged, the backup reads: the old damaged copies stay",
       {{"unlocks.sav", kDamaged},
        {"unlocks_backup.sav", good},
        {"unlocks.damaged", oldDamaged},
        {"unlocks_backup.damaged", oldDamaged}},
       1,
       Outcome::Read,
       {{"unlocks.sav", good},
        {"unlocks.damaged", oldDamaged},
        {"unlocks.damaged.2", kDamaged},
        {"unlocks_backup.damaged", oldDamaged}},
       false},
      {"the file is missing, the backup reads",
       {{"unlocks_backup.sav", good}, {"unlocks.damaged", oldDamaged}},
       1,
       Outcome::Read,
       {{"unlocks.sav", good}, {"unlocks.damaged", oldDamaged}},
       false},
      {"no backup, the file damaged",
       {{"unlocks.sav", kDamaged}, {"unlocks.damaged", oldDamaged}},
       std::nullopt,
       Outcome::NoRecord,
       {{"unlocks.damaged", oldDamaged}, {"unlocks.damaged.2", kDamaged}},
       false},
      {"neither",
       {{"unlocks.damaged", oldDamaged}},
       std::nullopt,
       Outcome::NoRecord,
       {{"unlocks.damaged", oldDamaged}},
       false},
      {"both damaged: each is put aside beside the older damaged copies",
       {{"unlocks.sav", kDamaged},
        {"unlocks_backup.sav", badBackup},
        {"unlocks.damaged", oldDamaged},
        {"unlocks.damaged.2", oldDamaged},
        {"unlocks_backup.damaged", oldDamaged}},
       std::nullopt,
       Outcome::NoRecord,
       {{"unlocks.damaged", oldDamaged},
        {"unlocks.damaged.2", oldDamaged},
        {"unlocks.damaged.3", kDamaged},
        {"unlocks_backup.damaged", oldDamaged},
        {"unlocks_backup.damaged.2", badBackup}},
       true},
      {"both damaged, no older copies",
       {{"unlocks.sav", kDamaged}, {"unlocks_backup.sav", badBackup}},
       std::nullopt,
       Outcome::NoRecord,
       {{"unlocks.damaged", kDamaged}, {"unlocks_backup.damaged", badBackup}},
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fixture makes one folder per test, so each row must empty it, or files left by the row
    // before would count as this row's result.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    for (const auto& [name, bytes] : c.before) Put(dir_ / name, bytes);
    ::testing_support::LogCapture log("SaveFiles");
    // The zero value is Read, so the rows that expect NoRecord also show that the call really sets
    // the outcome.
    Outcome outcome{};
    const auto record =
        SaveFiles::LoadWithBackup(file_, &SaveRecordSerializer::ReadUnlockRecord, &outcome);
    EXPECT_EQ(ProfitOf(record), c.profit);
    EXPECT_EQ(outcome, c.outcome);
    FileMap after;
    // Collects every file in the folder, so a leftover or unexpected extra file fails the
    // comparison as well as a missing one.
    for (const fs::path& name : Files()) after[name.string()] = *Get(dir_ / name);
    EXPECT_EQ(after, c.after);
    if (c.logsTheBackup) {
      // The error line comes before the exception.
      ASSERT_EQ(log.Lines().size(), 2u);
      EXPECT_THAT(log.Lines()[0].Message, HasSubstr("cannot be read either"));
      // The backup lacks its last byte, so the reader runs out of data, and its own message is the
      // second line.
      EXPECT_THAT(log.Lines()[1].Message, HasSubstr("unexpected end of data"));
    } else {
      EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
  }
}

TEST_F(SaveFilesTest, LoadFallsBackOnlyWhenTheFileCannotGiveARecord) {
  Put(file_, Unlocks(1));
  Put(backup_, Unlocks(2));
  {
    ::testing_support::LogCapture log("SaveFiles");
    // The file holds profit 1 and the backup 2, so a result of 1 proves that the backup was not
    // used.
    EXPECT_EQ(ProfitOf(Load()), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Get(backup_), Unlocks(2));
  }
  Put(file_, kDamaged);
  ::testing_support::LogCapture log("SaveFiles");
  EXPECT_EQ(ProfitOf(Load()), 2);
  // The first line names the fallback, the second is the reader's message. The backup reads, so
  // the fallback adds none.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].Level, "error");
  EXPECT_THAT(log.Lines()[0].Message, HasSubstr("trying its backup"));
  EXPECT_EQ(Get(file_), Unlocks(2));
  EXPECT_EQ(Get(damaged_), kDamaged);
}

TEST_F(SaveFilesTest, AReadThatFailsIsNoDamageAndChangesNoFile) {
  const Bytes good = Unlocks(1), older = Unlocks(2);
  {
    // The sanitizers' type checks need a pipe the first time they meet a type: the log lines'
    // types meet them here, while descriptors are free.
    Put(file_, kDamaged);
    ::testing_support::LogCapture warm("SaveFiles");
    EXPECT_FALSE(Load().has_value());
  }
  for (const bool fileDamaged : {false, true}) {
    SCOPED_TRACE(fileDamaged ? "the file damaged, the backup's read fails"
                             : "the file's read fails");
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    // The two cases fail at different places: a good file whose own read fails, and a damaged file
    // whose backup cannot be read.
    const Bytes file = fileDamaged ? kDamaged : good;
    Put(file_, file);
    Put(backup_, older);
    ::testing_support::LogCapture log("SaveFiles");
    std::optional<UnlockRecord> record;
    SaveFiles::LoadOutcome outcome{};
    if (fileDamaged) {
      // The fallback after the file's bytes did not read.
      NoFreeDescriptors exhausted;
      // Calls the fallback directly, because with no free descriptors Load would already fail on
      // the file itself and not reach the backup. The guard lives only in this block: the checks
      // below open the folder and the files, which needs descriptors again.
      record = SaveFiles::LoadWithBackup(file_, &SaveRecordSerializer::ReadUnlockRecord, &outcome);
    } else {
      NoFreeDescriptors exhausted;
      record = SaveFiles::Load(file_, &SaveRecordSerializer::ReadUnlockRecord, &outcome);
    }
    EXPECT_FALSE(record.has_value());
    EXPECT_EQ(outcome, SaveFiles::LoadOutcome::CouldNotRead);
    EXPECT_THAT(log.Text(), HasSubstr("no file was changed"));
    EXPECT_THAT(log.Text(), HasSubstr("Too many open files"));
    // Neither file was renamed, and no damaged copy appeared beside them.
    EXPECT_EQ(Files(), (std::vector<fs::path>{"unlocks.sav", "unlocks_backup.sav"}));
    EXPECT_EQ(Get(file_), file);
    EXPECT_EQ(Get(backup_), older);
    // Once descriptors are back, the next load finds the newest save.
    EXPECT_EQ(ProfitOf(Load()), fileDamaged ? 2 : 1);
  }
}

TEST_F(SaveFilesTest, SavingRotatesTheBackupAfterTheNewSaveIsWhole) {
  Save(Unlocks(1));
  EXPECT_EQ(Get(file_), Unlocks(1));
  // The first save has no previous content to keep, so no backup appears.
  EXPECT_EQ(Get(backup_), std::nullopt);
  Save(Unlocks(2));
  // After saves 1, 2 and 3 the file holds 3 and the backup 2; save 1 is gone, since there is one
  // backup only.
  Save(Unlocks(3));
  EXPECT_EQ(Get(file_), Unlocks(3));
  EXPECT_EQ(Get(backup_), Unlocks(2));

  // A previous file that does not read is never copied over the good backup.
  Put(file_, kDamaged);
  ::testing_support::LogCapture log("SaveFiles");
  Save(Unlocks(4));
  EXPECT_EQ(Get(file_), Unlocks(4));
  EXPECT_EQ(Get(backup_), Unlocks(2));
  EXPECT_THAT(log.Messages(), ElementsAre(HasSubstr("does not read")));
}

// The steps of one Save: the new file's five, then the backup's five.
constexpr int kSaveSteps = 10;
constexpr int kFileRenamed = 3;    // the new file is in place once this step has run
// The backup goes through the same five steps after the file's, so its rename has index 3 + 5 = 8.
constexpr int kBackupRenamed = 8;  // the backup is rotated once this step has run

TEST_F(SaveFilesTest, AWriterKilledAtAnyStepLeavesTheLastGoodSave) {
  for (const bool withBackup : {false, true}) {
    // Steps count from 0 to 9, so killAt 10 matches none of them: that run finishes normally and
    // shows the state after a full save.
    for (int killAt = 0; killAt <= kSaveSteps; ++killAt) {
      SCOPED_TRACE(std::string(withBackup ? "with" : "without") + " a backup, killed before step " +
                   std::to_string(killAt));
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      Put(file_, Unlocks(2));
      if (withBackup) Put(backup_, Unlocks(1));

      // The save runs in a child because SIGKILL cannot be caught: no destructor or handler runs,
      // as in a real crash, and the parent survives to look at the files.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int step = 0;
        base::AtomicWriteOptions options;
        options.beforeStep = [&](base::AtomicWriteStep) {
          // The hook runs before a step, so killAt 3 lets steps 0 to 2 run and dies with the file
          // not yet renamed; killAt 4 dies just after the rename.
          if (step++ == killAt) ::raise(SIGKILL);
        };
        try {
          Save(Unlocks(3), options);
        } catch (...) {
          ::_exit(2);
        }
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // The exit status is checked so that a child that threw, or ended before its kill step, is
      // not taken for a killed one.
      const bool finished = killAt == kSaveSteps;
      ASSERT_EQ(finished ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                         : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                true);

      // The file is always whole: the old save until the new one is in place.
      const int32_t expected = killAt > kFileRenamed ? 3 : 2;
      EXPECT_EQ(Get(file_), Unlocks(expected));
      // The backup moves on only after the new save is whole, and then to the old save.
      const std::optional<Bytes> backupBefore =
          withBackup ? std::optional<Bytes>(Unlocks(1)) : std::nullopt;
      // With a backup, killAt 4 to 8 leaves save 3 in the file and save 1 in the backup. Save 2 is
      // then in neither, which is acceptable only because save 3 is already whole.
      EXPECT_EQ(Get(backup_), killAt > kBackupRenamed ? Unlocks(2) : backupBefore);
      EXPECT_EQ(ProfitOf(Load()), expected);
      // The load removed the killed writer's temporary.
      EXPECT_EQ(Files().size(), withBackup || killAt > kBackupRenamed ? 2u : 1u);
    }
  }
}

TEST_F(SaveFilesTest, AFailedWriteChangesNothingAndAFailedBackupKeepsTheNewSave) {
  for (int failAt = 0; failAt < kSaveSteps; ++failAt) {
    SCOPED_TRACE("failing at step " + std::to_string(failAt));
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    Put(file_, Unlocks(2));
    Put(backup_, Unlocks(1));
    int step = 0;
    base::AtomicWriteOptions options;
    options.beforeStep = [&](base::AtomicWriteStep) {
      // A throw takes the error path, where the writer can still clean up after itself, unlike the
      // kill above.
      if (step++ == failAt) throw std::runtime_error("disk full");
    };
    ::testing_support::LogCapture log("SaveFiles");
    // The file's last step, index 4, comes after its rename. A failure there still throws from
    // Save, although the file already holds save 3; the backup has not been touched. From step 5
    // on the failure belongs to the backup and is only logged.
    if (failAt <= kFileRenamed + 1) {
      EXPECT_THROW(Save(Unlocks(3), options), std::runtime_error);
    } else {
      EXPECT_NO_THROW(Save(Unlocks(3), options));
      EXPECT_THAT(log.Messages(), ElementsAre(HasSubstr("backup could not be kept"), "disk full"));
    }
    EXPECT_EQ(Get(file_), Unlocks(failAt > kFileRenamed ? 3 : 2));
    // At failAt 9 the backup has already been renamed, so it holds save 2 even though the failure
    // is logged.
    EXPECT_EQ(Get(backup_), failAt > kBackupRenamed ? Unlocks(2) : Unlocks(1));
    // No temporary file is left behind.
    EXPECT_EQ(Files().size(), 2u);
  }
}

TEST_F(SaveFilesTest, TheLoginRecordAndItsBackupAreTheOwnersOnly) {
  OnlineLoginRecord user;
  user.Token = "secret-token-value";
  user.PasswordDigest = "secret-digest-value";
  simulation::BinaryWriter writer;
  SaveRecordSerializer::WriteOnlineUser(writer, user);
  const fs::path file = dir_ / "online_user.sav";
  base::AtomicWriteOptions options;
  options.permissions = OnlineLoginRecord::FilePermissions;
  // The second save turns the first into the backup, so both files exist for the permission check.
  for (int i = 0; i < 2; ++i) {
    SaveFiles::Save(file, writer.Bytes(), &SaveRecordSerializer::ReadOnlineUser, options);
  }
  for (const fs::path& path : {file, SaveFiles::GetBackupPath(file)}) {
    SCOPED_TRACE(path.string());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits; 0600 is read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }

  // Damaged copies of it are read and put aside without a field of it in the log.
  Bytes cut = writer.Bytes();
  // Losing one byte makes the record unreadable while nearly all of its content is still there to
  // leak into a message.
  cut.pop_back();
  Put(file, cut);
  Put(SaveFiles::GetBackupPath(file), cut);
  ::testing_support::LogCapture log("SaveFiles");
  EXPECT_FALSE(SaveFiles::Load(file, &SaveRecordSerializer::ReadOnlineUser).has_value());
  // Without this check an empty log would satisfy the next one and prove nothing.
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_THAT(log.Text(), ::testing::Not(HasSubstr("secret")));
}

}  // namespace
}  // namespace frontend
