// The save store's profile bundle, as the cloud upload collects it from the local files: 40 slot
// saves (each with the replay of a played level, 2,000 commands), three named saves, the slot
// information of kinds 0 to 2, the profile and the unlock record, read from a real folder with
// their backups beside them; then the same bundle packed as it is uploaded.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/app/save_manager.h"
#include "platform/engine/core/engine.h"

namespace save_store_bench {

namespace {

namespace fs = std::filesystem;
using frontend::SaveGame;
using frontend::SaveManager;

constexpr int kSlots = 40;
constexpr int kReplayCommands = 2'000;

std::shared_ptr<frontend::ReplayRecord> Replay(uint32_t seed) {
  auto replay = std::make_shared<frontend::ReplayRecord>();
  uint32_t x = seed;
  for (int i = 0; i < kReplayCommands; ++i) {
    x = x * 1103515245u + 12345u;
    std::vector<int32_t> args(x >> 30);
    for (int32_t& a : args) a = static_cast<int32_t>(x >> 8);
    replay->Commands.emplace_back(i / 4, static_cast<int32_t>(x % 700), -1, std::move(args));
  }
  replay->EndTick = kReplayCommands / 4;
  replay->Finished = true;
  replay->BuildNumber = 1;
  return replay;
}

// An engine over a temporary folder holding the local state of a player with 40 slots.
class LocalState {
 public:
  LocalState() {
    std::string pattern = (fs::temp_directory_path() / "save-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(root_ / "data" / "Build");
    std::ofstream(root_ / "data" / "Build" / "BuildConfig.asset.json")
        << R"({"BuildNumber": 1, "SecondNumber": 0, "DataVersion": 1})";
    platform::engine::EngineConfig config;
    config.userRoot = root_ / "user";
    config.dataRoot = root_ / "data";
    engine_ = std::make_unique<platform::engine::Engine>(config);
    for (int slot = 0; slot < kSlots; ++slot) {
      SaveGame game;
      game.replayRecord = Replay(static_cast<uint32_t>(slot) + 1);
      game.stringListA = {"shop.drill", "shop.pump"};
      game.levelProgress->IdListA = {1, 2, 3, slot};
      // Twice, so that each has its backup beside it.
      SaveManager::SaveSlot(game, slot, false);
      SaveManager::SaveSlot(game, slot, false);
    }
    for (const char* name : {"campaign_a", "campaign_b", "challenge"}) {
      SaveGame game;
      game.stringListA = {"shop.drill"};
      SaveManager::SaveSaveGame(game, name);
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
      frontend::SlotInfo info;
      info.SlotKind = kind;
      info.Replay = Replay(100u + static_cast<uint32_t>(kind));
      SaveManager::SaveSlotInfo(info);
    }
    SaveManager::SaveProfileRecord(frontend::SaveProfile());
    SaveManager::SaveUnlockRecord(frontend::UnlockRecord());
  }
  ~LocalState() {
    engine_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  LocalState(const LocalState&) = delete;
  LocalState& operator=(const LocalState&) = delete;

 private:
  fs::path root_;
  std::unique_ptr<platform::engine::Engine> engine_;
};

void BM_CollectProfileBundle(benchmark::State& state) {
  LocalState local;
  std::size_t slots = 0;
  for (auto _ : state) {
    frontend::ProfileBundle bundle = SaveManager::CollectProfileBundle(base::DateTime());
    slots = bundle.SlotSaves.size();
    benchmark::DoNotOptimize(bundle.SlotSaves.data());
  }
  if (slots != kSlots) state.SkipWithError("the bundle does not hold every slot");
}
BENCHMARK(BM_CollectProfileBundle)->Unit(benchmark::kMillisecond);

void BM_CollectAndPackProfileBundle(benchmark::State& state) {
  LocalState local;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> packed =
        SaveManager::ProfileToBytes(SaveManager::CollectProfileBundle(base::DateTime()));
    bytes = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CollectAndPackProfileBundle)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace save_store_bench
