// The SDK facade against a loopback account server that waits 1 s before every reply: the
// start-up from init to "DidLocateUserCallBack", and a stored guest's login to the game's
// "LoginCallBack". Each reports the longest single piece of main-thread work (one main-queue
// item) in milliseconds as "longest_main_ms"; the budget is 16 ms (one frame): the exchanges
// run on the facade's worker.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/phone/main_run_loop.h"
#include "testing/facade_fixture/facade_world.h"

namespace facade_bench {

namespace {

using accountsdk::testing_support::FacadeWorld;
using platform::phone::MainRunLoop;
using platform::phone::testing_support::Reply;

constexpr int kReplyDelayMs = 1000;

// Runs the main queue one item at a time until `done`; the longest item in milliseconds.
double LongestMainItem(const std::function<bool()>& done, double seconds = 30) {
  double longest = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = MainRunLoop::Shared().Pump(1) > 0;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    longest = std::max(longest, ms);
    if (!ran) MainRunLoop::Shared().AdvanceClock(0.05);
  }
  return longest;
}

void Delay(FacadeWorld& w) {
  for (const char* service : {"login", "member", "config", "logmonitor", "attrib", "misc"}) {
    w.world.server.On(service, "*", Reply{.stallMs = kReplyDelayMs, .times = 0});
  }
}

void BM_FacadeStartToLocated(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    FacadeWorld w;
    FacadeWorld::AcceptConsents();
    Delay(w);
    w.sdk->Init();
    longest = std::max(longest, LongestMainItem([&] { return w.game.Count("located") > 0; }));
    benchmark::DoNotOptimize(w.game.Count("located"));
  }
  state.counters["longest_main_ms"] = longest;
}
BENCHMARK(BM_FacadeStartToLocated)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_FacadeGuestLoginToLoginCallBack(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    FacadeWorld w;
    FacadeWorld::AcceptConsents();
    if (!w.Start()) state.SkipWithError("the facade did not start");
    w.Settle();
    w.StoreGuest("guest9", "gpass99", "801",
                 {{"realNameAuth", "1"}, {"reAuthTip", ""}, {"usableTime", ""}});
    Delay(w);
    w.sdk->Login();
    longest = std::max(longest, LongestMainItem([&] { return w.game.Count("login") > 0; }));
  }
  state.counters["longest_main_ms"] = longest;
}
BENCHMARK(BM_FacadeGuestLoginToLoginCallBack)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

}  // namespace facade_bench
