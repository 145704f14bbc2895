/*
 * Describes the stored form of the saved game, the records nested in it and those stored beside it
 * as constexpr tables, and implements each write and read pair as a walk over one table. The row
 * order is the byte order in the stream, so moving a row changes the format. A number after a
 * row's name is the first version that holds it; readers skip the row for older versions. A table
 * nests another by naming it in a codec, so the nested table has to be declared first.
 */
#include "frontend/core/save_record_serializer.h"

#include <memory>
#include <string>

#include "frontend/core/save_record_codecs.h"
#include "simulation/campaign/campaign_record_io.h"

namespace frontend {
namespace {

using simulation::CampaignRecordIO;

struct SaveSectionCodec
    : FunctionCodec<&CampaignRecordIO::WriteSaveSection, &CampaignRecordIO::ReadSaveSection> {
  static std::string Type() { return "save section"; }
};

// The campaign is not copyable: its reader hands over a new one.
struct PresentCampaignCodec {
  static std::string Type() { return "present<campaign record>"; }
  // No campaign is stored as a single false byte; the test before WriteCampaign keeps a null
  // pointer from being dereferenced.
  static void Write(BinaryWriter& w, const std::shared_ptr<simulation::Campaign>& v) {
    w.WriteBool(v != nullptr);
    if (v != nullptr) CampaignRecordIO::WriteCampaign(w, *v);
  }
  static void Read(BinaryReader& r, std::shared_ptr<simulation::Campaign>& v) {
    // On false the pointer is not touched and keeps what the new record gave it.
    if (r.ReadBool()) v = CampaignRecordIO::ReadCampaign(r);
  }
};

// A version 1 record ends after LevelSections, version 2 adds IdListA and version 3 AnnouncedIds.
// A list that the stored version lacks stays as a new LevelProgress has it.
constexpr auto kLevelProgressTable = SaveTable<LevelProgress>(
    {"level progress", "", 1, SaveRecordSerializer::LevelProgressVersion},
    {
        Field<&LevelProgress::FlagA, BoolCodec>("FlagA"),
        Field<&LevelProgress::ValueA, IntCodec>("ValueA"),
        Field<&LevelProgress::FlagB, BoolCodec>("FlagB"),
        Field<&LevelProgress::ShownRound, IntCodec>("ShownRound"),
        Field<&LevelProgress::LevelSections, CountedCodec<SaveSectionCodec>>("LevelSections"),
        Field<&LevelProgress::IdListA, IntListCodec>("IdListA", 2),
        Field<&LevelProgress::AnnouncedIds, IntListCodec>("AnnouncedIds", 3),
    });

// The closing false means that no version number is stored: the bytes start directly with
// TextListA. A reader therefore cannot tell one layout of this record from another, and any change
// to the rows also changes how saved games are read, because they nest this table.
constexpr auto kSessionOptionsTable =
    SaveTable<SessionOptions>({"session options", "", 1, 1, false},
                              {
                                  Field<&SessionOptions::TextListA, TextListCodec>("TextListA"),
                                  Field<&SessionOptions::TextListB, TextListCodec>("TextListB"),
                                  Field<&SessionOptions::OptionA, BoolCodec>("OptionA"),
                                  Field<&SessionOptions::OptionB, BoolCodec>("OptionB"),
                                  Field<&SessionOptions::OptionC, BoolCodec>("OptionC"),
                              });

// The versioned rows stand before LevelSetup, which every version holds. Reading version 2, for
// example, takes CampaignRound, skips SpecialLevel, Seed and RulesVersion, and goes on with
// LevelSetup. Saved games and slot information both nest this table, so a change here reaches
// both.
constexpr auto kReplayRecordTable = SaveTable<ReplayRecord>(
    {"replay record", "", 1, SaveRecordSerializer::ReplayRecordVersion},
    {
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
        Field<&ReplayRecord::RulesVersion, IntCodec>("RulesVersion", 4),
        Field<&ReplayRecord::LevelSetup, PresentCodec<LevelSetupCodec>>("LevelSetup"),
    });

// The level progress and the replay record carry their own version numbers, so either can move to
// a new version while SaveGameVersion stays the same. A version 1 game ends after replayRecord,
// and both offer fields then keep their defaults.
constexpr auto kSaveGameTable = SaveTable<SaveGame>(
    {"saved game", SaveRecordSerializer::SaveGameHeader, 1, SaveRecordSerializer::SaveGameVersion},
    {
        Field<&SaveGame::campaign, PresentCampaignCodec>("campaign"),
        Field<&SaveGame::levelProgress, PresentCodec<TableCodec<kLevelProgressTable>>>(
            "levelProgress"),
        Field<&SaveGame::flags, BoolListCodec>("flags"),
        Field<&SaveGame::options, TableCodec<kSessionOptionsTable>>("options"),
        Field<&SaveGame::stringListA, TextListCodec>("stringListA"),
        Field<&SaveGame::stringListB, TextListCodec>("stringListB"),
        Field<&SaveGame::savedAt, TimeCodec>("savedAt"),
        Field<&SaveGame::levelStatistics, PresentCodec<LevelStatisticsCodec>>("levelStatistics"),
        Field<&SaveGame::replayRecord, PresentCodec<TableCodec<kReplayRecordTable>>>(
            "replayRecord"),
        Field<&SaveGame::offerChoice, IntCodec>("offerChoice", 2),
        Field<&SaveGame::offerChoiceRound, IntCodec>("offerChoiceRound", 2),
    });

constexpr auto kSlotInfoTable = SaveTable<SlotInfo>(
    {"slot information", SaveRecordSerializer::SlotInfoHeader, 1,
     SaveRecordSerializer::SlotInfoVersion},
    {
        Field<&SlotInfo::SlotKind, IntCodec>("SlotKind"),
        Field<&SlotInfo::SavedTime, TimeCodec>("SavedTime"),
        Field<&SlotInfo::Replay, PresentCodec<TableCodec<kReplayRecordTable>>>("Replay"),
    });

// The second argument of CountedCodec is the least size of one stored command; with it a count
// that the remaining bytes cannot hold is refused before any command is read.
constexpr auto kSuspendedLevelTable = SaveTable<SuspendedLevelRecord>(
    {"suspended level", "", 1, SaveRecordSerializer::SuspendedLevelVersion},
    {
        Field<&SuspendedLevelRecord::ValueA, IntCodec>("ValueA"),
        Field<&SuspendedLevelRecord::ValueB, IntCodec>("ValueB"),
        Field<&SuspendedLevelRecord::ValueC, IntCodec>("ValueC"),
        Field<&SuspendedLevelRecord::Commands,
              CountedCodec<CommandCodec, BinaryRecordIO::MinCommandRecordBytes>>("Commands"),
    });

}  // namespace

// Writes the header, then the highest version, then the fields; older versions are only ever read.
void SaveRecordSerializer::WriteSaveGame(BinaryWriter& writer, const SaveGame& game) {
  WriteSaveRecord(writer, game, kSaveGameTable);
}

SaveGame SaveRecordSerializer::ReadSaveGame(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSaveGameTable);
}

// These are the same bytes that a saved game holds after the presence flag of its level progress.
void SaveRecordSerializer::WriteLevelProgress(BinaryWriter& writer, const LevelProgress& progress) {
  WriteSaveRecord(writer, progress, kLevelProgressTable);
}

LevelProgress SaveRecordSerializer::ReadLevelProgress(BinaryReader& reader) {
  return ReadSaveRecord(reader, kLevelProgressTable);
}

void SaveRecordSerializer::WriteSessionOptions(BinaryWriter& writer,
                                               const SessionOptions& options) {
  WriteSaveRecord(writer, options, kSessionOptionsTable);
}

// With neither header nor version to check, a reader standing at the wrong position is not noticed
// at the start; the bytes are simply taken as the first list.
SessionOptions SaveRecordSerializer::ReadSessionOptions(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSessionOptionsTable);
}

void SaveRecordSerializer::WriteReplayRecord(BinaryWriter& writer, const ReplayRecord& replay) {
  WriteSaveRecord(writer, replay, kReplayRecordTable);
}

// Accepts versions 1 to 4. The record has no header text, so the caller has to know that a replay
// comes next.
ReplayRecord SaveRecordSerializer::ReadReplayRecord(BinaryReader& reader) {
  return ReadSaveRecord(reader, kReplayRecordTable);
}

void SaveRecordSerializer::WriteSlotInfo(BinaryWriter& writer, const SlotInfo& slot) {
  WriteSaveRecord(writer, slot, kSlotInfoTable);
}

SlotInfo SaveRecordSerializer::ReadSlotInfo(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSlotInfoTable);
}

void SaveRecordSerializer::WriteSuspendedLevel(BinaryWriter& writer,
                                               const SuspendedLevelRecord& level) {
  WriteSaveRecord(writer, level, kSuspendedLevelTable);
}

SuspendedLevelRecord SaveRecordSerializer::ReadSuspendedLevel(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSuspendedLevelTable);
}

// The tables are private to their source files, so the profile's side supplies its own part of the
// text. A new table has to be added to one of the two lists, or its layout is not printed and the
// comparing test cannot notice changes to it.
std::string SaveRecordSerializer::Layout() {
  return SaveRecordLayouts(kSaveGameTable, kLevelProgressTable, kSessionOptionsTable,
                           kReplayRecordTable, kSlotInfoTable, kSuspendedLevelTable) +
         "\n" + ProfileRecordLayouts();
}

}  // namespace frontend
