// The window backend's settings file (data/engine/sdl.json) over arbitrary bytes: Load gives
// settings inside the ranges the backend opens a window and a sound device with (the defaults
// when the file is damaged), never a crash.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/logging.h"
#include "platform/engine/sdl/sdl_settings.h"

namespace {

using platform::engine::sdl::SdlSettings;

// One data folder for the run, beside the other temporary files; it goes at exit.
const std::filesystem::path& DataRoot() {
  static const std::filesystem::path* root = [] {
    auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("sdl_settings_fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(SdlSettings::FileIn(*path).parent_path());
    std::atexit([] { std::filesystem::remove_all(DataRoot()); });
    return path;
  }();
  return *root;
}

}  // namespace

// A damaged file is said in the log: a line for nearly every input would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  base::GetLogger("engine")->set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  {
    std::ofstream file(SdlSettings::FileIn(DataRoot()), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const SdlSettings s = SdlSettings::Load(DataRoot());
  if (s.minWidth < 160 || s.minWidth > 8192 || s.minHeight < 120 || s.minHeight > 8192) {
    __builtin_trap();
  }
  if (s.width < s.minWidth || s.width > 8192 || s.height < s.minHeight || s.height > 8192) {
    __builtin_trap();
  }
  if (!(s.displayShare >= 0.25f && s.displayShare <= 1.0f)) __builtin_trap();
  if (s.audioFrequency < 8000 || s.audioFrequency > 192000) __builtin_trap();
  if (s.audioBufferFrames < 128 || s.audioBufferFrames > 16384) __builtin_trap();
  return 0;
}
