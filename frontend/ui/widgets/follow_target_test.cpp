#include "frontend/ui/widgets/follow_target.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/transform.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Moves its object one unit to the right in every Update.
class Mover final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Mover);

 protected:
  void Update() override {
    transform()->SetPosition(transform()->position() + Vector3(1.0f, 0.0f, 0.0f));
  }
};

class FollowTargetTest : public EngineFixture {};

TEST_F(FollowTargetTest, TheFollowerTakesThePositionAfterEveryUpdateOfTheFrame) {
  // The follower is made first, so its frame callbacks come first in every pass.
  const Ref<FollowTarget> follower = GameObject::Create("Label")->AddComponent<FollowTarget>();
  const Ref<GameObject> wagon = GameObject::Create("Wagon");
  wagon->transform()->SetPosition(Vector3(3.0f, 4.0f, 0.0f));
  const Ref<Mover> mover = wagon->AddComponent<Mover>();

  follower->SetTarget(mover);
  EXPECT_EQ(follower->transform()->position(), Vector3(3.0f, 4.0f, 0.0f));  // at once
  StepFrames(2);
  EXPECT_EQ(wagon->transform()->position(), Vector3(5.0f, 4.0f, 0.0f));
  EXPECT_EQ(follower->transform()->position(), Vector3(5.0f, 4.0f, 0.0f));
}

}  // namespace
}  // namespace frontend
