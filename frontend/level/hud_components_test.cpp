// The level's small HUD components: the flight to a target, the storage marks, the highlight.

#include "frontend/level/hud_components.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class HudComponentsTest : public EngineFixture {};

// The coin starts at the origin and the flight lasts half a second, which is 32 frames of 1/64 s.
// Arrival shows through the Ref, which turns false once its component is destroyed.
TEST_F(HudComponentsTest, AFlightArrivesAfterItsDurationAndNeverAtTimeScaleZero) {
  const Ref<GameObject> target = GameObject::Create("Target");
  target->transform()->SetPosition({10.0f, 5.0f, 0.0f});
  const auto fly = [&] {
    const Ref<GameObject> go = GameObject::Create("Coin");
    const Ref<FlyToTarget> f = go->AddComponent<FlyToTarget>();
    f->target = target;
    f->duration = 0.5f;
    return f;
  };
  const Ref<FlyToTarget> flying = fly();
  StepFrames(16);  // it starts and moves in the first frame: 15 frames of 1/64 s behind it
  // Progress is linear from the starting point: 15 of 32 frames take x to 10 * 15/32 = 4.6875.
  EXPECT_NEAR(flying->transform()->position().x, 10.0f * 15.0f / 32.0f, 0.01f);
  target->transform()->SetPosition({20.0f, 5.0f, 0.0f});  // it follows a moving target
  StepFrames(16);
  ASSERT_TRUE(flying);  // 31/64 s of its half second
  EXPECT_LT(flying->transform()->position().x, 20.0f);
  StepFrames(2);  // there at half a second, and gone with that frame
  EXPECT_FALSE(flying);

  Time::SetTimeScale(0.0f);
  const Ref<FlyToTarget> frozen = fly();
  // Two seconds are four times the duration, so a flight that counted unscaled time would be gone
  // by now.
  StepSeconds(2.0);
  ASSERT_TRUE(frozen);
  EXPECT_EQ(frozen->Elapsed(), 0.0f);
  EXPECT_EQ(frozen->transform()->position(), Vector3(0.0f, 0.0f, 0.0f));
  // The time scale is static state that outlives this test's objects, so it is put back to normal.
  Time::SetTimeScale(1.0f);
}

TEST_F(HudComponentsTest, ASwitchedOffHighlightStillWritesItsColourAndIntensity) {
  const Ref<GameObject> go = GameObject::Create("Lamp");
  const Ref<SpriteRenderer> renderer = go->AddComponent<SpriteRenderer>();
  const Ref<RendererHighlight> highlight = go->AddComponent<RendererHighlight>();
  highlight->color = Color::red();
  highlight->intensity = 3;
  StepFrames(1);
  // No frame runs between this call and the read below, so the block holds what the call itself
  // leaves behind: the on value at 0, with the colour and the intensity still beside it.
  highlight->HighlightOff();
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetFloat(Shader::PropertyToID(RendererHighlight::kOnProperty)), 0.0f);
  EXPECT_EQ(block.GetColor(Shader::PropertyToID(RendererHighlight::kColourProperty)), Color::red());
  EXPECT_EQ(block.GetFloat(Shader::PropertyToID(RendererHighlight::kIntensityProperty)), 3.0f);
}

TEST_F(HudComponentsTest, AClickLiftsTheChildCanvasesToTheFront) {
  const Ref<GameObject> root = GameObject::Create("Card");
  const Ref<GameObject> front = GameObject::Create("Front");
  // The canvas sits on a child and the click component on the root, so the lift has to look down
  // the hierarchy to find it.
  front->transform()->SetParent(root->transform(), false);
  const Ref<Canvas> canvas = front->AddComponent<Canvas>();
  const Ref<CanvasFrontOnClick> lift = root->AddComponent<CanvasFrontOnClick>();
  lift->sortingOrder = 7;
  lift->OnClicked();
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingOrder(), 7);
  // The test adds no EventTrigger itself, so the one found here came with the click component.
  EXPECT_TRUE(root->GetComponent<EventTrigger>());
}

}  // namespace
}  // namespace frontend
