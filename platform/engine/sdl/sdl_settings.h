#pragma once

// What the window backend is configured with: data/engine/sdl.json (its README lists the values
// and why). A missing or damaged file leaves the defaults below, which are the file's (a test
// holds them equal: change both together), and says so in the log; values out of range are
// brought into it.
//
//   SdlSettings settings = SdlSettings::Load(config.dataRoot);
//   settings.renderDriver = "software";                 // tests and benchmarks

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/core/json_utility.h"

namespace platform::engine::sdl {

struct SdlSettings {
  std::string title = "Deposits";
  int32_t width = 1280;
  int32_t height = 720;
  int32_t minWidth = 640;
  int32_t minHeight = 360;
  float displayShare = 0.9f;
  std::string renderDriver = "software";
  bool vsync = true;
  std::vector<std::string> fonts = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"};
  int32_t audioFrequency = 48000;
  int32_t audioBufferFrames = 1024;

  static constexpr auto JsonFields() {
    return std::make_tuple(
        JsonField("title", &SdlSettings::title), JsonField("width", &SdlSettings::width),
        JsonField("height", &SdlSettings::height), JsonField("minWidth", &SdlSettings::minWidth),
        JsonField("minHeight", &SdlSettings::minHeight),
        JsonField("displayShare", &SdlSettings::displayShare),
        JsonField("renderDriver", &SdlSettings::renderDriver),
        JsonField("vsync", &SdlSettings::vsync), JsonField("fonts", &SdlSettings::fonts),
        JsonField("audioFrequency", &SdlSettings::audioFrequency),
        JsonField("audioBufferFrames", &SdlSettings::audioBufferFrames));
  }

  // <dataRoot>/engine/sdl.json.
  static std::filesystem::path FileIn(const std::filesystem::path& dataRoot);
  static SdlSettings Load(const std::filesystem::path& dataRoot);
};

}  // namespace platform::engine::sdl
