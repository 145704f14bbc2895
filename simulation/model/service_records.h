#pragma once

// The plain records the front end exchanges with the game's online service or keeps in its
// save data, with the few operations the library gives them: level entries turned into level
// set-ups, stored times read back as dates, and the test of player-entered text against the
// characters the game can display. Every record leaves its fields zero, false or empty until the
// front end fills them. (The campaign's entry and save records, which need the campaign, are in
// simulation/campaign.)
//
//   LevelSetup setup = entry.ToLevelSetup();
//   LevelConfig config = entry.ReadConfig();   // refuses a malformed or unplayable text
//   if (!SupportedText::IsSupportedText(name)) ShowNameError();

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_setup.h"

namespace simulation {

// A level given by its seed and start values (a challenge level).
struct LevelSeedEntry {
  uint64_t Seed = 0;
  std::string BackgroundName;
  int32_t FirstStoreAmount = 0;
  int32_t SecondStoreAmount = 0;
  int32_t RockClusterCount = 0;
  int32_t LavaWellCount = 0;
  int32_t StartMoney = 0;

  // No buried item, no artifact.
  LevelSetup ToLevelSetup() const;
};

// A level kept in the save data. It holds the artifact key of the campaign entry it was made
// from, but a saved level never carries an artifact into its set-up.
struct SavedLevelEntry {
  uint64_t Seed = 0;
  int32_t FirstStoreAmount = 0;
  int32_t SecondStoreAmount = 0;
  int32_t RockClusterCount = 0;
  int32_t LavaWellCount = 0;
  std::string ArtifactKey;
  bool HasBuriedItem = false;
  int32_t StartMoney = 0;
  std::string BackgroundName;

  LevelSetup ToLevelSetup() const;
};

// A level delivered by the online service with its configuration as JSON text. The front end's
// own references (the overrides it applies to the configuration) stay with the front end.
struct OnlineLevelEntry {
  uint64_t Seed = 0;
  std::string BackgroundName;
  int32_t FirstStoreAmount = 0;
  int32_t SecondStoreAmount = 0;
  int32_t RockClusterCount = 0;
  int32_t LavaWellCount = 0;
  int32_t StartMoney = 0;
  // Comes from the network: read only through ReadConfig.
  std::string ConfigText;

  // No buried item, no artifact.
  LevelSetup ToLevelSetup() const;
  // The configuration of ConfigText, read and validated by LevelConfig::FromJson; throws
  // LevelConfigException, naming the member, for a text that is malformed or that the
  // simulation cannot run.
  LevelConfig ReadConfig() const;
};

// A point in time kept as a tick count (100 ns since the start of year 1), read back as UTC and
// never converted from local time. A count outside years 1..9999 throws std::out_of_range.
struct TimestampedRecord {
  int64_t Ticks = 0;

  base::DateTime Time() const { return base::DateTime::FromTicks(Ticks); }
};

// A point in time kept as a sequence of values, one byte each: the first eight are a
// little-endian tick count (BinaryRecordIO::DateTimeFromBytes). Fewer than eight values, or a
// count outside years 1..9999, throw BinaryReadException.
struct ByteTimestampRecord {
  std::vector<int32_t> TimeBytes;

  base::DateTime Time() const;
};

// The characters the game's fonts can display, as inclusive ranges of UTF-16 code units.
class SupportedText {
 public:
  struct Range {
    int32_t First;
    int32_t Last;
  };
  // Basic Latin from the space on (delete included), Latin-1 Supplement, Latin Extended-A,
  // Cyrillic with its Supplement, CJK Symbols and Punctuation, Hiragana, Katakana, CJK Unified
  // Ideographs.
  static constexpr Range Ranges[] = {{0x20, 0x7F},     {0x80, 0xFF},     {0x100, 0x17F},
                                     {0x400, 0x52F},   {0x3000, 0x303F}, {0x3040, 0x309F},
                                     {0x30A0, 0x30FF}, {0x4E00, 0x9FFF}};

  static bool IsSupportedChar(int32_t code);
  // Every UTF-16 code unit of the (UTF-8) text is supported; an empty text is. A character
  // beyond the 16-bit range is a surrogate pair and so unsupported, and so is malformed UTF-8.
  static bool IsSupportedText(std::string_view text);
};

}  // namespace simulation
