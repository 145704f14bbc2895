// The glow-line renderer at demo scale: 100,000 segments appended into one continuous line
// (seven chunks), and the upload of those seven chunks. Budgets: 10 ms to append, 5 ms to
// upload (Release).
#include <benchmark/benchmark.h>

#include "frontend/ui/widgets/glow_line_renderer.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace glow_lines_bench {

namespace {

using namespace platform::engine;

constexpr int32_t kSegments = 100000;

void AppendSegments(frontend::GlowLineRenderer& r) {
  frontend::GlowLine line;
  line.Radius = 2.0f;
  for (int32_t i = 0; i <= kSegments; ++i) {
    line.Start = {static_cast<float>(i % 1000), static_cast<float>(i / 1000) * 3.0f, 0.0f};
    r.AppendLine(line);
  }
}

void BM_GlowLinesAppend100kSegments(benchmark::State& state) {
  Engine engine;
  auto r = GameObject::Create("Lines")->AddComponent<frontend::GlowLineRenderer>();
  for (auto _ : state) {
    state.PauseTiming();
    r->Reset();
    state.ResumeTiming();
    AppendSegments(*r);
    benchmark::DoNotOptimize(r->CurrentChunk());
  }
}
BENCHMARK(BM_GlowLinesAppend100kSegments)->Unit(benchmark::kMillisecond);

void BM_GlowLinesApply100kSegments(benchmark::State& state) {
  Engine engine;
  auto r = GameObject::Create("Lines")->AddComponent<frontend::GlowLineRenderer>();
  AppendSegments(*r);
  r->Apply();  // the meshes and chunk objects exist: what is timed is the upload
  for (auto _ : state) {
    benchmark::DoNotOptimize(r->Apply());
  }
}
BENCHMARK(BM_GlowLinesApply100kSegments)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace glow_lines_bench
