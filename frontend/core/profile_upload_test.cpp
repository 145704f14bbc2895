/*
 * Exercises ProfileUpload from both ends: reading and checking a downloaded bundle, packing a
 * local one, and writing a downloaded one into local storage. The early tests call ReadBundle,
 * CheckConflict and Prepare directly, with a checked-in bundle or one built in place. The later
 * ones share a fixture that hands a dated bundle to the apply steps and records their writes in a
 * MemoryStore. SaveProfile::Current and the UnlockRecord loader are static state that outlives a
 * test, so tests that change them put defaults back.
 */
#include "frontend/core/profile_upload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/save_record_serializer.h"
#include "simulation/core/gzip.h"
#include "testing/byte_fixtures/hex_fixture.h"
#include "testing/log_capture/log_capture.h"

namespace frontend {
namespace {

using Bytes = std::vector<uint8_t>;
using base::DateTime;

// The bundle stored in this fixture carries the BundleTime 2024-06-02, which the read test below
// relies on; regenerating it with another time breaks that test.
Bytes BundleBytes() {
  return ::testing_support::ReadHexFixture("frontend/core/testdata/profile_bundle_v2.hex");
}

// Takes the first sequence by value, so the caller's plain or gzip bytes stay unchanged and can be
// used again in the next case.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ReadBundle tries the bytes as compressed first and then as plain. The log levels show which path
// ran: a failed compressed attempt leaves two error lines, and a failed plain attempt after it
// leaves two more.
TEST(ProfileUploadTest, ReadsCompressedOrPlainBundlesAndRefusesTheRest) {
  const Bytes plain = BundleBytes();
  const Bytes gzip = simulation::Gzip::Compress(plain);
  struct Case {
    const char* name;
    Bytes bytes;
    std::size_t maxBytes;
    bool read;
    std::vector<std::string> levels;  // of the lines logged, in order
  };
  // Trailing bytes are judged differently by path: after a plain bundle they are accepted, but
  // after the gzip member or after the bundle inside it the read fails. The cap case allows
  // plain.size() - 1 bytes, one less than the bundle needs once inflated. Empty input ends with a
  // single warning and none of the error lines of the two attempts.
  const Case kCases[] = {
      {"compressed", gzip, ProfileUpload::MaxBundleBytes, true, {}},
      {"plain, after one logged failure of the compressed attempt",
       plain,
       ProfileUpload::MaxBundleBytes,
       true,
       {"error", "error"}},
      {"plain with bytes after it: the plain path does not check the end",
       Concat(plain, {0xee}),
       ProfileUpload::MaxBundleBytes,
       true,
       {"error", "error"}},
      {"compressed with bytes after the member",
       Concat(gzip, {0x00}),
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"compressed, with bytes after the bundle inside",
       simulation::Gzip::Compress(Concat(plain, {1})),
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"compressed beyond the cap",
       gzip,
       plain.size() - 1,
       false,
       {"error", "error", "error", "error"}},
      {"neither",
       Bytes{1, 2, 3, 4, 5},
       ProfileUpload::MaxBundleBytes,
       false,
       {"error", "error", "error", "error"}},
      {"no bytes", Bytes{}, ProfileUpload::MaxBundleBytes, false, {"warning"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ::testing_support::LogCapture log("ProfileUpload");
    ProfileUpload upload;
    // An older bundle with its own date is put in place first, so the date found after the read
    // tells whether Downloaded was replaced (2024-06-02) or kept (2020-02-02).
    ProfileBundle earlier;
    earlier.BundleTime = DateTime::FromCivil(2020, 2, 2);
    upload.Downloaded = std::move(earlier);
    EXPECT_EQ(upload.ReadBundle(c.bytes, c.maxBytes), c.read);
    // An ASSERT, because the next check dereferences Downloaded; if it fails, the test function
    // returns and the remaining cases do not run.
    ASSERT_TRUE(upload.Downloaded.has_value());
    // A failed read keeps what was downloaded before.
    EXPECT_EQ(upload.Downloaded->BundleTime,
              c.read ? DateTime::FromCivil(2024, 6, 2) : DateTime::FromCivil(2020, 2, 2));
    std::vector<std::string> levels;
    for (const auto& line : log.Lines()) levels.push_back(line.Level);
    EXPECT_EQ(levels, c.levels);
  }
}

// Without force, a local stamp conflicts when it is set and differs from the bundle time. The
// comparison is for equality, not order: with a bundle of June 2, stamps of June 1 and June 3 both
// conflict, while June 2 and a default DateTime do not.
TEST(ProfileUploadTest, ABundleConflictsOnlyWithAProfileStampedSinceItWasMade) {
  const DateTime made = DateTime::FromCivil(2024, 6, 2);
  const DateTime other = DateTime::FromCivil(2024, 6, 3);
  struct Case {
    const char* name;
    DateTime localStamp;
    bool force;
    bool conflict;
  };
  const Case kCases[] = {
      {"never stamped", DateTime(), false, false},
      {"stamped when the bundle was made", made, false, false},
      {"stamped later", other, false, true},
      {"stamped earlier", DateTime::FromCivil(2024, 6, 1), false, true},
      {"forced", other, true, false},
  };
  ProfileUpload upload;
  // Asking before anything was downloaded is a caller error and throws, so this check has to come
  // before Downloaded is filled.
  EXPECT_THROW(upload.CheckConflict(false), std::logic_error);
  upload.Downloaded = ProfileBundle();
  upload.Downloaded->BundleTime = made;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SaveProfile::Current().Stamp = c.localStamp;
    const std::optional<ProfileApplyResult> result = upload.CheckConflict(c.force);
    // Checked with ASSERT because a conflict case goes on to read through result, which is empty
    // when there is nothing to report.
    ASSERT_EQ(result.has_value(), c.conflict);
    if (c.conflict) {
      EXPECT_TRUE(result->Conflict);
      EXPECT_EQ(result->RemoteTime, made);
      EXPECT_EQ(result->LocalTime, c.localStamp);
    }
  }
  // The loop leaves the last case's stamp in the current profile; a later test would otherwise
  // start with it.
  SaveProfile::SetCurrent(SaveProfile());
  EXPECT_FALSE(ProfileApplyResult::Applied().Conflict);
  EXPECT_TRUE(ProfileApplyResult::Second().SecondFlag);
}

// Prepare has to pack before it stamps. The uploaded bytes then hold the old stamp (January 1)
// inside a bundle dated June 2, while the local profile ends up stamped June 2, equal to the
// bundle time, which CheckConflict accepts.
TEST(ProfileUploadTest, PrepareStampsTheProfileAfterPackingIt) {
  const DateTime before = DateTime::FromCivil(2024, 1, 1);
  const DateTime now = DateTime::FromCivil(2024, 6, 2);
  SaveProfile::Current().Stamp = before;
  std::vector<DateTime> saved;
  // The saver notes the stamp at the moment of saving, so the check below proves one save, made
  // after the new stamp was set. It captures a local vector by reference and therefore must be
  // removed before this test returns.
  SaveProfile::SetSaver([&](const SaveProfile& p) { saved.push_back(p.Stamp); });

  ProfileBundle bundle;
  bundle.BundleTime = now;
  bundle.Profile = SaveProfile::Current();
  ProfileUpload upload;
  upload.Prepare(bundle);
  SaveProfile::SetSaver(nullptr);

  EXPECT_EQ(upload.PreviousTime, before);
  EXPECT_EQ(SaveProfile::Current().Stamp, now);
  EXPECT_EQ(saved, std::vector<DateTime>{now});
  // The bytes are the plain bundle, whose profile still carries the previous stamp.
  EXPECT_EQ(upload.Bytes, ProfileUpload::Pack(bundle));
  // Reads the packed bytes back, so the stamp is checked in what would be sent and not just in
  // memory.
  simulation::BinaryReader reader(upload.Bytes);
  const ProfileBundle packed = SaveRecordSerializer::ReadProfileBundle(reader);
  EXPECT_EQ(packed.BundleTime, now);
  EXPECT_EQ(packed.Profile.Stamp, before);
  SaveProfile::SetCurrent(SaveProfile());
}

// The save-file store in memory: what each step read and wrote.
class MemoryStore final : public ProfileApplyStore {
 public:
  std::map<std::string, std::optional<SaveGame>> saves;  // nothing: exists but unreadable
  std::map<int32_t, std::optional<SaveGame>> slots;      // nothing: the load throws
  std::map<int32_t, std::optional<SlotInfo>> infos;
  // One entry for each write, in call order, so a test can compare both which writes happened and
  // their sequence.
  std::vector<std::string> written;
  int uploads = 0;
  std::optional<UnlockRecord> savedUnlocks;

  void SaveProfileRecord(const SaveProfile&) override { written.push_back("profile"); }
  // An entry that holds nothing still counts as existing, which lets a test tell an unreadable
  // save from a missing one. The name is copied into a string because this map cannot be searched
  // by string_view.
  bool SaveExists(std::string_view name) override { return saves.contains(std::string(name)); }
  // Uses at(), so loading a name that is not in the map throws std::out_of_range; callers must ask
  // SaveExists first.
  std::optional<SaveGame> LoadSaveGame(std::string_view name) override {
    return saves.at(std::string(name));
  }
  void StoreSaveGame(const SaveGame& game, std::string_view name) override {
    saves[std::string(name)] = game;
    written.push_back("save " + std::string(name));
  }
  bool SlotExists(int32_t slot) override { return slots.contains(slot); }
  // An unreadable slot is reported by an exception, unlike an unreadable named save, which comes
  // back as nullopt. The apply steps have to handle both forms.
  SaveGame LoadSlot(int32_t slot) override {
    if (!slots.at(slot)) throw std::runtime_error("unreadable");
    return *slots.at(slot);
  }
  void SaveSlot(const SaveGame& game, int32_t slot) override {
    slots[slot] = game;
    written.push_back("slot " + std::to_string(slot));
  }
  bool SlotFileExists(int32_t kind) override { return infos.contains(kind); }
  std::optional<SlotInfo> LoadSlotInfo(int32_t kind) override { return infos.at(kind); }
  // Filed under the kind the description itself carries, the same key that SlotFileExists and
  // LoadSlotInfo look up.
  void SaveSlotInfo(const SlotInfo& info) override {
    infos[info.SlotKind] = info;
    written.push_back("info " + std::to_string(info.SlotKind));
  }
  void SaveUnlockRecord(const UnlockRecord& record) override {
    savedUnlocks = record;
    written.push_back("unlocks");
  }
  // Counted apart from the written list, so starting an upload adds no entry there.
  void StartUpload() override { ++uploads; }
};

// Sets just the time, the field by which the apply steps decide between the local and the
// downloaded save.
SaveGame SavedAt(DateTime time) {
  SaveGame game;
  game.savedAt = time;
  return game;
}

SlotInfo InfoAt(int32_t kind, DateTime time) {
  SlotInfo info;
  info.SlotKind = kind;
  info.SavedTime = time;
  return info;
}

// Provides a bundle made on June 2 and the days on either side of it, so a test can place local
// data before, at or after the bundle.
class ProfileApplyTest : public ::testing::Test {
 protected:
  const DateTime kMade = DateTime::FromCivil(2024, 6, 2);
  const DateTime kEarlier = DateTime::FromCivil(2024, 6, 1);
  const DateTime kLater = DateTime::FromCivil(2024, 6, 3);
  ProfileApplyTest() {
    SaveProfile::SetCurrent(SaveProfile());
    UnlockRecord::SetLoader([] { return UnlockRecord(); });
    upload.Downloaded = ProfileBundle();
    upload.Downloaded->BundleTime = kMade;
  }
  // GoogleTest destroys the fixture even when an ASSERT ended the test early, so the static state
  // is reset in that case too.
  ~ProfileApplyTest() override {
    SaveProfile::SetCurrent(SaveProfile());
    UnlockRecord::SetLoader(nullptr);
  }
  ProfileUpload upload;
  MemoryStore store;
};

// The same upload object is applied twice: first refused because of the later local stamp, with no
// write and no upload, then forced. The refused call keeps Downloaded, so the caller can retry
// with force without downloading again.
TEST_F(ProfileApplyTest, AConflictChangesNothingAndAnAppliedBundleRunsEveryStepThenUploads) {
  SaveProfile::Current().Stamp = kLater;
  const ProfileApplyResult conflict = upload.ApplyDownloaded(false, store);
  EXPECT_TRUE(conflict.Conflict);
  EXPECT_EQ(conflict.RemoteTime, kMade);
  EXPECT_EQ(conflict.LocalTime, kLater);
  EXPECT_TRUE(store.written.empty());
  EXPECT_EQ(store.uploads, 0);

  upload.Downloaded->Profile.FlagA = true;
  // Saves and their names are parallel lists, as are slot saves and slot numbers; entry i of one
  // belongs to entry i of the other.
  upload.Downloaded->NamedSaves = {SavedAt(kMade)};
  upload.Downloaded->SaveNames = {"campaign_a"};
  upload.Downloaded->SlotSaves = {SavedAt(kMade)};
  upload.Downloaded->SlotNumbers = {2};
  upload.Downloaded->SlotInfos = {InfoAt(1, kMade)};
  upload.Downloaded->Unlocks = UnlockRecord();
  // The local stamp is still June 3, so without force this call would report the same conflict
  // again.
  const ProfileApplyResult applied = upload.ApplyDownloaded(true, store);
  EXPECT_FALSE(applied.Conflict);
  EXPECT_FALSE(applied.SecondFlag);
  // The list fixes the order of the steps as well as their outcome.
  EXPECT_EQ(store.written, (std::vector<std::string>{"profile", "save campaign_a", "slot 2",
                                                     "info 1", "unlocks"}));
  EXPECT_EQ(store.uploads, 1);
  EXPECT_TRUE(SaveProfile::Current().FlagA);
  // The merge keeps the local stamp.
  EXPECT_EQ(SaveProfile::Current().Stamp, kLater);
}

// A local save is kept when it is strictly later than the downloaded one or cannot be read. With a
// download of June 2, a local save of June 2 is overwritten and one of June 3 stays.
TEST_F(ProfileApplyTest, ALocalSaveNewerOrUnreadableIsKeptAndUnsafeNamesAreSkipped) {
  store.saves["same"] = SavedAt(kMade);
  store.saves["newer"] = SavedAt(kLater);
  store.saves["unreadable"] = std::nullopt;
  store.saves["older"] = SavedAt(kEarlier);
  // The last three names are refused because they climb out of the folder, start with a dot or
  // contain a separator; none of them exists locally, so the name alone decides.
  upload.Downloaded->SaveNames = {"same",    "newer",        "unreadable", "older",
                                  "missing", "../../escape", ".hidden",    "a/b"};
  // Gives every name a save of its own, keeping the two lists the same length.
  upload.Downloaded->NamedSaves.assign(upload.Downloaded->SaveNames.size(), SavedAt(kMade));
  upload.ApplyNamedSaves(store);
  EXPECT_EQ(store.written, (std::vector<std::string>{"save same", "save older", "save missing"}));
  EXPECT_EQ(store.saves.at("newer")->savedAt, kLater);
  // The downloaded save is written as it came, its time kept.
  EXPECT_EQ(store.saves.at("older")->savedAt, kMade);
}

// Slots differ from named saves on unreadable data: slot 1 fails to load and is overwritten, where
// a named save would be kept. Slot 2 is later than the bundle and stays, slot 3 is older and slot
// 4 does not exist, so both are written.
TEST_F(ProfileApplyTest, AnUnreadableLocalSlotIsReplacedAndANewerOneKept) {
  store.slots[1] = std::nullopt;
  store.slots[2] = SavedAt(kLater);
  store.slots[3] = SavedAt(kEarlier);
  upload.Downloaded->SlotNumbers = {1, 2, 3, 4};
  upload.Downloaded->SlotSaves.assign(4, SavedAt(kMade));
  ::testing_support::LogCapture log("ProfileUpload");
  upload.ApplySlotSaves(store);
  EXPECT_EQ(store.written, (std::vector<std::string>{"slot 1", "slot 3", "slot 4"}));
  EXPECT_EQ(log.Lines().size(), 2u);
}

// Kind 0 has a later local description and kind 1 an unreadable one, so both stay. Kinds 3 and -1
// have no local entry that could hold them back, so they are refused for their kind, which leaves
// 2.
TEST_F(ProfileApplyTest, SlotDescriptionsOfOtherKindsAndOlderOnesAreSkipped) {
  store.infos[0] = InfoAt(0, kLater);
  store.infos[1] = std::nullopt;
  upload.Downloaded->SlotInfos = {InfoAt(0, kMade), InfoAt(1, kMade), InfoAt(2, kMade),
                                  InfoAt(3, kMade), InfoAt(-1, kMade)};
  upload.ApplySlotInfos(store);
  EXPECT_EQ(store.written, (std::vector<std::string>{"info 2"}));
}

TEST_F(ProfileApplyTest, BestsMergeByTheLargerAndABundleWithoutAnUnlockRecordLeavesItAlone) {
  UnlockRecord local;
  local.SeedBests = {{1, 500}, {2, 100}};
  // The loader captures its own copy of the record, so the later comparison with local is against
  // unchanged data.
  UnlockRecord::SetLoader([local] { return local; });
  upload.ApplyUnlockRecord(store);
  EXPECT_FALSE(store.savedUnlocks.has_value());
  EXPECT_EQ(UnlockRecord::Instance(), local);

  UnlockRecord downloaded;
  downloaded.SeedBests = {{1, 300}, {2, 900}, {3, 50}};
  upload.Downloaded->Unlocks = downloaded;
  upload.ApplyUnlockRecord(store);
  // Each seed keeps the larger value: 500 over 300 for seed 1, 900 over 100 for seed 2, and seed
  // 3, known only to the download, is added with 50.
  const std::vector<SeedBestEntry> merged = {{1, 500}, {2, 900}, {3, 50}};
  ASSERT_TRUE(store.savedUnlocks.has_value());
  EXPECT_EQ(store.savedUnlocks->SeedBests, merged);
  // The merged record must also become the one in memory, not just the one saved.
  EXPECT_EQ(UnlockRecord::Instance().SeedBests, merged);
}

}  // namespace
}  // namespace frontend
