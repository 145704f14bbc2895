#include "frontend/core/save_record_serializer.h"

#include <array>

#include "frontend/core/save_record_codecs.h"
#include "simulation/campaign/campaign_record_io.h"

namespace frontend {
namespace {

using simulation::CampaignRecordIO;

using SaveSectionCodec =
    FunctionCodec<&CampaignRecordIO::WriteSaveSection, &CampaignRecordIO::ReadSaveSection>;
using LevelProgressCodec = FunctionCodec<&SaveRecordSerializer::WriteLevelProgress,
                                         &SaveRecordSerializer::ReadLevelProgress>;
using SessionOptionsCodec = FunctionCodec<&SaveRecordSerializer::WriteSessionOptions,
                                          &SaveRecordSerializer::ReadSessionOptions>;
using ReplayRecordCodec = FunctionCodec<&SaveRecordSerializer::WriteReplayRecord,
                                        &SaveRecordSerializer::ReadReplayRecord>;

// The campaign is not copyable: its reader hands over a new one.
struct PresentCampaignCodec {
  static void Write(BinaryWriter& w, const std::shared_ptr<simulation::Campaign>& v) {
    w.WriteBool(v != nullptr);
    if (v != nullptr) CampaignRecordIO::WriteCampaign(w, *v);
  }
  static void Read(BinaryReader& r, std::shared_ptr<simulation::Campaign>& v) {
    if (r.ReadBool()) v = CampaignRecordIO::ReadCampaign(r);
  }
};

constexpr SaveRecordFormat kSaveGameFormat{"saved game", SaveRecordSerializer::SaveGameHeader, 1,
                                           SaveRecordSerializer::SaveGameVersion};
constexpr auto kSaveGameFields = std::to_array<SaveField<SaveGame>>({
    Field<&SaveGame::campaign, PresentCampaignCodec>("campaign"),
    Field<&SaveGame::levelProgress, PresentCodec<LevelProgressCodec>>("levelProgress"),
    Field<&SaveGame::flags, BoolListCodec>("flags"),
    Field<&SaveGame::options, SessionOptionsCodec>("options"),
    Field<&SaveGame::stringListA, TextListCodec>("stringListA"),
    Field<&SaveGame::stringListB, TextListCodec>("stringListB"),
    Field<&SaveGame::savedAt, TimeCodec>("savedAt"),
    Field<&SaveGame::levelStatistics, PresentCodec<LevelStatisticsCodec>>("levelStatistics"),
    Field<&SaveGame::replayRecord, PresentCodec<ReplayRecordCodec>>("replayRecord"),
    Field<&SaveGame::offerChoice, IntCodec>("offerChoice", 2),
    Field<&SaveGame::offerChoiceRound, IntCodec>("offerChoiceRound", 2),
});

constexpr SaveRecordFormat kLevelProgressFormat{"level progress", "", 1,
                                                SaveRecordSerializer::LevelProgressVersion};
constexpr auto kLevelProgressFields = std::to_array<SaveField<LevelProgress>>({
    Field<&LevelProgress::FlagA, BoolCodec>("FlagA"),
    Field<&LevelProgress::ValueA, IntCodec>("ValueA"),
    Field<&LevelProgress::FlagB, BoolCodec>("FlagB"),
    Field<&LevelProgress::ShownRound, IntCodec>("ShownRound"),
    Field<&LevelProgress::LevelSections, CountedCodec<SaveSectionCodec>>("LevelSections"),
    Field<&LevelProgress::IdListA, IntListCodec>("IdListA", 2),
    Field<&LevelProgress::AnnouncedIds, IntListCodec>("AnnouncedIds", 3),
});

constexpr SaveRecordFormat kSessionOptionsFormat{"session options", "", 1, 1, false};
constexpr auto kSessionOptionsFields = std::to_array<SaveField<SessionOptions>>({
    Field<&SessionOptions::TextListA, TextListCodec>("TextListA"),
    Field<&SessionOptions::TextListB, TextListCodec>("TextListB"),
    Field<&SessionOptions::OptionA, BoolCodec>("OptionA"),
    Field<&SessionOptions::OptionB, BoolCodec>("OptionB"),
    Field<&SessionOptions::OptionC, BoolCodec>("OptionC"),
});

constexpr SaveRecordFormat kReplayRecordFormat{"replay record", "", 1,
                                               SaveRecordSerializer::ReplayRecordVersion};
constexpr auto kReplayRecordFields = std::to_array<SaveField<ReplayRecord>>({
    Field<&ReplayRecord::Commands, CommandListCodec>("Commands"),
    Field<&ReplayRecord::EndTick, IntCodec>("EndTick"),
    Field<&ReplayRecord::LaunchSlot, IntCodec>("LaunchSlot"),
    Field<&ReplayRecord::BuildNumber, IntCodec>("BuildNumber"),
    Field<&ReplayRecord::Finished, BoolCodec>("Finished"),
    Field<&ReplayRecord::Profit, IntCodec>("Profit"),
    Field<&ReplayRecord::ArtifactKey, TextCodec>("ArtifactKey"),
    Field<&ReplayRecord::ArtifactsFound, BoolCodec>("ArtifactsFound"),
    Field<&ReplayRecord::CampaignRound, IntCodec>("CampaignRound", 2),
    Field<&ReplayRecord::SpecialLevel, BoolCodec>("SpecialLevel", 3),
    Field<&ReplayRecord::Seed, UInt64Codec>("Seed", 3),
    Field<&ReplayRecord::LevelSetup, PresentCodec<LevelSetupCodec>>("LevelSetup"),
});

constexpr SaveRecordFormat kSlotInfoFormat{"slot information", SaveRecordSerializer::SlotInfoHeader,
                                           1, SaveRecordSerializer::SlotInfoVersion};
constexpr auto kSlotInfoFields = std::to_array<SaveField<SlotInfo>>({
    Field<&SlotInfo::SlotKind, IntCodec>("SlotKind"),
    Field<&SlotInfo::SavedTime, TimeCodec>("SavedTime"),
    Field<&SlotInfo::Replay, PresentCodec<ReplayRecordCodec>>("Replay"),
});

constexpr SaveRecordFormat kSuspendedLevelFormat{"suspended level", "", 1,
                                                 SaveRecordSerializer::SuspendedLevelVersion};
using CommandCodec = FunctionCodec<&BinaryRecordIO::WriteCommand, &BinaryRecordIO::ReadCommand>;
constexpr auto kSuspendedLevelFields = std::to_array<SaveField<SuspendedLevelRecord>>({
    Field<&SuspendedLevelRecord::ValueA, IntCodec>("ValueA"),
    Field<&SuspendedLevelRecord::ValueB, IntCodec>("ValueB"),
    Field<&SuspendedLevelRecord::ValueC, IntCodec>("ValueC"),
    Field<&SuspendedLevelRecord::Commands,
          CountedCodec<CommandCodec, BinaryRecordIO::MinCommandRecordBytes>>("Commands"),
});

}  // namespace

void SaveRecordSerializer::WriteSaveGame(BinaryWriter& writer, const SaveGame& game) {
  WriteSaveRecord(writer, game, kSaveGameFormat, kSaveGameFields);
}

SaveGame SaveRecordSerializer::ReadSaveGame(BinaryReader& reader) {
  return ReadSaveRecord<SaveGame>(reader, kSaveGameFormat, kSaveGameFields);
}

void SaveRecordSerializer::WriteLevelProgress(BinaryWriter& writer, const LevelProgress& progress) {
  WriteSaveRecord(writer, progress, kLevelProgressFormat, kLevelProgressFields);
}

LevelProgress SaveRecordSerializer::ReadLevelProgress(BinaryReader& reader) {
  return ReadSaveRecord<LevelProgress>(reader, kLevelProgressFormat, kLevelProgressFields);
}

void SaveRecordSerializer::WriteSessionOptions(BinaryWriter& writer,
                                               const SessionOptions& options) {
  WriteSaveRecord(writer, options, kSessionOptionsFormat, kSessionOptionsFields);
}

SessionOptions SaveRecordSerializer::ReadSessionOptions(BinaryReader& reader) {
  return ReadSaveRecord<SessionOptions>(reader, kSessionOptionsFormat, kSessionOptionsFields);
}

void SaveRecordSerializer::WriteReplayRecord(BinaryWriter& writer, const ReplayRecord& replay) {
  WriteSaveRecord(writer, replay, kReplayRecordFormat, kReplayRecordFields);
}

ReplayRecord SaveRecordSerializer::ReadReplayRecord(BinaryReader& reader) {
  return ReadSaveRecord<ReplayRecord>(reader, kReplayRecordFormat, kReplayRecordFields);
}

void SaveRecordSerializer::WriteSlotInfo(BinaryWriter& writer, const SlotInfo& slot) {
  WriteSaveRecord(writer, slot, kSlotInfoFormat, kSlotInfoFields);
}

SlotInfo SaveRecordSerializer::ReadSlotInfo(BinaryReader& reader) {
  return ReadSaveRecord<SlotInfo>(reader, kSlotInfoFormat, kSlotInfoFields);
}

void SaveRecordSerializer::WriteSuspendedLevel(BinaryWriter& writer,
                                               const SuspendedLevelRecord& level) {
  WriteSaveRecord(writer, level, kSuspendedLevelFormat, kSuspendedLevelFields);
}

SuspendedLevelRecord SaveRecordSerializer::ReadSuspendedLevel(BinaryReader& reader) {
  return ReadSaveRecord<SuspendedLevelRecord>(reader, kSuspendedLevelFormat, kSuspendedLevelFields);
}

}  // namespace frontend
