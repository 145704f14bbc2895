/*
 * Drives a SpriteSwapButton with simulated mouse input and reads the sprite its child image ends
 * up with, then covers the button without elements and TextPairPanel. The button tests place the
 * face at x 100 to 300 and y 100 to 180, so (150, 140) hits it and (10, 10) misses it.
 */
#include "frontend/ui/widgets/sprite_swap_button.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::Text;
using platform::engine::Texture2D;

Ref<Sprite> MakeSprite() { return Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4)); }

class SpriteSwapButtonTest : public CanvasTest {};

TEST_F(SpriteSwapButtonTest, ChildImagesFollowTheStateAndTheNormalStateClearsThem) {
  const Ref<Image> face = CanvasFixture::AddBox(canvas, "Button", Rect(100, 100, 200, 80));
  auto button = face->gameObject()->AddComponent<SpriteSwapButton>();
  button->targetGraphic = face;
  const Ref<Image> glow = CanvasFixture::AddBox(face, "Glow", Rect(0, 0, 200, 80));
  // The glow covers the whole face, so it must not take the pointer hits meant for the button.
  glow->raycastTarget = false;
  auto element = glow->gameObject()->AddComponent<SpriteSwapElement>();
  element->targetImage = glow;
  // Three separate sprites of equal size: the comparisons below are by identity, so a mix-up of
  // states would show.
  const Ref<Sprite> highlighted = MakeSprite(), pressed = MakeSprite(), disabled = MakeSprite();
  element->spriteState.highlightedSprite = highlighted;
  element->spriteState.pressedSprite = pressed;
  element->spriteState.disabledSprite = disabled;
  // Gives the image a sprite of its own beforehand, to tell clearing apart from restoring what was
  // there.
  const Ref<Sprite> earlier = MakeSprite();
  glow->SetSprite(earlier);

  MoveMouse({150, 140});
  EXPECT_EQ(glow->sprite(), highlighted);
  MoveMouse({10, 10});
  EXPECT_FALSE(glow->sprite());  // cleared, not the earlier sprite
  button->SetInteractable(false);
  EXPECT_EQ(glow->sprite(), disabled);
  // The pointer still rests at (10, 10), outside the face, so the button returns to the normal
  // state and not to the highlighted one.
  button->SetInteractable(true);
  EXPECT_FALSE(glow->sprite());
}

TEST_F(SpriteSwapButtonTest, WithoutElementsItIsAPlainButton) {
  const Ref<Image> face = CanvasFixture::AddBox(canvas, "Button", Rect(100, 100, 200, 80));
  auto button = face->gameObject()->AddComponent<SpriteSwapButton>();
  button->targetGraphic = face;
  int32_t clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  // With no element on the face or below it the loop over elements has nothing to do, and the
  // click must still reach onClick once.
  Click({150, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteSwapButtonTest, ATextPairPanelClearAndHideEmptiesBothTextsAndHidesIt) {
  auto go = GameObject::Create("Notice");
  auto panel = go->AddComponent<TextPairPanel>();
  panel->firstText = GameObject::Create("First")->AddComponent<Text>();
  panel->secondText = GameObject::Create("Second")->AddComponent<Text>();
  panel->firstText->SetText("Loan repaid");
  panel->secondText->SetText("$1,000");
  // Any value other than 0 would do; it makes the reset visible, as the counter starts at 0.
  panel->counter = 4;
  EXPECT_EQ(panel->duration, 5.0f);
  panel->ClearAndHide();
  EXPECT_EQ(panel->firstText->text(), "");
  EXPECT_EQ(panel->secondText->text(), "");
  EXPECT_EQ(panel->counter, 0);
  // Checks the object's own active flag; the panel component and its texts remain and can still be
  // read.
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace frontend
