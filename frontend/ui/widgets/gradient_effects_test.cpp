/*
 * Checks the gradient effects from the outside: each test puts them on a real image or text in a
 * test canvas, steps a frame so the mesh is rebuilt, and reads the colours of the vertices handed
 * to the canvas renderer. Images are looked up by rectangle corner, while text vertices are told
 * apart by their uv0. The graphics start out white, so a drawn colour is the effect's own tint.
 * Settings must be in place before the frame step, because the checks read what that step drew.
 */
#include "frontend/ui/widgets/gradient_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::GameObject;
using platform::engine::Graphic;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::UIVertex;

const Color kRed = Color::red();
const Color kBlue = Color::blue();
const Color kGreen = Color::green();
const Color kBlack = Color::black();
const Color32 kWhite32(255, 255, 255, 255);

class GradientEffectsTest : public CanvasTest {
 protected:
  // The vertices the graphic hands its canvas after a frame.
  static const std::vector<UIVertex>& Drawn(const Ref<Graphic>& graphic) {
    // Returns a reference to the renderer's own list, so read it after stepping a frame and before
    // the graphic is destroyed.
    return graphic->canvasRenderer()->vertices();
  }
  // The default box is twice as wide as it is high, so width and height cannot be confused
  // unnoticed.
  Ref<Image> WhiteImage(Rect rect = Rect(100, 100, 200, 100)) {
    return CanvasFixture::AddBox(canvas, "Image", rect);
  }
  // The colour of the drawn vertex at the rectangle's corner (-1 or 1 on each axis).
  static Color32 At(const Ref<Graphic>& graphic, int32_t sx, int32_t sy) {
    const Rect r = graphic->rectTransform()->rect();
    for (const UIVertex& v : Drawn(graphic)) {
      // Compares floats exactly, which relies on the image placing its outer vertices right on the
      // rectangle's edges.
      const bool x = sx < 0 ? v.position.x == r.xMin() : v.position.x == r.xMax();
      const bool y = sy < 0 ? v.position.y == r.yMin() : v.position.y == r.yMax();
      if (x && y) return v.color;
    }
    // ASSERT macros cannot be used in a function that returns a value, so this records the failure
    // and lets the test go on with a default colour.
    ADD_FAILURE() << "no vertex at that corner";
    return {};
  }
};

TEST_F(GradientEffectsTest, EachEffectTintsTheCornersOfAWhiteImage) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    Color32 bottomLeft, topLeft, topRight, bottomRight;
  };
  // Expected colours go round from the bottom left: bottom left, top left, top right, bottom
  // right. That is also the vertex order the per-vertex case relies on.
  const Case cases[] = {
      {"all white changes nothing",
       [](GameObject& go) {
         go.AddComponent<CornersGradientEffect>();
         go.AddComponent<GradientEffect>();
       },
       kWhite32, kWhite32, kWhite32, kWhite32},
      {"four corners",
       [](GameObject& go) {
         auto e = go.AddComponent<CornersGradientEffect>();
         // Four different colours, so that swapping any two corners would fail the case.
         e->bottomLeftColor = kRed;
         e->topLeftColor = kGreen;
         e->topRightColor = kBlue;
         e->bottomRightColor = kBlack;
       },
       kRed, kGreen, kBlue, kBlack},
      {"two colours at 0 degrees: color2 at the bottom, color1 at the top",
       [](GameObject& go) {
         auto e = go.AddComponent<GradientEffect>();
         e->color1 = kRed;
         e->color2 = kBlue;
       },
       kBlue, kRed, kRed, kBlue},
      {"two colours at 90 degrees: color2 at the left, color1 at the right",
       [](GameObject& go) {
         auto e = go.AddComponent<GradientEffect>();
         e->color1 = kRed;
         e->color2 = kBlue;
         // Only the angle differs from the case before, and the expected colours turn with it: the
         // top left changes from red to blue and the bottom right from blue to red.
         e->angle = 90;
       },
       kBlue, kBlue, kRed, kRed},
      {"per vertex: each corner its own colour, in vertex order",
       [](GameObject& go) {
         auto e = go.AddComponent<GradientEffect>();
         e->perVertexColors = true;
         e->vertexColors = {kRed, kGreen, kBlue, kBlack};
       },
       kRed, kGreen, kBlue, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<Image> image = WhiteImage();
    c.add(*image->gameObject());
    StepFrames(1);
    EXPECT_EQ(At(image, -1, -1), c.bottomLeft);
    EXPECT_EQ(At(image, -1, 1), c.topLeft);
    EXPECT_EQ(At(image, 1, 1), c.topRight);
    EXPECT_EQ(At(image, 1, -1), c.bottomRight);
    // Each case gets a fresh image, so effects added by one case cannot tint the next.
    Object::Destroy(image->gameObject());
    StepFrames(1);
  }
}

TEST_F(GradientEffectsTest, ADisabledEffectOrAGraphicWithoutAreaKeepsItsMesh) {
  // A rectangle of no width or height gives the gradient nothing to spread over (its matrix would
  // divide by zero and make every colour NaN).
  const Rect rects[] = {Rect(100, 100, 0, 100), Rect(100, 100, 200, 0), Rect(100, 100, 0, 0)};
  for (const Rect& rect : rects) {
    SCOPED_TRACE(std::to_string(rect.width) + " x " + std::to_string(rect.height));
    const Ref<Image> image = WhiteImage(rect);
    auto corners = image->gameObject()->AddComponent<CornersGradientEffect>();
    // A colour other than white is needed here, as a white gradient would leave the mesh unchanged
    // even if it were applied.
    corners->bottomLeftColor = kRed;
    auto gradient = image->gameObject()->AddComponent<GradientEffect>();
    gradient->color2 = kBlue;
    // Switches on the aspect ratio correction, so that this step too would be exercised on a zero
    // side if the area check let the rectangle through.
    gradient->ignoreRatio = false;
    StepFrames(1);
    // With no vertices the loop below would pass without checking anything.
    ASSERT_FALSE(Drawn(image).empty());
    for (const UIVertex& v : Drawn(image)) {
      EXPECT_EQ(v.color, kWhite32);
      EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    }
    Object::Destroy(image->gameObject());
    StepFrames(1);
  }
  const Ref<Image> image = WhiteImage();
  auto corners = image->gameObject()->AddComponent<CornersGradientEffect>();
  corners->bottomLeftColor = kRed;
  // Disabled before the first frame, so the red corner is never drawn. The check then looks at
  // that very corner.
  corners->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(At(image, -1, -1), kWhite32);
}

TEST_F(GradientEffectsTest, EveryCharacterOfATextCarriesTheWholeGradient) {
  // A short and a long text, because the corner tints are computed once and reused for all later
  // characters.
  for (const std::string text : {"ab", "a much longer line of text, forty chars"}) {
    SCOPED_TRACE(text);
    auto label = CanvasFixture::AddBox(canvas, "Holder", Rect(0, 0, 900, 100));
    auto go = GameObject::Create("Label");
    go->transform()->SetParent(label->transform(), false);
    auto words = go->AddComponent<Text>();
    words->SetText(text);
    auto straight = go->AddComponent<TextGradientEffect>();
    straight->color1 = kRed;
    straight->color2 = kBlue;
    // Both text effects sit on one label to show that their tints multiply. The other three
    // corners stay white and so leave the straight gradient as it is.
    auto corners = go->AddComponent<TextCornersGradientEffect>();
    corners->topRightColor = kGreen;
    StepFrames(1);
    const std::vector<UIVertex>& drawn = Drawn(words);
    ASSERT_FALSE(drawn.empty());
    // Corners are assigned by index modulo 4, which only holds if the text draws whole quads.
    ASSERT_EQ(drawn.size() % 4, 0u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      // uv0 marks the vertex's corner of its character: (0, 0) bottom left ... (1, 1) top right.
      const bool top = drawn[i].uv0.y > 0.5f;
      const bool right = drawn[i].uv0.x > 0.5f;
      Color expected = top ? kRed : kBlue;
      // Red times green has no channel in common, so the top right of every character is expected
      // to be black.
      if (top && right) expected = expected * kGreen;
      EXPECT_EQ(drawn[i].color, Color32(expected)) << "vertex " << i;
    }
    // Destroying the holder takes the label with it, as the label is its child.
    Object::Destroy(label->gameObject());
    StepFrames(1);
  }
}

}  // namespace
}  // namespace frontend
