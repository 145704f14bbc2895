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
// Each record is one table (simulation/core/save_field.h) in save_record_serializer.cpp or
// save_record_serializer_profile.cpp that its writer and its reader both walk; a field that the
// stored version does not hold keeps the default of a new record. testdata/
// save_record_layouts.txt holds every table's printed layout (Layout()), compared by a test.
// What the tables do not say: a false presence flag for levelProgress leaves a new empty one;
// the profile's SmallValue was a bool in version 4 (read 0 or 1) and is a byte from version 5;
// a collection map is an int key count, then per key the key, an int pair count and per pair
// its two ints; ChallengeOptions is an UnlockPairRecord; the bundle's versions 1 and 2 share
// one layout.
//
// Readers throw BinaryReadException, and only that, for anything they cannot read: another
// header (the message names the expected and the found one), a version outside the accepted
// range (the message names the range and the version found), a truncated stream, a negative
// count or one beyond the bytes left (checked before anything is allocated; no list is made
// with a capacity taken from the file), a malformed text length, a collection key stored twice,
// and a bundle whose names or slot numbers do not pair up with its saves. The nested
// simulation records fail as their own readers do.

#include <cstdint>
#include <string>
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
  static constexpr int32_t ReplayRecordVersion = 4;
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

  // Every table's printed layout, as testdata/save_record_layouts.txt holds it.
  static std::string Layout();
};

}  // namespace frontend
