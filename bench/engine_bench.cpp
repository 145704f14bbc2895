// The engine frame with thousands of objects, headless. Budget: a 10,000-object frame under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/bench_components.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/sprite_renderer.h"

namespace engine_bench {

namespace {

using namespace platform::engine;

using bench_components::Idle;
using bench_components::Spin;

class Waiter : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Waiter);
  IEnumerator Wait() { co_await WaitForSeconds{1000.0f}; }
};

// 10,000 active components, 1,000 of which override Update.
void BM_FrameTenThousandComponents(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    auto go = GameObject::Create("o");
    if (i % 10 == 0) {
      go->AddComponent<Spin>();
    } else {
      go->AddComponent<Idle>();
    }
  }
  engine.Step(1.0 / 64);
  for (auto _ : state) engine.Step(1.0 / 64);
}
BENCHMARK(BM_FrameTenThousandComponents)->Unit(benchmark::kMicrosecond);

// 10,000 coroutines waiting on WaitForSeconds (100 behaviours with 100 each).
void BM_FrameTenThousandWaitingCoroutines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 100; ++i) {
    auto w = GameObject::Create("w")->AddComponent<Waiter>();
    for (int j = 0; j < 100; ++j) w->StartCoroutine(w->Wait());
  }
  engine.Step(1.0 / 64);
  for (auto _ : state) engine.Step(1.0 / 64);
}
BENCHMARK(BM_FrameTenThousandWaitingCoroutines)->Unit(benchmark::kMicrosecond);

// 1,000 objects created and destroyed per frame, beside 10,000 that stay. Budget: 0.5 ms.
void BM_FrameCreateAndDestroyThousand(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) GameObject::Create("stay")->AddComponent<Idle>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      auto go = GameObject::Create("temp");
      go->AddComponent<Spin>();
      Object::Destroy(go);
    }
    engine.Step(1.0 / 64);
  }
}
BENCHMARK(BM_FrameCreateAndDestroyThousand)->Unit(benchmark::kMicrosecond);

// A scene of this many objects with a renderer each closes: every renderer leaves the render
// list, oldest first. The level scene closes with about 1,600; the time should grow with the
// count, not with its square.
void BM_CloseSceneOfRenderers(benchmark::State& state) {
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  std::vector<Ref<GameObject>> objects;
  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (int i = 0; i < count; ++i) {
      objects.push_back(GameObject::Create("drawn"));
      objects.back()->AddComponent<SpriteRenderer>();
    }
    engine.Step(1.0 / 64);
    state.ResumeTiming();
    for (const Ref<GameObject>& object : objects) Object::Destroy(object);
    engine.Step(1.0 / 64);
  }
}
BENCHMARK(BM_CloseSceneOfRenderers)->Arg(1600)->Arg(6400)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace engine_bench
