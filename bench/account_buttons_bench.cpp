// The binding and password panels' buttons against a loopback account server that waits 0, 1
// or 5 s before every reply: the guest upgrade's confirm, the binding to an existing account
// and the password reset. Each reports the longest single piece of main-thread work (the tap
// itself, or one main-queue item until the answer is delivered and the loader is gone) as
// "longest_main_ms", and its processor time as "longest_main_cpu_ms" (on a loaded machine the
// wall time also counts the time the thread was put aside); the budget is 16 ms (one frame) at
// any delay: the exchanges run on the login action queue. "main_waits" counts the times a main
// item gave the processor up itself (waited).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "accountsdk/account/reset_pwd_view.h"
#include "accountsdk/account/use_account_bind_view.h"
#include "accountsdk/compliance/upgrade_view.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/ui/qv_loading_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/view.h"
#include "platform/phone/view_controller.h"
#include "testing/login_fixture/login_world.h"

namespace account_buttons_bench {

namespace {

using accountsdk::QVBaseView;
using accountsdk::ViewManage;
using accountsdk::testing_support::LoginWorld;
using platform::phone::MainRunLoop;
using platform::phone::testing_support::Reply;

// The calling thread's processor time in milliseconds: a main-thread item that the machine
// merely put aside shows in the wall time only.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The calling thread's voluntary context switches so far: a main-thread item that waited (a
// lock, a semaphore, a socket) adds to them, one the machine put aside does not.
long VoluntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

// Whether the loading layer is on the game's view.
bool LoaderShown() {
  platform::phone::ViewController* top = accountsdk::GameViewUtil::ActivityViewController();
  return top != nullptr && top->GetView()->ViewWithTag(accountsdk::QVLoadingView::kTag) != nullptr;
}

struct Longest {
  double wall = 0;
  double cpu = 0;
  long waits = 0;
};

// Taps, then runs the main queue one item at a time until the loader has come and gone (the
// answer delivered); the longest of the tap and the items, in milliseconds of wall and of
// processor time.
Longest LongestMainWork(const std::function<void()>& tap) {
  Longest longest;
  auto start = std::chrono::steady_clock::now();
  double cpu = ThreadCpuMs();
  long switches = VoluntarySwitches();
  tap();
  longest.wall = Ms(start);
  longest.cpu = ThreadCpuMs() - cpu;
  longest.waits = VoluntarySwitches() - switches;
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    start = std::chrono::steady_clock::now();
    cpu = ThreadCpuMs();
    switches = VoluntarySwitches();
    const bool ran = MainRunLoop::Shared().Pump(1) > 0;
    longest.wall = std::max(longest.wall, Ms(start));
    longest.cpu = std::max(longest.cpu, ThreadCpuMs() - cpu);
    longest.waits += VoluntarySwitches() - switches;
    const bool shown = LoaderShown();
    if (seen && !shown) break;
    seen = seen || shown;
    if (!ran) MainRunLoop::Shared().AdvanceClock(0.01);
  }
  return longest;
}

void Report(benchmark::State& state, const Longest& longest) {
  state.counters["longest_main_ms"] = longest.wall;
  state.counters["longest_main_cpu_ms"] = longest.cpu;
  state.counters["main_waits"] = static_cast<double>(longest.waits);
}

template <typename Panel>
std::shared_ptr<Panel> Push(LoginWorld& world, std::shared_ptr<Panel> panel) {
  ViewManage::ShareInstance().PushView(panel);
  world.stage.Pump();
  return panel;
}

void Delay(LoginWorld& world, int ms) {
  for (const char* service : {"login", "member"}) {
    world.server.On(service, "*", Reply{.stallMs = ms, .times = 0});
  }
}

// Each iteration: a fresh world, the panel made ready by `ready` (which answers its tap), the
// services' delay, then the longest main-thread stretch of the tap.
void Measure(benchmark::State& state,
             const std::function<std::function<void()>(LoginWorld&)>& ready) {
  Longest longest;
  for (auto _ : state) {
    LoginWorld world;
    const std::function<void()> tap = ready(world);
    Delay(world, static_cast<int>(state.range(0)));
    const Longest run = LongestMainWork(tap);
    longest = {std::max(longest.wall, run.wall), std::max(longest.cpu, run.cpu),
               longest.waits + run.waits};
    ViewManage::ShareInstance().ResetForTesting();
  }
  Report(state, longest);
}

void BM_UpgradeConfirm(benchmark::State& state) {
  Measure(state, [](LoginWorld& world) -> std::function<void()> {
    auto panel = Push(world, QVBaseView::Create<accountsdk::UpgradeView>());
    panel->PhoneEntry()->SetAreaAndPhone("+86", "13800001111");
    panel->CodeText()->SetText("123456");
    panel->Agreement().Toggle();
    return [panel] { panel->NextBtnClick(); };
  });
}

void BM_BindAccountConfirm(benchmark::State& state) {
  Measure(state, [](LoginWorld& world) -> std::function<void()> {
    auto panel = Push(world, QVBaseView::Create<accountsdk::UseAccountBindView>());
    panel->AccountText()->SetText("member1");
    panel->CodeText()->SetText("123456");
    return [panel] { panel->NextBtnClick(); };
  });
}

void BM_ResetPasswordSubmit(benchmark::State& state) {
  Measure(state, [](LoginWorld& world) -> std::function<void()> {
    auto panel = QVBaseView::Create<accountsdk::ResetPwdView>();
    panel->SetUsername("member1");
    panel->SetPhoneNum("13800001111");
    panel->SetCode("123456");
    panel->SetArea("+86");
    Push(world, panel);
    panel->NPwdText()->SetText("abc12345");
    panel->NPwdSureText()->SetText("abc12345");
    return [panel] { panel->SubmitBtnClick(); };
  });
}

// Stalls of 0, 1 and 5 s; one iteration each, in wall time.
void Delays(benchmark::internal::Benchmark* b) {
  b->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK(BM_UpgradeConfirm)->Apply(Delays);
BENCHMARK(BM_BindAccountConfirm)->Apply(Delays);
BENCHMARK(BM_ResetPasswordSubmit)->Apply(Delays);

}  // namespace

}  // namespace account_buttons_bench
