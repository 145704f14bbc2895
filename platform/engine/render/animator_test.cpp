// The animator's controllers as state: a controller's clips by name, and an override that
// replaces some of them.

#include "platform/engine/render/animator.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class AnimatorControllerTest : public EngineFixture {};

TEST_F(AnimatorControllerTest, AnOverrideReplacesNamedClipsAndKeepsTheRest) {
  const Ref<AnimationClip> drive = AnimationClip::Create("Drive");
  const Ref<AnimationClip> idle = AnimationClip::Create("Idle");
  const Ref<AnimationClip> snowDrive = AnimationClip::Create("SnowDrive");
  const Ref<RuntimeAnimatorController> base =
      RuntimeAnimatorController::Create("Wagon", {drive, idle});
  EXPECT_EQ(base->ClipNamed("Idle"), idle);
  EXPECT_FALSE(base->ClipNamed("Jump"));

  const Ref<AnimatorOverrideController> look = AnimatorOverrideController::Create(base);
  look->Set("Drive", snowDrive);
  look->Set("Jump", idle);  // the base has no such clip: nothing plays it
  EXPECT_EQ(look->ClipNamed("Drive"), snowDrive);
  EXPECT_EQ(look->ClipNamed("Idle"), idle);
  EXPECT_FALSE(look->ClipNamed("Jump"));
  EXPECT_EQ(look->animationClips(), (std::vector<Ref<AnimationClip>>{snowDrive, idle}));
  // Cleared, the base's own plays again; without a base nothing plays.
  look->Set("Drive", nullptr);
  EXPECT_EQ(look->ClipNamed("Drive"), drive);
  EXPECT_TRUE(AnimatorOverrideController::Create(nullptr)->animationClips().empty());
}

}  // namespace
}  // namespace platform::engine
