// Writes the command script of data/replays/pipes.commands: a player who builds a large pipe
// network on the standard sample level (seed 2, contract price 2000). It plays the level with
// the simulation and, every 40 ticks, tries a fixed fan of points below each node in creation
// order, building every link the level would take (the rule's own check, then the money), with
// loans for the money, until the network has 96 links; then the level runs to its end. The
// script is then recorded with levelsim like every other sample (data/replays/README.md):
//
//   generate_pipe_network data/levels/standard.json data/levels/standard.setup.json
//       > data/replays/pipes.commands
//   levelsim play data/levels/standard.json --setup data/levels/standard.setup.json --seed 2
//       --contract-price 2000 --commands data/replays/pipes.commands
//       --record data/replays/pipes.level.json
// (each command on one line).

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_json.h"

namespace {

using simulation::CommandRefusal;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;
using simulation::RecordedCommand;

constexpr uint64_t kSeed = 2;
constexpr int32_t kContractPrice = 2000;
constexpr std::size_t kLinks = 96;
constexpr int32_t kTryEvery = 40;
constexpr int32_t kLastTry = 6000;
// Offsets from a node, in whole units: down and to both sides.
constexpr int32_t kFan[][2] = {{0, 24}, {-26, 18}, {26, 18}, {-40, 6}, {40, 6}};

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate_pipe_network <config.json> <setup.json>\n";
    return 2;
  }
  try {
    auto config = std::make_shared<const simulation::LevelConfig>(
        simulation::LevelConfig::FromJson(ReadFile(argv[1])));
    simulation::LevelSetup base;
    base.Seed = kSeed;
    simulation::LevelSetup setup =
        simulation::LevelSetupFromJson(simulation::LevelJson::parse(ReadFile(argv[2])), base);
    setup.Seed = kSeed;
    auto level = simulation::LevelSimulation::Create(
        config, simulation::LevelDefinition::CreateDefault(), setup, true, true, false);
    simulation::LevelSimulation& s = *level;
    s.LevelState().ContractPrice = kContractPrice;

    std::cout
        << "# A large pipe network on the standard sample level (data/levels/standard.json,\n"
           "# seed 2, contract price 2000): a storage attachment at the surface's middle and\n"
           "# a fan of links below every node, "
        << kLinks
        << " links in all, paid with loans; nothing is\n"
           "# sold. Written by tools/pipe_network/generate_pipe_network.cpp.\n"
           "# Format: tick code target [args...] (levelsim play --help).\n";
    const auto issue = [&](CommandType code, int32_t target, std::vector<int32_t> args,
                           const std::string& text) {
      const RecordedCommand command(s.State().Tick, code, target, std::move(args));
      const bool accepted = simulation::CommandReplayer::ApplyCommand(s, command).Accepted();
      if (accepted) std::cout << s.State().Tick << "  " << text << '\n';
      return accepted;
    };
    const auto q = [](int32_t v) { return std::to_string(v) + "q"; };

    for (int i = 0; i < 8; ++i) issue(CommandType::TakeLoan, -1, {}, "TakeLoan  -1");
    issue(CommandType::PlaceStorageAttachment, -1, {0}, "PlaceStorageAttachment  -1  0q");
    while (!s.State().IsFinished) {
      const int32_t tick = s.State().Tick;
      if (tick % kTryEvery == 0 && tick <= kLastTry && s.State().Links.size() < kLinks) {
        for (std::size_t n = 0; n < s.State().Nodes.size() && s.State().Links.size() < kLinks;
             ++n) {
          simulation::LevelNode& node = *s.State().Nodes[n];
          for (const auto& offset : kFan) {
            const int32_t x = node.Position.X.FloorToInt() + offset[0];
            const int32_t y = node.Position.Y.FloorToInt() + offset[1];
            const FixedVector2 point(FixedQ16::FromInt(x), FixedQ16::FromInt(y));
            if (s.CheckLinkFromNode(node, point) != CommandRefusal::None) continue;
            if (s.State().Money < simulation::FixedQ32::FromQ16(s.GetLinkBuildCost(node, point))) {
              if (!issue(CommandType::TakeLoan, -1, {}, "TakeLoan  -1")) continue;
            }
            issue(CommandType::BuildLink, static_cast<int32_t>(n), {point.X.raw, point.Y.raw},
                  "BuildLink  " + std::to_string(n) + "  " + q(x) + " " + q(y));
            if (s.State().Links.size() >= kLinks) break;
          }
        }
      }
      s.Tick();
    }
    if (s.State().Links.size() < kLinks) {
      std::cerr << "generate_pipe_network: only " << s.State().Links.size() << " links\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "generate_pipe_network: " << e.what() << '\n';
    return 1;
  }
}
