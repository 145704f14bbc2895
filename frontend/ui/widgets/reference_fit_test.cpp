#include "frontend/ui/widgets/reference_fit.h"

#include <gtest/gtest.h>

#include <array>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class ReferenceFitTest : public EngineFixture {};

struct ParentCase {
  Vector2 parent;
  float scale;
  Vector2 laidOut;  // the panel's own rect, in which its children are placed
};

TEST_F(ReferenceFitTest, APanelLaidOutForTheReferenceCoversItsParentWholeInEveryShape) {
  const ParentCase cases[] = {
      {{1440, 1080}, 0.75f, {1920, 1440}},  // a 4:3 window under a height-matched canvas
      {{1920, 1080}, 1.0f, {1920, 1080}},   // the reference itself
      {{2560, 1080}, 1.0f, {2560, 1080}},   // wider: more room, never larger than drawn
      {{960, 540}, 0.5f, {1920, 1080}},     // smaller in both
  };
  const Ref<Canvas> canvas = CanvasFixture::MakeCanvas();
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parent.x << " x " << c.parent.y);
    const Ref<Image> parent =
        CanvasFixture::AddBox(canvas, "Parent", {10, 20, c.parent.x, c.parent.y});
    const Ref<GameObject> panel = prefab_parts::UiObject("Panel", parent->gameObject());
    panel->AddComponent<ReferenceFit>();
    const auto* rt = panel->GetComponent<RectTransform>().get();
    EXPECT_FLOAT_EQ(rt->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(rt->rect().width, c.laidOut.x);
    EXPECT_FLOAT_EQ(rt->rect().height, c.laidOut.y);
    // Drawn, it covers the parent exactly: no band of the screen behind, nothing past it.
    std::array<Vector3, 4> own;
    std::array<Vector3, 4> outer;
    rt->GetWorldCorners(own);
    parent->rectTransform()->GetWorldCorners(outer);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(own[i].x, outer[i].x, 0.01f);
      EXPECT_NEAR(own[i].y, outer[i].y, 0.01f);
    }
  }
}

TEST_F(ReferenceFitTest, FollowsTheParentWhenTheWindowChangesShape) {
  const Ref<Canvas> canvas = CanvasFixture::MakeCanvas();
  const Ref<Image> parent = CanvasFixture::AddBox(canvas, "Parent", {0, 0, 1920, 1080});
  const Ref<GameObject> panel = prefab_parts::UiObject("Panel", parent->gameObject());
  panel->AddComponent<ReferenceFit>();
  parent->rectTransform()->SetSizeDelta({1440, 1080});
  StepFrames(1);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.75f);
  EXPECT_FLOAT_EQ(panel->GetComponent<RectTransform>()->rect().height, 1440.0f);
}

}  // namespace
}  // namespace frontend
