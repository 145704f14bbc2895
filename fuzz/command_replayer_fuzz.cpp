// The command replayer over arbitrary command lists on the small sample level (run from the
// repository root). The input is either a binary command list (first byte 0xFF, the rest read
// with ReadCommandList) or a compact byte form that reaches the dispatcher more often, four
// bytes a command:
//   tick byte: bits 0-5 the step from the previous command's tick, bit 6 a step back (a log out
//              of order), bit 7 a negative tick;
//   code byte: bits 0-4 pick a code from kCodes (any other value is taken as a raw code),
//              bit 5 drops the argument, bits 6-7 the target (-1 to 2);
//   two bytes: the argument, a signed 16-bit whole-and-fraction value (raw << 8).
// The replay runs to the last command's tick, at most kTickCap ticks, so an input takes
// milliseconds. A replay may refuse a log only with the documented exceptions; anything else
// (a crash, another exception, undefined behaviour) is a fault.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/level/command_replayer.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/sample_levels.h"

using namespace simulation;

namespace {

constexpr int32_t kTickCap = 160;
constexpr uint64_t kSeed = 424242;
constexpr uint8_t kBinaryListMarker = 0xFF;

// Every code the replayer knows today, a few it does not implement yet, and one undefined.
constexpr int32_t kCodes[] = {0,   1,   2,  155, 600, 610, 611, 900, 901, 902, 903,
                              904, 905, 50, 100, 150, 151, 156, 300, 500, 999};

struct Level {
  std::shared_ptr<const LevelConfig> config;
  LevelDefinition definition = LevelDefinition::CreateDefault();
  LevelSetup setup;
};

const Level& SmallLevel() {
  static const Level level = [] {
    try {
      Level l;
      l.config = std::make_shared<const LevelConfig>(testing_support::LoadConfig("small"));
      l.setup = testing_support::LoadSetup("small", kSeed);
      return l;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "command_replayer_fuzz: %s (run from the repository root)\n", e.what());
      std::abort();
    }
  }();
  return level;
}

std::vector<RecordedCommand> DecodeCompact(const uint8_t* data, size_t size) {
  std::vector<RecordedCommand> commands;
  int32_t tick = 0;
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const uint8_t tickByte = data[i];
    const uint8_t codeByte = data[i + 1];
    const int32_t step = tickByte & 0x3F;
    tick = (tickByte & 0x40) ? tick - step : tick + step;
    const int32_t recordedTick = (tickByte & 0x80) ? -1 - step : tick;
    const uint8_t pick = codeByte & 0x1F;
    const int32_t code = static_cast<size_t>(pick) < std::size(kCodes) ? kCodes[pick] : pick * 37;
    const int32_t target = ((codeByte >> 6) & 0x3) - 1;
    std::vector<int32_t> args;
    if ((codeByte & 0x20) == 0) {
      const auto value = static_cast<int16_t>(data[i + 2] | (data[i + 3] << 8));
      args.push_back(static_cast<int32_t>(value) * 256);
    }
    commands.emplace_back(recordedTick, code, target, std::move(args));
  }
  return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Level& level = SmallLevel();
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
