#pragma once

// What the window benchmarks share: a software-drawn window of a fixed size (the machine's
// display does not change the figures), the frame they step by, the skip when there is no
// display, and the texts in English, as a player whose language it is sees them.
//
//   if (!bench_support::WindowPossible(state)) return;
//   auto window = bench_support::BenchWindow(settings);
//   auto player = std::make_unique<platform::engine::sdl::Player>(*engine, settings, window);

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "frontend/app/language_manager.h"
#include "platform/engine/sdl/sdl_settings.h"
#include "platform/engine/sdl/sdl_window.h"

namespace bench_support {

inline constexpr double kWindowFrame = 1.0 / 60.0;
inline constexpr int32_t kWindowWidth = 1152;
inline constexpr int32_t kWindowHeight = 648;

// False, with the benchmark skipped and why, where no window can open.
inline bool WindowPossible(benchmark::State& state) {
  std::string why;
  if (platform::engine::sdl::DisplayAvailable(&why)) return true;
  state.SkipWithError(("no window: " + why).c_str());
  return false;
}

inline platform::engine::sdl::WindowOptions BenchWindow(
    const platform::engine::sdl::SdlSettings& settings) {
  platform::engine::sdl::WindowOptions window =
      platform::engine::sdl::WindowOptions::From(settings);
  window.width = kWindowWidth;
  window.height = kWindowHeight;
  window.displayShare = 1.0f;
  window.renderDriver = "software";
  window.vsync = false;
  return window;
}

inline void ShowTextsInEnglish() {
  const auto languages = frontend::LanguageManager::EnsureCreated();
  if (languages && languages->HasLanguage("en")) languages->SetLanguage("en");
}

}  // namespace bench_support
