/*
 * Checks how a SpriteOutline drives the material and size of the Image it sits on. Outlined builds
 * a target box and an outlined image, and the component is left to act until StepFrames runs a
 * frame, so a test sets fields such as borderWidth or the enabled state between the two. The
 * results are then read back from the image's material properties and its RectTransform. Once a
 * frame has run, Refresh and SetEnabled are expected to reach the same material without a further
 * frame.
 */
#include "frontend/ui/widgets/sprite_outline.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::Image;
using platform::engine::Material;
using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::Texture2D;
using platform::engine::Vector2;
using platform::engine::Vector4;

class SpriteOutlineTest : public CanvasTest {
 protected:
  // An outlined image around a target of the given size, its sprite `spriteWidth` pixels wide
  // (none for 0).
  Ref<SpriteOutline> Outlined(Vector2 target, float spriteWidth) {
    // The target is a separate box on the same canvas, so the outlined image's own 10 by 10 size
    // can only match an expected size if the component resized it.
    const Ref<Image> frame =
        CanvasFixture::AddBox(canvas, "Target", Rect(0, 0, target.x, target.y));
    const Ref<Image> image = CanvasFixture::AddBox(canvas, "Outline", Rect(0, 0, 10, 10));
    if (spriteWidth > 0.0f) {
      // The texture is 8 pixels high whatever the target's height, which lets the size cases show
      // that only the width ratio scales the border.
      image->SetSprite(Sprite::Create(Texture2D::Create(static_cast<int32_t>(spriteWidth), 8),
                                      Rect(0, 0, spriteWidth, 8)));
    }
    const Ref<SpriteOutline> outline = image->gameObject()->AddComponent<SpriteOutline>();
    // Set after AddComponent but before any frame is stepped, so the first frame already finds its
    // target.
    outline->targetRect = frame->rectTransform();
    return outline;
  }
};

TEST_F(SpriteOutlineTest, TheImageGetsItsOwnMaterialWithTheOutlineSwitchedOn) {
  const Ref<SpriteOutline> outline = Outlined({100.0f, 50.0f}, 200.0f);
  // A second image without the component acts as the control: it has to keep the default material
  // after the outline has started.
  const Ref<Image> plain = CanvasFixture::AddBox(canvas, "Plain", Rect(0, 0, 10, 10));
  const Ref<Material> shared = outline->GetComponent<Image>()->material();
  ASSERT_EQ(shared, plain->material()) << "both start on the default material";
  StepFrames(1);
  const Ref<Material> own = outline->GetComponent<Image>()->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(plain->material(), shared);
  // A missing property, rather than one set to 0, shows that the outline values were written to a
  // copy and never to the material other images draw with.
  EXPECT_FALSE(shared->HasProperty(SpriteOutline::kEnabledProperty))
      << "the shared one is untouched";
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kEnabledProperty), 1.0f);
  // No field was changed up to here, so these are the component's defaults: opaque yellow, width 2
  // and border 2.
  EXPECT_EQ(own->GetColor(SpriteOutline::kColorProperty), Color(1.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kWidthProperty), 2.0f);
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kBorderProperty), 2.0f);
  // The sprite's size in pixels goes into x and y, here 200 by 8; z and w stay 0.
  EXPECT_EQ(
      own->GetVector(platform::engine::Shader::PropertyToID(SpriteOutline::kSpriteSizeProperty)),
      Vector4(200.0f, 8.0f, 0.0f, 0.0f));

  outline->outlineColor = Color(0.0f, 0.5f, 1.0f, 1.0f);
  outline->outlineWidth = 5.0f;
  // No frame is stepped after this call, so Refresh itself has to write the fields. The checks use
  // the handle taken earlier, which also shows that the material is updated in place and not
  // replaced.
  outline->Refresh();
  EXPECT_EQ(own->GetColor(SpriteOutline::kColorProperty), Color(0.0f, 0.5f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kWidthProperty), 5.0f);
}

// A screen shows the outline on one image of several by enabling its component there.
TEST_F(SpriteOutlineTest, TheOutlineIsOffWhileTheComponentIsDisabled) {
  const Ref<SpriteOutline> outline = Outlined({100.0f, 50.0f}, 100.0f);
  StepFrames(1);
  const Ref<Material> own = outline->image()->material();
  // The switch is checked without stepping a frame: disabling has to write 0 to the material at
  // once, and enabling has to write 1 again.
  outline->SetEnabled(false);
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kEnabledProperty), 0.0f);
  outline->SetEnabled(true);
  EXPECT_FLOAT_EQ(own->GetFloat(SpriteOutline::kEnabledProperty), 1.0f);
  // Disabled before it ever started: it starts once enabled, and then shows.
  const Ref<SpriteOutline> later = Outlined({100.0f, 50.0f}, 100.0f);
  // Disabled before its first frame, so the step below must leave the image on a material that has
  // no outline property at all.
  later->SetEnabled(false);
  StepFrames(1);
  EXPECT_FALSE(
      later->GetComponent<Image>()->material()->HasProperty(SpriteOutline::kEnabledProperty));
  later->SetEnabled(true);
  StepFrames(1);
  EXPECT_FLOAT_EQ(later->image()->material()->GetFloat(SpriteOutline::kEnabledProperty), 1.0f);
}

// The border is counted in the sprite's pixels: a sprite twice the target's width doubles it.
TEST_F(SpriteOutlineTest, TheImageIsTheTargetGrownByTheBorderInSpritePixels) {
  // One row of the size table. The expected growth is border * spriteWidth / target.x, added once
  // to each axis: with target 100 by 50, sprite 200 and border 2 it is 2 * 200 / 100 = 4, giving
  // 104 by 54. Without a sprite, or with a target of width 0, there is no ratio to use and the
  // size stays the target's.
  struct Case {
    const char* name;
    Vector2 target;
    float spriteWidth;
    float border;
    Vector2 size;
  };
  const Case cases[] = {
      {"sprite as wide as the target", {100.0f, 50.0f}, 100.0f, 2.0f, {102.0f, 52.0f}},
      {"sprite twice the target", {100.0f, 50.0f}, 200.0f, 2.0f, {104.0f, 54.0f}},
      {"no border", {100.0f, 50.0f}, 200.0f, 0.0f, {100.0f, 50.0f}},
      {"no sprite", {100.0f, 50.0f}, 0.0f, 2.0f, {100.0f, 50.0f}},
      {"a target of no width", {0.0f, 50.0f}, 200.0f, 2.0f, {0.0f, 50.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<SpriteOutline> outline = Outlined(c.target, c.spriteWidth);
    // Has to be set before the step, since the frame below is the one that sizes the image.
    outline->borderWidth = c.border;
    StepFrames(1);
    const Vector2 size = outline->GetComponent<RectTransform>()->rect().size();
    EXPECT_FLOAT_EQ(size.x, c.size.x);
    EXPECT_FLOAT_EQ(size.y, c.size.y);
    // The material receives the border as given, in sprite pixels and unscaled, even in the rows
    // where the image does not grow.
    EXPECT_FLOAT_EQ(outline->image()->material()->GetFloat(SpriteOutline::kBorderProperty),
                    c.border);
  }
}

}  // namespace
}  // namespace frontend
