/*
 * Turns stored level entries into set-ups through one LevelSetup constructor, hands configuration
 * text and timestamp bytes to their readers, and tests text against the table of character ranges.
 */
#include "simulation/model/service_records.h"

#include "base/utf16.h"
#include "simulation/model/binary_record_io.h"

namespace simulation {

LevelSetup LevelSeedEntry::ToLevelSetup() const {
  return LevelSetup(Seed, StartMoney, FirstStoreAmount, SecondStoreAmount, RockClusterCount,
                    LavaWellCount, BackgroundName, /*hasBuriedItem=*/false, /*artifactKey=*/"");
}

LevelSetup SavedLevelEntry::ToLevelSetup() const {
  return LevelSetup(Seed, StartMoney, FirstStoreAmount, SecondStoreAmount, RockClusterCount,
                    LavaWellCount, BackgroundName, HasBuriedItem, /*artifactKey=*/"");
}

LevelSetup OnlineLevelEntry::ToLevelSetup() const {
  return LevelSetup(Seed, StartMoney, FirstStoreAmount, SecondStoreAmount, RockClusterCount,
                    LavaWellCount, BackgroundName, /*hasBuriedItem=*/false, /*artifactKey=*/"");
}

LevelConfig OnlineLevelEntry::ReadConfig() const { return LevelConfig::FromJson(ConfigText); }

base::DateTime ByteTimestampRecord::Time() const {
  return BinaryRecordIO::DateTimeFromBytes(std::span<const int32_t>(TimeBytes));
}

bool SupportedText::IsSupportedChar(int32_t code) {
  for (const Range& range : Ranges) {
    // Both ends belong to the range: 0x17F matches the third one, while 0x180 lies in the gap
    // before 0x400 and matches none.
    if (range.First <= code && range.Last >= code) return true;
  }
  return false;
}

bool SupportedText::IsSupportedText(std::string_view text) {
  // The ranges hold UTF-16 units, so the text is converted first; byte by byte, the UTF-8 pair D0
  // 96 (0x416) would pass as two Latin-1 characters.
  for (const char16_t unit : base::ToUtf16(text)) {
    if (!IsSupportedChar(unit)) return false;
  }
  return true;
}

}  // namespace simulation
