/*
 * Checks that a control named by its object path is pressed at its own centre, that a hidden or
 * absent object yields no point, and that the wait for a scene outlasts an asynchronous load. The
 * path tests build boxes on the canvas fixture's "Screen" object, while the scene test boots the
 * engine itself.
 */
#include "testing/engine_fixture/engine_fixture.h"

#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/button.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace platform::engine {
namespace {

class PathClickTest : public CanvasTest {};

// A button nested two levels below the canvas, away from the origin: the click must land on
// its rectangle's centre, not on the canvas's or the parent's.
TEST_F(PathClickTest, ClickPathPressesTheNamedButtonAtItsCentre) {
  Ref<Image> panel = CanvasFixture::AddBox(canvas, "Panel", Rect(100, 100, 400, 300));
  Ref<Image> box = CanvasFixture::AddBox(panel, "Play", Rect(200, 150, 80, 40));
  Ref<Image> other = CanvasFixture::AddBox(panel, "Other", Rect(0, 0, 80, 40));
  int32_t played = 0;
  int32_t others = 0;
  box->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++played; });
  other->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++others; });
  StepFrames(1);

  const std::optional<Vector2> center = PathCenter("Screen/Panel/Play");
  ASSERT_TRUE(center.has_value());
  // The offsets of the nested rectangles add up, then half the size: x is 100 + 200 + 80 / 2 =
  // 340, y is 100 + 150 + 40 / 2 = 270.
  EXPECT_FLOAT_EQ(center->x, 340.0f);
  EXPECT_FLOAT_EQ(center->y, 270.0f);
  ClickPath("Screen/Panel/Play");
  TapPath("Screen/Panel/Play");
  // One press comes from the mouse and one from the finger.
  EXPECT_EQ(played, 2);
  EXPECT_EQ(others, 0);
}

TEST_F(PathClickTest, AMissingOrHiddenObjectHasNoCentre) {
  Ref<Image> box = CanvasFixture::AddBox(canvas, "Play", Rect(0, 0, 80, 40));
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(PathCenter("Screen/Play").has_value());
  EXPECT_FALSE(PathCenter("Screen/Nowhere").has_value());
}

class SceneStepTest : public EngineFixture {};

TEST_F(SceneStepTest, StepUntilSceneWaitsForTheAsynchronousLoad) {
  SceneManager::RegisterScene("First", [](Scene&) { GameObject::Create("A"); });
  SceneManager::RegisterScene("Second", [](Scene&) { GameObject::Create("B"); });
  engine().Boot();
  StepFrames(1);
  // Set before the load starts, so that "Second" cannot be active yet at the check below.
  SceneManager::SetSimulatedLoadFrames(5);
  SceneManager::LoadSceneAsync("Second");
  EXPECT_NE(SceneManager::GetActiveScene().name(), "Second");
  StepUntilScene("Second");
  EXPECT_TRUE(GameObject::Find("B"));
}

}  // namespace
}  // namespace platform::engine
