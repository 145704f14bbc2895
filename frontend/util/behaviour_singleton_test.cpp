/*
 * Checks how BehaviourSingleton finds, creates, keeps, replaces and withholds its manager. State
 * is held per manager type and per engine, so the tests use separate types to show that one
 * doesn't affect another, and RestartEngine to get a fresh state. Logs are part of what is
 * checked: a search or a creation writes a line, while handing out the stored manager writes none.
 */
#include "frontend/util/behaviour_singleton.h"

#include <gtest/gtest.h>

#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Calls Instance from its own Awake, which runs inside AddComponent, before the outer Instance
// call has stored the result. The lock is recursive, so the same thread gets in again, and the
// inner call's search finds this component instead of creating a second one.
class Manager final : public BehaviourSingleton<Manager> {
 public:
  ENGINE_COMPONENT(Manager);
  int awakes = 0;
  Ref<Manager> seenInAwake;

 protected:
  void Awake() override {
    ++awakes;
    seenInAwake = Instance();  // called again from inside its own creation
  }
};

class OtherManager final : public BehaviourSingleton<OtherManager> {
 public:
  ENGINE_COMPONENT(OtherManager);
};

using BehaviourSingletonTest = EngineFixture;

TEST_F(BehaviourSingletonTest, CreatesOneKeptManagerAndThenAnswersSilently) {
  Ref<Manager> first = Manager::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "(singleton) Manager");
  EXPECT_EQ(first->awakes, 1);
  EXPECT_TRUE(first->seenInAwake == first) << "the re-entrant call finds the one being added";
  EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(Object::FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_TRUE(logs().Contains(LogType::Log, "(singleton) Manager (GameObject)"));

  logs().Clear();
  EXPECT_TRUE(Manager::Instance() == first);
  EXPECT_TRUE(logs().lines().empty());

  SceneManager::RegisterScene("Next", [](Scene&) {});
  SceneManager::LoadScene("Next");
  StepFrames(1);
  EXPECT_TRUE(Manager::Instance() == first) << "kept across a single load";
}

TEST_F(BehaviourSingletonTest, FindsAPlacedManagerAndPicksTheFirstOfTwo) {
  auto placed = GameObject::Create("Placed")->AddComponent<Manager>();
  EXPECT_TRUE(Manager::Instance() == placed);
  EXPECT_TRUE(logs().Contains(LogType::Log, "Placed"));
  EXPECT_EQ(Object::FindObjectsOfType<Manager>().size(), 1u) << "nothing created";

  // Gives the two-manager case an engine without the placed object and with an empty log.
  RestartEngine();
  auto one = GameObject::Create("One")->AddComponent<OtherManager>();
  auto two = GameObject::Create("Two")->AddComponent<OtherManager>();
  logs().Clear();
  EXPECT_TRUE(OtherManager::Instance() == one);
  EXPECT_TRUE(logs().Contains(LogType::Error, "more than one"));
  EXPECT_EQ(Object::FindObjectsOfType<OtherManager>().size(), 2u) << "nothing created";
  logs().Clear();
  EXPECT_TRUE(OtherManager::Instance() == one);
  EXPECT_TRUE(logs().lines().empty()) << "the duplicate test runs only on a search";
  EXPECT_TRUE(two) << "the duplicate is left alone";
}

TEST_F(BehaviourSingletonTest, ADestroyedManagerIsReplaced) {
  Ref<Manager> first = Manager::Instance();
  Object::Destroy(first->gameObject());
  // Destroy takes effect only when the frame is stepped. After that the stored reference tests
  // false, so Instance searches, finds none and creates another.
  EXPECT_TRUE(Manager::Instance() == first) << "still there until the sweep";
  StepFrames(1);
  Ref<Manager> second = Manager::Instance();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second == first);
}

// Sends the quit message by hand, as the engine does at quit.
class QuittingManager final : public BehaviourSingleton<QuittingManager> {
 public:
  ENGINE_COMPONENT(QuittingManager);
  void SendQuit() { OnApplicationQuit(); }
};

TEST_F(BehaviourSingletonTest, TheQuittingFlagHoldsForItsTypeUntilCleared) {
  Ref<QuittingManager> manager = QuittingManager::Instance();
  ASSERT_TRUE(OtherManager::Instance());
  manager->SendQuit();
  // Asking twice shows that a refusal neither uses up the flag nor silences the warning.
  for (int call = 0; call < 2; ++call) {
    logs().Clear();
    EXPECT_FALSE(QuittingManager::Instance());
    EXPECT_TRUE(logs().Contains(LogType::Warning, "'QuittingManager'"));
  }
  EXPECT_TRUE(OtherManager::Instance()) << "other types keep their own flag";
  manager->ClearQuitFlag();
  // Clearing the flag leaves the stored reference alone, so the same manager returns.
  EXPECT_TRUE(QuittingManager::Instance() == manager);
}

TEST_F(BehaviourSingletonTest, NothingIsHandedOutDuringTeardown) {
  ASSERT_TRUE(Manager::Instance());
  // Starts true so that the test fails if the subscriber is never called. Inside it Instance can
  // return nothing only if the manager's OnApplicationQuit has already run.
  bool handedOut = true;
  base::Subscription s = Application::quitting().Subscribe(
      [&] { handedOut = static_cast<bool>(Manager::Instance()); });
  Application::Quit();
  StepFrames(1);
  EXPECT_FALSE(handedOut);
  RestartEngine();
  EXPECT_TRUE(Manager::Instance()) << "a new engine starts with the flag clear";
}

}  // namespace
}  // namespace frontend
