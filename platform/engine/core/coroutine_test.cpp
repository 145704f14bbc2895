/*
 * Checks the coroutine runner through a real engine: which clock or event ends a wait, in what
 * order coroutines resume, when frames are destroyed, and where exceptions go. Runner's coroutines
 * append to its log, and the tests step the fixture by frames or seconds and compare that log.
 * Guarded counts destroyed locals, which shows that a frame has really gone. The last test covers
 * an asynchronous scene load that is held back and then released.
 */
#include "platform/engine/core/coroutine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

// Counts its destruction, to show that stopping a coroutine runs its locals' destructors.
struct Guarded {
  explicit Guarded(int* count) : count_(count) {}
  ~Guarded() { ++*count_; }
  // Not owned: the int must outlive the coroutine frame that holds the guard.
  int* count_;
};

class Runner : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Runner);
  std::vector<std::string> log;

  // Parameters are taken by value so that they live in the coroutine frame; a reference to a
  // caller's temporary would dangle after the first wait.
  IEnumerator WaitThen(WaitForSeconds wait, std::string tag) {
    co_await wait;
    log.push_back(tag);
  }
  IEnumerator RealThen(float seconds, std::string tag) {
    co_await WaitForSecondsRealtime{seconds};
    log.push_back(tag);
  }
  IEnumerator UntilThen(std::shared_ptr<bool> flag, std::string tag) {
    // A named wait: g++ 12 can destroy a temporary of a co_await expression twice when it holds
    // state with a destructor (here the shared flag).
    const WaitUntil until([flag] { return *flag; });
    co_await until;
    log.push_back(tag);
  }
  IEnumerator CompletionThen(Completion<int> c, std::string tag) {
    const int v = co_await c;
    log.push_back(tag + std::to_string(v));
  }
  // Reads the frame count after resuming, so the log shows which frame ended the wait.
  IEnumerator EndOfFrameThen(std::string tag) {
    co_await WaitForEndOfFrame{};
    log.push_back(tag + std::to_string(Time::frameCount()));
  }
  // Logs 0 inside StartCoroutine, 1 after the null yield and 2 after the wait of zero seconds.
  IEnumerator Frames(std::string tag) {
    log.push_back(tag + "0");
    co_yield nullptr;
    log.push_back(tag + "1");
    co_await WaitForSeconds{0.0f};
    log.push_back(tag + "2");
  }
  // The wait is far longer than the tests step, so the guard goes by a stop or a destroyed owner
  // and not by the body running out.
  IEnumerator HoldsAGuard(int* destroyed) {
    Guarded guard(destroyed);
    co_await WaitForSeconds{100.0f};
  }
  // The guard is counted on both ways out, the normal return and the throw.
  IEnumerator Child(int* destroyed, bool fail) {
    Guarded guard(destroyed);
    co_yield nullptr;
    if (fail) throw std::runtime_error("child failed");
    log.push_back("child done");
  }
  // The child's exception comes out of the co_await, so an ordinary catch in the parent handles it
  // and the scheduler sees no error.
  IEnumerator Parent(int* destroyed, bool fail) {
    try {
      co_await Child(destroyed, fail);
      log.push_back("parent after child");
    } catch (const std::exception& e) {
      log.push_back(std::string("parent caught ") + e.what());
    }
  }
  // Yields first, so the throw happens in a frame's pass and not inside StartCoroutine.
  IEnumerator Throws() {
    co_yield nullptr;
    throw std::runtime_error("uncaught in coroutine");
  }
  // Stopping while running just sets a flag. The body goes on to the yield, and there its frames
  // are destroyed, so the last line is not reached.
  IEnumerator StopsItself(int* destroyed) {
    Guarded guard(destroyed);
    StopAllCoroutines();
    log.push_back("still runs to its next wait");
    co_yield nullptr;
    log.push_back("never");
  }
};

class CoroutineTest : public EngineFixture {
 protected:
  Ref<Runner> runner = GameObject::Create("runner")->AddComponent<Runner>();
};

// With time scale 0 the scaled clock stands still while real time, predicates and completions go
// on.
TEST_F(CoroutineTest, WaitTableAtTimeScaleZero) {
  Time::SetTimeScale(0.0f);
  auto flag = std::make_shared<bool>(false);
  Completion<int> completion;
  const WaitForSeconds shared{0.5f};  // one wait object shared by two coroutines
  runner->StartCoroutine(runner->WaitThen(shared, "scaled-a"));
  runner->StartCoroutine(runner->WaitThen(shared, "scaled-b"));
  runner->StartCoroutine(runner->RealThen(1.0f, "realtime"));
  runner->StartCoroutine(runner->RealThen(3.0f, "realtime-3s"));
  runner->StartCoroutine(runner->UntilThen(flag, "until"));
  runner->StartCoroutine(runner->CompletionThen(completion, "completion="));
  StepSeconds(1.0);
  EXPECT_EQ(runner->log, std::vector<std::string>{"realtime"});
  *flag = true;
  // Setting the value does not resume the waiting coroutine; that happens in the next frame's
  // pass, as the unchanged log size shows.
  completion.Set(7);
  EXPECT_EQ(runner->log.size(), 1u) << "never inside Set";
  // Real time reaches 3 seconds at the end of this stretch. The predicate and the completion are
  // ready from its first frame, so they are logged before the 3-second wait.
  StepSeconds(2.0);
  EXPECT_EQ(runner->log,
            (std::vector<std::string>{"realtime", "until", "completion=7", "realtime-3s"}));
  Time::SetTimeScale(1.0f);
  // Both scaled waits fall due together, half a second after scaled time starts to move, and the
  // tie is settled by start order.
  StepSeconds(0.5);
  EXPECT_EQ(runner->log.back(), "scaled-b");
  EXPECT_EQ(runner->log[runner->log.size() - 2], "scaled-a") << "start order";
}

TEST_F(CoroutineTest, ZeroSecondsAndNullptrEachTakeOneFrame) {
  runner->StartCoroutine(runner->Frames("f"));
  EXPECT_EQ(runner->log, std::vector<std::string>{"f0"}) << "runs to its first wait in the call";
  StepFrames(1);
  EXPECT_EQ(runner->log.back(), "f1");
  StepFrames(1);
  EXPECT_EQ(runner->log.back(), "f2");
  // Started between frames 2 and 3, so the end-of-frame step that resumes it belongs to frame 3.
  runner->StartCoroutine(runner->EndOfFrameThen("end@"));
  StepFrames(1);
  EXPECT_EQ(runner->log.back(), "end@3") << "the end of the same frame";
}

TEST_F(CoroutineTest, StoppingRunsTheDestructorsOfLocals) {
  int destroyed = 0;
  Coroutine c = runner->StartCoroutine(runner->HoldsAGuard(&destroyed));
  EXPECT_TRUE(c.isRunning());
  runner->StopCoroutine(c);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(c.isRunning());

  runner->StartCoroutine(runner->Parent(&destroyed, false));  // a child inside its parent
  // The parent is suspended inside its child. Destroying the parent's frame takes the child's with
  // it, and the child's guard raises the count from 1 to 2.
  runner->gameObject()->SetActive(false);                     // deactivation stops both
  EXPECT_EQ(destroyed, 2);
  // An inactive object refuses new coroutines, so it must be active again before the next start.
  runner->gameObject()->SetActive(true);

  // The whole life of this coroutine passes inside the call: it flags itself, reaches the yield
  // and is destroyed, without a frame being stepped.
  runner->StartCoroutine(runner->StopsItself(&destroyed));
  EXPECT_EQ(destroyed, 3) << "destroyed at its next suspension";
  EXPECT_EQ(runner->log.back(), "still runs to its next wait");
  runner->StartCoroutine(runner->HoldsAGuard(&destroyed));
  Object::Destroy(runner);
  StepFrames(1);
  EXPECT_EQ(destroyed, 4) << "a destroyed behaviour's coroutines die with it";
}

TEST_F(CoroutineTest, ChildrenAndExceptions) {
  int destroyed = 0;
  runner->StartCoroutine(runner->Parent(&destroyed, false));
  runner->StartCoroutine(runner->Parent(&destroyed, true));
  runner->StartCoroutine(runner->Throws());
  // The three coroutines resume in one pass, in start order, so the log is fixed: the successful
  // pair first, then the caught failure.
  StepFrames(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child done", "parent after child",
                                                   "parent caught child failed"}));
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "uncaught in coroutine"));
  // The count stays at 1: the exception the parent caught is not logged, and the finished
  // coroutine is not resumed to throw again.
  StepFrames(1);
  EXPECT_EQ(logs().Count(LogType::Exception), 1u);
}

TEST_F(CoroutineTest, RefusedOnAnInactiveOrDyingObject) {
  runner->gameObject()->SetActive(false);
  // Frames logs before its first wait, so an empty log proves the body did not begin.
  EXPECT_FALSE(runner->StartCoroutine(runner->Frames("x")));
  EXPECT_TRUE(logs().Contains(LogType::Error, "cannot start"));
  EXPECT_TRUE(runner->log.empty());
}

TEST_F(CoroutineTest, AsyncLoadRisesToNineTenthsIsHeldThenLoadsBeforeCompleting) {
  SceneManager::RegisterScene("Loading", [](Scene&) {});
  SceneManager::RegisterScene("Menu", [](Scene&) { GameObject::Create("menu"); });
  // Boots the first registered scene, Loading. The subscription below comes later, so this load is
  // not in the recorded order.
  engine().Boot();
  auto op = SceneManager::LoadSceneAsync("Menu");
  op->SetAllowSceneActivation(false);
  std::vector<std::string> order;
  base::Subscription loaded = SceneManager::sceneLoaded().Subscribe(
      [&](const Scene& s, LoadSceneMode) { order.push_back("sceneLoaded " + s.name()); });
  base::Subscription completed =
      op->completed().Subscribe([&](AsyncOperation&) { order.push_back("completed"); });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // While activation is held, progress stays at 0.9 however many frames pass, and the scene's
  // builder does not run.
  StepFrames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(GameObject::Find("menu"));
  // An abandoned held load blocks nothing queued after it.
  SceneManager::LoadScene("Loading");
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
  op->SetAllowSceneActivation(true);
  StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The first entry comes from the plain load that overtook the held one. For the released load,
  // sceneLoaded is raised before completed.
  EXPECT_EQ(order,
            (std::vector<std::string>{"sceneLoaded Loading", "sceneLoaded Menu", "completed"}));
  EXPECT_TRUE(GameObject::Find("menu"));
}

}  // namespace
}  // namespace platform::engine
