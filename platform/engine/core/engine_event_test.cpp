/*
 * Exercises EngineEvent<int> through three cases: changes to the listener list during a call, a
 * listener whose component is destroyed, and removal and exceptions. Each test builds its own
 * event and reads the effects from a log, a counter or the component's record of values. The
 * fixture supplies the running engine that game objects need and steps its frames.
 */
#include "platform/engine/core/engine_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class Listener : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Listener);
  std::vector<int> seen;
  void OnValue(int v) { seen.push_back(v); }
};

using EngineEventTest = EngineFixture;

TEST_F(EngineEventTest, ListenersRunInOrderOverASnapshot) {
  EngineEvent<int> e;
  std::string log;
  // Declared before the first lambda, which captures it by reference and reads the id assigned
  // further down.
  ListenerId second = 0;
  e.AddListener([&](int v) {
    log += "a" + std::to_string(v);
    e.RemoveListener(second);                 // removed meanwhile: skipped
    e.AddListener([&](int) { log += "c"; });  // added meanwhile: next time
  });
  second = e.AddListener([&](int v) { log += "b" + std::to_string(v); });
  e.Invoke(1);
  EXPECT_EQ(log, "a1");
  log.clear();
  e.Invoke(2);
  EXPECT_EQ(log, "a2c");
  // The first listener and two "c" listeners, one added by each Invoke; "b" is gone.
  EXPECT_EQ(e.listenerCount(), 3);
}

TEST_F(EngineEventTest, AMethodListenerIsSkippedOnceItsTargetDies) {
  EngineEvent<int> e;
  auto listener = GameObject::Create("L")->AddComponent<Listener>();
  e.AddListener(listener, &Listener::OnValue);
  e.Invoke(4);
  EXPECT_EQ(listener->seen, std::vector<int>{4});
  EXPECT_EQ(e.listenerCount(), 1);
  Object::Destroy(listener->gameObject());
  // Destroy takes effect within a frame, so one must pass before the component counts as dead.
  StepFrames(1);
  e.Invoke(5);  // no use of the destroyed component
  // The dead listener no longer counts after this Invoke.
  EXPECT_EQ(e.listenerCount(), 0);
}

TEST_F(EngineEventTest, RemovingByTargetOrAllAndExceptionsStopTheInvoke) {
  EngineEvent<int> e;
  auto listener = GameObject::Create("L")->AddComponent<Listener>();
  e.AddListener(listener, &Listener::OnValue);
  int plain = 0;
  e.AddListener([&](int) { ++plain; });
  e.RemoveListener(listener, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_TRUE(listener->seen.empty());
  EXPECT_EQ(plain, 1);

  e.AddListener([](int) { throw std::runtime_error("boom"); });
  e.AddListener([&](int) { ++plain; });
  EXPECT_THROW(e.Invoke(2), std::runtime_error);
  EXPECT_EQ(plain, 2);  // the listener after the throwing one did not run

  e.RemoveAllListeners();
  EXPECT_EQ(e.listenerCount(), 0);
  e.Invoke(3);
  EXPECT_EQ(plain, 2);
}

}  // namespace
}  // namespace platform::engine
