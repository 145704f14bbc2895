// Save records: a saved game holding the replay of a long level (100,000 commands of zero to
// three arguments) written and read in memory, and the cloud bundle of a local state holding
// that game and a few small ones, packed and gzip-compressed as it is uploaded, and read back
// from its compressed form as it is downloaded.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/core/profile_upload.h"
#include "frontend/core/save_record_serializer.h"
#include "simulation/core/gzip.h"

namespace save_records_bench {

namespace {

using frontend::ProfileBundle;
using frontend::SaveGame;
using frontend::SaveRecordSerializer;

constexpr int kReplayCommands = 100'000;

// Builds the same game on every call, since the generator starts from a fixed seed; the write and
// read benchmarks therefore work on the same bytes.
SaveGame GameWithReplay() {
  SaveGame game;
  auto replay = std::make_shared<frontend::ReplayRecord>();
  uint32_t x = 12345;
  for (int i = 0; i < kReplayCommands; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed x would
    // overflow. The first step gives 3554416254.
    x = x * 1103515245u + 12345u;
    // The top two bits choose zero to three arguments. For the first x that is 3, each argument is
    // x >> 8 = 13884438, and the code is x % 700 = 354. The shift by 8 also keeps an argument
    // below 2^24, so the cast to int32_t cannot turn negative.
    std::vector<int32_t> args(x >> 30);
    for (int32_t& a : args) a = static_cast<int32_t>(x >> 8);
    replay->Commands.emplace_back(i / 4, static_cast<int32_t>(x % 700), -1, std::move(args));
  }
  // Four commands share a tick, so the last command is at tick 24,999 and the end, 25,000, lies
  // just past it.
  replay->EndTick = kReplayCommands / 4;
  replay->Finished = true;
  // The move leaves replay empty, so its fields have to be set before this line.
  game.replayRecord = std::move(replay);
  game.stringListA = {"shop.drill", "shop.pump"};
  return game;
}

// Each call starts with a new writer, so the growth of its buffer is part of the time measured.
std::vector<uint8_t> Written(const SaveGame& game) {
  simulation::BinaryWriter writer;
  SaveRecordSerializer::WriteSaveGame(writer, game);
  return writer.TakeBytes();
}

ProfileBundle Bundle() {
  ProfileBundle bundle;
  bundle.Profile.MarkedIds = {"upgrade.drill", "upgrade.pump"};
  // Saves and names are matched by position: campaign1 holds the long replay and campaign2 an
  // empty game. SlotSaves and SlotNumbers pair up the same way, so each pair of lists must keep
  // equal lengths.
  bundle.NamedSaves = {GameWithReplay(), SaveGame()};
  bundle.SaveNames = {"campaign1", "campaign2"};
  bundle.SlotSaves = {SaveGame(), SaveGame(), SaveGame()};
  bundle.SlotNumbers = {0, 1, 2};
  bundle.Unlocks = frontend::UnlockRecord();
  return bundle;
}

void BM_SaveGameWrite(benchmark::State& state) {
  const SaveGame game = GameWithReplay();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> out = Written(game);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveGameWrite)->Unit(benchmark::kMillisecond);

void BM_SaveGameRead(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Written(GameWithReplay());
  for (auto _ : state) {
    // A new reader for each pass, so that reading begins at the start of the bytes again.
    simulation::BinaryReader reader(bytes);
    SaveGame game = SaveRecordSerializer::ReadSaveGame(reader);
    benchmark::DoNotOptimize(game.replayRecord.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveGameRead)->Unit(benchmark::kMillisecond);

void BM_ProfileBundlePackGzip(benchmark::State& state) {
  const ProfileBundle bundle = Bundle();
  std::size_t packed = 0;
  std::size_t compressed = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> bytes = frontend::ProfileUpload::Pack(bundle);
    const std::vector<uint8_t> gzip = simulation::Gzip::Compress(bytes);
    packed = bytes.size();
    compressed = gzip.size();
    benchmark::DoNotOptimize(gzip.data());
  }
  // Throughput counts the packed bytes that go into the compressor, not the smaller output; the
  // two counters give the ratio between them.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * packed));
  state.counters["packed"] = static_cast<double>(packed);
  state.counters["gzip"] = static_cast<double>(compressed);
}
BENCHMARK(BM_ProfileBundlePackGzip)->Unit(benchmark::kMillisecond);

void BM_ProfileBundleReadGzip(benchmark::State& state) {
  const std::vector<uint8_t> gzip =
      simulation::Gzip::Compress(frontend::ProfileUpload::Pack(Bundle()));
  for (auto _ : state) {
    // A new upload for each pass, so that Downloaded cannot still hold the bundle of the pass
    // before.
    frontend::ProfileUpload upload;
    if (!upload.ReadBundle(gzip)) state.SkipWithError("the bundle did not read");
    benchmark::DoNotOptimize(upload.Downloaded->NamedSaves.data());
  }
}
BENCHMARK(BM_ProfileBundleReadGzip)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace save_records_bench
