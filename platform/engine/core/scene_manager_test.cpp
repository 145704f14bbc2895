/*
 * Checks when queued scene and asset operations finish, by stepping frames and watching the shared
 * AsyncOperation. Whether a scene was built is read from its effects: the "menu" object or the
 * active scene's name.
 */
#include "platform/engine/core/scene_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class SceneManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    SceneManager::RegisterScene("Loading", [](Scene&) {});
    // The object left by this builder is the evidence that Menu was really built.
    SceneManager::RegisterScene("Menu", [](Scene&) { GameObject::Create("menu"); });
    engine().Boot();
  }
};

TEST_F(SceneManagerTest, AHeldLoadThatNobodyCanReleaseIsDropped) {
  // A weak pointer observes the operation without owning it, so it expires exactly when the last
  // owner lets go.
  std::weak_ptr<AsyncOperation> abandoned;
  {
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync("Menu");
    op->SetAllowSceneActivation(false);
    abandoned = op;
    // More frames than the default load needs, so progress has stopped at 0.9 because activation
    // is held.
    StepFrames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  }
  // Held by the queue alone: gone at the next scene step, and the scene never builds.
  EXPECT_FALSE(abandoned.expired());
  StepFrames(1);
  EXPECT_TRUE(abandoned.expired());
  StepFrames(3);
  EXPECT_FALSE(GameObject::Find("menu"));
}

TEST_F(SceneManagerTest, AHeldLoadThatIsStillHeldWaitsAndAFreeOneBuildsWithoutAHandle) {
  std::shared_ptr<AsyncOperation> held = SceneManager::LoadSceneAsync("Menu");
  held->SetAllowSceneActivation(false);
  StepFrames(4);
  EXPECT_FALSE(held->isDone());
  held->SetAllowSceneActivation(true);
  StepFrames(1);
  EXPECT_TRUE(held->isDone());
  // A load that is not held builds even when its caller kept no handle.
  SceneManager::LoadSceneAsync("Loading");
  // One frame brings the load to 0.9 and the next builds it.
  StepFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
}

TEST_F(SceneManagerTest, UnloadUnusedAssetsCompletesAtTheSceneStepAndKeepsLoadedAssets) {
  WriteData("Text/tip.txt", "dig deeper");
  const Ref<TextAsset> tip = Resources::Load<TextAsset>("Text/tip");
  ASSERT_TRUE(tip);
  std::shared_ptr<AsyncOperation> op = Resources::UnloadUnusedAssets();
  EXPECT_FALSE(op->isDone());
  StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(tip);
  // Getting the same object back shows that the asset was kept, not read again from the file.
  EXPECT_EQ(Resources::Load<TextAsset>("Text/tip"), tip);
}

}  // namespace
}  // namespace platform::engine
