/*
 * Checks the stored byte form of the save records by sending them through the serializer in both
 * directions. Hex fixtures of the current versions must be read to known fields and written back
 * byte for byte, while fixtures of older versions must match the current ones once the fields they
 * lack are filled in. Other tests build or damage bytes by hand and expect a BinaryReadException
 * for truncation, unknown versions, foreign headers, impossible counts and lists that do not pair
 * up. The tests share constant tables that tie a fixture file to a type-erased pair of read and
 * write functions. A last test compares the printed field layouts with a golden file, so a changed
 * layout shows up even where no fixture covers it.
 */
#include "frontend/core/save_record_serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/byte_fixtures/golden_file.h"
#include "testing/byte_fixtures/hex_fixture.h"

namespace frontend {
namespace {

using simulation::BinaryReader;
using simulation::BinaryReadException;
using simulation::BinaryWriter;
using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;
using S = SaveRecordSerializer;

Bytes Fixture(const std::string& name) {
  return ::testing_support::ReadHexFixture("frontend/core/testdata/" + name);
}

// The serializer's functions are passed around as plain function pointers, which works because
// they are static members: &S::WriteSaveGame needs no object.
template <typename Record>
using WriteFn = void (*)(BinaryWriter&, const Record&);
template <typename Record>
using ReadFn = Record (*)(BinaryReader&);

template <typename Record>
Bytes Write(WriteFn<Record> write, const Record& record) {
  BinaryWriter writer;
  write(writer, record);
  return writer.TakeBytes();
}

// Reads the whole of `bytes`; a record that leaves bytes unread fails the test.
template <typename Record>
Record ReadAll(ReadFn<Record> read, const Bytes& bytes) {
  // An exception from the read function is not caught here, so it leaves the calling test and
  // GoogleTest reports it as a failure.
  BinaryReader reader(bytes);
  Record record = read(reader);
  // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning void.
  // The record is still returned, so the caller's field checks run as well.
  EXPECT_TRUE(reader.AtEnd()) << reader.Remaining() << " bytes left unread";
  return record;
}

// A record read from a fixture and written again, type-erased for the tables.
struct RecordKind {
  // The pointer is stored as it is, so the text has to outlive the table; the string literals used
  // below do.
  const char* name;
  // Reads all the bytes and returns what the writer makes of the record. The writer emits the
  // current version, so the result can equal the input only for a fixture of that version.
  std::function<Bytes(const Bytes&)> rewrite;
  // Reads and drops the record without looking for leftover bytes. It serves the tests that expect
  // the read to throw.
  std::function<void(BinaryReader&)> read;
};

// Wraps the typed function pair of one record in closures of a common type. Both capture the
// pointers by value, so they stay valid after this function's parameters are gone.
template <typename Record>
RecordKind Kind(const char* name, WriteFn<Record> write, ReadFn<Record> read) {
  return {name, [=](const Bytes& bytes) { return Write(write, ReadAll(read, bytes)); },
          [=](BinaryReader& reader) { (void)read(reader); }};
}

// Tables refer to these objects by address. That avoids copying the closures into each row, and
// lets a test tell kinds apart by comparing pointers, as the header test does with &kSaveGame.
const RecordKind kSaveGame = Kind<SaveGame>("SaveGame", &S::WriteSaveGame, &S::ReadSaveGame);
const RecordKind kLevelProgress =
    Kind<LevelProgress>("LevelProgress", &S::WriteLevelProgress, &S::ReadLevelProgress);
const RecordKind kReplay =
    Kind<ReplayRecord>("ReplayRecord", &S::WriteReplayRecord, &S::ReadReplayRecord);
const RecordKind kSlotInfo = Kind<SlotInfo>("SlotInfo", &S::WriteSlotInfo, &S::ReadSlotInfo);
const RecordKind kSuspended = Kind<SuspendedLevelRecord>(
    "SuspendedLevelRecord", &S::WriteSuspendedLevel, &S::ReadSuspendedLevel);
const RecordKind kProfile = Kind<SaveProfile>("SaveProfile", &S::WriteProfile, &S::ReadProfile);
const RecordKind kUnlocks =
    Kind<UnlockRecord>("UnlockRecord", &S::WriteUnlockRecord, &S::ReadUnlockRecord);
const RecordKind kOnlineUser =
    Kind<OnlineLoginRecord>("OnlineLoginRecord", &S::WriteOnlineUser, &S::ReadOnlineUser);
const RecordKind kBundle =
    Kind<ProfileBundle>("ProfileBundle", &S::WriteProfileBundle, &S::ReadProfileBundle);

struct FixtureCase {
  const char* file;
  const RecordKind* kind;
};

// The fixtures of the versions written today: the writer gives back their bytes exactly.
const FixtureCase kCurrentFixtures[] = {
    {"save_game_v2.hex", &kSaveGame},
    {"save_game_new.hex", &kSaveGame},
    {"level_progress_v3.hex", &kLevelProgress},
    {"replay_record_v4.hex", &kReplay},
    {"slot_info_v1.hex", &kSlotInfo},
    {"suspended_level_v1.hex", &kSuspended},
    {"profile_v9.hex", &kProfile},
    {"unlock_record_v1.hex", &kUnlocks},
    {"online_user_v2.hex", &kOnlineUser},
    {"profile_bundle_v2.hex", &kBundle},
};

// These cannot be rewritten to their own bytes, since the writer has no older form. The truncation
// test runs over this table; the contents are compared separately in
// OlderVersionsLackOnlyTheirMissingFields, so a new row here needs a call there too. When a record
// gains a version, its former current fixture belongs in this table.
const FixtureCase kOlderFixtures[] = {
    {"save_game_v1.hex", &kSaveGame},
    {"level_progress_v2.hex", &kLevelProgress},
    {"level_progress_v1.hex", &kLevelProgress},
    {"replay_record_v3.hex", &kReplay},
    {"replay_record_v2.hex", &kReplay},
    {"replay_record_v1.hex", &kReplay},
    {"profile_v6.hex", &kProfile},
    {"profile_v5.hex", &kProfile},
    {"profile_v4.hex", &kProfile},
    {"profile_v1.hex", &kProfile},
    {"online_user_v1.hex", &kOnlineUser},
    {"profile_bundle_v1.hex", &kBundle},
};

// A byte comparison also catches changes that a read and write pair would hide from each other,
// such as two fields swapped in both functions.
TEST(SaveRecordGoldenTest, CurrentVersionsWriteBackTheirOwnBytes) {
  for (const FixtureCase& c : kCurrentFixtures) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = Fixture(c.file);
    EXPECT_EQ(c.kind->rewrite(bytes), bytes);
  }
}

// Compares decoded values with literals, because rewriting alone cannot show that bytes landed in
// the right field. Several fixtures share content: the bundle must hold the same profile, unlocks
// and replay as the separate fixtures, and the suspended level the same commands, so editing one
// fixture can mean editing the others. In the non-ASCII text the literal is split before its last
// "e", because an unbroken \x9fe would be parsed as one hex escape.
TEST(SaveRecordGoldenTest, TheFixturesReadFieldForField) {
  const SaveGame game = ReadAll(&S::ReadSaveGame, Fixture("save_game_v2.hex"));
  // The ASSERT checks in this test stand before a dereference or an index. With EXPECT the test
  // would go on and crash on a null pointer or a short list.
  ASSERT_NE(game.campaign, nullptr);
  EXPECT_EQ(game.campaign->Name, "Lowlands");
  EXPECT_EQ(game.campaign->Player().Money(), 5000);
  ASSERT_TRUE(game.levelProgress.has_value());
  EXPECT_EQ(game.levelProgress->ShownRound, 3);
  ASSERT_EQ(game.levelProgress->LevelSections.size(), 1u);
  EXPECT_EQ(game.levelProgress->LevelSections[0].Entries.at(0).Id, 7);
  EXPECT_EQ(game.levelProgress->IdListA, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(game.levelProgress->AnnouncedIds, (std::vector<int32_t>{11}));
  // Twenty flags, with true at indexes 0 and 3 only, so a shift by one place would show.
  EXPECT_EQ(game.flags, (std::vector<bool>{true,  false, false, true,  false, false, false,
                                           false, false, false, false, false, false, false,
                                           false, false, false, false, false, false}));
  EXPECT_EQ(game.options.TextListA, (std::vector<std::string>{"fast"}));
  EXPECT_TRUE(game.options.OptionA);
  EXPECT_TRUE(game.options.OptionB);
  EXPECT_FALSE(game.options.OptionC);
  // Text outside ASCII: the length prefix counts UTF-8 bytes.
  EXPECT_EQ(game.stringListA, (std::vector<std::string>{"shop.drill",
                                                        "Gr\xc3\xbc\xc3\x9f"
                                                        "e"}));
  EXPECT_EQ(game.savedAt, base::DateTime::FromCivil(2024, 5, 1));
  EXPECT_EQ(game.levelStatistics, nullptr);
  ASSERT_NE(game.replayRecord, nullptr);
  EXPECT_EQ(game.offerChoice, 2);
  EXPECT_EQ(game.offerChoiceRound, 3);

  // A reference into game, reused further down for the bundle's replay and for the suspended
  // level's commands.
  const ReplayRecord& replay = *game.replayRecord;
  ASSERT_EQ(replay.Commands.size(), 2u);
  EXPECT_EQ(replay.Commands[0], (simulation::RecordedCommand(5, 50, -1, {0x00640000})));
  EXPECT_EQ(replay.EndTick, 1200);
  EXPECT_EQ(replay.LaunchSlot, 2);
  EXPECT_EQ(replay.BuildNumber, 317);
  EXPECT_TRUE(replay.Finished);
  EXPECT_EQ(replay.Profit, -1500);
  EXPECT_EQ(replay.ArtifactKey, "relic");
  EXPECT_TRUE(replay.ArtifactsFound);
  EXPECT_EQ(replay.CampaignRound, 4);
  EXPECT_TRUE(replay.SpecialLevel);
  // The seed needs more than 32 bits: cut to its low half, 0x100000007 would read as 7.
  EXPECT_EQ(replay.Seed, 0x100000007u);
  EXPECT_EQ(replay.RulesVersion, 13);
  ASSERT_TRUE(replay.LevelSetup.has_value());
  EXPECT_EQ(replay.LevelSetup->BackgroundName, "dunes");
  EXPECT_EQ(replay.LevelSetup->StartMoney, 5000);

  const SaveProfile profile = ReadAll(&S::ReadProfile, Fixture("profile_v9.hex"));
  EXPECT_EQ(profile.Stamp, base::DateTime::FromCivil(2025, 1, 1));
  EXPECT_EQ(
      (std::vector<bool>{profile.FlagA, profile.FlagB, profile.FlagC, profile.FlagD, profile.FlagE,
                         profile.FlagF, profile.FlagG, profile.FlagH, profile.FlagI}),
      (std::vector<bool>{true, false, true, false, true, true, false, true, true}));
  EXPECT_EQ(profile.MarkedIds, (std::vector<std::string>{"upgrade.drill", "upgrade.pump"}));
  EXPECT_EQ(profile.ProgressA, 4);
  EXPECT_EQ(profile.ProgressB, 2);
  EXPECT_EQ(profile.ProgressC, -1);
  EXPECT_EQ(profile.ClaimedIdsA, (std::set<int32_t>{3, 8}));
  EXPECT_EQ(profile.ClaimedIdsB, (std::set<int32_t>{1}));
  // Key 5 with an empty list must survive: a key without pairs is different from a missing key.
  EXPECT_EQ(profile.CollectionStates,
            (std::map<int32_t, std::vector<ValuePair>>{{1, {{10, 0}, {11, 1}}}, {5, {}}}));
  EXPECT_EQ(profile.CollectionLayouts, (std::map<int32_t, std::vector<ValuePair>>{{7, {{70, 2}}}}));
  EXPECT_EQ(profile.IdsD, (std::vector<std::string>{"d1"}));
  // 200 does not fit a signed byte, where it would come back as -56, so this also checks that the
  // byte is read as unsigned.
  EXPECT_EQ(profile.SmallValue, 200);
  EXPECT_EQ(profile.IdsC, (std::vector<std::string>{"c1", "c2"}));

  const UnlockRecord unlocks = ReadAll(&S::ReadUnlockRecord, Fixture("unlock_record_v1.hex"));
  // The second seed has all 64 bits set and its result is negative, which covers the top of the
  // unsigned range and the sign of the result.
  EXPECT_EQ(unlocks.SeedBests, (std::vector<SeedBestEntry>{{7, 1500}, {0xffffffffffffffffu, -20}}));
  // One entry with options and one without, so both states of the optional are read.
  EXPECT_EQ(unlocks.ChallengeBests,
            (std::vector<ChallengeBestEntry>{{"Lowlands", ChallengeOptions{1, 2}, 9000},
                                             {"Heights", std::nullopt, 100}}));

  const OnlineLoginRecord user = ReadAll(&S::ReadOnlineUser, Fixture("online_user_v2.hex"));
  EXPECT_EQ(user.Token, "eyJ.test.x1");
  EXPECT_EQ(user.Name, "lena");
  EXPECT_EQ(user.TokenExpiry, base::DateTime::FromCivil(2023, 12, 24));
  EXPECT_EQ(user.UserId, 4711);
  EXPECT_EQ(user.PasswordDigest, "");
  EXPECT_TRUE(user.ReplyFlag);
  EXPECT_EQ(user.Entries, (std::vector<std::string>{"x"}));
  // Eight different bytes, so a wrong byte order or a lost half changes the value.
  EXPECT_EQ(user.Extra, 0x0102030405060708u);

  const ProfileBundle bundle = ReadAll(&S::ReadProfileBundle, Fixture("profile_bundle_v2.hex"));
  EXPECT_EQ(bundle.BundleTime, base::DateTime::FromCivil(2024, 6, 2));
  EXPECT_EQ(bundle.Profile, profile);
  ASSERT_EQ(bundle.NamedSaves.size(), 1u);
  EXPECT_EQ(bundle.SaveNames, (std::vector<std::string>{"campaign1"}));
  ASSERT_EQ(bundle.SlotSaves.size(), 1u);
  // A slot save without a campaign is valid and reads as a null pointer.
  EXPECT_EQ(bundle.SlotSaves[0].campaign, nullptr);
  EXPECT_EQ(bundle.SlotNumbers, (std::vector<int32_t>{2}));
  ASSERT_EQ(bundle.SlotInfos.size(), 1u);
  EXPECT_EQ(bundle.SlotInfos[0].SlotKind, 1);
  EXPECT_EQ(bundle.SlotInfos[0].SavedTime, base::DateTime::FromCivil(2024, 6, 2));
  ASSERT_NE(bundle.SlotInfos[0].Replay, nullptr);
  EXPECT_EQ(*bundle.SlotInfos[0].Replay, replay);
  EXPECT_EQ(bundle.Unlocks, unlocks);

  const SuspendedLevelRecord suspended =
      ReadAll(&S::ReadSuspendedLevel, Fixture("suspended_level_v1.hex"));
  EXPECT_EQ(suspended.ValueA, 10);
  EXPECT_EQ(suspended.ValueC, 30);
  EXPECT_EQ(suspended.Commands, replay.Commands);
}

// An older version reads like the current one with the fields it lacks at their defaults:
// filling those in gives exactly the bytes of the current fixture.
template <typename Record>
void ExpectOlderVersion(const char* file, const char* currentFile, ReadFn<Record> read,
                        WriteFn<Record> write, const std::function<void(Record&)>& fillIn) {
  SCOPED_TRACE(file);
  Record record = ReadAll(read, Fixture(file));
  fillIn(record);
  EXPECT_EQ(Write(write, record), Fixture(currentFile));
}

// Each callback fills in all that was added since its version, so a step back in version adds to
// the list: replay version 3 lacks the rules version, version 2 also the seed and the special
// level flag, and version 1 also the campaign round. A new current version therefore needs its
// field added to the callbacks of all older ones.
TEST(SaveRecordGoldenTest, OlderVersionsLackOnlyTheirMissingFields) {
  ExpectOlderVersion<SaveGame>("save_game_v1.hex", "save_game_v2.hex", &S::ReadSaveGame,
                               &S::WriteSaveGame, [](SaveGame& g) {
                                 // A save without a stored offer reads as -1 in both fields, the
                                 // same values a new SaveGame has.
                                 EXPECT_EQ(g.offerChoice, -1);
                                 EXPECT_EQ(g.offerChoiceRound, -1);
                                 g.offerChoice = 2;
                                 g.offerChoiceRound = 3;
                               });
  ExpectOlderVersion<LevelProgress>("level_progress_v2.hex", "level_progress_v3.hex",
                                    &S::ReadLevelProgress, &S::WriteLevelProgress,
                                    [](LevelProgress& p) {
                                      EXPECT_TRUE(p.AnnouncedIds.empty());
                                      p.AnnouncedIds = {11};
                                    });
  ExpectOlderVersion<LevelProgress>("level_progress_v1.hex", "level_progress_v3.hex",
                                    &S::ReadLevelProgress, &S::WriteLevelProgress,
                                    [](LevelProgress& p) {
                                      EXPECT_TRUE(p.IdListA.empty());
                                      EXPECT_TRUE(p.AnnouncedIds.empty());
                                      p.IdListA = {4, 5};
                                      p.AnnouncedIds = {11};
                                    });
  // A record from before rules versions were kept reads as none stored.
  ExpectOlderVersion<ReplayRecord>(
      "replay_record_v3.hex", "replay_record_v4.hex", &S::ReadReplayRecord, &S::WriteReplayRecord,
      [](ReplayRecord& r) {
        EXPECT_EQ(r.RulesVersion, simulation::CommandRecorder::NoRulesVersion);
        // The level setup is expected in all older replay versions, so it is checked for presence
        // and not filled in.
        EXPECT_TRUE(r.LevelSetup.has_value());
        r.RulesVersion = 13;
      });
  ExpectOlderVersion<ReplayRecord>("replay_record_v2.hex", "replay_record_v4.hex",
                                   &S::ReadReplayRecord, &S::WriteReplayRecord,
                                   [](ReplayRecord& r) {
                                     EXPECT_FALSE(r.SpecialLevel);
                                     EXPECT_EQ(r.Seed, 0u);
                                     EXPECT_TRUE(r.LevelSetup.has_value());
                                     r.SpecialLevel = true;
                                     r.Seed = 0x100000007u;
                                     r.RulesVersion = 13;
                                   });
  ExpectOlderVersion<ReplayRecord>("replay_record_v1.hex", "replay_record_v4.hex",
                                   &S::ReadReplayRecord, &S::WriteReplayRecord,
                                   [](ReplayRecord& r) {
                                     EXPECT_EQ(r.CampaignRound, 0);
                                     EXPECT_TRUE(r.LevelSetup.has_value());
                                     r.CampaignRound = 4;
                                     r.SpecialLevel = true;
                                     r.Seed = 0x100000007u;
                                     r.RulesVersion = 13;
                                   });
  ExpectOlderVersion<OnlineLoginRecord>("online_user_v1.hex", "online_user_v2.hex",
                                        &S::ReadOnlineUser, &S::WriteOnlineUser,
                                        [](OnlineLoginRecord& u) {
                                          EXPECT_EQ(u.Extra, 0u);
                                          u.Extra = 0x0102030405060708u;
                                        });
  // Nothing is filled in: the version 1 bundle must already read to the same content as the
  // current fixture, and only the written form may differ.
  ExpectOlderVersion<ProfileBundle>("profile_bundle_v1.hex", "profile_bundle_v2.hex",
                                    &S::ReadProfileBundle, &S::WriteProfileBundle,
                                    [](ProfileBundle&) {});

  // The profiles: what the later versions added keeps the new-profile values.
  const auto fillV6 = [](SaveProfile& p) {
    // These checks have to run before the assignments below, which would hide a wrong default.
    EXPECT_FALSE(p.FlagE);
    EXPECT_TRUE(p.ClaimedIdsB.empty());
    EXPECT_TRUE(p.IdsC.empty());
    EXPECT_TRUE(p.CollectionLayouts.empty());
    EXPECT_FALSE(p.FlagI);
    p.FlagE = true;
    p.ClaimedIdsB = {1};
    p.IdsC = {"c1", "c2"};
    p.CollectionLayouts = {{7, {{70, 2}}}};
    p.FlagI = true;
  };
  ExpectOlderVersion<SaveProfile>("profile_v6.hex", "profile_v9.hex", &S::ReadProfile,
                                  &S::WriteProfile, [&](SaveProfile& p) {
                                    // Version 6 already stores the whole byte, so the value
                                    // matches the current fixture and fillV6 leaves it alone.
                                    EXPECT_EQ(p.SmallValue, 200);
                                    fillV6(p);
                                  });
  // Adds what version 6 brought, then hands on to fillV6 for the rest. SmallValue is overwritten
  // here because the older fixtures hold other values (2, 1 or none), so each caller has to check
  // it before calling.
  const auto fillV5 = [&](SaveProfile& p) {
    EXPECT_TRUE(p.CollectionStates.empty());
    p.CollectionStates = {{1, {{10, 0}, {11, 1}}}, {5, {}}};
    p.SmallValue = 200;
    fillV6(p);
  };
  ExpectOlderVersion<SaveProfile>("profile_v5.hex", "profile_v9.hex", &S::ReadProfile,
                                  &S::WriteProfile, [&](SaveProfile& p) {
                                    EXPECT_EQ(p.SmallValue, 2);  // a byte: above 1 survives
                                    fillV5(p);
                                  });
  ExpectOlderVersion<SaveProfile>("profile_v4.hex", "profile_v9.hex", &S::ReadProfile,
                                  &S::WriteProfile, [&](SaveProfile& p) {
                                    EXPECT_EQ(p.SmallValue, 1);  // a stored bool
                                    fillV5(p);
                                  });
  ExpectOlderVersion<SaveProfile>("profile_v1.hex", "profile_v9.hex", &S::ReadProfile,
                                  &S::WriteProfile, [&](SaveProfile& p) {
                                    // FlagG is not mentioned because it is false in the version 9
                                    // fixture as well, so its default already matches.
                                    EXPECT_FALSE(p.FlagF);
                                    EXPECT_FALSE(p.FlagH);
                                    EXPECT_TRUE(p.IdsD.empty());
                                    EXPECT_EQ(p.SmallValue, 0);
                                    p.FlagF = true;
                                    p.FlagH = true;
                                    p.IdsD = {"d1"};
                                    fillV5(p);
                                  });
}

// The profile's fields by version, as the profile's history gives them; each version's bytes
// are built from its row, read, and compared with a full profile whose fields the version does
// not hold are reset to a new profile's values.
TEST(SaveProfileRecordTest, ReadsEveryVersionOfTheFieldMatrix) {
  struct Row {
    int32_t version;
    bool flagE, flagsFToH, claimedIdsB, collectionStates, idsD;
    // How the version stores this field: not at all, as a bool or as a full byte. A bool and a
    // byte take the same room, but a stored true must read as the number 1.
    enum { None, AsBool, AsByte } smallValue;
    bool idsC, layoutsAndFlagI;
  };
  const Row kMatrix[] = {
      // v   E  F-H  IdsB States IdsD SmallValue    IdsC Layouts+I
      {1, false, false, false, false, false, Row::None, false, false},
      {2, false, true, false, false, false, Row::None, false, false},
      {3, false, true, false, false, true, Row::None, false, false},
      {4, false, true, false, false, true, Row::AsBool, false, false},
      {5, false, true, false, false, true, Row::AsByte, false, false},
      {6, false, true, false, true, true, Row::AsByte, false, false},
      {7, true, true, false, true, true, Row::AsByte, false, false},
      {8, true, true, false, true, true, Row::AsByte, true, false},
      {9, true, true, true, true, true, Row::AsByte, true, true},
  };
  // The order of the writes below is the stored order, and fields added later sit in the middle as
  // well as at the end: FlagE goes between FlagD and FlagF, and ClaimedIdsB directly after
  // ClaimedIdsA. Moving a write breaks each row that holds it.
  for (const Row& row : kMatrix) {
    SCOPED_TRACE("version " + std::to_string(row.version));
    BinaryWriter w;
    w.WriteString(S::ProfileHeader);
    w.WriteInt32(row.version);
    w.WriteInt64(base::DateTime::FromCivil(2025, 1, 1).Ticks());
    for (int i = 0; i < 4; ++i) w.WriteBool(true);  // FlagA to FlagD
    if (row.flagE) w.WriteBool(true);
    if (row.flagsFToH) {
      for (int i = 0; i < 3; ++i) w.WriteBool(true);
    }
    // A text list is its count as an int32 followed by the strings.
    const auto texts = [&](std::initializer_list<const char*> items) {
      w.WriteInt32(static_cast<int32_t>(items.size()));
      for (const char* t : items) w.WriteString(t);
    };
    // Writes a map of one key with one pair: map(1, 10) gives the ints 1, 1, 1, 10, 11, which are
    // the key count, the key, the pair count and the pair, and reads as {1: {(10, 11)}}.
    const auto map = [&](int32_t key, int32_t first) {
      w.WriteInt32(1);
      w.WriteInt32(key);
      w.WriteInt32(1);
      w.WriteInt32(first);
      w.WriteInt32(first + 1);
    };
    texts({"ach"});
    texts({"mark"});
    w.WriteInt32(5);  // ProgressA
    w.WriteInt32(6);
    w.WriteInt32(7);
    w.WriteInt32(1);  // ClaimedIdsA {3}
    w.WriteInt32(3);
    if (row.claimedIdsB) {
      w.WriteInt32(1);
      w.WriteInt32(4);
    }
    if (row.collectionStates) map(1, 10);
    if (row.idsD) texts({"d"});
    if (row.smallValue == Row::AsBool) w.WriteBool(true);
    if (row.smallValue == Row::AsByte) w.WriteByte(9);
    if (row.idsC) texts({"c"});
    if (row.layoutsAndFlagI) {
      map(2, 20);
      w.WriteBool(true);
    }

    // Starts from a new profile, so whatever a row does not set below is expected at its default.
    // Version 1, for example, leaves SmallValue and IdsD untouched.
    SaveProfile expected;
    expected.Stamp = base::DateTime::FromCivil(2025, 1, 1);
    expected.FlagA = expected.FlagB = expected.FlagC = expected.FlagD = true;
    expected.FlagE = row.flagE;
    expected.FlagF = expected.FlagG = expected.FlagH = row.flagsFToH;
    expected.UnlockedAchievements = {"ach"};
    expected.MarkedIds = {"mark"};
    expected.ProgressA = 5;
    expected.ProgressB = 6;
    expected.ProgressC = 7;
    expected.ClaimedIdsA = {3};
    if (row.claimedIdsB) expected.ClaimedIdsB = {4};
    if (row.collectionStates) expected.CollectionStates = {{1, {{10, 11}}}};
    if (row.idsD) expected.IdsD = {"d"};
    // The row's bool was written as true, which the reader must turn into 1; the byte rows use 9
    // to show that the value is not reduced to a bool.
    if (row.smallValue == Row::AsBool) expected.SmallValue = 1;
    if (row.smallValue == Row::AsByte) expected.SmallValue = 9;
    if (row.idsC) expected.IdsC = {"c"};
    if (row.layoutsAndFlagI) {
      expected.CollectionLayouts = {{2, {{20, 21}}}};
      expected.FlagI = true;
    }
    EXPECT_EQ(ReadAll(&S::ReadProfile, w.Bytes()), expected);
  }
}

// Shows that an absent level progress does not survive a round trip: it comes back as a default
// LevelProgress, not as an empty optional. Code that needs to tell the two apart cannot do so from
// a loaded save.
TEST(SaveGameRecordTest, ANewGameAndAnEmptyOneReadBackWithANewLevelProgress) {
  const SaveGame fresh = ReadAll(&S::ReadSaveGame, Write(&S::WriteSaveGame, SaveGame()));
  EXPECT_EQ(fresh.flags, std::vector<bool>(20, false));
  EXPECT_EQ(fresh.levelProgress, LevelProgress());
  EXPECT_EQ(fresh.campaign, nullptr);
  EXPECT_EQ(fresh.levelStatistics, nullptr);
  EXPECT_EQ(fresh.replayRecord, nullptr);
  EXPECT_EQ(fresh.savedAt, base::DateTime());
  EXPECT_EQ(fresh.offerChoice, -1);
  EXPECT_EQ(fresh.offerChoiceRound, -1);

  // No level progress is written as a false flag; the reader keeps its new one.
  SaveGame empty;
  empty.levelProgress.reset();
  // Three flags instead of the default twenty: the stored count wins, so the list is neither
  // padded nor mixed with the defaults of a new game.
  empty.flags = {true, true, true};
  const Bytes bytes = Write(&S::WriteSaveGame, empty);
  const SaveGame back = ReadAll(&S::ReadSaveGame, bytes);
  EXPECT_EQ(back.levelProgress, LevelProgress());
  EXPECT_EQ(back.flags, (std::vector<bool>{true, true, true}));
}

// The version 2 fixture has null statistics, so the branch that stores them is exercised here.
TEST(SaveGameRecordTest, KeepsTheLevelStatistics) {
  SaveGame game;
  game.levelStatistics = std::make_shared<simulation::LevelStatistics>();
  game.levelStatistics->LastArtifactKey = "lamp";
  // The shift is done on an int64_t because shifting a 32-bit int by 32 is undefined. The raw
  // value 12884901888 also fills the upper half of the 64 bits.
  game.levelStatistics->SpendingByPeriod = {simulation::FixedQ32::FromRaw(int64_t{3} << 32)};
  const Bytes bytes = Write(&S::WriteSaveGame, game);
  const SaveGame back = ReadAll(&S::ReadSaveGame, bytes);
  ASSERT_NE(back.levelStatistics, nullptr);
  EXPECT_EQ(back.levelStatistics->LastArtifactKey, "lamp");
  EXPECT_EQ(back.levelStatistics->SpendingByPeriod, game.levelStatistics->SpendingByPeriod);
  // Writing the result again and comparing bytes covers the statistics fields that are not named
  // above.
  EXPECT_EQ(Write(&S::WriteSaveGame, back), bytes);
}

// Joins both tables, so older read paths are tested as well.
TEST(SaveRecordGoldenTest, EveryTruncationIsRefused) {
  std::vector<FixtureCase> all(std::begin(kCurrentFixtures), std::end(kCurrentFixtures));
  all.insert(all.end(), std::begin(kOlderFixtures), std::end(kOlderFixtures));
  for (const FixtureCase& c : all) {
    SCOPED_TRACE(c.file);
    const Bytes whole = Fixture(c.file);
    // Starts with no bytes and stops one short of the full record, which must read. Every cut has
    // to throw, so a record may not treat its last field as optional by checking for the end of
    // the data.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      // The span makes the reader see the first size bytes as the whole input, without building a
      // new vector for each prefix.
      BinaryReader reader(std::span(whole.data(), size));
      EXPECT_THROW(c.kind->read(reader), BinaryReadException) << "prefix of " << size << " bytes";
    }
  }
}

// Overwrites four bytes with value in little-endian order: 2 becomes 02 00 00 00 and -1 becomes ff
// ff ff ff. It works on its own copy, and at() throws if the offset lies outside the bytes.
Bytes WithInt(Bytes bytes, std::size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i) {
    // The cast to unsigned comes first so that negative values shift as plain bit patterns.
    bytes.at(offset + i) = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }
  return bytes;
}

TEST(SaveRecordVersionTest, UnsupportedVersionsAreRefusedWithTheRange) {
  struct Case {
    const char* file;
    const RecordKind* kind;
    // The header is a length byte and its text, so "deposits.profile" with 16 characters puts the
    // version at 17 and "deposits.savegame" with 17 puts it at 18. Records without a header begin
    // with their version, at 0.
    std::size_t versionOffset;  // after the header, if any
    const char* range;
  };
  const Case kCases[] = {
      {"save_game_v2.hex", &kSaveGame, 18, "1..2"},
      {"level_progress_v3.hex", &kLevelProgress, 0, "1..3"},
      {"replay_record_v4.hex", &kReplay, 0, "1..4"},
      {"slot_info_v1.hex", &kSlotInfo, 18, "1..1"},
      {"suspended_level_v1.hex", &kSuspended, 0, "1..1"},
      {"profile_v9.hex", &kProfile, 17, "1..9"},
      {"unlock_record_v1.hex", &kUnlocks, 17, "1..1"},
      {"online_user_v2.hex", &kOnlineUser, 0, "1..2"},
      {"profile_bundle_v2.hex", &kBundle, 0, "1..2"},
  };
  for (const Case& c : kCases) {
    // Takes the text after the first three characters, so "1..9" gives 9. This relies on the lower
    // bound having one digit.
    const int32_t highest = std::stoi(std::string(c.range).substr(3));
    // Tries the value just below the range, a negative one and the first above it; for "1..9"
    // these are 0, -1 and 10, and the last must give "version 10 not in 1..9". After a version is
    // added, the row's file and range have to change with it.
    for (const int32_t version : {0, -1, highest + 1}) {
      SCOPED_TRACE(std::string(c.file) + " as version " + std::to_string(version));
      const Bytes bytes = WithInt(Fixture(c.file), c.versionOffset, version);
      BinaryReader reader(bytes);
      try {
        c.kind->read(reader);
        // Without this the test would pass when nothing is thrown, since the checks sit in the
        // catch block.
        ADD_FAILURE() << "an unsupported version was read";
      } catch (const BinaryReadException& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr("version " + std::to_string(version) + " not in " + c.range));
      }
    }
  }

  // The entry records of the unlock record hold versions of their own.
  for (const std::size_t offset : {std::size_t{25}, std::size_t{61}, std::size_t{75}}) {
    SCOPED_TRACE("unlock entry version at " + std::to_string(offset));
    const Bytes bytes = WithInt(Fixture("unlock_record_v1.hex"), offset, 2);
    BinaryReader reader(bytes);
    EXPECT_THROW(S::ReadUnlockRecord(reader), BinaryReadException);
  }
  // A pair read on its own begins with a version, here 2, which is refused although both values
  // follow. The pairs in a profile's collection maps have no such int, as the field matrix test
  // shows.
  BinaryWriter pair;
  pair.WriteInt32(2);
  pair.WriteInt32(1);
  pair.WriteInt32(2);
  BinaryReader pairReader(pair.Bytes());
  EXPECT_THROW(S::ReadIntPair(pairReader), BinaryReadException);
}

TEST(SaveRecordVersionTest, AnotherHeaderIsRefusedNamingBoth) {
  struct Case {
    const char* file;
    const RecordKind* kind;
    const char* expected;
  };
  const Case kCases[] = {
      {"save_game_v2.hex", &kSaveGame, "deposits.savegame"},
      {"slot_info_v1.hex", &kSlotInfo, "deposits.slotinfo"},
      {"profile_v9.hex", &kProfile, "deposits.profile"},
      {"unlock_record_v1.hex", &kUnlocks, "deposits.unlocks"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    Bytes bytes = Fixture(c.file);
    // Byte 0 is the length of the header text, so byte 1 is its first letter. Changing one letter
    // keeps the length, and the reader gets a complete but different header.
    bytes[1] = 'D';  // "Deposits..."
    BinaryReader reader(bytes);
    try {
      c.kind->read(reader);
      ADD_FAILURE() << "another header was read";
    } catch (const BinaryReadException& e) {
      // c.expected + 1 skips the first letter, so the message must contain "Deposits.profile",
      // expected "deposits.profile", each name in its quotes.
      EXPECT_THAT(e.what(), HasSubstr("\"D" + std::string(c.expected + 1) + "\", expected \"" +
                                      c.expected + "\""));
    }
    // Each reads only its own kind: a profile is not a saved game.
    if (c.kind != &kSaveGame) {
      const Bytes otherBytes = Fixture(c.file);
      BinaryReader other(otherBytes);
      EXPECT_THROW(kSaveGame.read(other), BinaryReadException);
    }
  }

  // A damaged file may hold anything where the header stands: the message shows a little of it.
  BinaryWriter w;
  w.WriteString(std::string(100000, '\x01'));
  BinaryReader reader(w.Bytes());
  try {
    S::ReadProfile(reader);
    ADD_FAILURE() << "another header was read";
  } catch (const BinaryReadException& e) {
    // An escaped byte takes four characters, so the limit leaves room for fewer than 100 of the
    // 100000 bytes in the message.
    EXPECT_LT(std::string(e.what()).size(), 400u);
    // The doubled backslashes look for the escaped text \x01 in the message, not for the control
    // character itself.
    EXPECT_THAT(e.what(), HasSubstr("\\x01\\x01"));
  }
}

// Each case cuts a valid record just before a list count and appends a false count with nothing
// after it. The cut positions follow the stored layout, so a field added in front of one of these
// lists moves them.
TEST(SaveRecordCountTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsRead) {
  struct Case {
    const char* name;
    Bytes bytes;
    const RecordKind* kind;
  };
  Bytes profile = Fixture("profile_v1.hex");
  // ClaimedIdsA is the last field of version 1, which is why that fixture is used: its count and
  // two ids are the final 12 bytes.
  profile.resize(profile.size() - 12);  // drop ClaimedIdsA: count 2 and two ids
  // Grows the prefix by four bytes and writes count into them. The prefix is passed by value, so
  // the same base serves all three counts.
  const auto withCount = [](Bytes prefix, int32_t count) {
    const std::size_t at = prefix.size();  // before the resize: argument order is unspecified
    prefix.resize(at + 4);
    return WithInt(prefix, at, count);
  };
  Bytes unlocks = Fixture("unlock_record_v1.hex");
  unlocks.resize(21);  // header and version
  Bytes suspended = Fixture("suspended_level_v1.hex");
  suspended.resize(16);  // version and three values
  Bytes bundle = Fixture("profile_bundle_v2.hex");
  // The version, the bundle time and the embedded profile come before the count of named saves.
  // The profile's length is taken from its own fixture, so the two fixtures must hold the same
  // profile form.
  const std::size_t namedSavesAt = 4 + 8 + Fixture("profile_v9.hex").size();
  bundle.resize(namedSavesAt);
  // A negative count, the largest int32, whose product with an element size overflows 32 bits, and
  // 16777216, which is harmless as a number but far beyond the bytes left.
  for (const int32_t count : {-1, 0x7fffffff, 1 << 24}) {
    SCOPED_TRACE(count);
    const Case kCases[] = {
        {"profile ids", withCount(profile, count), &kProfile},
        {"seed bests", withCount(unlocks, count), &kUnlocks},
        {"suspended commands", withCount(suspended, count), &kSuspended},
        {"bundle saves", withCount(bundle, count), &kBundle},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      BinaryReader reader(c.bytes);
      EXPECT_THROW(c.kind->read(reader), BinaryReadException);
    }
  }

  // A collection key stored twice.
  BinaryWriter w;
  w.WriteString(S::ProfileHeader);
  // Version 6 is the first to store CollectionStates and does not have FlagE yet, hence seven
  // flags below.
  w.WriteInt32(6);
  w.WriteInt64(0);
  for (int i = 0; i < 7; ++i) w.WriteBool(false);
  for (int i = 0; i < 2; ++i) w.WriteInt32(0);  // two empty text lists
  for (int i = 0; i < 3; ++i) w.WriteInt32(0);  // the progress counters
  w.WriteInt32(0);                              // ClaimedIdsA
  w.WriteInt32(2);                              // CollectionStates: key 4 twice
  for (int i = 0; i < 2; ++i) {
    w.WriteInt32(4);
    w.WriteInt32(0);
  }
  // An empty IdsD, then SmallValue as a byte. The record is complete, so the repeated key is what
  // makes the read fail and not an early end of the data.
  w.WriteInt32(0);
  w.WriteByte(0);
  BinaryReader twice(w.Bytes());
  EXPECT_THROW(S::ReadProfile(twice), BinaryReadException);
}

// The names belong to the saves by position, so both lists need the same length. The writer
// reports uneven lists as the caller's error with std::invalid_argument, while the reader reports
// them as bad data with BinaryReadException.
TEST(ProfileBundleRecordTest, NamesAndSlotNumbersPairUpWithTheirSaves) {
  ProfileBundle bundle;
  bundle.NamedSaves.resize(2);
  bundle.SaveNames = {"one"};
  BinaryWriter writer;
  EXPECT_THROW(S::WriteProfileBundle(writer, bundle), std::invalid_argument);

  // A bundle from outside that does not pair up is refused, not applied out of range.
  BinaryWriter w;
  // Written by hand because WriteProfileBundle refuses to produce such bytes: version 2, a zero
  // time, a profile and one named save.
  w.WriteInt32(2);
  w.WriteInt64(0);
  S::WriteProfile(w, SaveProfile());
  w.WriteInt32(1);
  S::WriteSaveGame(w, SaveGame());
  w.WriteInt32(0);  // no names
  // The remaining lists are empty and the flag is false, which leaves the missing name as the
  // mismatch.
  w.WriteInt32(0);
  w.WriteInt32(0);
  w.WriteInt32(0);
  w.WriteBool(false);
  BinaryReader reader(w.Bytes());
  EXPECT_THROW(S::ReadProfileBundle(reader), BinaryReadException);
}

// Every table printed: a change to any of them, which changes the stored bytes, is caught here
// and has to be made deliberately, with a new version where old records must still read.
TEST(SaveRecordLayoutTest, EveryTableMatchesTheGoldenLayout) {
  // This text is part of the comparison, so a change to its wording also requires the golden file
  // to be rewritten.
  const std::string header =
      "# The stored layouts of the save records (save_record_serializer.cpp and\n"
      "# save_record_serializer_profile.cpp): per table the record (its header, its version and\n"
      "# the versions it reads), then its fields in stored order with their types and the\n"
      "# versions that hold them. A record without a version of its own is stored in the version\n"
      "# of the record it is in. The simulation's records have their own file,\n"
      "# simulation/campaign/testdata/record_layouts.txt.\n"
      "# Printed and compared by SaveRecordLayoutTest. After a deliberate change, rewrite it with\n"
      "# DEPOSITS_UPDATE_GOLDEN=1 build/test/frontend/core/frontend_core_test\n"
      "# --gtest_filter='SaveRecordLayoutTest.*' and review the diff.\n"
      "\n";
  // An empty result means that the file matches; otherwise the text becomes the failure message.
  const std::string mismatch = ::testing_support::GoldenFileMismatch(
      "frontend/core/testdata/save_record_layouts.txt", header + S::Layout());
  EXPECT_TRUE(mismatch.empty()) << mismatch;
}

}  // namespace
}  // namespace frontend
