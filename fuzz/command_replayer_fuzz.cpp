// The command replayer over arbitrary command lists on the tiny level of fuzz/levels (run from
// the repository root). The input is either a binary command list (first byte 0xFF, the rest
// read with ReadCommandList) or a compact byte form that reaches the dispatcher more often, one
// command after another:
//   tick byte: bits 0-5 the step from the previous command's tick, bit 6 a step back (a log out
//              of order), bit 7 a negative tick;
//   code byte: bits 0-5 pick a line of the command manifest (a pick past its end is an
//              undefined code), bit 6 gets the command's shape wrong (no argument where it
//              takes some, else one argument too many, and a target for a command without one);
//   target byte, only for a command that addresses an object: the object's index;
//   two bytes (signed, little-endian) per argument the command takes: a whole number for an
//              index, a count or a market action's code, else a value in sixteenths.
// A command cut short by the end of the input is dropped.
//
// The tiny level is the small sample level shrunk (320 x 200 units in cells of 10, two periods
// of one 4 s day) with the features the small level leaves out switched on (option nodes, depot
// joins, growth, conversion, lava) and ending reveals of 8 to 12 units (at the small level's 25
// to 45 the ending's reveals took two thirds of a replay's time): a replay of kTickCap ticks
// reaches the end of the level, its extension and its ending show, and an input still takes a
// millisecond or two. A replay may refuse a log only with the documented exceptions; anything
// else (a crash, another exception, undefined behaviour) is a fault.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"
#include "simulation/level/command_replayer.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_json.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/sample_levels.h"

using namespace simulation;

namespace {

constexpr const char* kLevelPath = "fuzz/levels/tiny.json";
constexpr const char* kSetupPath = "fuzz/levels/tiny.setup.json";
// The level ends at tick 128, its extension and ending show within 100 ticks more.
constexpr int32_t kTickCap = 240;
constexpr uint64_t kSeed = 424242;
constexpr uint8_t kBinaryListMarker = 0xFF;
constexpr int32_t kUndefinedCodeBase = 1000;

struct Level {
  std::shared_ptr<const LevelConfig> config;
  LevelDefinition definition = LevelDefinition::CreateDefault();
  LevelSetup setup;
};

const Level& TinyLevel() {
  static const Level level = [] {
    try {
      Level l;
      l.config = std::make_shared<const LevelConfig>(
          LevelConfig::FromJson(simulation::testing_support::ReadText(kLevelPath)));
      LevelSetup base;
      base.Seed = kSeed;
      l.setup = LevelSetupFromJson(
          LevelJson::parse(simulation::testing_support::ReadText(kSetupPath)), base);
      return l;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "command_replayer_fuzz: %s (run from the repository root)\n", e.what());
      std::abort();
    }
  }();
  return level;
}

// An index, a count or a market action's code is a whole number; anything else a FixedQ16 in
// sixteenths (-2048 to 2047.9375), which spans the level and the amounts of a play.
bool TakesWholeArguments(CommandArgs args) {
  return args == CommandArgs::MarketActions || args == CommandArgs::DepotIndex;
}

std::vector<RecordedCommand> DecodeCompact(const uint8_t* data, size_t size) {
  std::vector<RecordedCommand> commands;
  const std::span<const CommandInfo> manifest = AllCommands();
  int32_t tick = 0;
  size_t i = 0;
  while (i + 2 <= size) {
    const uint8_t tickByte = data[i];
    const uint8_t codeByte = data[i + 1];
    i += 2;
    const int32_t step = tickByte & 0x3F;
    tick = (tickByte & 0x40) ? tick - step : tick + step;
    const int32_t recordedTick = (tickByte & 0x80) ? -1 - step : tick;
    const size_t pick = codeByte & 0x3F;
    const bool misshapen = (codeByte & 0x40) != 0;
    const CommandInfo* info = pick < manifest.size() ? &manifest[pick] : nullptr;
    const int32_t code =
        info != nullptr ? info->Code : kUndefinedCodeBase + static_cast<int32_t>(pick);
    const bool hasTarget = info != nullptr && info->Target != CommandTarget::None;
    int32_t target = misshapen ? 0 : -1;
    if (hasTarget) {
      if (i + 1 > size) break;
      target = data[i++];
    }
    const int32_t argCount = info != nullptr ? info->ArgCount() : 0;
    if (i + 2 * static_cast<size_t>(argCount) > size) break;
    const bool whole = info != nullptr && TakesWholeArguments(info->Args);
    std::vector<int32_t> args;
    for (int32_t a = 0; a < argCount; ++a, i += 2) {
      const auto value = static_cast<int16_t>(data[i] | (data[i + 1] << 8));
      args.push_back(static_cast<int32_t>(value) * (whole ? 65536 : 4096));
    }
    if (misshapen) {
      if (args.empty()) {
        args.push_back(0);
      } else {
        args.pop_back();
      }
    }
    commands.emplace_back(recordedTick, code, target, std::move(args));
  }
  return commands;
}

}  // namespace

// The level logs what its commands do; a line for every input would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  base::GetLogger("LevelSimulation")->set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Level& level = TinyLevel();
  try {
    std::vector<RecordedCommand> commands;
    if (size > 0 && data[0] == kBinaryListMarker) {
      BinaryReader reader(std::span(data + 1, size - 1));
      commands = BinaryRecordIO::ReadCommandList(reader);
    } else {
      commands = DecodeCompact(data, size);
    }
    int32_t lastTick = 0;
    for (const RecordedCommand& c : commands) lastTick = std::max(lastTick, c.Tick);
    const int32_t until = std::min(lastTick, kTickCap);
    CommandReplayer replayer = CommandReplayer::Create(
        LevelSimulation::CurrentRulesVersion, level.config, level.definition, level.setup,
        std::move(commands), /*contractPrice=*/1000, /*reducedMode=*/false);
    replayer.RunUntil(until);
    // A run that returns has applied every command that was due.
    const auto& list = replayer.Recorder()->Commands;
    if (replayer.NextCommandIndex() < list.size() &&
        list[replayer.NextCommandIndex()].Tick <= until) {
      __builtin_trap();
    }
  } catch (const LevelModelException&) {
  } catch (const InvalidCommandException&) {
  } catch (const CommandNotImplementedException&) {
  } catch (const AmountOverflowException&) {
  } catch (const std::out_of_range&) {
  } catch (const BinaryReadException&) {
  }
  return 0;
}
