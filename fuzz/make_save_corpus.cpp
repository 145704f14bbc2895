// Writes the seed corpora of the save record fuzz targets from the hand-built fixtures: each
// fixture as it stands, and a truncated copy, into fuzz/corpus/<target>/; the cloud bundle also
// gzip-compressed, as the service sends it.
// Usage: make_save_corpus <repository root>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/gzip.h"
#include "testing/byte_fixtures/hex_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads each hex fixture listed in kSeeds under the repository root and writes its bytes, plus a
// copy cut to half, into the corpus folder of the seed's target. The table drives everything: main
// walks it in order, derives the file names from the fixture's name and calls Save for each
// variant. Save creates missing folders, overwrites files of the same name and throws when the
// write fails, which ends the run through main's handler.
void Save(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

// Both pointers refer to string literals, so a Seed owns nothing.
struct Seed {
  const char* target;
  const char* fixture;  // relative to the repository root
};

// Several fixtures may share a target, but their file names must then differ, or the later one
// overwrites the earlier.
const Seed kSeeds[] = {
    {"save_game", "frontend/core/testdata/save_game_v2.hex"},
    {"save_game", "frontend/core/testdata/save_game_v1.hex"},
    {"save_game", "frontend/core/testdata/save_game_new.hex"},
    {"level_progress", "frontend/core/testdata/level_progress_v3.hex"},
    {"level_progress", "frontend/core/testdata/level_progress_v1.hex"},
    {"replay_record", "frontend/core/testdata/replay_record_v4.hex"},
    {"replay_record", "frontend/core/testdata/replay_record_v3.hex"},
    {"replay_record", "frontend/core/testdata/replay_record_v1.hex"},
    {"slot_info", "frontend/core/testdata/slot_info_v1.hex"},
    {"suspended_level", "frontend/core/testdata/suspended_level_v1.hex"},
    {"profile", "frontend/core/testdata/profile_v9.hex"},
    {"profile", "frontend/core/testdata/profile_v6.hex"},
    {"profile", "frontend/core/testdata/profile_v4.hex"},
    {"profile", "frontend/core/testdata/profile_v1.hex"},
    {"unlock_record", "frontend/core/testdata/unlock_record_v1.hex"},
    {"online_user", "frontend/core/testdata/online_user_v2.hex"},
    {"online_user", "frontend/core/testdata/online_user_v1.hex"},
    {"profile_bundle", "frontend/core/testdata/profile_bundle_v2.hex"},
    {"campaign", "simulation/campaign/testdata/campaign_v3.hex"},
    {"campaign", "simulation/campaign/testdata/campaign_v2.hex"},
    {"campaign", "simulation/campaign/testdata/campaign_v1.hex"},
    {"save_section", "simulation/campaign/testdata/save_section_v4.hex"},
    {"save_section", "simulation/campaign/testdata/save_section_v1.hex"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_save_corpus <repository root>\n");
    return 2;
  }
  try {
    const fs::path root = argv[1];
    for (const Seed& seed : kSeeds) {
      const Bytes bytes = testing_support::ReadHexFixture(root / seed.fixture);
      const fs::path folder = root / "fuzz/corpus" / seed.target;
      // The stem drops folder and extension: "frontend/core/testdata/save_game_v2.hex" gives
      // "save_game_v2", hence save_game_v2.bin and save_game_v2_truncated.bin.
      const std::string name = fs::path(seed.fixture).stem().string();
      Save(folder, name + ".bin", bytes);
      Save(folder, name + "_truncated.bin", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
      // Converting to std::string compares the characters; two const char* would compare
      // addresses.
      if (std::string(seed.target) == "profile_bundle") {
        Save(folder, name + ".gz", simulation::Gzip::Compress(bytes));
      }
    }
  } catch (const std::exception& e) {
    // The first failure stops the loop; seeds written before it stay on disk. Exit code 1 sets
    // this apart from the 2 of wrong usage.
    std::fprintf(stderr, "make_save_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
