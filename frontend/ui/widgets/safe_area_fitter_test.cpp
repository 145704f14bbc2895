/*
 * Tests the fitter's layout by setting a simulated screen and safe area, making the fitter from
 * its registered prefab and stepping frames so that it lays itself out. The tests cover the root's
 * scale, size and position, the attached background and bottom bar, and when a layout is repeated.
 * The screen is set before the fitter is made, so that its first layout already uses the intended
 * area.
 */
#include "frontend/ui/widgets/safe_area_fitter.h"

#include <gtest/gtest.h>

#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/rect.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

class SafeAreaFitterTest : public CanvasTest {
 protected:
  // Make looks the fitter up by its prefab name, so the prefabs have to be registered first.
  SafeAreaFitterTest() { RegisterWidgetPrefabs(); }
  void SetScreen(int w, int h, Rect safe) {
    engine().screen().Resize(w, h);
    engine().screen().safeArea = safe;
    engine().screen().safeAreaSet = true;
  }
  Ref<RectTransform> Root(const Ref<SafeAreaFitter>& fitter) {
    return fitter->transform().As<RectTransform>();
  }
};

TEST_F(SafeAreaFitterTest, TheLayoutFitsTheSafeAreaAndTheWidestAspectIsCentred) {
  struct Case {
    const char* what;
    int screenW, screenH;
    Rect safe;
    // The expected size is in layout units; multiplied by the scale it gives the space covered on
    // screen.
    float scale;
    Vector2 size;
    Vector2 position;
  };
  const Case cases[] = {
      {"the reference size", 1920, 1080, Rect(0, 0, 1920, 1080), 1.0f, {1920, 1080}, {0, 0}},
      {"a notched phone",
       2436,
       1125,
       Rect(132, 63, 2172, 1062),
       1062.0f / 1080.0f,
       {2172.0f / (1062.0f / 1080.0f), 1080},
       {132, 63}},
      // Wider than 2560 / 1080: about 629.6 is left over, half of it on each side.
      {"a very wide area",
       3000,
       1000,
       Rect(0, 0, 3000, 1000),
       1000.0f / 1080.0f,
       {2560, 1080},
       {(3000.0f - 3000.0f * ((2560.0f / 1080.0f) / 3.0f)) * 0.5f, 0}},
      {"a tall tablet",
       2048,
       1536,
       Rect(0, 0, 2048, 1536),
       2048.0f / 1920.0f,
       {1920, 1536.0f / (2048.0f / 1920.0f)},
       {0, 0}},
  };
  for (const Case& c : cases) {
    SetScreen(c.screenW, c.screenH, c.safe);
    // Each case makes a new fitter, so its result comes from a first layout and not from an update
    // of the previous one.
    Ref<SafeAreaFitter> fitter = Make<SafeAreaFitter>(widget_prefabs::kSafeAreaFitter);
    StepFrames(1);
    const Ref<RectTransform> r = Root(fitter);
    EXPECT_NEAR(r->localScale().x, c.scale, 1e-5f) << c.what;
    EXPECT_EQ(r->localScale().z, 1.0f) << c.what;
    EXPECT_NEAR(r->sizeDelta().x, c.size.x, 0.05f) << c.what;
    EXPECT_NEAR(r->sizeDelta().y, c.size.y, 0.05f) << c.what;
    EXPECT_NEAR(r->anchoredPosition().x, c.position.x, 0.05f) << c.what;
    EXPECT_NEAR(r->anchoredPosition().y, c.position.y, 0.05f) << c.what;
    EXPECT_EQ(r->pivot(), Vector2(0, 0)) << c.what;
  }
  // Checks the leftover width quoted in the table: 1000 x 2560 / 1080 is about 2370.4, and 3000
  // less that is about 629.6.
  EXPECT_NEAR((3000.0f - 3000.0f * ((2560.0f / 1080.0f) / 3.0f)), 629.6f, 0.05f);
}

TEST_F(SafeAreaFitterTest, TheBackgroundCoversTheScreenAndTheBottomBarSitsAtItsBottomCentre) {
  // The safe area is offset and wider than the widest aspect. The height decides the scale, 960 /
  // 1080, or about 0.889, and the root lands at about x = 362.2, y = 20.
  SetScreen(3000, 1000, Rect(100, 20, 2800, 960));
  Ref<SafeAreaFitter> fitter = Make<SafeAreaFitter>(widget_prefabs::kSafeAreaFitter);
  Ref<RectTransform> background =
      prefab_parts::UiObject("Background", canvas->gameObject())->transform().As<RectTransform>();
  Ref<RectTransform> bar =
      prefab_parts::UiObject("Bar", canvas->gameObject())->transform().As<RectTransform>();
  // Neither value matches the root's position, so following and not following give different
  // results.
  background->SetAnchoredPosition({5, 7});
  fitter->background = background;
  fitter->bottomBar = bar;
  // The safe area stays the same from here on, so the layout made during the next step must
  // already see the fields set here.
  fitter->followX = true;
  StepFrames(1);
  const float m = 960.0f / 1080.0f;
  EXPECT_NEAR(background->anchoredPosition().x, Root(fitter)->anchoredPosition().x, 1e-3f);
  EXPECT_EQ(background->anchoredPosition().y, 7.0f) << "y does not follow";
  // About 3375 units, which the scale brings back to the full 3000 of the screen, not just the
  // safe 2800.
  EXPECT_NEAR(background->sizeDelta().x, 3000.0f / m, 0.05f);
  EXPECT_NEAR(background->sizeDelta().y, 1000.0f / m, 0.05f);
  EXPECT_NEAR(background->localScale().x, m, 1e-5f);
  EXPECT_EQ(bar->pivot(), Vector2(0.5f, 0));
  EXPECT_EQ(bar->anchorMin(), Vector2(0.5f, 0));
  EXPECT_EQ(bar->anchorMax(), Vector2(0.5f, 0));
  // The screen would allow about 3375 units, so the limit of 2560 decides.
  EXPECT_EQ(bar->sizeDelta().x, 2560.0f) << "never wider than the widest layout";
  EXPECT_NEAR(bar->sizeDelta().y, 1000.0f / m, 0.05f);
  EXPECT_NEAR(bar->localScale().y, m, 1e-5f);
}

TEST_F(SafeAreaFitterTest, ItAppliesAgainOnlyWhenTheSafeAreaChanges) {
  SetScreen(1920, 1080, Rect(0, 0, 1920, 1080));
  Ref<SafeAreaFitter> fitter = Make<SafeAreaFitter>(widget_prefabs::kSafeAreaFitter);
  StepFrames(1);
  // A marker that a new layout would overwrite, since Apply sets the scale to m, m, 1. If it
  // survives two frames, no layout ran.
  Root(fitter)->SetLocalScale({3, 3, 3});
  StepFrames(2);
  EXPECT_EQ(Root(fitter)->localScale(), Vector3(3, 3, 3)) << "the same safe area: no new layout";

  SetScreen(1920, 1080, Rect(0, 0, 1920, 1000));  // a rotation moved the notch
  StepFrames(1);
  // The height is now the tighter side: 1000 / 1080 is below the width's ratio of 1, so the marker
  // is replaced.
  EXPECT_NEAR(Root(fitter)->localScale().x, 1000.0f / 1080.0f, 1e-5f);
  EXPECT_EQ(fitter->appliedSafeArea, Rect(0, 0, 1920, 1000));

  SetScreen(1920, 1080, Rect(0, 0, 0, 0));  // nothing to fit into
  StepFrames(1);
  // The change is noticed, but Apply returns before it divides by or scales to zero, so the last
  // usable layout remains.
  EXPECT_NEAR(Root(fitter)->localScale().x, 1000.0f / 1080.0f, 1e-5f) << "left as it was";
}

}  // namespace
}  // namespace frontend
