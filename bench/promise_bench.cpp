// The front end's promise library and its generic helpers: a long chain settled once, All over
// many parts with progress, the instance pool's Take with most entries in use, and one
// wait-timer tick over many waits.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/util/instance_pool.h"
#include "frontend/util/promise.h"
#include "frontend/util/wait_timer.h"

namespace promise_bench {

namespace {

using frontend::InstancePool;
using frontend::Promise;
using frontend::WaitTimer;

// A chain of n typed Then steps (each a new promise that the next one waits for), built and
// then settled once; items/s counts steps.
void BM_ThenChainSettledOnce(benchmark::State& state) {
  const auto steps = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    const Promise<int32_t> head;
    Promise<int32_t> tail = head;
    for (int32_t i = 0; i < steps; ++i) {
      tail = tail.Then([](int32_t v) { return Promise<int32_t>::Resolved(v + 1); });
    }
    head.Resolve(0);
    benchmark::DoNotOptimize(tail.CurState());
  }
  state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_ThenChainSettledOnce)->Arg(1000)->Unit(benchmark::kMicrosecond);

// All over n parts; each part reports progress twice and then resolves, so the join sees 3n
// updates. The join keeps the parts' sum exactly, so a report costs the same for any n: time per
// part stays flat from 10 parts to 10,000.
void BM_AllWithProgress(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<Promise<int32_t>> parts(count);
    const Promise<std::vector<int32_t>> all = Promise<int32_t>::All(parts);
    float last = 0.0f;
    all.Progress([&last](float p) { last = p; });
    for (std::size_t i = 0; i < count; ++i) {
      parts[i].ReportProgress(0.25f);
      parts[i].ReportProgress(0.75f);
    }
    for (std::size_t i = 0; i < count; ++i) parts[i].Resolve(static_cast<int32_t>(i));
    benchmark::DoNotOptimize(last);
    benchmark::DoNotOptimize(all.CurState());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_AllWithProgress)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Take and Return on a pool of n entries with 90 % of them in use, the free ones spread over
// the pool; items/s counts Take-and-Return pairs.
void BM_PoolTakeMostlyInUse(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  InstancePool<std::shared_ptr<int32_t>> pool([] { return std::make_shared<int32_t>(0); }, count);
  std::vector<std::shared_ptr<int32_t>> taken;
  taken.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) taken.push_back(pool.Take());
  for (int32_t i = 0; i < count; i += 10) pool.Return(taken[static_cast<std::size_t>(i)]);
  for (auto _ : state) {
    const std::shared_ptr<int32_t> item = pool.Take();
    pool.Return(item);
    benchmark::DoNotOptimize(item.get());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["in use"] = pool.InUseCount();
}
BENCHMARK(BM_PoolTakeMostlyInUse)->Arg(10000);

// Ticks the timer of a test.
class Scheduler : public frontend::WaitTimerScheduler {
 public:
  void Register(std::shared_ptr<WaitTimer> timer) override { timers.push_back(std::move(timer)); }
  std::vector<std::shared_ptr<WaitTimer>> timers;
};

// One tick of a timer with n pending waits, none of them due; items/s counts waits.
void BM_TimerTick(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  Scheduler scheduler;
  const std::shared_ptr<WaitTimer> timer = WaitTimer::Create(scheduler);
  for (int32_t i = 0; i < count; ++i) timer->WaitSeconds(1.0e9f + static_cast<float>(i));
  for (auto _ : state) timer->Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimerTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace promise_bench
