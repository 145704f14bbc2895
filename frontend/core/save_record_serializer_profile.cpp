// The records that are not a single saved game: the profile, the unlock record with its
// entries, the online user and the cloud bundle.

#include <array>
#include <string>

#include "frontend/core/save_record_codecs.h"
#include "frontend/core/save_record_serializer.h"

namespace frontend {
namespace {

// An int key count, then per key the key, an int pair count and the pairs. A key stored twice
// is damage: the reader refuses it.
struct CollectionMapCodec {
  static std::string Type() { return "counted<int32 key, counted<int32, int32>>"; }
  // A std::map is walked in ascending key order, so equal maps give equal bytes. One key with one
  // pair takes 20 bytes: key count 4, key 4, pair count 4 and the pair 8. A key with no pairs is
  // still written, with a count of 0, and so survives the round trip.
  static void Write(BinaryWriter& w, const std::map<int32_t, std::vector<ValuePair>>& v) {
    WriteSaveCount(w, v.size());
    for (const auto& [key, pairs] : v) {
      w.WriteInt32(key);
      WriteSaveCount(w, pairs.size());
      for (const ValuePair& pair : pairs) {
        w.WriteInt32(pair.First);
        w.WriteInt32(pair.Second);
      }
    }
  }
  static void Read(BinaryReader& r, std::map<int32_t, std::vector<ValuePair>>& v) {
    // A key takes its int and its pair count; a pair two ints.
    const int32_t keys = r.ReadCount(8);
    // Three keys, for example, need at least 24 more bytes; ReadCount refuses the count if fewer
    // are left.
    for (int32_t i = 0; i < keys; ++i) {
      const int32_t key = r.ReadInt32();
      const int32_t count = r.ReadCount(8);
      std::vector<ValuePair> pairs;
      for (int32_t j = 0; j < count; ++j) {
        ValuePair pair;
        pair.First = r.ReadInt32();
        pair.Second = r.ReadInt32();
        // The list grows as pairs are actually read, with no reserve from the stored count, so a
        // damaged count does not decide how much memory is taken.
        pairs.push_back(pair);
      }
      // emplace leaves an existing entry as it is and reports false, so a repeated key is caught
      // here instead of one of its two lists being dropped silently.
      if (!v.emplace(key, std::move(pairs)).second) {
        throw BinaryReadException("the collection key " + std::to_string(key) + " is stored twice");
      }
    }
  }
};

// Rows follow the stream, not the version numbers: FlagE, held from version 7, stands before
// FlagF, held from version 2. A version 3 profile thus skips FlagE, reads FlagF to FlagH, and has
// IdsD as its last field. SmallValue has two rows with separate ranges, version 4 alone and
// version 5 onwards, so one stream holds it at most once; versions 1 to 3 leave it at its default.
// Overlapping ranges would store it twice.
constexpr auto kProfileTable = SaveTable<SaveProfile>(
    {"profile", SaveRecordSerializer::ProfileHeader, 1, SaveRecordSerializer::ProfileVersion},
    {
        Field<&SaveProfile::Stamp, TimeCodec>("Stamp"),
        Field<&SaveProfile::FlagA, BoolCodec>("FlagA"),
        Field<&SaveProfile::FlagB, BoolCodec>("FlagB"),
        Field<&SaveProfile::FlagC, BoolCodec>("FlagC"),
        Field<&SaveProfile::FlagD, BoolCodec>("FlagD"),
        Field<&SaveProfile::FlagE, BoolCodec>("FlagE", 7),
        Field<&SaveProfile::FlagF, BoolCodec>("FlagF", 2),
        Field<&SaveProfile::FlagG, BoolCodec>("FlagG", 2),
        Field<&SaveProfile::FlagH, BoolCodec>("FlagH", 2),
        Field<&SaveProfile::UnlockedAchievements, TextListCodec>("UnlockedAchievements"),
        Field<&SaveProfile::MarkedIds, TextListCodec>("MarkedIds"),
        Field<&SaveProfile::ProgressA, IntCodec>("ProgressA"),
        Field<&SaveProfile::ProgressB, IntCodec>("ProgressB"),
        Field<&SaveProfile::ProgressC, IntCodec>("ProgressC"),
        Field<&SaveProfile::ClaimedIdsA, IntSetCodec>("ClaimedIdsA"),
        Field<&SaveProfile::ClaimedIdsB, IntSetCodec>("ClaimedIdsB", 9),
        Field<&SaveProfile::CollectionStates, CollectionMapCodec>("CollectionStates", 6),
        Field<&SaveProfile::IdsD, TextListCodec>("IdsD", 3),
        Field<&SaveProfile::SmallValue, ByteAsBoolCodec>("SmallValue", 4, 4),
        Field<&SaveProfile::SmallValue, ByteCodec>("SmallValue", 5),
        Field<&SaveProfile::IdsC, TextListCodec>("IdsC", 8),
        Field<&SaveProfile::CollectionLayouts, CollectionMapCodec>("CollectionLayouts", 9),
        Field<&SaveProfile::FlagI, BoolCodec>("FlagI", 9),
    });

// Each pair stores its own version, so it takes 12 bytes: 4 for the version and 4 for each int.
// The table comes before the challenge best's, which nests it.
constexpr auto kIntPairTable = SaveTable<UnlockPairRecord>(
    {"int pair", "", 1, 1}, {
                                Field<&UnlockPairRecord::First, IntCodec>("First"),
                                Field<&UnlockPairRecord::Second, IntCodec>("Second"),
                            });

// The size of an entry is fixed, and kSeedBestBytes repeats it as 4 + 8 + 4 = 20. The two have to
// change together: a constant larger than the real entry would make the reader refuse good lists
// near the end of a stream.
constexpr auto kSeedBestTable = SaveTable<SeedBestEntry>(
    {"seed best", "", 1, 1}, {
                                 Field<&SeedBestEntry::Seed, UInt64Codec>("Seed"),
                                 Field<&SeedBestEntry::BestProfit, IntCodec>("BestProfit"),
                             });

// The size varies with the name and with the options: absent options take one false byte, present
// ones a true byte and the 12 bytes of the pair.
constexpr auto kChallengeBestTable = SaveTable<ChallengeBestEntry>(
    {"challenge best", "", 1, 1},
    {
        Field<&ChallengeBestEntry::Name, TextCodec>("Name"),
        Field<&ChallengeBestEntry::Options, PresentCodec<TableCodec<kIntPairTable>>>("Options"),
        Field<&ChallengeBestEntry::BestMoney, IntCodec>("BestMoney"),
    });

// A seed best: its version, the seed and the best.
constexpr std::size_t kSeedBestBytes = 4 + 8 + 4;

// Every entry in both lists carries its own version. Five seed bests take 100 bytes, so with the
// size given a count of 5 is refused when fewer are left. A record with no bests is still valid:
// header, version and two zero counts.
constexpr auto kUnlockRecordTable = SaveTable<UnlockRecord>(
    {"unlock record", SaveRecordSerializer::UnlockRecordHeader, 1,
     SaveRecordSerializer::UnlockRecordVersion},
    {
        Field<&UnlockRecord::SeedBests, CountedCodec<TableCodec<kSeedBestTable>, kSeedBestBytes>>(
            "SeedBests"),
        Field<&UnlockRecord::ChallengeBests, CountedCodec<TableCodec<kChallengeBestTable>>>(
            "ChallengeBests"),
    });

// A version 1 record ends after Entries, and Extra then keeps the default of a new record. There
// is no header text, so the version is the first thing read.
constexpr auto kOnlineUserTable = SaveTable<OnlineLoginRecord>(
    {"online user", "", 1, SaveRecordSerializer::OnlineUserVersion},
    {
        Field<&OnlineLoginRecord::Token, TextCodec>("Token"),
        Field<&OnlineLoginRecord::Name, TextCodec>("Name"),
        Field<&OnlineLoginRecord::TokenExpiry, TimeCodec>("TokenExpiry"),
        Field<&OnlineLoginRecord::UserId, IntCodec>("UserId"),
        Field<&OnlineLoginRecord::PasswordDigest, TextCodec>("PasswordDigest"),
        Field<&OnlineLoginRecord::ReplyFlag, BoolCodec>("ReplyFlag"),
        Field<&OnlineLoginRecord::Entries, TextListCodec>("Entries"),
        Field<&OnlineLoginRecord::Extra, UInt64Codec>("Extra", 2),
    });

// The saved game's and the slot's tables are in save_record_serializer.cpp.
struct SaveGameCodec
    : FunctionCodec<&SaveRecordSerializer::WriteSaveGame, &SaveRecordSerializer::ReadSaveGame> {
  static std::string Type() { return "saved game"; }
};
// Going through the public pair gives each slot information inside a bundle its own header and
// version, as if it had been written alone. A foreign or too new one therefore makes the whole
// bundle fail to read.
struct SlotInfoCodec
    : FunctionCodec<&SaveRecordSerializer::WriteSlotInfo, &SaveRecordSerializer::ReadSlotInfo> {
  static std::string Type() { return "slot information"; }
};

// Versions 1 and 2 share one layout.
constexpr auto kProfileBundleTable = SaveTable<ProfileBundle>(
    {"profile bundle", "", 1, SaveRecordSerializer::ProfileBundleVersion},
    {
        Field<&ProfileBundle::BundleTime, TimeCodec>("BundleTime"),
        Field<&ProfileBundle::Profile, TableCodec<kProfileTable>>("Profile"),
        Field<&ProfileBundle::NamedSaves, CountedCodec<SaveGameCodec>>("NamedSaves"),
        Field<&ProfileBundle::SaveNames, TextListCodec>("SaveNames"),
        Field<&ProfileBundle::SlotSaves, CountedCodec<SaveGameCodec>>("SlotSaves"),
        Field<&ProfileBundle::SlotNumbers, IntListCodec>("SlotNumbers"),
        Field<&ProfileBundle::SlotInfos, CountedCodec<SlotInfoCodec>>("SlotInfos"),
        Field<&ProfileBundle::Unlocks, PresentCodec<TableCodec<kUnlockRecordTable>>>("Unlocks"),
    });

}  // namespace

// Called by SaveRecordSerializer::Layout, which cannot reach these tables itself because they are
// in this file's unnamed namespace.
std::string ProfileRecordLayouts() {
  return SaveRecordLayouts(kProfileTable, kUnlockRecordTable, kSeedBestTable, kChallengeBestTable,
                           kIntPairTable, kOnlineUserTable, kProfileBundleTable);
}

// Written as version 9, so SmallValue goes out through its plain byte row; the version 4 row
// serves reading only.
void SaveRecordSerializer::WriteProfile(BinaryWriter& writer, const SaveProfile& profile) {
  WriteSaveRecord(writer, profile, kProfileTable);
}

// Accepts versions 1 to 9. A version 5 profile, for example, comes back with CollectionStates,
// FlagE, IdsC and the fields of version 9 at their defaults.
SaveProfile SaveRecordSerializer::ReadProfile(BinaryReader& reader) {
  return ReadSaveRecord(reader, kProfileTable);
}

void SaveRecordSerializer::WriteUnlockRecord(BinaryWriter& writer, const UnlockRecord& record) {
  WriteSaveRecord(writer, record, kUnlockRecordTable);
}

UnlockRecord SaveRecordSerializer::ReadUnlockRecord(BinaryReader& reader) {
  return ReadSaveRecord(reader, kUnlockRecordTable);
}

void SaveRecordSerializer::WriteSeedBest(BinaryWriter& writer, const SeedBestEntry& entry) {
  WriteSaveRecord(writer, entry, kSeedBestTable);
}

// Reads the same bytes as one item of the unlock record's SeedBests list, version included.
SeedBestEntry SaveRecordSerializer::ReadSeedBest(BinaryReader& reader) {
  return ReadSaveRecord(reader, kSeedBestTable);
}

void SaveRecordSerializer::WriteChallengeBest(BinaryWriter& writer,
                                              const ChallengeBestEntry& entry) {
  WriteSaveRecord(writer, entry, kChallengeBestTable);
}

ChallengeBestEntry SaveRecordSerializer::ReadChallengeBest(BinaryReader& reader) {
  return ReadSaveRecord(reader, kChallengeBestTable);
}

// Also the writer behind WriteChallengeOptions, so a change to the pair's table changes the stored
// challenge options as well.
void SaveRecordSerializer::WriteIntPair(BinaryWriter& writer, const UnlockPairRecord& pair) {
  WriteSaveRecord(writer, pair, kIntPairTable);
}

UnlockPairRecord SaveRecordSerializer::ReadIntPair(BinaryReader& reader) {
  return ReadSaveRecord(reader, kIntPairTable);
}

void SaveRecordSerializer::WriteOnlineUser(BinaryWriter& writer, const OnlineLoginRecord& user) {
  WriteSaveRecord(writer, user, kOnlineUserTable);
}

OnlineLoginRecord SaveRecordSerializer::ReadOnlineUser(BinaryReader& reader) {
  return ReadSaveRecord(reader, kOnlineUserTable);
}

// The lengths are compared before the first byte is written, so a refused bundle leaves the writer
// as it was. Three named saves with two names, for example, would otherwise produce a stream that
// ReadProfileBundle rejects. The exception is std::invalid_argument because the caller's bundle is
// at fault here, not stored data.
void SaveRecordSerializer::WriteProfileBundle(BinaryWriter& writer, const ProfileBundle& bundle) {
  if (bundle.SaveNames.size() != bundle.NamedSaves.size() ||
      bundle.SlotNumbers.size() != bundle.SlotSaves.size()) {
    throw std::invalid_argument(
        "a profile bundle needs one name per named save and one number "
        "per slot save");
  }
  WriteSaveRecord(writer, bundle, kProfileBundleTable);
}

// Saves, names and slot numbers are stored as separate lists with a count each, so the table walk
// accepts lengths that do not match. They can be compared only once the whole bundle has been
// read.
ProfileBundle SaveRecordSerializer::ReadProfileBundle(BinaryReader& reader) {
  ProfileBundle bundle = ReadSaveRecord(reader, kProfileBundleTable);
  // Applying a bundle pairs each save with its name or slot number by index.
  if (bundle.SaveNames.size() != bundle.NamedSaves.size() ||
      bundle.SlotNumbers.size() != bundle.SlotSaves.size()) {
    // All four counts go into the message, which shows whether the named saves, the slot saves or
    // both are out of step.
    throw BinaryReadException("profile bundle: " + std::to_string(bundle.NamedSaves.size()) +
                              " named saves with " + std::to_string(bundle.SaveNames.size()) +
                              " names, " + std::to_string(bundle.SlotSaves.size()) +
                              " slot saves with " + std::to_string(bundle.SlotNumbers.size()) +
                              " slot numbers");
  }
  return bundle;
}

}  // namespace frontend
