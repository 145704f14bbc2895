/*
 * Checks the engine's frame loop from the outside: small components write lines into a journal
 * from their callbacks, a test builds objects and steps frames by hand, and the journal text is
 * compared with the exact order expected. The journal is engine-local, so restarting the engine
 * also empties it, and the table-driven tests restart before each row. Components that count or
 * collect are read directly through their handles. Time moves by the length given to a step, which
 * makes clock and fixed-step results repeatable. Refused calls are checked through the fixture's
 * captured logs.
 */
#include "platform/engine/core/engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/native_message_queue.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/journal.h"

namespace platform::engine {
namespace {

// Journals its callbacks as name:Callback, with the name of its game object, so one string shows
// the order across objects. LateUpdate must stay without an override here, since the mask test
// checks that its bit is clear.
class Probe : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Probe);
  // AddComponent has normally run Awake by the time it returns, so a hook set afterwards comes too
  // late. It works where Awake is deferred, as in a prefab factory.
  std::function<void(Probe&)> onAwake;
  std::function<void(Probe&)> onUpdate;

 protected:
  void Awake() override {
    // The line is written before the hook runs, so whatever the hook triggers is journaled after
    // it.
    Note(*this, "Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note(*this, "OnEnable"); }
  void Start() override { Note(*this, "Start"); }
  void Update() override {
    Note(*this, "Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note(*this, "OnDisable"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
  void OnApplicationQuit() override { Note(*this, "Quit"); }
  void OnApplicationPause(bool paused) override { Note(*this, paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(*this, focused ? "Focus" : "Blur"); }
};

// A component that overrides nothing: it joins no pass.
class Plain : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Plain);
};

// Counts fixed steps. It overrides FixedUpdate alone, so its callback mask must equal that one
// flag.
class Ticker : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Ticker);
  int fixed = 0;

 protected:
  void FixedUpdate() override { ++fixed; }
};

class EngineTest : public EngineFixture {
 protected:
  // Returns the journaled lines joined by spaces and empties the journal, so a second call reports
  // just what happened since the first.
  std::string Take() { return EngineLocal<Journal>::Get().Take(); }
};

// The mask decides which passes a component joins, so a missing bit would leave an overridden
// callback uncalled.
TEST_F(EngineTest, CallbacksDetectedAtCompileTime) {
  EXPECT_EQ(Plain::EngineCallbackMask(), 0u);
  EXPECT_EQ(Ticker::EngineCallbackMask(), static_cast<uint32_t>(kCallbackFixedUpdate));
  EXPECT_NE(Probe::EngineCallbackMask() & kCallbackUpdate, 0u);
  EXPECT_EQ(Probe::EngineCallbackMask() & kCallbackLateUpdate, 0u);
}

// Each row has its whole journal compared, so an extra callback fails as surely as a missing one.
// A pushed "|" or word marks the moment between two actions and separates what ran inside a call
// from what ran later.
TEST_F(EngineTest, LifecycleFollowsTheTableOfCases) {
  struct Case {
    const char* name;
    std::function<void(EngineTest&)> act;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"AddComponent wakes before returning; Start before the first Update",
       [](EngineTest& t) {
         // No frame has run when the marker is pushed, so the lines to its left must have come
         // from inside AddComponent.
         GameObject::Create("a")->AddComponent<Probe>();
         EngineLocal<Journal>::Get().lines.push_back("|");
         t.StepFrames(1);
       },
       "a:Awake a:OnEnable | a:Start a:Update"},
      {"a builder defers Awake until it returns, then wakes in pre-order",
       [](EngineTest& t) {
         SceneManager::RegisterScene("S", [](Scene&) {
           auto root = GameObject::Create("root");
           auto child = GameObject::Create("child");
           child->transform()->SetParent(root->transform());
           // The child gets its component first, yet the root wakes first: deferred wake-ups
           // follow the hierarchy, not the order of adding.
           child->AddComponent<Probe>();
           root->AddComponent<Probe>();
           EngineLocal<Journal>::Get().lines.push_back("built");
         });
         t.engine().Boot("S");
       },
       "built root:Awake root:OnEnable child:Awake child:OnEnable"},
      {"an inactive object wakes when activated",
       [](EngineTest&) {
         auto go = GameObject::Create("a");
         // Deactivating before AddComponent is what holds Awake back; the other way round it would
         // already have run.
         go->SetActive(false);
         go->AddComponent<Probe>();
         EngineLocal<Journal>::Get().lines.push_back("|");
         go->SetActive(true);
       },
       "| a:Awake a:OnEnable"},
      {"SetActive sends OnDisable and OnEnable to the subtree",
       [](EngineTest&) {
         auto root = GameObject::Create("root");
         auto child = GameObject::Create("child");
         child->transform()->SetParent(root->transform());
         child->AddComponent<Probe>();
         EngineLocal<Journal>::Get().lines.clear();
         root->SetActive(false);
         // The repeated call changes nothing. Deactivating the child next is silent too, as its
         // parent has already made it inactive in the hierarchy; it just clears the child's own
         // flag, which keeps the child off when the root returns.
         root->SetActive(false);
         child->SetActive(false);
         root->SetActive(true);  // the child stays inactive on its own
         child->SetActive(true);
       },
       "child:OnDisable child:OnEnable"},
      {"a disabled component wakes but waits for Start",
       [](EngineTest& t) {
         auto go = GameObject::Create("a");
         go->SetActive(false);
         auto p = go->AddComponent<Probe>();
         // Awake needs an active object and ignores the enabled flag, while OnEnable, Start and
         // Update need both. The two frames before SetEnabled(true) therefore add nothing to the
         // journal.
         p->SetEnabled(false);
         go->SetActive(true);
         t.StepFrames(2);
         p->SetEnabled(true);
         t.StepFrames(1);
         p->SetEnabled(false);
       },
       "a:Awake a:OnEnable a:Start a:Update a:OnDisable"},
      {"Destroy takes effect at the sweep",
       [](EngineTest& t) {
         auto p = GameObject::Create("a")->AddComponent<Probe>();
         t.StepFrames(1);
         EngineLocal<Journal>::Get().lines.clear();
         Object::Destroy(p->gameObject());
         EngineLocal<Journal>::Get().lines.push_back("marked");
         // The first frame skips Update for the marked object and sweeps it; the second shows that
         // the teardown callbacks do not come again.
         t.StepFrames(2);
       },
       "marked a:OnDisable a:OnDestroy"},
      {"destroying one component leaves the object",
       [](EngineTest& t) {
         auto go = GameObject::Create("a");
         auto p = go->AddComponent<Probe>();
         // The component goes before its first frame, so it gets no Start, but its OnEnable has
         // run and is still paired with an OnDisable before OnDestroy.
         Object::Destroy(p);
         t.StepFrames(1);
         EngineLocal<Journal>::Get().lines.push_back(go && !p ? "kept" : "wrong");
       },
       "a:Awake a:OnEnable a:OnDisable a:OnDestroy kept"},
      {"quit: OnApplicationQuit, then the unload",
       [](EngineTest& t) {
         GameObject::Create("a")->AddComponent<Probe>();
         auto off = GameObject::Create("off");
         off->AddComponent<Probe>();
         // This object woke and then went inactive, so at quit it gets neither Quit nor a second
         // OnDisable, but still its OnDestroy.
         off->SetActive(false);
         t.StepFrames(1);
         EngineLocal<Journal>::Get().lines.clear();
         Application::Quit();
         // The quitting frame still runs its Update, and the unload has finished by the time Step
         // returns false.
         EXPECT_FALSE(t.engine().Step(EngineFixture::kFrame));
         EXPECT_FALSE(Application::isPlaying());
       },
       "a:Update a:Quit a:OnDisable a:OnDestroy off:OnDestroy"},
      {"leaving sends blur then pause; returning the reverse",
       [](EngineTest& t) {
         GameObject::Create("a")->AddComponent<Probe>();
         t.StepFrames(1);
         EngineLocal<Journal>::Get().lines.clear();
         t.engine().SetApplicationFocus(false);
         t.engine().SetApplicationPause(true);
         t.engine().SetApplicationPause(false);
         t.engine().SetApplicationFocus(true);
         t.StepFrames(1);
       },
       "a:Blur a:Pause a:Resume a:Focus a:Update"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine brings a new journal, clock and scene list, so no row sees what another left
    // behind.
    RestartEngine();
    c.act(*this);
    EXPECT_EQ(Take(), c.expected);
  }
}

TEST_F(EngineTest, DestroyedObjectStaysTrueThatFrameAndGetsNoUpdate) {
  auto victim = GameObject::Create("victim");
  auto child = GameObject::Create("child");
  child->transform()->SetParent(victim->transform());
  // Attaching this probe before the victim's gives it the lower id, so the child updates first.
  // The teardown goes from parent to child instead.
  auto childProbe = child->AddComponent<Probe>();
  victim->AddComponent<Probe>();
  bool trueInFrame = false;
  auto killer = GameObject::Create("killer")->AddComponent<Probe>();
  StepFrames(1);
  Take();
  // The killer is created after the victim, so its Update runs after the victim's; it destroys
  // the victim in the frame's Update pass of frame 2: the victim keeps its Update of that frame.
  killer->onUpdate = [&](Probe&) {
    if (!victim) return;
    Object::Destroy(victim);
    // Destroy just marks, so the handles to the object and to its child's component still test
    // true here; they turn null at the sweep later in this frame.
    trueInFrame = static_cast<bool>(victim) && static_cast<bool>(childProbe);
    killer->onUpdate = nullptr;
  };
  StepFrames(1);
  EXPECT_TRUE(trueInFrame);
  EXPECT_EQ(Take(),
            "child:Update victim:Update killer:Update victim:OnDisable victim:OnDestroy "
            "child:OnDisable child:OnDestroy");
  EXPECT_FALSE(victim);
  EXPECT_FALSE(child);
  EXPECT_FALSE(childProbe);

  // Marked before its first frame: no Start and no Update at all.
  auto late = GameObject::Create("late");
  auto lateProbe = late->AddComponent<Probe>();
  Object::Destroy(late);
  StepFrames(1);
  const std::string seen = Take();
  EXPECT_EQ(seen.find("late:Update"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("late:Start"), std::string::npos) << seen;
  EXPECT_FALSE(lateProbe);
}

TEST_F(EngineTest, DuplicateDestroyedInItsOwnAwakeNeverStarts) {
  auto original = GameObject::Create("screen")->AddComponent<Probe>();
  auto duplicate = GameObject::Create("screen")->AddComponent<Probe>();
  duplicate->onAwake = [](Probe& p) { Object::Destroy(p.gameObject()); };
  // onAwake was set after Awake ran; a factory-made duplicate shows the real case.
  PrefabRegistry::Register("Screen", [] {
    auto go = GameObject::Create("screen");
    // The factory holds Awake back, so the hook is in place before an Awake can run.
    go->AddComponent<Probe>()->onAwake = [](Probe& p) { Object::Destroy(p.gameObject()); };
    return go;
  });
  // Drops the wake-up lines of the two plain objects, leaving their Start and Update for the final
  // comparison.
  Take();
  // The clone carries the prototype's onAwake and so marks itself for destruction while
  // Instantiate is still running. OnEnable still follows Awake, because the mark takes effect at
  // the sweep, but Start and Update are skipped.
  auto clone = Object::Instantiate(Resources::Load<Prefab>("Screen")->As<Probe>());
  EXPECT_TRUE(clone) << "true until the sweep";
  StepFrames(1);
  EXPECT_FALSE(clone);
  EXPECT_EQ(Take(),
            "screen(Clone):Awake screen(Clone):OnEnable screen:Start screen:Start screen:Update "
            "screen:Update screen(Clone):OnDisable screen(Clone):OnDestroy");
}

// A prototype never wakes and so is in no pass; moved under a live object it wakes and, from
// then on, takes its part in them like any new component.
TEST_F(EngineTest, APrototypeJoinsThePassesWhenItWakes) {
  PrefabRegistry::Register("Proto", [] {
    auto go = GameObject::Create("proto");
    go->AddComponent<Probe>();
    go->AddComponent<Ticker>();
    return go;
  });
  const Ref<Prefab> prefab = Resources::Load<Prefab>("Proto");
  ASSERT_TRUE(prefab);
  const Ref<Ticker> ticker = prefab->prototype()->GetComponent<Ticker>();
  Take();
  StepFrames(2);
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(ticker->fixed, 0);
  auto live = GameObject::Create("live");
  prefab->prototype()->transform()->SetParent(live->transform(), false);
  StepFrames(2);
  EXPECT_EQ(Take(), "proto:Awake proto:OnEnable proto:Start proto:Update proto:Update");
  // Two frames cover 2/64 = 0.03125 s, more than one default step of 0.02 s, so at least one fixed
  // step falls within them whatever remainder the earlier frames left.
  EXPECT_GT(ticker->fixed, 0);
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    int expected;
  };
  // 1/32 is exact in binary, so no rounding enters the counts: 64 frames of 1/64 s at scale 3 make
  // 3 s of game time, and 3 / (1/32) = 96 steps. Scale 0 stops game time, so no step runs.
  for (const Case c : {Case{0.0f, 0}, Case{1.0f, 32}, Case{3.0f, 96}, Case{5.0f, 160}}) {
    SCOPED_TRACE(c.scale);
    RestartEngine();
    Time::SetFixedDeltaTime(1.0f / 32.0f);
    Time::SetTimeScale(c.scale);
    auto ticker = GameObject::Create("t")->AddComponent<Ticker>();
    StepFrames(64);  // one second of real time
    EXPECT_EQ(ticker->fixed, c.expected);
    // Game time follows the scale while unscaled time stays at 1 s. By the same ratio, at scale 5
    // a step of 1/32 s of game time lasts 1/160 s of real time.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), c.scale * 1.0);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    // A step's real length: at scale 0 no step runs, and one still lasts its own length.
    EXPECT_FLOAT_EQ(Time::fixedUnscaledDeltaTime(),
                    c.scale > 0.0f ? 1.0f / 32.0f / c.scale : 1.0f / 32.0f);
  }
}

// Steps that divide the scaled time exactly all run, however the frames cut it (a sum of doubles
// falls a hair short of 1.0 after 50 steps of 0.02, and of 3.0 after 150).
TEST_F(EngineTest, FixedStepsCountExactMultiples) {
  struct Case {
    const char* name;
    float fixedStep;  // 0: the default, 0.02 s
    float scale;
    int32_t frames;
    double dt;
    int expected;
  };
  // The expected count is scaled time divided by the step: 64 frames of 1/64 s at scale 5 are 5 s,
  // and 5 / 0.02 = 250. The three 1 s frames are each cut to 1/3 s, so they give 50 steps, not
  // 150. Widened to double, 0.1f lies just above 0.1, so ten such steps would overshoot 1 s; the
  // step has to count as decimal 0.1 to give 10.
  const Case cases[] = {
      {"default step, 1 s", 0.0f, 1.0f, 64, 1.0 / 64, 50},
      {"default step, scale 3", 0.0f, 3.0f, 64, 1.0 / 64, 150},
      {"default step, scale 5", 0.0f, 5.0f, 64, 1.0 / 64, 250},
      {"default step, three 1 s frames clamped to 1/3 s", 0.0f, 1.0f, 3, 1.0, 50},
      {"default step, 60 Hz", 0.0f, 1.0f, 60, 1.0 / 60, 50},
      {"default step, 30 Hz, scale 3", 0.0f, 3.0f, 30, 1.0 / 30, 150},
      {"0.1f step, 1 s", 0.1f, 1.0f, 64, 1.0 / 64, 10},
      {"0.02f step, scale 3", 0.02f, 3.0f, 64, 1.0 / 64, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    // Zero leaves the new engine's default in place; passing it on would be refused with an error.
    if (c.fixedStep > 0.0f) Time::SetFixedDeltaTime(c.fixedStep);
    Time::SetTimeScale(c.scale);
    auto ticker = GameObject::Create("t")->AddComponent<Ticker>();
    engine().StepFrames(c.frames, c.dt);
    EXPECT_EQ(ticker->fixed, c.expected);
  }
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "the step reads back as it was set";
}

TEST_F(EngineTest, LongFramesAreClampedAndBadClockValuesRefused) {
  Time::SetTimeScale(-1.0f);
  Time::SetFixedDeltaTime(0.0f);
  // Ordered comparisons with NaN are false, so a check such as value <= 0 would let it through; it
  // has to be refused explicitly.
  Time::SetMaximumDeltaTime(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(logs().Count(LogType::Error), 3u);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // The scaled delta is cut to 1/3 s, which also shows that the NaN was not stored as the maximum.
  // The unscaled delta keeps the full 2 s.
  engine().Step(2.0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(EngineTest, DontDestroyOnLoadSurvivesASingleLoad) {
  // The handles live outside the builder, so the test can ask after the load which objects
  // survived.
  Ref<GameObject> kept;
  Ref<GameObject> lost;
  Ref<GameObject> keptChild;
  SceneManager::RegisterScene("A", [&](Scene&) {
    kept = GameObject::Create("kept");
    lost = GameObject::Create("lost");
    keptChild = GameObject::Create("keptChild");
    keptChild->transform()->SetParent(kept->transform());
    // Marking the root is enough to carry its whole subtree across the load.
    Object::DontDestroyOnLoad(kept);
    Object::DontDestroyOnLoad(keptChild);  // not a root: a warning, nothing else
  });
  SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("b"); });
  engine().Boot();
  EXPECT_TRUE(logs().Contains(LogType::Warning, "root"));
  SceneManager::LoadScene("B");
  EXPECT_TRUE(lost) << "a load waits for the frame's scene step";
  StepFrames(1);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(keptChild);
  EXPECT_FALSE(lost);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  // The kept object sits in a scene apart from the active one, yet Find reaches objects in both.
  EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
  EXPECT_TRUE(GameObject::Find("b"));
  EXPECT_TRUE(GameObject::Find("kept/keptChild"));
}

TEST_F(EngineTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  auto thrower = GameObject::Create("thrower")->AddComponent<Probe>();
  // The thrower is created first, so the exception leaves its Update before the second object has
  // had its turn. It must be caught per component for after:Update to appear.
  thrower->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  GameObject::Create("after")->AddComponent<Probe>();
  EXPECT_TRUE(engine().Step(kFrame));
  EXPECT_TRUE(logs().Contains(LogType::Exception, "boom"));
  EXPECT_NE(Take().find("after:Update"), std::string::npos);
  EXPECT_TRUE(engine().Step(kFrame));
  // One exception per frame: the component is not disabled by throwing and throws again in the
  // second step.
  EXPECT_EQ(logs().Count(LogType::Exception), 2u);
}

// Registers its handler in Awake and stores each text it gets, so a lost message and a repeated
// one both show in the size of the list.
class Receiver : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Receiver);
  std::vector<std::string> got;

 protected:
  void Awake() override {
    RegisterNativeMessage("Ping", [this](const std::string& text) { got.push_back(text); });
  }
};

TEST_F(EngineTest, AMessageFromAnotherThreadArrivesOnceInTheNextFrame) {
  auto receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
  std::atomic<int> actionsRun{0};
  // Another thread may post messages, queue actions and log, but asking for the current engine
  // there throws. The posted work shows no effect until the main thread runs a frame.
  std::thread poster([&] {
    EXPECT_TRUE(NativeMessageQueue::Post("Receiver", "Ping", "hello"));
    EXPECT_TRUE(Engine::PostToMainThread([&] { actionsRun.fetch_add(1); }));
    Debug::Log("from the thread");
    EXPECT_THROW(Engine::current(), std::logic_error);
  });
  // Joining first means the checks below test the deferral itself, not a thread that has yet to
  // post, and that the list is read without a race.
  poster.join();
  EXPECT_TRUE(receiver->got.empty());
  EXPECT_FALSE(logs().Contains(LogType::Log, "from the thread"));
  StepFrames(1);
  EXPECT_EQ(receiver->got, std::vector<std::string>{"hello"});
  EXPECT_EQ(actionsRun.load(), 1);
  EXPECT_TRUE(logs().Contains(LogType::Log, "from the thread"));
  StepFrames(1);
  EXPECT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(actionsRun.load(), 1);

  // Names are resolved at delivery, so an unknown object and an unknown message show up as
  // warnings during the frame. Length is checked by Post itself, which returns false at one byte
  // over the limit.
  NativeMessageQueue::Post("Nobody", "Ping", "x");
  NativeMessageQueue::Post("Receiver", "Pong", "x");
  StepFrames(1);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "no active object named 'Nobody'"));
  EXPECT_TRUE(logs().Contains(LogType::Warning, "no handler for 'Pong'"));
  EXPECT_FALSE(NativeMessageQueue::Post("Receiver", "Ping",
                                        std::string(NativeMessageQueue::kMaxTextBytes + 1, 'x')));
}

// Plain state held per engine: the 7 written under the first engine must read as the default 0
// under the next.
struct Counter {
  int value = 0;
};

TEST_F(EngineTest, ConsecutiveEnginesShareNothing) {
  EngineLocal<Counter>::Get().value = 7;
  SceneManager::RegisterScene("Only", [](Scene&) {});
  Time::SetTimeScale(2.0f);
  // Ids start over with each engine, so the first object the test creates in either one gets the
  // same id.
  const int32_t firstId = GameObject::Create("x")->GetInstanceID();
  StepFrames(3);
  EXPECT_THROW(Engine second(config), std::logic_error) << "one engine at a time";
  RestartEngine();
  EXPECT_EQ(EngineLocal<Counter>::Get().value, 0);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_FALSE(GameObject::Find("x"));
  EXPECT_EQ(GameObject::Create("y")->GetInstanceID(), firstId);
}

// Calls SetActive on its own object from OnDisable, which runs while the outer SetActive(false) is
// still in progress.
class Reentrant : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Reentrant);

 protected:
  void OnDisable() override { gameObject()->SetActive(true); }
};

TEST_F(EngineTest, NestedSetActiveOnTheSameObjectIsRefused) {
  auto go = GameObject::Create("r");
  go->AddComponent<Reentrant>();
  go->SetActive(false);
  // The inner SetActive(true) is refused, so the result of the outer call stands.
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(logs().Contains(LogType::Error, "already changing its activation"));
}

TEST_F(EngineTest, PassesVisitOnlyOverridingComponentsInIdOrder) {
  for (int i = 0; i < 3; ++i) GameObject::Create("plain")->AddComponent<Plain>();
  // Made before a, so the order b, a in the journal comes from the ids and not from the names.
  auto b = GameObject::Create("b")->AddComponent<Probe>();
  auto a = GameObject::Create("a")->AddComponent<Probe>();
  // A component added during the pass waits for the next frame.
  b->onUpdate = [](Probe& p) {
    p.onUpdate = nullptr;
    // The new object wakes inside the running pass, between the Updates of b and a. Its higher id
    // puts its first Update last in the next frame.
    GameObject::Create("new")->AddComponent<Probe>();
  };
  StepFrames(1);
  EXPECT_EQ(Take(),
            "b:Awake b:OnEnable a:Awake a:OnEnable b:Start a:Start b:Update new:Awake "
            "new:OnEnable a:Update");
  StepFrames(1);
  EXPECT_EQ(Take(), "new:Start b:Update a:Update new:Update");
}

}  // namespace
}  // namespace platform::engine
