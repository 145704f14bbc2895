// The front end's decorative widgets on their per-rebuild paths: the text gradient over a
// 200-character text (800 vertices, every mesh rebuild of the text) and the curved row laying out
// 50 children (every layout pass of the row).
#include <benchmark/benchmark.h>

#include <string>

#include "frontend/ui/widgets/curved_line_layout.h"
#include "frontend/ui/widgets/gradient_effects.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/vertex_helper.h"

namespace widgets_bench {

namespace {

using namespace platform::engine;

void BM_TextGradientModifyMesh(benchmark::State& state) {
  Engine engine;
  auto canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(canvas->transform(), false);
  go->AddComponent<Text>();
  auto effect = go->AddComponent<frontend::TextGradientEffect>();
  effect->color1 = Color(1.0f, 0.9f, 0.4f);
  effect->color2 = Color(0.8f, 0.4f, 0.1f);
  effect->angle = 30.0f;
  VertexHelper vh;
  for (int32_t i = 0; i < 200; ++i) {
    const auto x = static_cast<float>(i) * 10.0f;
    UIVertex quad[4];
    quad[0].position = {x, 0, 0};
    quad[1].position = {x, 20, 0};
    quad[2].position = {x + 10, 20, 0};
    quad[3].position = {x + 10, 0, 0};
    vh.AddUIVertexQuad(quad);
  }
  // Tinting in place each time: the cost does not depend on the colours already there.
  for (auto _ : state) {
    effect->ModifyMesh(vh);
    benchmark::DoNotOptimize(vh.vertices().data());
  }
}
BENCHMARK(BM_TextGradientModifyMesh);

void BM_CurvedLineLayoutFiftyChildren(benchmark::State& state) {
  Engine engine;
  auto canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto row = GameObject::Create("Row");
  row->EnsureRectTransform();
  row->transform()->SetParent(canvas->transform(), false);
  for (int32_t i = 0; i < 50; ++i) {
    auto card = GameObject::Create("Card");
    card->EnsureRectTransform();
    card->transform()->SetParent(row->transform(), false);
  }
  auto layout = row->AddComponent<frontend::CurvedLineLayout>();
  layout->direction = {1, 0, 0};
  layout->spacing = 40.0f;
  layout->bend = {0, -6, 0};
  for (auto _ : state) {
    layout->Arrange();
    benchmark::DoNotOptimize(row->transform()->GetChild(49)->localPosition());
  }
}
BENCHMARK(BM_CurvedLineLayoutFiftyChildren);

}  // namespace

}  // namespace widgets_bench
