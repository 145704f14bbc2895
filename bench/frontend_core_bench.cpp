// The front end's kernel on its hot paths: money texts (about sixty call sites, every frame for
// HUD labels), localised lookups (one hash probe; formatted lookups reuse two buffers) and the
// main-thread dispatcher draining a frame's worth of actions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend_core_bench {

namespace {

using namespace platform::engine;
using frontend::Localization;
using frontend::LocalizationLanguage;
using frontend::MainThreadDispatcher;
using frontend::PlatformHelpers;

void BM_FormatMoney(benchmark::State& state) {
  Engine engine;
  frontend::QuorvelSdkBase::Instance().SetRegionCode("1001");
  const bool cents = state.range(0) != 0;
  float x = 1234567.25f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlatformHelpers::FormatMoney(cents, x));
    x += 1.0f;
  }
}
BENCHMARK(BM_FormatMoney)->Arg(0)->Arg(1);

// A language of 2,000 keys.
void MakeLanguage() {
  Ref<LocalizationLanguage> language = ScriptableObject::CreateInstance<LocalizationLanguage>();
  language->LanguageCode = "en";
  for (int i = 0; i < 2000; ++i) {
    language->Texts.Add("key." + std::to_string(i),
                        "Earn {money} in {periods} periods, #" + std::to_string(i));
  }
  Localization::SetLanguage(language);
}

void BM_LocalizationGet(benchmark::State& state) {
  Engine engine;
  MakeLanguage();
  const std::string key = "key.1234";
  for (auto _ : state) benchmark::DoNotOptimize(Localization::Get(key));
}
BENCHMARK(BM_LocalizationGet);

void BM_LocalizationGetWithParams(benchmark::State& state) {
  Engine engine;
  MakeLanguage();
  const std::vector<std::string> pairs = {"money", "$1,234", "periods", "12"};
  for (auto _ : state) benchmark::DoNotOptimize(Localization::GetWithParams("key.1234", pairs));
}
BENCHMARK(BM_LocalizationGetWithParams);

// One frame that drains 10,000 queued actions.
void BM_DispatcherDrainTenThousand(benchmark::State& state) {
  Engine engine;
  GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
  engine.Step(1.0 / 64);
  int sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) MainThreadDispatcher::Enqueue([&sum] { ++sum; });
    state.ResumeTiming();
    engine.Step(1.0 / 64);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DispatcherDrainTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace frontend_core_bench
