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
// Each record is one table (simulation/core/save_field.h) in campaign_record_io.cpp that its
// writer and its reader both walk; testdata/record_layouts.txt holds every table's printed
// layout (Layout()), compared by a test. What the tables say in words:
// - Campaign, version 3 (versions 1 to 3 read): FinalRoundValue from version 2 (a version 1
//   record reads with -1); from version 3 SkipNextAdvance, CachedStartMoney and PendingEvents,
//   each event naming its participant by its index in Participants (-1 for none). Version 3
//   keeps what a campaign saved between the start of a level and its result needs to go on as
//   if it had never been saved: the advance to skip, the queued events and the start money
//   already given to the level. A version 1 or 2 record reads them as a new campaign has them
//   (no skip, no events, no cached money). The definition and the event handlers are not
//   stored. Participant Money is set through SetMoney.
// - Participant, CampaignLevel, PricedOffer, ArtifactDeal: no version of their own.
// - SaveSection, version 4 (versions 1 to 4 read): its entries are stored in the section's
//   version (an entry's ValueE from version 2, its IntList from 4); the section's ValueE from
//   version 3, its Offers from 4. Fields an older version lacks keep their defaults.
//
// Readers throw BinaryReadException for anything they cannot read: a version outside the
// accepted range (before anything else is read; the message names the range and the version
// found), a truncated record, a negative count or one beyond the bytes left (checked before
// anything is allocated), a malformed string length, an artifact key stored twice, and a
// pending event whose participant index or kind is out of range. Writers throw
// std::invalid_argument for a collection too long for an int32 count, a null participant and a
// pending event whose participant is not one of the campaign's.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

  // Every table's printed layout, as testdata/record_layouts.txt holds it.
  static std::string Layout();
};

}  // namespace simulation
