// The outline pass's picture: made once per image and setting (then kept by the window renderer),
// so its cost is what an outline adds to the frame it first shows in. The card game's card in
// play: a 140 x 200 picture ringed 5 pixels wide.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/render/sprite_outline_pass.h"

namespace {

using platform::engine::Color32;
using platform::engine::SpriteOutlinePass;

// A card: opaque but for its rounded corners.
std::vector<Color32> Card(int32_t w, int32_t h, int32_t corner) {
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * h, Color32(40, 60, 160, 255));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = x < corner ? corner - x : (x >= w - corner ? x - (w - corner - 1) : 0);
      const int32_t dy = y < corner ? corner - y : (y >= h - corner ? y - (h - corner - 1) : 0);
      if (dx * dx + dy * dy > corner * corner) {
        pixels[static_cast<std::size_t>(y) * w + x] = Color32(0, 0, 0, 0);
      }
    }
  }
  return pixels;
}

void BM_OutlineOfACard(benchmark::State& state) {
  const auto radius = static_cast<int32_t>(state.range(0));
  const std::vector<Color32> card = Card(140, 200, 12);
  for (auto _ : state) {
    SpriteOutlinePass::Picture p = SpriteOutlinePass::Outline(card, 140, 200, 0, 0, 140, 200,
                                                              radius, Color32(255, 255, 0, 255));
    benchmark::DoNotOptimize(p.pixels.data());
  }
}
BENCHMARK(BM_OutlineOfACard)
    ->Arg(2)
    ->Arg(5)
    ->Arg(SpriteOutlinePass::kMaxRadius)
    ->Unit(benchmark::kMillisecond);

}  // namespace
