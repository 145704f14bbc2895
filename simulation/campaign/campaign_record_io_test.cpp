/*
 * Reads hex fixtures of stored campaigns and save sections, compares the result with known values
 * and writes it again, expecting the current fixture's bytes. Records of older versions are first
 * compared without the fields they lack; the campaigns are then filled up by hand and must also
 * give the current bytes. Further tests patch a version, a count or an index into a good record,
 * or cut it short, and expect BinaryReadException. Those patches use offsets worked out from the
 * fixtures' contents, so a changed fixture or field order needs new offsets. The last test
 * compares the printed layout with a golden file.
 */
#include "simulation/campaign/campaign_record_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/model/binary_record_io.h"
#include "testing/byte_fixtures/golden_file.h"
#include "testing/byte_fixtures/hex_fixture.h"

namespace simulation {
namespace {

using ::testing::HasSubstr;
using Bytes = std::vector<uint8_t>;

Bytes Fixture(const std::string& name) {
  return ::testing_support::ReadHexFixture("simulation/campaign/testdata/" + name);
}

// Each call runs the callback on a writer of its own, so the result holds that one record from
// offset 0 and can be compared with a whole fixture.
template <typename Write>
Bytes Written(Write write) {
  BinaryWriter writer;
  write(writer);
  return writer.TakeBytes();
}

Bytes WrittenCampaign(const Campaign& c) {
  return Written([&](BinaryWriter& w) { CampaignRecordIO::WriteCampaign(w, c); });
}

Bytes WrittenSection(const SaveSection& s) {
  return Written([&](BinaryWriter& w) { CampaignRecordIO::WriteSaveSection(w, s); });
}

// The campaign of campaign_body.hex, field by field; withRunningState: the fields version 3
// adds, as campaign_v3.hex holds them, else as a new campaign has them.
void ExpectFixtureCampaign(const Campaign& c, bool withRunningState) {
  EXPECT_EQ(c.Name, "Lowlands");
  // Asserted because the next lines index the list. ASSERT leaves only this function, so the
  // calling test goes on after a failure here.
  ASSERT_EQ(c.Participants.size(), 2u);
  const Participant& lena = *c.Participants[0];
  EXPECT_EQ(lena.Name, "Lena");
  EXPECT_EQ(lena.Money(), 5000);
  EXPECT_EQ(lena.ExtraValue, 7);
  EXPECT_EQ(lena.ExtensionsLeft, 2);
  EXPECT_TRUE(lena.ExtensionUsed);
  EXPECT_EQ(lena.LevelIndex, 0);
  EXPECT_EQ(lena.LastLevelNumber, 3);
  // Exact comparison works for this float and for the -3 below: both have an exact binary form, so
  // no rounding can creep in between the bytes and the literal.
  EXPECT_EQ(lena.LastResult, 1250.5f);
  EXPECT_EQ(lena.Share, 12);
  EXPECT_FALSE(lena.IsOut);
  EXPECT_EQ(lena.LoanUnits, 1);
  EXPECT_EQ(lena.OwnedItems, (std::vector<std::string>{"drill", "pump_2"}));
  EXPECT_EQ(lena.ArtifactCounts, (std::map<std::string, int32_t>{{"lamp", 1}, {"relic", 2}}));
  EXPECT_EQ(lena.AcceptedOffers, (std::vector<int32_t>{0, 2}));
  const Participant& other = *c.Participants[1];
  // The literal is split after \xbc because a hex escape takes in every hex digit that follows:
  // unsplit, the c of "ck" would become part of it.
  EXPECT_EQ(other.Name,
            "Br\xc3\xbc"
            "ck");
  EXPECT_EQ(other.Money(), -250);
  EXPECT_EQ(other.LevelIndex, -1);
  EXPECT_FALSE(other.HasLevel());
  EXPECT_EQ(other.LastResult, -3.0f);
  EXPECT_TRUE(other.IsOut);
  EXPECT_TRUE(other.ArtifactCounts.empty());

  ASSERT_EQ(c.Levels.size(), 1u);
  const CampaignLevel& level = c.Levels[0];
  EXPECT_EQ(level.Number, 1);
  // Raw values with 16 fraction bits: 0x00028000 is 2.5 and -0x00010000 is -1, so a fraction and a
  // sign are both covered.
  EXPECT_EQ(level.Position.X.raw, 0x00028000);
  EXPECT_EQ(level.Position.Y.raw, -0x00010000);
  EXPECT_EQ(level.StageKey, "hills");
  EXPECT_EQ(level.Seed, 0x0123456789abcdefu);
  EXPECT_EQ(level.Price, 1500);
  // This optional is empty while CompletedRound, just below, holds a value, so both forms of a
  // stored optional are read.
  EXPECT_EQ(level.OptionalValue, std::nullopt);
  EXPECT_EQ(level.CompletedRound, 2);
  EXPECT_EQ(level.OwnerName, "Lena");
  EXPECT_EQ(level.ValueD, 40);
  EXPECT_TRUE(level.Flag);
  EXPECT_EQ(level.IsIntro, false);

  EXPECT_EQ(c.RoundValues, (std::vector<int32_t>{15, 0, 20}));
  ASSERT_EQ(c.Offers.size(), 1u);
  EXPECT_EQ(c.Offers[0].TemplateId, "loan_low");
  EXPECT_EQ(c.Offers[0].Draw.raw, 0x8000);
  ASSERT_EQ(c.Offers[0].EffectDraws.size(), 2u);
  EXPECT_EQ(c.Offers[0].EffectDraws[1].raw, 0xC000);
  EXPECT_EQ(c.Offers[0].Variant, 1);
  ASSERT_EQ(c.ArtifactDeals.size(), 1u);
  EXPECT_EQ(c.ArtifactDeals[0].ToString(), "sells relic for 1200 (Marta)");
  EXPECT_EQ(c.DrawnRoundValue, -1);
  EXPECT_EQ(c.Seed, 0x1122334455667788u);
  EXPECT_EQ(c.InitialSeed, 42u);
  EXPECT_EQ(c.Round, 3);
  EXPECT_TRUE(c.LevelInProgress);
  EXPECT_FALSE(c.SideEventDone);
  EXPECT_TRUE(c.HoldsEarlierStageArtifact);
  EXPECT_EQ(c.DebtPeriods, 1);
  EXPECT_EQ(c.LatestOpenLevelNumber, -1);
  // The fixtures hold no statistics record; KeepsTheAccumulatedStatistics covers a campaign that
  // has one.
  EXPECT_EQ(c.Statistics, nullptr);
  if (!withRunningState) {
    EXPECT_TRUE(c.PendingEvents.empty());
    EXPECT_FALSE(c.SkipNextAdvance);
    EXPECT_EQ(c.CachedStartMoney, std::nullopt);
    return;
  }
  EXPECT_TRUE(c.SkipNextAdvance);
  EXPECT_EQ(c.CachedStartMoney, 7500);
  ASSERT_EQ(c.PendingEvents.size(), 2u);
  // Compared by address: the event must point at the participant object this campaign owns, found
  // again through the stored index, not at an equal copy.
  EXPECT_EQ(c.PendingEvents[0].Participant, &lena);
  EXPECT_EQ(c.PendingEvents[0].Kind, CampaignEventKind::MajorityReached);
  EXPECT_EQ(c.PendingEvents[0].Value, -1);
  EXPECT_EQ(c.PendingEvents[1].Participant, nullptr);
  EXPECT_EQ(c.PendingEvents[1].Kind, CampaignEventKind::ParticipantWon);
  EXPECT_EQ(c.PendingEvents[1].Value, 2);
}

TEST(CampaignRecordTest, ReadsEveryVersionAndWritesVersionThree) {
  const Bytes v3 = Fixture("campaign_v3.hex");
  BinaryReader reader(v3);
  const auto campaign = CampaignRecordIO::ReadCampaign(reader);
  // A reader that stopped short of the last field could still return plausible values; the check
  // that no bytes are left catches it.
  EXPECT_TRUE(reader.AtEnd());
  ExpectFixtureCampaign(*campaign, /*withRunningState=*/true);
  EXPECT_EQ(campaign->FinalRoundValue, 30);
  // Writing the campaign back also covers stored fields the comparison above does not name.
  EXPECT_EQ(WrittenCampaign(*campaign), v3);

  // The older versions are the same campaign without the fields they lack; once those are set
  // as they were, the campaign writes the current bytes.
  struct Case {
    const char* file;
    int32_t finalRoundValue;
  };
  for (const Case& c : {Case{"campaign_v2.hex", 30}, Case{"campaign_v1.hex", -1}}) {
    SCOPED_TRACE(c.file);
    const Bytes old = Fixture(c.file);
    BinaryReader oldReader(old);
    const auto back = CampaignRecordIO::ReadCampaign(oldReader);
    EXPECT_TRUE(oldReader.AtEnd());
    ExpectFixtureCampaign(*back, /*withRunningState=*/false);
    EXPECT_EQ(back->FinalRoundValue, c.finalRoundValue);
    // Version 2 already holds 30, so this changes nothing there; for version 1 it replaces the -1
    // that stands in for the field the record lacks.
    back->FinalRoundValue = 30;
    back->SkipNextAdvance = true;
    back->CachedStartMoney = 7500;
    // The event has to name a participant of this campaign. A pointer into the campaign read from
    // version 3 would not be found in the list and the writer would throw.
    back->PendingEvents.push_back(
        {back->Participants[0].get(), CampaignEventKind::MajorityReached, -1});
    back->PendingEvents.push_back({nullptr, CampaignEventKind::ParticipantWon, 2});
    EXPECT_EQ(WrittenCampaign(*back), v3);
  }
}

// The events name the participants 2, 0 and 2, out of list order and with one repeated, so a
// reader that matched events to participants by position would fail.
TEST(CampaignRecordTest, PendingEventsKeepTheirParticipantAndOrder) {
  Campaign c;
  c.Participants.push_back(std::make_unique<Participant>("Lena"));
  c.Participants.push_back(std::make_unique<Participant>("Marta"));
  c.Participants.push_back(std::make_unique<Participant>("Ole"));
  c.PendingEvents.push_back({c.Participants[2].get(), CampaignEventKind::ParticipantEliminated, 1});
  c.PendingEvents.push_back({c.Participants[0].get(), CampaignEventKind::DebtLimitReached, -1});
  c.PendingEvents.push_back({c.Participants[2].get(), CampaignEventKind::PlayerWon, 0});
  const Bytes bytes = WrittenCampaign(c);
  BinaryReader reader(bytes);
  const auto back = CampaignRecordIO::ReadCampaign(reader);
  ASSERT_EQ(back->PendingEvents.size(), 3u);
  EXPECT_EQ(back->PendingEvents[0].Participant, back->Participants[2].get());
  EXPECT_EQ(back->PendingEvents[0].Kind, CampaignEventKind::ParticipantEliminated);
  EXPECT_EQ(back->PendingEvents[0].Value, 1);
  EXPECT_EQ(back->PendingEvents[1].Participant, back->Participants[0].get());
  EXPECT_EQ(back->PendingEvents[2].Participant, back->Participants[2].get());
  EXPECT_EQ(back->CachedStartMoney, std::nullopt);

  // An event about someone outside the campaign cannot be stored by index.
  Participant stranger("Stranger");
  c.PendingEvents.push_back({&stranger, CampaignEventKind::MajorityReached, -1});
  // Index -1 is taken by events without a participant, so storing the stranger that way would lose
  // who was meant; the writer throws instead.
  EXPECT_THROW(WrittenCampaign(c), std::invalid_argument);
}

TEST(CampaignRecordTest, KeepsTheAccumulatedStatistics) {
  Campaign c;
  c.Participants.push_back(std::make_unique<Participant>("Lena"));
  c.Statistics = std::make_shared<LevelStatistics>();
  c.Statistics->LastArtifactKey = "lamp";
  // Raw 5 and -7 lie far below one whole unit, so a conversion through whole numbers on the way
  // would lose them.
  c.Statistics->MoneyByPeriod = {FixedQ32::FromRaw(5), FixedQ32::FromRaw(-7)};
  const Bytes bytes = WrittenCampaign(c);
  BinaryReader reader(bytes);
  const auto back = CampaignRecordIO::ReadCampaign(reader);
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_NE(back->Statistics, nullptr);
  EXPECT_EQ(back->Statistics->LastArtifactKey, "lamp");
  EXPECT_EQ(back->Statistics->MoneyByPeriod, c.Statistics->MoneyByPeriod);
  EXPECT_EQ(WrittenCampaign(*back), bytes);
}

// The version 4 section serves as the model for the older ones: the loop takes away what each
// version lacks and compares whole sections.
TEST(SaveSectionRecordTest, ReadsEveryVersionAndWritesVersionFour) {
  const Bytes v4 = Fixture("save_section_v4.hex");
  BinaryReader reader(v4);
  const SaveSection current = CampaignRecordIO::ReadSaveSection(reader);
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_EQ(current.Entries.size(), 1u);
  EXPECT_EQ(current.Entries[0].Id, 7);
  EXPECT_EQ(current.Entries[0].Texts, (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(current.Entries[0].Items, (std::vector<IntFieldsRecord>{{1, 2, 3, 4}}));
  EXPECT_EQ(current.Entries[0].Text, "note");
  EXPECT_EQ(current.Entries[0].IntList, (std::vector<int32_t>{9, -9}));
  ASSERT_EQ(current.Offers.size(), 1u);
  EXPECT_EQ(current.Offers[0], (StoredOffer{3, 0x8000, 1, {0x10000}, "tpl"}));
  EXPECT_EQ(WrittenSection(current), v4);

  // Each older version is the same section without the fields it lacks.
  struct Case {
    const char* file;
    bool sectionValueE;
    bool entryValueE;
  };
  for (const Case& c :
       {Case{"save_section_v3.hex", true, true}, Case{"save_section_v2.hex", false, true},
        Case{"save_section_v1.hex", false, false}}) {
    SCOPED_TRACE(c.file);
    SaveSection expected = current;
    // Offers and IntList came with version 4, so they are missing from each of the three older
    // files; the two flags cover what differs among those.
    expected.Offers.clear();
    expected.Entries[0].IntList.clear();
    // The entry's ValueE came with version 2 and the section's with version 3. Version 2 therefore
    // keeps one and loses the other, which shows the two are gated separately.
    if (!c.sectionValueE) expected.ValueE = 0;
    if (!c.entryValueE) expected.Entries[0].ValueE = 0;
    const Bytes old = Fixture(c.file);
    BinaryReader oldReader(old);
    EXPECT_EQ(CampaignRecordIO::ReadSaveSection(oldReader), expected);
    EXPECT_TRUE(oldReader.AtEnd());
  }
}

// Overwrites the first four bytes, where both records keep their version, lowest byte first; the
// input needs at least four. The cast to unsigned makes negative versions shift as plain bits: -4
// becomes fc ff ff ff. The argument is a copy, so the caller's bytes stay as they were.
Bytes WithVersion(Bytes bytes, int32_t version) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(version) >> (8 * i));
  return bytes;
}

TEST(CampaignRecordTest, RefusesUnsupportedVersionsBeforeReadingFurther) {
  struct Case {
    const char* file;
    int32_t version;
    const char* range;
  };
  // The values sit directly outside each accepted range (0 and 4, 0 and 5) and far from it, with
  // negative ones to catch a check of the upper bound alone.
  for (const Case& c :
       {Case{"campaign_v3.hex", 0, "1..3"}, Case{"campaign_v3.hex", 4, "1..3"},
        Case{"campaign_v3.hex", -1, "1..3"}, Case{"campaign_v3.hex", 0x7fffffff, "1..3"},
        Case{"save_section_v4.hex", 0, "1..4"}, Case{"save_section_v4.hex", 5, "1..4"},
        Case{"save_section_v4.hex", -4, "1..4"}}) {
    SCOPED_TRACE(std::string(c.file) + " version " + std::to_string(c.version));
    const Bytes bytes = WithVersion(Fixture(c.file), c.version);
    BinaryReader reader(bytes);
    try {
      if (std::string(c.file).starts_with("campaign")) {
        CampaignRecordIO::ReadCampaign(reader);
      } else {
        CampaignRecordIO::ReadSaveSection(reader);
      }
      ADD_FAILURE() << "read an unsupported version";
    } catch (const BinaryReadException& e) {
      EXPECT_THAT(e.what(),
                  HasSubstr("version " + std::to_string(c.version) + " not in " + c.range));
      // Four bytes read means the version alone was consumed before the refusal.
      EXPECT_EQ(reader.Position(), 4u);
    }
  }
}

TEST(CampaignRecordTest, RefusesEveryTruncationAndHostileCounts) {
  for (const char* file : {"campaign_v3.hex", "campaign_v2.hex", "campaign_v1.hex",
                           "save_section_v4.hex", "save_section_v1.hex"}) {
    SCOPED_TRACE(file);
    const Bytes whole = Fixture(file);
    const bool campaign = std::string(file).starts_with("campaign");
    // The full size is left out because it reads correctly. Each shorter prefix must throw, so no
    // trailing byte of a record may be optional.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      BinaryReader reader(std::span(whole.data(), size));
      // The two readers return different types, which the conditional operator cannot join;
      // casting both sides to void gives it one type.
      EXPECT_THROW(campaign ? (void)CampaignRecordIO::ReadCampaign(reader)
                            : (void)CampaignRecordIO::ReadSaveSection(reader),
                   BinaryReadException)
          << "prefix of " << size << " bytes";
    }
  }

  // The participant count of campaign_v3.hex is at offset 4 + 9; a count beyond the bytes left
  // and a negative one are refused before any participant is read.
  for (const int32_t count : {-1, 0x7fffffff, 1 << 20}) {
    SCOPED_TRACE(count);
    // Offset 13 follows from the 4 version bytes, 1 length byte and the 8 letters of "Lowlands".
    // Another campaign name in the fixture would move it.
    Bytes bytes = Fixture("campaign_v3.hex");
    for (int i = 0; i < 4; ++i)
      bytes[13 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    BinaryReader reader(bytes);
    EXPECT_THROW(CampaignRecordIO::ReadCampaign(reader), BinaryReadException);
  }

  // The pending events close campaign_v3.hex: their count 28 bytes before the end, then two
  // events of participant index, kind and value. A count beyond the bytes left, a participant
  // index outside the list and an unknown kind are refused.
  struct Damage {
    const char* name;
    // Counted back from the end: two events of 12 bytes and the count before them make 28. The
    // first event's index is at 24 and its kind at 20, the second's at 12 and 8.
    std::size_t fromEnd;
    int32_t value;
  };
  // Index 2 is the first one past the two participants, and -2 the first below the -1 that means
  // none. A kind has no such marker, so -1 is refused there.
  for (const Damage& d : {Damage{"event count", 28, 0x7fffffff}, Damage{"event count", 28, -2},
                          Damage{"participant index", 24, 2}, Damage{"participant index", 12, -2},
                          Damage{"event kind", 20, 6}, Damage{"event kind", 8, -1}}) {
    SCOPED_TRACE(std::string(d.name) + " " + std::to_string(d.value));
    Bytes bytes = Fixture("campaign_v3.hex");
    for (int i = 0; i < 4; ++i) {
      bytes[bytes.size() - d.fromEnd + static_cast<std::size_t>(i)] =
          static_cast<uint8_t>(static_cast<uint32_t>(d.value) >> (8 * i));
    }
    BinaryReader reader(bytes);
    EXPECT_THROW(CampaignRecordIO::ReadCampaign(reader), BinaryReadException);
  }

  // An artifact key stored twice is damage, not a table.
  Participant p("Lena");
  p.ArtifactCounts = {{"lamp", 1}};
  BinaryWriter writer;
  CampaignRecordIO::WriteParticipant(writer, p);
  Bytes bytes = writer.TakeBytes();
  // Replace the table (count 1, "lamp", 1) and the empty offer list with a table of two "lamp".
  bytes.resize(bytes.size() - (4 + 5 + 4 + 4));
  // A count of 2, the key with 1, the same key with 3, and an empty offer list. Apart from the
  // repeated key the record is well formed and complete, so the exception cannot come from a short
  // read.
  const Bytes twice = {2, 0,   0,   0,   4,   'l', 'a', 'm', 'p', 1, 0, 0, 0,
                       4, 'l', 'a', 'm', 'p', 3,   0,   0,   0,   0, 0, 0, 0};
  bytes.insert(bytes.end(), twice.begin(), twice.end());
  BinaryReader reader(bytes);
  EXPECT_THROW(CampaignRecordIO::ReadParticipant(reader), BinaryReadException);
}

// Every table printed: a change to any of them, which changes the stored bytes, is caught here
// and has to be made deliberately, with a new version where old records must still read.
TEST(CampaignRecordLayoutTest, EveryTableMatchesTheGoldenLayout) {
  // This text is part of the comparison, so editing it calls for a rewritten golden file just as a
  // changed table does.
  const std::string header =
      "# The stored layouts of the campaign records (campaign_record_io.cpp): per table the\n"
      "# record (its header, its version and the versions it reads), then its fields in stored\n"
      "# order with their types and the versions that hold them. A record without a version of\n"
      "# its own is stored in the version of the record it is in.\n"
      "# Printed and compared by CampaignRecordLayoutTest. After a deliberate change, rewrite it\n"
      "# with DEPOSITS_UPDATE_GOLDEN=1 build/test/simulation/campaign/simulation_campaign_test\n"
      "# --gtest_filter='CampaignRecordLayoutTest.*' and review the diff.\n"
      "\n";
  const std::string mismatch = ::testing_support::GoldenFileMismatch(
      "simulation/campaign/testdata/record_layouts.txt", header + CampaignRecordIO::Layout());
  EXPECT_TRUE(mismatch.empty()) << mismatch;
}

}  // namespace
}  // namespace simulation
