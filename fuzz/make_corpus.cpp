// Writes the seed corpora of the record fuzz targets: a few valid records of each kind and a
// truncated one, into <folder>/command_log, command_list, level_setup and level_statistics.
// Usage: make_corpus <fuzz/corpus folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/model/binary_record_io.h"

namespace {

using namespace simulation;
using Bytes = std::vector<uint8_t>;

// Builds sample records in memory, encodes them through BinaryRecordIO and stores each encoding as
// one file in the folder of its kind. Commands and Statistics make the sample values, Written
// collects what a callback writes, and Half cuts a valid encoding short; main joins them and
// passes the bytes to Save. Save creates missing folders and truncates an existing file, so a
// rerun replaces seeds of the same name and leaves other files alone. A failed write throws
// instead of passing silently.
void Save(const std::filesystem::path& folder, const std::string& name, std::string_view bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

// Views the bytes as characters so that binary seeds and the text log share one writing path;
// nothing is copied, and the view is used only during the call.
void Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  Save(folder, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Gives the callback a fresh writer and takes the bytes once it returns, so the callback must
// finish all its writing before then.
template <typename WriteFn>
Bytes Written(WriteFn write) {
  BinaryWriter writer;
  write(writer);
  return writer.TakeBytes();
}

// Rounds down: 7 bytes give the first 3, and empty input gives empty output.
Bytes Half(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2); }

std::vector<RecordedCommand> Commands() {
  // The argument lists run from none to three entries, one of them negative, and the first field
  // never decreases but repeats once.
  return {{0, CommandType::PlaceWalker, -1, {0x00640000}},
          {0, CommandType::BuildLink, 3, {0x00100000, -0x00200000}},
          {7, CommandType::MarketActions, -1, {151 << 16, 3 << 16}},
          {9, CommandType::PlaceRevealTimer, -1, {1 << 16, 2 << 16, 3 << 16}},
          {12, CommandType::ToggleFullDepth, -1, {}}};
}

LevelStatistics Statistics() {
  LevelStatistics s;
  s.LastRecordedPeriod = 5;
  s.ResultsComputed = true;
  // The int64_t matters: shifting a 32-bit int by 32 is undefined.
  s.DebtTotal = FixedQ32::FromRaw(int64_t{1000} << 32);
  s.StartMoney = FixedQ32::FromRaw(int64_t{2000} << 32);
  s.LinkSpendingByLevel = {FixedQ32::FromRaw(int64_t{50} << 32), FixedQ32::FromRaw(1)};
  s.TierSpendingByLevel = {FixedQ32::FromRaw(7)};
  // The second inner list is empty, so the seed holds a filled and an empty list side by side.
  s.MarketPriceByPeriod = {{FixedQ16::FromRaw(52428), FixedQ16::FromRaw(58982)}, {}};
  s.MarketPremiumByPeriod = {{FixedQ16::FromRaw(0), FixedQ16::FromRaw(6553)}, {}};
  s.MarketSecondByPeriod = {{FixedQ32::FromRaw(3)}, {FixedQ32::FromRaw(4)}};
  s.MoneyByPeriod = {FixedQ32::FromRaw(int64_t{2000} << 32),
                     FixedQ32::FromRaw(int64_t{1500} << 32)};
  s.RevenueByMarket = {FixedQ32::FromRaw(10), FixedQ32::FromRaw(20)};
  s.QuantityByMarket = {FixedQ32::FromRaw(30), FixedQ32::FromRaw(40)};
  s.OfferIncomeByMarket = {FixedQ32::FromRaw(0), FixedQ32::FromRaw(0)};
  s.LastArtifactKey = "relic_lamp";
  s.BuriedItemFound = true;
  s.PeakPremiumPrice = FixedQ16::FromRaw(58982);
  s.TerrainClearedShare = FixedQ16::FromRaw(32768);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus <fuzz/corpus folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];

  const std::string log = BinaryRecordIO::EncodeCommandLog(Commands());
  Save(root / "command_log", "empty.txt", BinaryRecordIO::EncodeCommandLog({}));
  Save(root / "command_log", "five_commands.txt", log);
  Save(root / "command_log", "truncated.txt", log.substr(0, log.size() / 2));

  const Bytes list =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, Commands()); });
  Save(root / "command_list", "empty.bin",
       Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, {}); }));
  Save(root / "command_list", "five_commands.bin", list);
  Save(root / "command_list", "truncated.bin", Half(list));

  LevelSetup withArtifact(uint64_t{0xF123456789ABCDEF}, 2500, 800, 300, 4, 5, "cavern_blue", true,
                          "relic_lamp");
  // Set after construction, before the lambda below encodes the record.
  withArtifact.HasStartStore = true;
  const LevelSetup plain(uint64_t{42}, 2000, 0, 0, 0, 0, "", false, "");
  const Bytes setup =
      Written([&](BinaryWriter& w) { BinaryRecordIO::WriteLevelSetup(w, withArtifact); });
  Save(root / "level_setup", "with_artifact.bin", setup);
  Save(root / "level_setup", "plain.bin",
       Written([&](BinaryWriter& w) { BinaryRecordIO::WriteLevelSetup(w, plain); }));
  Save(root / "level_setup", "truncated.bin", Half(setup));

  const Bytes statistics =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteLevelStatistics(w, Statistics()); });
  // A default-constructed record, in contrast to the filled one.
  Save(root / "level_statistics", "fresh.bin", Written([](BinaryWriter& w) {
         BinaryRecordIO::WriteLevelStatistics(w, LevelStatistics());
       }));
  Save(root / "level_statistics", "filled.bin", statistics);
  Save(root / "level_statistics", "truncated.bin", Half(statistics));
  return 0;
}
