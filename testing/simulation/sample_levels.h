#pragma once

// The sample levels under data/levels, for tests, fuzz targets and benchmarks. Paths are
// relative to `root`, by default the root of the source tree the build came from
// (testing/source_tree), so they are found from any working directory.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "simulation/model/level_config.h"
#include "simulation/model/level_json.h"
#include "simulation/model/level_setup.h"
#include "testing/source_tree/source_tree.h"

namespace simulation::testing_support {

// A file's text; a relative path is below the source tree's root.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(::testing_support::SourcePath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// data/levels/<name>.json
inline LevelConfig LoadConfig(const std::string& name,
                              const std::string& root = ::testing_support::SourceRoot().string()) {
  return LevelConfig::FromJson(ReadText(root + "/data/levels/" + name + ".json"));
}

// data/levels/<name>.setup.json with the given seed. A set-up file holds every field but the
// seed (chosen per play) and the artifact key; those keep their defaults.
inline LevelSetup LoadSetup(const std::string& name, uint64_t seed,
                            const std::string& root = ::testing_support::SourceRoot().string()) {
  LevelSetup base;
  base.Seed = seed;
  return LevelSetupFromJson(
      LevelJson::parse(ReadText(root + "/data/levels/" + name + ".setup.json")), base);
}

}  // namespace simulation::testing_support
