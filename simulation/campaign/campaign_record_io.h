#pragma once

// CampaignRecordIO: the campaign's records as bytes, in the conventions of BinaryRecordIO (whose
// primitives, lists, optional values and statistics record they use): the Campaign with its
// participants, level slots, offers and artifact deals, and the versioned SaveSection.
//
//   BinaryWriter writer;
//   CampaignRecordIO::WriteCampaign(writer, campaign);
//   BinaryReader reader(writer.Bytes());
//   std::unique_ptr<Campaign> back = CampaignRecordIO::ReadCampaign(reader);
//
// Layouts, fields in stored order:
// - Campaign, version 3 (versions 1 to 3 read): version (int32); Name; Participants (count,
//   then each Participant); Levels (count, then each CampaignLevel); RoundValues (int list);
//   Offers (count, then each PricedOffer); ArtifactDeals (count, then each ArtifactDeal);
//   DrawnRoundValue (int32); Seed, InitialSeed (uint64); Round (int32); LevelInProgress,
//   SideEventDone, HoldsEarlierStageArtifact (bool); DebtPeriods, LatestOpenLevelNumber
//   (int32); a presence bool and the LevelStatistics record; FinalRoundValue (int32, from
//   version 2: a version 1 record reads with -1); from version 3: SkipNextAdvance (bool),
//   CachedStartMoney (a presence bool, then the int32 when present) and PendingEvents (count,
//   then per event the index of its participant in Participants or -1 for none, its kind and
//   its value, int32 each). Version 3 keeps what a campaign saved between the start of a level
//   and its result needs to go on as if it had never been saved: the advance to skip, the
//   queued events and the start money already given to the level. A version 1 or 2 record
//   reads them as a new campaign has them (no skip, no events, no cached money). The
//   definition and the event handlers are not stored.
// - Participant: Name; Money (int32, set through SetMoney); ExtraValue, ExtensionsLeft (int32);
//   ExtensionUsed (bool); LevelIndex, LastLevelNumber (int32); LastResult (float); Share
//   (int32); IsOut (bool); LoanUnits (int32); OwnedItems (string list); ArtifactCounts (int32
//   count, then per entry its key and its count, int32); AcceptedOffers (int list).
// - CampaignLevel: Number, StageIndex (int32); Position (x raw, y raw); StageKey; Seed
//   (uint64); Price (int32); OptionalValue, CompletedRound (optional int32); OwnerName; ValueA
//   to ValueD (int32); Flag (bool); IsIntro (optional bool).
// - PricedOffer: Number, Price (int32); TemplateId; Draw (FixedQ16); EffectDraws (FixedQ16
//   list); Variant, StageIndex (int32).
// - ArtifactDeal: ArtifactKey; Price (int32); Kind (byte); Taken (bool); TraderName.
// - SaveSection, version 4 (versions 1 to 4 read): version (int32); ValueA to ValueD, ValueE
//   (int32; ValueE from version 3); Entries (count, then per entry: Value, Id, ValueA to ValueD,
//   ValueE (int32; ValueE from version 2); Texts (string list); ValueF (int32); Items (count,
//   then four int32 each); ValueG, ValueH, ValueI (int32); Text; IntList (int list, from
//   version 4)); Offers (from version 4: count, then per StoredOffer its TemplateKey, Number,
//   Variant, Draw (int32 each), EffectDraws (int list)). Fields an older version lacks keep
//   their defaults.
//
// Readers throw BinaryReadException for anything they cannot read: a version outside the
// accepted range (before anything else is read; the message names the range and the version
// found), a truncated record, a negative count or one beyond the bytes left (checked before
// anything is allocated), a malformed string length, an artifact key stored twice, and a
// pending event whose participant index or kind is out of range. Writers throw
// std::invalid_argument for a collection too long for an int32 count and for a pending event
// whose participant is not one of the campaign's.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "simulation/campaign/campaign.h"
#include "simulation/campaign/save_section.h"
#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

namespace simulation {

class CampaignRecordIO {
 public:
  static constexpr int32_t CampaignVersion = 3;
  static constexpr int32_t SaveSectionVersion = 4;

  static void WriteCampaign(BinaryWriter& writer, const Campaign& campaign);
  static std::unique_ptr<Campaign> ReadCampaign(BinaryReader& reader);

  static void WriteParticipant(BinaryWriter& writer, const Participant& participant);
  static std::unique_ptr<Participant> ReadParticipant(BinaryReader& reader);

  static void WriteSaveSection(BinaryWriter& writer, const SaveSection& section);
  static SaveSection ReadSaveSection(BinaryReader& reader);
};

}  // namespace simulation
