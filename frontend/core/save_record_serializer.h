#pragma once

// SaveRecordSerializer: the writer and the reader of every save record, in pairs, over a
// BinaryWriter or BinaryReader that the caller owns (the save-file store over a file's bytes,
// the cloud bundle over its own). The simulation's records inside them (the campaign, the level
// statistics, level set-ups, command lists and save sections) are written by the simulation's
// own record writers, in place.
//
//   BinaryWriter writer;
//   SaveRecordSerializer::WriteSaveGame(writer, game);
//   BinaryReader reader(writer.Bytes());
//   SaveGame back = SaveRecordSerializer::ReadSaveGame(reader);
//
// Encodings (little-endian, no padding): bool one byte (any non-zero byte reads as true); int
// 4 bytes; uint16 2; int64 and uint64 8; text its UTF-8 byte length in 7-bit groups, then the
// bytes; time the int64 tick count, read back as UTC (outside 0001..9999 refused); text, int and
// bool lists an int count, then the items; an absent nested record a false presence bool, a
// present one a true bool and the record; counted records an int count, then the records.
//
// Layouts, fields in stored order ("vN" marks a field stored from version N on; a field that a
// version does not hold keeps the default of a new record):
// - SaveGame: header SaveGameHeader; int 2 (read 1 and 2); presence + campaign;
//   presence + levelProgress (a false flag leaves a new empty one); flags (bool list);
//   options; stringListA; stringListB; savedAt; presence + levelStatistics; presence +
//   replayRecord; offerChoice (v2); offerChoiceRound (v2).
// - LevelProgress: int 3 (read 1 to 3); FlagA; ValueA; FlagB; ShownRound; counted
//   LevelSections (save sections); IdListA (v2); AnnouncedIds (v3).
// - SessionOptions, no version: TextListA; TextListB; OptionA; OptionB; OptionC.
// - ReplayRecord: int 3 (read 1 to 3); Commands (command list); EndTick; LaunchSlot;
//   BuildNumber; Finished; Profit; ArtifactKey; ArtifactsFound; CampaignRound (v2);
//   SpecialLevel (v3); Seed (uint64, v3); presence + LevelSetup.
// - SlotInfo: header SlotInfoHeader; int 1; SlotKind; SavedTime; presence + Replay.
// - SuspendedLevelRecord, no header: int 1; ValueA; ValueB; ValueC; counted commands.
// - SaveProfile: header ProfileHeader; int 9 (read 1 to 9); Stamp; FlagA to FlagD;
//   FlagE (v7); FlagF to FlagH (v2); UnlockedAchievements; MarkedIds; ProgressA; ProgressB;
//   ProgressC; ClaimedIdsA (int list); ClaimedIdsB (int list, v9); CollectionStates (v6);
//   IdsD (v3); SmallValue (v4 as a bool, read 0 or 1; v5 on as a byte); IdsC (v8);
//   CollectionLayouts (v9); FlagI (v9). A collection map is an int key count, then per key the
//   key, an int pair count and per pair its two ints.
// - UnlockRecord: header UnlockRecordHeader; int 1; counted SeedBests; counted ChallengeBests.
//   SeedBestEntry: int 1; uint64 Seed; BestProfit. ChallengeBestEntry: int 1; Name; presence +
//   Options; BestMoney. UnlockPairRecord (a ChallengeOptions): int 1; First; Second.
// - OnlineLoginRecord, no header: int 2 (read 1 and 2); Token; Name; TokenExpiry; UserId;
//   PasswordDigest; ReplyFlag; Entries (text list); Extra (uint64, v2).
// - ProfileBundle, no header: int 2 (read 1 and 2, one layout); BundleTime; Profile; counted
//   NamedSaves; SaveNames (text list); counted SlotSaves; SlotNumbers (int list); counted
//   SlotInfos; presence + Unlocks.
//
// Readers throw BinaryReadException, and only that, for anything they cannot read: another
// header (the message names the expected and the found one), a version outside the accepted
// range (the message names the range and the version found), a truncated stream, a negative
// count or one beyond the bytes left (checked before anything is allocated; no list is made
// with a capacity taken from the file), a malformed text length, a collection key stored twice,
// and a bundle whose names or slot numbers do not pair up with its saves. The nested
// simulation records fail as their own readers do.

#include <cstdint>
#include <string_view>

#include "frontend/core/level_progress.h"
#include "frontend/core/online_login_record.h"
#include "frontend/core/profile_bundle.h"
#include "frontend/core/replay_record.h"
#include "frontend/core/save_game.h"
#include "frontend/core/save_profile.h"
#include "frontend/core/session_options.h"
#include "frontend/core/slot_info.h"
#include "frontend/core/suspended_level_record.h"
#include "frontend/core/unlock_pair_record.h"
#include "frontend/core/unlock_record.h"
#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

namespace frontend {

class SaveRecordSerializer {
 public:
  static constexpr int32_t SaveGameVersion = 2;
  static constexpr int32_t LevelProgressVersion = 3;
  static constexpr int32_t ReplayRecordVersion = 3;
  static constexpr int32_t SlotInfoVersion = 1;
  static constexpr int32_t SuspendedLevelVersion = 1;
  static constexpr int32_t ProfileVersion = 9;
  static constexpr int32_t UnlockRecordVersion = 1;
  static constexpr int32_t OnlineUserVersion = 2;
  static constexpr int32_t ProfileBundleVersion = 2;

  // The header texts: part of the file format.
  static constexpr std::string_view SaveGameHeader = "deposits.savegame";
  static constexpr std::string_view SlotInfoHeader = "deposits.slotinfo";
  static constexpr std::string_view ProfileHeader = "deposits.profile";
  static constexpr std::string_view UnlockRecordHeader = "deposits.unlocks";

  using BinaryReader = simulation::BinaryReader;
  using BinaryWriter = simulation::BinaryWriter;

  static void WriteSaveGame(BinaryWriter& writer, const SaveGame& game);
  static SaveGame ReadSaveGame(BinaryReader& reader);
  static void WriteLevelProgress(BinaryWriter& writer, const LevelProgress& progress);
  static LevelProgress ReadLevelProgress(BinaryReader& reader);
  static void WriteSessionOptions(BinaryWriter& writer, const SessionOptions& options);
  static SessionOptions ReadSessionOptions(BinaryReader& reader);
  static void WriteReplayRecord(BinaryWriter& writer, const ReplayRecord& replay);
  static ReplayRecord ReadReplayRecord(BinaryReader& reader);
  static void WriteSlotInfo(BinaryWriter& writer, const SlotInfo& slot);
  static SlotInfo ReadSlotInfo(BinaryReader& reader);
  static void WriteSuspendedLevel(BinaryWriter& writer, const SuspendedLevelRecord& level);
  static SuspendedLevelRecord ReadSuspendedLevel(BinaryReader& reader);

  static void WriteProfile(BinaryWriter& writer, const SaveProfile& profile);
  static SaveProfile ReadProfile(BinaryReader& reader);
  static void WriteUnlockRecord(BinaryWriter& writer, const UnlockRecord& record);
  static UnlockRecord ReadUnlockRecord(BinaryReader& reader);
  static void WriteSeedBest(BinaryWriter& writer, const SeedBestEntry& entry);
  static SeedBestEntry ReadSeedBest(BinaryReader& reader);
  static void WriteChallengeBest(BinaryWriter& writer, const ChallengeBestEntry& entry);
  static ChallengeBestEntry ReadChallengeBest(BinaryReader& reader);
  static void WriteIntPair(BinaryWriter& writer, const UnlockPairRecord& pair);
  static UnlockPairRecord ReadIntPair(BinaryReader& reader);
  // The same record under the challenge's name for it.
  static void WriteChallengeOptions(BinaryWriter& writer, const ChallengeOptions& options) {
    WriteIntPair(writer, options);
  }
  static ChallengeOptions ReadChallengeOptions(BinaryReader& reader) { return ReadIntPair(reader); }
  static void WriteOnlineUser(BinaryWriter& writer, const OnlineLoginRecord& user);
  static OnlineLoginRecord ReadOnlineUser(BinaryReader& reader);
  static void WriteProfileBundle(BinaryWriter& writer, const ProfileBundle& bundle);
  static ProfileBundle ReadProfileBundle(BinaryReader& reader);
};

}  // namespace frontend
