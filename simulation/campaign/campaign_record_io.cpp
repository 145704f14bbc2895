/*
 * Turns campaigns, single participants and save sections into binary records and back. One table
 * per record type serves both directions, so each field is stated once, and tables nest through
 * TableCodec. Two lists have hand-written codecs instead: the artifact counts, which refuse a
 * repeated key, and the pending events, whose participant pointers are stored as indexes. Damage
 * found by these two ends in BinaryReadException. A field added later carries the version that
 * introduced it, and a record older than that leaves the field at the new object's default.
 */
#include "simulation/campaign/campaign_record_io.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/save_field_codecs.h"
#include "simulation/model/binary_record_codecs.h"

namespace simulation {
namespace {

// An IntFieldsRecord is four int32, a pending event three, an artifact count entry a key of at
// least its length byte and an int32.
constexpr std::size_t kIntFieldsRecordBytes = 16;
constexpr std::size_t kPendingEventBytes = 12;
// The smallest entry has an empty key: 1 length byte and 4 bytes of count, 5 in all.
constexpr std::size_t kArtifactCountBytes = 1 + 4;
// The reader accepts a kind by this range alone, which works because the enum's values run from 0
// to 5 without a gap. A kind added after DebtLimitReached must become the new upper bound, or the
// reader would refuse events that the writer had stored.
constexpr int32_t kLowestEventKind = static_cast<int32_t>(CampaignEventKind::PlayerEliminated);
constexpr int32_t kHighestEventKind = static_cast<int32_t>(CampaignEventKind::DebtLimitReached);

// An int count, then per entry its key and its count. A key stored twice is damage: the reader
// refuses it, naming the participant read before.
struct ArtifactCountsCodec {
  // Written by hand, so it has to be changed together with Write and Read; nothing here derives it
  // from them.
  static std::string Type() { return "counted<text key, int32 count>"; }
  static void Write(BinaryWriter& w, const Participant& p) {
    WriteSaveCount(w, p.ArtifactCounts.size());
    for (const auto& [key, count] : p.ArtifactCounts) {
      w.WriteString(key);
      w.WriteInt32(count);
    }
  }
  // Adds to the map without clearing it, so the participant must start with no artifact counts: a
  // key already held would be refused like a repeated one.
  static void Read(BinaryReader& r, Participant& p) {
    const int32_t entries = r.ReadCount(kArtifactCountBytes);
    for (int32_t i = 0; i < entries; ++i) {
      std::string key = r.ReadString();
      const int32_t count = r.ReadInt32();
      // emplace leaves an existing entry alone and reports false. Without the test, a record with
      // "lamp" 1 and then "lamp" 2 would silently keep the 1.
      if (!p.ArtifactCounts.emplace(key, count).second) {
        throw BinaryReadException("participant " + p.Name + " holds the artifact key " + key +
                                  " twice");
      }
    }
  }
};

// A queued event refers to its participant by the participant's index in the campaign, -1 for
// none: an int count, then per event that index, its kind and its value (int32 each).
struct PendingEventsCodec {
  static std::string Type() { return "counted<int32 index, int32 kind, int32 value>"; }
  static void Write(BinaryWriter& w, const Campaign& campaign) {
    WriteSaveCount(w, campaign.PendingEvents.size());
    for (const CampaignEvent& event : campaign.PendingEvents) {
      int32_t index = -1;
      // An event without a participant skips the search and keeps -1, which the reader turns back
      // into null.
      if (event.Participant != nullptr) {
        for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
          // Participants are matched by address, not by name, so two of the same name stay
          // distinct. Each is owned by one unique_ptr, so at most one index matches.
          if (campaign.Participants[i].get() == event.Participant) index = static_cast<int32_t>(i);
        }
        // A participant that is not in the list must not fall through as -1, since the event would
        // then read back as naming nobody. The count and any earlier events have already gone to
        // the writer when this throws, so the caller must discard that output.
        if (index < 0) {
          throw std::invalid_argument("a pending event names " + event.Participant->Name +
                                      ", who is not a participant of the campaign");
        }
      }
      w.WriteInt32(index);
      w.WriteInt32(static_cast<int32_t>(event.Kind));
      w.WriteInt32(event.Value);
    }
  }
  // Needs campaign.Participants to be filled already, as every index is checked against that list
  // and resolved in it.
  static void Read(BinaryReader& r, Campaign& campaign) {
    const int32_t count = r.ReadCount(kPendingEventBytes);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t index = r.ReadInt32();
      const int32_t kind = r.ReadInt32();
      const int32_t value = r.ReadInt32();
      // The size is cast to a signed type because a comparison with the unsigned size would turn
      // -1 into a huge number and refuse it. With 2 participants, -1, 0 and 1 pass, while -2 and 2
      // throw.
      if (index < -1 || index >= static_cast<int64_t>(campaign.Participants.size())) {
        throw BinaryReadException("a pending event names participant " + std::to_string(index) +
                                  " of " + std::to_string(campaign.Participants.size()));
      }
      // Checked before the cast below, which would accept any int32 and produce an event kind
      // without a name.
      if (kind < kLowestEventKind || kind > kHighestEventKind) {
        throw BinaryReadException("a pending event has the unknown kind " + std::to_string(kind));
      }
      CampaignEvent event;
      // The event borrows the pointer; the campaign's Participants keep ownership. The event must
      // not outlive its participant there.
      event.Participant =
          index < 0 ? nullptr : campaign.Participants[static_cast<std::size_t>(index)].get();
      event.Kind = static_cast<CampaignEventKind>(kind);
      event.Value = value;
      // Appending in stored order keeps the queue first in, first out across a save.
      campaign.PendingEvents.push_back(event);
    }
  }
};

// Serves both a participant inside a campaign and one stored alone, so a change here affects both
// forms. Name stands ahead of ArtifactCounts, whose error message uses it. Money goes through its
// accessors, so a loaded amount passes through SetMoney like any other. AcceptedOffers holds offer
// numbers, which are looked up among the campaign's Offers when a level is configured.
constexpr auto kParticipantTable = SaveTable<Participant>(
    {"participant", "", 1, 1, false},
    {
        Field<&Participant::Name, TextCodec>("Name"),
        PropertyField<Participant, &Participant::Money, &Participant::SetMoney, IntCodec>("Money"),
        Field<&Participant::ExtraValue, IntCodec>("ExtraValue"),
        Field<&Participant::ExtensionsLeft, IntCodec>("ExtensionsLeft"),
        Field<&Participant::ExtensionUsed, BoolCodec>("ExtensionUsed"),
        Field<&Participant::LevelIndex, IntCodec>("LevelIndex"),
        Field<&Participant::LastLevelNumber, IntCodec>("LastLevelNumber"),
        Field<&Participant::LastResult, FloatCodec>("LastResult"),
        Field<&Participant::Share, IntCodec>("Share"),
        Field<&Participant::IsOut, BoolCodec>("IsOut"),
        Field<&Participant::LoanUnits, IntCodec>("LoanUnits"),
        Field<&Participant::OwnedItems, TextListCodec>("OwnedItems"),
        RecordField<Participant, ArtifactCountsCodec>("ArtifactCounts"),
        Field<&Participant::AcceptedOffers, IntListCodec>("AcceptedOffers"),
    });

// Defined ahead of the level table, which takes it as a template argument; the same order holds
// for every nested table below.
constexpr auto kFixedVector2Table =
    SaveTable<FixedVector2>({"fixed vector", "", 1, 1, false},  // its FixedQ16 raw values
                            {
                                Field<&FixedVector2::X, FixedQ16Codec>("X"),
                                Field<&FixedVector2::Y, FixedQ16Codec>("Y"),
                            });

// The optional fields keep "no value" apart from a stored zero or false: an empty CompletedRound
// is a slot not yet released, which a plain int could not express. The owner is kept as a name, so
// slots can be read without resolving a participant.
constexpr auto kCampaignLevelTable = SaveTable<CampaignLevel>(
    {"campaign level", "", 1, 1, false},
    {
        Field<&CampaignLevel::Number, IntCodec>("Number"),
        Field<&CampaignLevel::StageIndex, IntCodec>("StageIndex"),
        Field<&CampaignLevel::Position, TableCodec<kFixedVector2Table>>("Position"),
        Field<&CampaignLevel::StageKey, TextCodec>("StageKey"),
        Field<&CampaignLevel::Seed, UInt64Codec>("Seed"),
        Field<&CampaignLevel::Price, IntCodec>("Price"),
        Field<&CampaignLevel::OptionalValue, OptionalIntCodec>("OptionalValue"),
        Field<&CampaignLevel::CompletedRound, OptionalIntCodec>("CompletedRound"),
        Field<&CampaignLevel::OwnerName, TextCodec>("OwnerName"),
        Field<&CampaignLevel::ValueA, IntCodec>("ValueA"),
        Field<&CampaignLevel::ValueB, IntCodec>("ValueB"),
        Field<&CampaignLevel::ValueC, IntCodec>("ValueC"),
        Field<&CampaignLevel::ValueD, IntCodec>("ValueD"),
        Field<&CampaignLevel::Flag, BoolCodec>("Flag"),
        Field<&CampaignLevel::IsIntro, OptionalBoolCodec>("IsIntro"),
    });

// Holds the draws and the template's id, not the resulting modifiers. Those are made anew from the
// definition's template when a level is configured, so an offer whose template has since gone
// still loads but then changes nothing. Number must survive unchanged, as participants'
// AcceptedOffers refer to it.
constexpr auto kPricedOfferTable =
    SaveTable<PricedOffer>({"priced offer", "", 1, 1, false},
                           {
                               Field<&PricedOffer::Number, IntCodec>("Number"),
                               Field<&PricedOffer::Price, IntCodec>("Price"),
                               Field<&PricedOffer::TemplateId, TextCodec>("TemplateId"),
                               Field<&PricedOffer::Draw, FixedQ16Codec>("Draw"),
                               Field<&PricedOffer::EffectDraws, FixedQ16ListCodec>("EffectDraws"),
                               Field<&PricedOffer::Variant, IntCodec>("Variant"),
                               Field<&PricedOffer::StageIndex, IntCodec>("StageIndex"),
                           });

// The trader is stored by name, unlike the participant of a pending event, so the deals do not
// depend on the order of Participants.
constexpr auto kArtifactDealTable =
    SaveTable<ArtifactDeal>({"artifact deal", "", 1, 1, false},
                            {
                                Field<&ArtifactDeal::ArtifactKey, TextCodec>("ArtifactKey"),
                                Field<&ArtifactDeal::Price, IntCodec>("Price"),
                                Field<&ArtifactDeal::Kind, ByteCodec>("Kind"),
                                Field<&ArtifactDeal::Taken, BoolCodec>("Taken"),
                                Field<&ArtifactDeal::TraderName, TextCodec>("TraderName"),
                            });

// PendingEvents must stay behind Participants, whose entries its indexes refer to. A version 2
// record has FinalRoundValue but none of the three fields marked 3, which keep a new campaign's
// values. CachedStartMoney is stored because GetLevelStartMoney returns a cached amount without
// computing it again; a loaded campaign thus keeps its amount even if the definition's has
// changed. The definition itself has no field here, so it does not come back with the record.
constexpr auto kCampaignTable = SaveTable<Campaign>(
    {"campaign record", "", 1, CampaignRecordIO::CampaignVersion},
    {
        Field<&Campaign::Name, TextCodec>("Name"),
        Field<&Campaign::Participants, CountedCodec<OwnedCodec<TableCodec<kParticipantTable>>>>(
            "Participants"),
        Field<&Campaign::Levels, CountedCodec<TableCodec<kCampaignLevelTable>>>("Levels"),
        Field<&Campaign::RoundValues, IntListCodec>("RoundValues"),
        Field<&Campaign::Offers, CountedCodec<TableCodec<kPricedOfferTable>>>("Offers"),
        Field<&Campaign::ArtifactDeals, CountedCodec<TableCodec<kArtifactDealTable>>>(
            "ArtifactDeals"),
        Field<&Campaign::DrawnRoundValue, IntCodec>("DrawnRoundValue"),
        Field<&Campaign::Seed, UInt64Codec>("Seed"),
        Field<&Campaign::InitialSeed, UInt64Codec>("InitialSeed"),
        Field<&Campaign::Round, IntCodec>("Round"),
        Field<&Campaign::LevelInProgress, BoolCodec>("LevelInProgress"),
        Field<&Campaign::SideEventDone, BoolCodec>("SideEventDone"),
        Field<&Campaign::HoldsEarlierStageArtifact, BoolCodec>("HoldsEarlierStageArtifact"),
        Field<&Campaign::DebtPeriods, IntCodec>("DebtPeriods"),
        Field<&Campaign::LatestOpenLevelNumber, IntCodec>("LatestOpenLevelNumber"),
        Field<&Campaign::Statistics, PresentCodec<LevelStatisticsCodec>>("Statistics"),
        // A version 1 record reads with the default, -1.
        Field<&Campaign::FinalRoundValue, IntCodec>("FinalRoundValue", 2),
        // What a campaign saved between a level's start and its result needs to go on.
        Field<&Campaign::SkipNextAdvance, BoolCodec>("SkipNextAdvance", 3),
        Field<&Campaign::CachedStartMoney, PresentCodec<IntCodec>>("CachedStartMoney", 3),
        RecordField<Campaign, PendingEventsCodec>("PendingEvents", 3),
    });

// Four int32 fields match kIntFieldsRecordBytes; a fifth would make each item 20 bytes, and that
// constant would have to follow.
constexpr auto kIntFieldsRecordTable = SaveTable<IntFieldsRecord>(
    {"int fields record", "", 1, 1, false}, {
                                                Field<&IntFieldsRecord::ValueA, IntCodec>("ValueA"),
                                                Field<&IntFieldsRecord::ValueB, IntCodec>("ValueB"),
                                                Field<&IntFieldsRecord::ValueC, IntCodec>("ValueC"),
                                                Field<&IntFieldsRecord::ValueD, IntCodec>("ValueD"),
                                            });

// Stored in the version of the section that holds it.
constexpr auto kSaveSectionEntryTable = SaveTable<SaveSectionEntry>(
    {"save section entry", "", 1, 1, false},
    {
        Field<&SaveSectionEntry::Value, IntCodec>("Value"),
        Field<&SaveSectionEntry::Id, IntCodec>("Id"),
        Field<&SaveSectionEntry::ValueA, IntCodec>("ValueA"),
        Field<&SaveSectionEntry::ValueB, IntCodec>("ValueB"),
        Field<&SaveSectionEntry::ValueC, IntCodec>("ValueC"),
        Field<&SaveSectionEntry::ValueD, IntCodec>("ValueD"),
        Field<&SaveSectionEntry::ValueE, IntCodec>("ValueE", 2),
        Field<&SaveSectionEntry::Texts, TextListCodec>("Texts"),
        Field<&SaveSectionEntry::ValueF, IntCodec>("ValueF"),
        Field<&SaveSectionEntry::Items,
              CountedCodec<TableCodec<kIntFieldsRecordTable>, kIntFieldsRecordBytes>>("Items"),
        Field<&SaveSectionEntry::ValueG, IntCodec>("ValueG"),
        Field<&SaveSectionEntry::ValueH, IntCodec>("ValueH"),
        Field<&SaveSectionEntry::ValueI, IntCodec>("ValueI"),
        Field<&SaveSectionEntry::Text, TextCodec>("Text"),
        Field<&SaveSectionEntry::IntList, IntListCodec>("IntList", 4),
    });

// Keeps its draws as plain integers where a PricedOffer has FixedQ16 values, and has neither price
// nor stage index. Sections hold such offers from version 4 on.
constexpr auto kStoredOfferTable =
    SaveTable<StoredOffer>({"stored offer", "", 1, 1, false},
                           {
                               Field<&StoredOffer::TemplateKey, TextCodec>("TemplateKey"),
                               Field<&StoredOffer::Number, IntCodec>("Number"),
                               Field<&StoredOffer::Variant, IntCodec>("Variant"),
                               Field<&StoredOffer::Draw, IntCodec>("Draw"),
                               Field<&StoredOffer::EffectDraws, IntListCodec>("EffectDraws"),
                           });

// The section's version also decides which fields its entries have. A version 3 section, for
// example, has its own ValueE and the entries' ValueE, but neither Offers nor the entries'
// IntList.
constexpr auto kSaveSectionTable = SaveTable<SaveSection>(
    {"save section", "", 1, CampaignRecordIO::SaveSectionVersion},
    {
        Field<&SaveSection::ValueA, IntCodec>("ValueA"),
        Field<&SaveSection::ValueB, IntCodec>("ValueB"),
        Field<&SaveSection::ValueC, IntCodec>("ValueC"),
        Field<&SaveSection::ValueD, IntCodec>("ValueD"),
        Field<&SaveSection::ValueE, IntCodec>("ValueE", 3),
        Field<&SaveSection::Entries, CountedCodec<TableCodec<kSaveSectionEntryTable>>>("Entries"),
        Field<&SaveSection::Offers, CountedCodec<TableCodec<kStoredOfferTable>>>("Offers", 4),
    });

}  // namespace

// Throws std::invalid_argument when a pending event names a participant who is not in the
// campaign.
void CampaignRecordIO::WriteCampaign(BinaryWriter& writer, const Campaign& campaign) {
  WriteSaveRecord(writer, campaign, kCampaignTable);
}

// Reads into a new campaign, so that fields the record is too old to hold have their defaults and
// the lists start empty. If reading throws, the half-filled campaign is destroyed and the caller
// gets nothing.
std::unique_ptr<Campaign> CampaignRecordIO::ReadCampaign(BinaryReader& reader) {
  auto campaign = std::make_unique<Campaign>();
  ReadSaveRecordInto(reader, *campaign, kCampaignTable);
  return campaign;
}

void CampaignRecordIO::WriteParticipant(BinaryWriter& writer, const Participant& participant) {
  WriteSaveRecord(writer, participant, kParticipantTable);
}

// Starts from a new participant for the same reason, and because the artifact counts are added to
// whatever the map holds.
std::unique_ptr<Participant> CampaignRecordIO::ReadParticipant(BinaryReader& reader) {
  auto participant = std::make_unique<Participant>();
  ReadSaveRecordInto(reader, *participant, kParticipantTable);
  return participant;
}

void CampaignRecordIO::WriteSaveSection(BinaryWriter& writer, const SaveSection& section) {
  WriteSaveRecord(writer, section, kSaveSectionTable);
}

SaveSection CampaignRecordIO::ReadSaveSection(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSaveSectionTable);
}

// Tables are listed by hand, each outer one before those nested in it. A new table has to be added
// here too, or its layout would not appear.
std::string CampaignRecordIO::Layout() {
  return SaveRecordLayouts(kCampaignTable, kParticipantTable, kCampaignLevelTable,
                           kFixedVector2Table, kPricedOfferTable, kArtifactDealTable,
                           kSaveSectionTable, kSaveSectionEntryTable, kIntFieldsRecordTable,
                           kStoredOfferTable);
}

}  // namespace simulation
