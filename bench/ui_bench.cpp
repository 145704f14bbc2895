// The UI headless: a raycast over 1,000 graphics, a layout rebuild of a 200-row scroll list,
// and the 10,000-object frame with an idle canvas beside it (nothing dirty: no layout, no mesh).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_components.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"

namespace ui_bench {

namespace {

using namespace platform::engine;

// Builds three UI scenes and times one operation on each: a raycast, a forced layout rebuild and a
// whole engine frame. The canvases and their boxes come from two shared helpers, and each scene
// gets one untimed engine step before its loop, so first-time work stays out of the result. The
// engine is declared first in each benchmark, so it exists before the first object and is
// destroyed after the local references to them.
Ref<Canvas> MakeCanvas() {
  auto go = GameObject::Create("Canvas");
  auto canvas = go->AddComponent<Canvas>();
  go->AddComponent<GraphicRaycaster>();
  return canvas;
}

// Pins both anchors and the pivot to the parent's lower left corner, so the size delta is the
// box's full size and the anchored position is the offset of its own lower left corner. A rect of
// {7, 0, 100, 100} covers x from 7 to 107 and y from 0 to 100 within the parent.
Ref<Image> Box(const Ref<Transform>& parent, Rect r) {
  auto go = GameObject::Create("Box");
  go->transform()->SetParent(parent, false);
  auto img = go->AddComponent<Image>();
  auto rt = img->rectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(r.size());
  rt->SetAnchoredPosition(r.position());
  return img;
}

// 1,000 graphics in 20 panels of 50, every one under the point. Budget: 50 us.
void BM_RaycastThousandGraphics(benchmark::State& state) {
  Engine engine;
  auto events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto canvas = MakeCanvas();
  for (int p = 0; p < 20; ++p) {
    auto panel = Box(canvas->transform(), {0, 0, 400, 400});
    // Each panel counts as a graphic itself, so 49 children make 50, and 20 panels make 1,000. The
    // last child starts at x = 48 and still covers the point's x of 50; with more than 51 children
    // a panel would have some that start beyond it.
    for (int i = 0; i < 49; ++i) Box(panel->transform(), {static_cast<float>(i), 0, 100, 100});
  }
  engine.Step(1.0 / 64);
  PointerEventData data(events.get());
  data.position = {50, 50};
  // Lives outside the loop so that the counter can read what the last raycast left; a count other
  // than 1,000 shows that the scene is not the intended one.
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    events->RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastThousandGraphics)->Unit(benchmark::kMicrosecond);

// A scroll view whose content (a vertical group with a size fitter) holds 200 rows of an image
// and a text label.
void BM_LayoutRebuildScrollList200(benchmark::State& state) {
  Engine engine;
  auto canvas = MakeCanvas();
  auto view = Box(canvas->transform(), {0, 0, 400, 600});
  auto scroll = view->gameObject()->AddComponent<ScrollRect>();
  auto content = Box(view->transform(), {0, 0, 400, 600});
  scroll->content = content->rectTransform();
  auto list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  // 200 rows have 199 gaps, so spacing adds 796 to the height of the list.
  list->spacing = 4;
  list->childForceExpandHeight = false;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 200; ++i) {
    auto row = Box(content->transform(), {0, 0, 400, 48});
    auto label = GameObject::Create("Label");
    label->transform()->SetParent(row->transform(), false);
    label->AddComponent<Text>()->SetText("Row " + std::to_string(i));
    // Makes every row a layout group inside the list's group, so the rebuild has two levels to
    // work through: the list and its 200 rows.
    row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  }
  engine.Step(1.0 / 64);
  const Ref<RectTransform> rect = content->rectTransform();
  // Asked for directly on the content, since nothing in the loop changes a row and an ordinary
  // frame would have no reason to lay the list out again.
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  state.counters["height"] = rect->rect().height;
}
BENCHMARK(BM_LayoutRebuildScrollList200)->Unit(benchmark::kMicrosecond);

using bench_components::Idle;
using bench_components::Spin;

// The 10,000-component frame (1,000 updating) with a 200-graphic canvas that nothing changes.
void BM_FrameTenThousandComponentsWithIdleUi(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto go = GameObject::Create("o");
    // One object in ten spins: 1,000 of the 10,000, with the other 9,000 idle.
    if (i % 10 == 0) {
      go->AddComponent<Spin>();
    } else {
      go->AddComponent<Idle>();
    }
  }
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto canvas = MakeCanvas();
  for (int i = 0; i < 200; ++i) Box(canvas->transform(), {static_cast<float>(i), 0, 50, 50});
  engine.Step(1.0 / 64);
  // Read after the first step, so the meshes built for the new canvas are not counted. The counter
  // is the total over all iterations, not a figure per frame, so even a single rebuild in the loop
  // shows.
  const int64_t meshes = UiSystem::Get().meshRebuilds();
  for (auto _ : state) engine.Step(1.0 / 64);
  state.counters["meshRebuilds"] = static_cast<double>(UiSystem::Get().meshRebuilds() - meshes);
}
BENCHMARK(BM_FrameTenThousandComponentsWithIdleUi)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ui_bench
