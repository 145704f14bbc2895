#include "simulation/campaign/campaign_record_io.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/model/binary_record_io.h"

namespace simulation {
namespace {

// Every stored record takes at least one byte; IntFieldsRecord is four int32, a pending event
// three.
constexpr std::size_t kMinRecordBytes = 1;
constexpr std::size_t kIntFieldsRecordBytes = 16;
constexpr std::size_t kPendingEventBytes = 12;
constexpr int32_t kLowestEventKind = static_cast<int32_t>(CampaignEventKind::PlayerEliminated);
constexpr int32_t kHighestEventKind = static_cast<int32_t>(CampaignEventKind::DebtLimitReached);

void WriteCount(BinaryWriter& writer, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::invalid_argument("a collection of " + std::to_string(count) +
                                " elements is too long for a record");
  }
  writer.WriteInt32(static_cast<int32_t>(count));
}

template <typename Container, typename WriteElement>
void WriteRecords(BinaryWriter& writer, const Container& items, WriteElement write) {
  WriteCount(writer, items.size());
  for (const auto& item : items) write(writer, item);
}

// The count is checked against the bytes left; the list grows only as elements are read.
template <typename T, typename ReadElement>
std::vector<T> ReadRecords(BinaryReader& reader, std::size_t minElementBytes, ReadElement read) {
  const int32_t count = reader.ReadCount(minElementBytes);
  std::vector<T> out;
  for (int32_t i = 0; i < count; ++i) out.push_back(read(reader));
  return out;
}

void WriteLevel(BinaryWriter& writer, const CampaignLevel& level) {
  writer.WriteInt32(level.Number);
  writer.WriteInt32(level.StageIndex);
  writer.WriteFixedQ16(level.Position.X);
  writer.WriteFixedQ16(level.Position.Y);
  writer.WriteString(level.StageKey);
  writer.WriteUInt64(level.Seed);
  writer.WriteInt32(level.Price);
  BinaryRecordIO::WriteOptionalInt32(writer, level.OptionalValue);
  BinaryRecordIO::WriteOptionalInt32(writer, level.CompletedRound);
  writer.WriteString(level.OwnerName);
  writer.WriteInt32(level.ValueA);
  writer.WriteInt32(level.ValueB);
  writer.WriteInt32(level.ValueC);
  writer.WriteInt32(level.ValueD);
  writer.WriteBool(level.Flag);
  BinaryRecordIO::WriteOptionalBool(writer, level.IsIntro);
}

CampaignLevel ReadLevel(BinaryReader& reader) {
  CampaignLevel level;
  level.Number = reader.ReadInt32();
  level.StageIndex = reader.ReadInt32();
  level.Position.X = reader.ReadFixedQ16();
  level.Position.Y = reader.ReadFixedQ16();
  level.StageKey = reader.ReadString();
  level.Seed = reader.ReadUInt64();
  level.Price = reader.ReadInt32();
  level.OptionalValue = BinaryRecordIO::ReadOptionalInt32(reader);
  level.CompletedRound = BinaryRecordIO::ReadOptionalInt32(reader);
  level.OwnerName = reader.ReadString();
  level.ValueA = reader.ReadInt32();
  level.ValueB = reader.ReadInt32();
  level.ValueC = reader.ReadInt32();
  level.ValueD = reader.ReadInt32();
  level.Flag = reader.ReadBool();
  level.IsIntro = BinaryRecordIO::ReadOptionalBool(reader);
  return level;
}

void WriteOffer(BinaryWriter& writer, const PricedOffer& offer) {
  writer.WriteInt32(offer.Number);
  writer.WriteInt32(offer.Price);
  writer.WriteString(offer.TemplateId);
  writer.WriteFixedQ16(offer.Draw);
  BinaryRecordIO::WriteFixedQ16List(writer, offer.EffectDraws);
  writer.WriteInt32(offer.Variant);
  writer.WriteInt32(offer.StageIndex);
}

PricedOffer ReadOffer(BinaryReader& reader) {
  PricedOffer offer;
  offer.Number = reader.ReadInt32();
  offer.Price = reader.ReadInt32();
  offer.TemplateId = reader.ReadString();
  offer.Draw = reader.ReadFixedQ16();
  offer.EffectDraws = BinaryRecordIO::ReadFixedQ16Array(reader);
  offer.Variant = reader.ReadInt32();
  offer.StageIndex = reader.ReadInt32();
  return offer;
}

void WriteDeal(BinaryWriter& writer, const ArtifactDeal& deal) {
  writer.WriteString(deal.ArtifactKey);
  writer.WriteInt32(deal.Price);
  writer.WriteByte(deal.Kind);
  writer.WriteBool(deal.Taken);
  writer.WriteString(deal.TraderName);
}

ArtifactDeal ReadDeal(BinaryReader& reader) {
  ArtifactDeal deal;
  deal.ArtifactKey = reader.ReadString();
  deal.Price = reader.ReadInt32();
  deal.Kind = reader.ReadByte();
  deal.Taken = reader.ReadBool();
  deal.TraderName = reader.ReadString();
  return deal;
}

void WriteEntry(BinaryWriter& writer, const SaveSectionEntry& entry) {
  writer.WriteInt32(entry.Value);
  writer.WriteInt32(entry.Id);
  writer.WriteInt32(entry.ValueA);
  writer.WriteInt32(entry.ValueB);
  writer.WriteInt32(entry.ValueC);
  writer.WriteInt32(entry.ValueD);
  writer.WriteInt32(entry.ValueE);
  BinaryRecordIO::WriteStringList(writer, entry.Texts);
  writer.WriteInt32(entry.ValueF);
  WriteRecords(writer, entry.Items, [](BinaryWriter& w, const IntFieldsRecord& item) {
    w.WriteInt32(item.ValueA);
    w.WriteInt32(item.ValueB);
    w.WriteInt32(item.ValueC);
    w.WriteInt32(item.ValueD);
  });
  writer.WriteInt32(entry.ValueG);
  writer.WriteInt32(entry.ValueH);
  writer.WriteInt32(entry.ValueI);
  writer.WriteString(entry.Text);
  BinaryRecordIO::WriteIntList(writer, entry.IntList);
}

SaveSectionEntry ReadEntry(BinaryReader& reader, int32_t version) {
  SaveSectionEntry entry;
  entry.Value = reader.ReadInt32();
  entry.Id = reader.ReadInt32();
  entry.ValueA = reader.ReadInt32();
  entry.ValueB = reader.ReadInt32();
  entry.ValueC = reader.ReadInt32();
  entry.ValueD = reader.ReadInt32();
  if (version >= 2) entry.ValueE = reader.ReadInt32();
  entry.Texts = BinaryRecordIO::ReadStringArray(reader);
  entry.ValueF = reader.ReadInt32();
  entry.Items = ReadRecords<IntFieldsRecord>(reader, kIntFieldsRecordBytes, [](BinaryReader& r) {
    IntFieldsRecord item;
    item.ValueA = r.ReadInt32();
    item.ValueB = r.ReadInt32();
    item.ValueC = r.ReadInt32();
    item.ValueD = r.ReadInt32();
    return item;
  });
  entry.ValueG = reader.ReadInt32();
  entry.ValueH = reader.ReadInt32();
  entry.ValueI = reader.ReadInt32();
  entry.Text = reader.ReadString();
  if (version >= 4) entry.IntList = BinaryRecordIO::ReadIntArray(reader);
  return entry;
}

void WriteStoredOffer(BinaryWriter& writer, const StoredOffer& offer) {
  writer.WriteString(offer.TemplateKey);
  writer.WriteInt32(offer.Number);
  writer.WriteInt32(offer.Variant);
  writer.WriteInt32(offer.Draw);
  BinaryRecordIO::WriteIntList(writer, offer.EffectDraws);
}

StoredOffer ReadStoredOffer(BinaryReader& reader) {
  StoredOffer offer;
  offer.TemplateKey = reader.ReadString();
  offer.Number = reader.ReadInt32();
  offer.Variant = reader.ReadInt32();
  offer.Draw = reader.ReadInt32();
  offer.EffectDraws = BinaryRecordIO::ReadIntArray(reader);
  return offer;
}

// A queued event refers to its participant by the participant's index in the campaign; -1 for
// none.
void WritePendingEvents(BinaryWriter& writer, const Campaign& campaign) {
  WriteRecords(writer, campaign.PendingEvents, [&](BinaryWriter& w, const CampaignEvent& event) {
    int32_t index = -1;
    if (event.Participant != nullptr) {
      for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
        if (campaign.Participants[i].get() == event.Participant) index = static_cast<int32_t>(i);
      }
      if (index < 0) {
        throw std::invalid_argument("a pending event names " + event.Participant->Name +
                                    ", who is not a participant of the campaign");
      }
    }
    w.WriteInt32(index);
    w.WriteInt32(static_cast<int32_t>(event.Kind));
    w.WriteInt32(event.Value);
  });
}

void ReadPendingEvents(BinaryReader& reader, Campaign& campaign) {
  const int32_t count = reader.ReadCount(kPendingEventBytes);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = reader.ReadInt32();
    const int32_t kind = reader.ReadInt32();
    const int32_t value = reader.ReadInt32();
    if (index < -1 || index >= static_cast<int64_t>(campaign.Participants.size())) {
      throw BinaryReadException("a pending event names participant " + std::to_string(index) +
                                " of " + std::to_string(campaign.Participants.size()));
    }
    if (kind < kLowestEventKind || kind > kHighestEventKind) {
      throw BinaryReadException("a pending event has the unknown kind " + std::to_string(kind));
    }
    CampaignEvent event;
    event.Participant =
        index < 0 ? nullptr : campaign.Participants[static_cast<std::size_t>(index)].get();
    event.Kind = static_cast<CampaignEventKind>(kind);
    event.Value = value;
    campaign.PendingEvents.push_back(event);
  }
}

}  // namespace

void CampaignRecordIO::WriteCampaign(BinaryWriter& writer, const Campaign& campaign) {
  writer.WriteInt32(CampaignVersion);
  writer.WriteString(campaign.Name);
  WriteRecords(writer, campaign.Participants,
               [](BinaryWriter& w, const std::unique_ptr<Participant>& p) {
                 if (p == nullptr) throw std::invalid_argument("a campaign participant is null");
                 WriteParticipant(w, *p);
               });
  WriteRecords(writer, campaign.Levels, &WriteLevel);
  BinaryRecordIO::WriteIntList(writer, campaign.RoundValues);
  WriteRecords(writer, campaign.Offers, &WriteOffer);
  WriteRecords(writer, campaign.ArtifactDeals, &WriteDeal);
  writer.WriteInt32(campaign.DrawnRoundValue);
  writer.WriteUInt64(campaign.Seed);
  writer.WriteUInt64(campaign.InitialSeed);
  writer.WriteInt32(campaign.Round);
  writer.WriteBool(campaign.LevelInProgress);
  writer.WriteBool(campaign.SideEventDone);
  writer.WriteBool(campaign.HoldsEarlierStageArtifact);
  writer.WriteInt32(campaign.DebtPeriods);
  writer.WriteInt32(campaign.LatestOpenLevelNumber);
  writer.WriteBool(campaign.Statistics != nullptr);
  if (campaign.Statistics != nullptr) {
    BinaryRecordIO::WriteLevelStatistics(writer, *campaign.Statistics);
  }
  writer.WriteInt32(campaign.FinalRoundValue);
  writer.WriteBool(campaign.SkipNextAdvance);
  writer.WriteBool(campaign.CachedStartMoney.has_value());
  if (campaign.CachedStartMoney.has_value()) writer.WriteInt32(*campaign.CachedStartMoney);
  WritePendingEvents(writer, campaign);
}

std::unique_ptr<Campaign> CampaignRecordIO::ReadCampaign(BinaryReader& reader) {
  const int32_t version = reader.ReadVersion("campaign record", 1, CampaignVersion);
  auto campaign = std::make_unique<Campaign>();
  campaign->Name = reader.ReadString();
  campaign->Participants =
      ReadRecords<std::unique_ptr<Participant>>(reader, kMinRecordBytes, &ReadParticipant);
  campaign->Levels = ReadRecords<CampaignLevel>(reader, kMinRecordBytes, &ReadLevel);
  campaign->RoundValues = BinaryRecordIO::ReadIntList(reader);
  campaign->Offers = ReadRecords<PricedOffer>(reader, kMinRecordBytes, &ReadOffer);
  campaign->ArtifactDeals = ReadRecords<ArtifactDeal>(reader, kMinRecordBytes, &ReadDeal);
  campaign->DrawnRoundValue = reader.ReadInt32();
  campaign->Seed = reader.ReadUInt64();
  campaign->InitialSeed = reader.ReadUInt64();
  campaign->Round = reader.ReadInt32();
  campaign->LevelInProgress = reader.ReadBool();
  campaign->SideEventDone = reader.ReadBool();
  campaign->HoldsEarlierStageArtifact = reader.ReadBool();
  campaign->DebtPeriods = reader.ReadInt32();
  campaign->LatestOpenLevelNumber = reader.ReadInt32();
  if (reader.ReadBool()) {
    campaign->Statistics =
        std::make_shared<LevelStatistics>(BinaryRecordIO::ReadLevelStatistics(reader));
  }
  if (version >= 2) campaign->FinalRoundValue = reader.ReadInt32();
  if (version >= 3) {
    campaign->SkipNextAdvance = reader.ReadBool();
    if (reader.ReadBool()) campaign->CachedStartMoney = reader.ReadInt32();
    ReadPendingEvents(reader, *campaign);
  }
  return campaign;
}

void CampaignRecordIO::WriteParticipant(BinaryWriter& writer, const Participant& p) {
  writer.WriteString(p.Name);
  writer.WriteInt32(p.Money());
  writer.WriteInt32(p.ExtraValue);
  writer.WriteInt32(p.ExtensionsLeft);
  writer.WriteBool(p.ExtensionUsed);
  writer.WriteInt32(p.LevelIndex);
  writer.WriteInt32(p.LastLevelNumber);
  writer.WriteFloat(p.LastResult);
  writer.WriteInt32(p.Share);
  writer.WriteBool(p.IsOut);
  writer.WriteInt32(p.LoanUnits);
  BinaryRecordIO::WriteStringList(writer, p.OwnedItems);
  WriteRecords(writer, p.ArtifactCounts,
               [](BinaryWriter& w, const std::pair<const std::string, int32_t>& entry) {
                 w.WriteString(entry.first);
                 w.WriteInt32(entry.second);
               });
  BinaryRecordIO::WriteIntList(writer, p.AcceptedOffers);
}

std::unique_ptr<Participant> CampaignRecordIO::ReadParticipant(BinaryReader& reader) {
  auto p = std::make_unique<Participant>();
  p->Name = reader.ReadString();
  p->SetMoney(reader.ReadInt32());
  p->ExtraValue = reader.ReadInt32();
  p->ExtensionsLeft = reader.ReadInt32();
  p->ExtensionUsed = reader.ReadBool();
  p->LevelIndex = reader.ReadInt32();
  p->LastLevelNumber = reader.ReadInt32();
  p->LastResult = reader.ReadFloat();
  p->Share = reader.ReadInt32();
  p->IsOut = reader.ReadBool();
  p->LoanUnits = reader.ReadInt32();
  p->OwnedItems = BinaryRecordIO::ReadStringList(reader);
  // An entry is a key of at least its length byte and a count.
  const int32_t artifacts = reader.ReadCount(1 + 4);
  for (int32_t i = 0; i < artifacts; ++i) {
    std::string key = reader.ReadString();
    const int32_t count = reader.ReadInt32();
    if (!p->ArtifactCounts.emplace(key, count).second) {
      throw BinaryReadException("participant " + p->Name + " holds the artifact key " + key +
                                " twice");
    }
  }
  p->AcceptedOffers = BinaryRecordIO::ReadIntList(reader);
  return p;
}

void CampaignRecordIO::WriteSaveSection(BinaryWriter& writer, const SaveSection& section) {
  writer.WriteInt32(SaveSectionVersion);
  writer.WriteInt32(section.ValueA);
  writer.WriteInt32(section.ValueB);
  writer.WriteInt32(section.ValueC);
  writer.WriteInt32(section.ValueD);
  writer.WriteInt32(section.ValueE);
  WriteRecords(writer, section.Entries, &WriteEntry);
  WriteRecords(writer, section.Offers, &WriteStoredOffer);
}

SaveSection CampaignRecordIO::ReadSaveSection(BinaryReader& reader) {
  const int32_t version = reader.ReadVersion("save section", 1, SaveSectionVersion);
  SaveSection section;
  section.ValueA = reader.ReadInt32();
  section.ValueB = reader.ReadInt32();
  section.ValueC = reader.ReadInt32();
  section.ValueD = reader.ReadInt32();
  if (version >= 3) section.ValueE = reader.ReadInt32();
  section.Entries = ReadRecords<SaveSectionEntry>(
      reader, kMinRecordBytes, [version](BinaryReader& r) { return ReadEntry(r, version); });
  if (version >= 4) {
    section.Offers = ReadRecords<StoredOffer>(reader, kMinRecordBytes, &ReadStoredOffer);
  }
  return section;
}

}  // namespace simulation
