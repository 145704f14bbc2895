#include "frontend/ui/popups/hint_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::Color32;
using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Vector2;
using platform::engine::Vector3;

class HintPanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    CanvasFixture::MakeEventSystem();
    UseTestLanguage({{"hint.title.tip", "Tip"}});
    panel = Object::Instantiate(Resources::Load<Prefab>(popup_prefabs::kHintPanel)->As<HintPanel>(),
                                CanvasFixture::MakeCanvas()->transform());
    ASSERT_TRUE(panel);
    StepFrames(1);  // Start
  }
  float BubbleHeight() const { return panel->Bubble->sizeDelta().y; }
  float MessageRectHeight() const { return panel->MessageText->rectTransform()->rect().height; }

  Ref<HintPanel> panel;
};

TEST_F(HintPanelTest, TheBubbleGrowsByWhatTheMessageAndAShownButtonNeedBeyondTheMessageRect) {
  const Vector2 initial = panel->InitialSize;
  const float buttonHeight =
      panel->FirstButton->transform().As<platform::engine::RectTransform>()->rect().height;
  ASSERT_GT(buttonHeight, 0.0f);

  struct Case {
    const char* name;
    std::string message;
    bool button;
  };
  const std::string longMessage =
      "Pipes carry what the nodes draw only once they are dug all the way to the next node, "
      "so dig the link first, then build the store beside it and wait for the first wagon to "
      "come before you sell anything at the market on the far side of the level. A link dug "
      "halfway carries nothing yet, and a store beside no link fills with nothing at all.";
  for (const Case& c :
       {Case{"short, hidden button", "Dig.", false}, Case{"short, shown button", "Dig.", true},
        Case{"long, hidden button", longMessage, false},
        Case{"long, shown button", longMessage, true}}) {
    SCOPED_TRACE(c.name);
    panel->MessageText->SetText(c.message);
    panel->FirstButton->gameObject()->SetActive(c.button);
    panel->Bubble->SetSizeDelta(initial);
    const float needed = (c.button ? buttonHeight : 0.0f) + panel->MessageText->preferredHeight() -
                         MessageRectHeight();
    panel->FitBubble();
    EXPECT_EQ(panel->Bubble->sizeDelta().x, initial.x);
    EXPECT_FLOAT_EQ(BubbleHeight(), initial.y + std::max(needed, 0.0f));
    panel->FitBubble();  // from the initial size again: the same
    EXPECT_FLOAT_EQ(BubbleHeight(), initial.y + std::max(needed, 0.0f));
  }
  // The cases cover both sides: the long message needs more than its rectangle, the short one
  // with its button less.
  panel->MessageText->SetText(longMessage);
  panel->Bubble->SetSizeDelta(initial);
  EXPECT_GT(panel->MessageText->preferredHeight(), MessageRectHeight());
  panel->MessageText->SetText("Dig.");
  EXPECT_LT(panel->MessageText->preferredHeight() + buttonHeight, MessageRectHeight());

  panel->FitToText = false;
  panel->FitBubble();
  EXPECT_EQ(BubbleHeight(), initial.y);
}

// A message that grows the bubble ends just above the buttons, at every length: the bubble holds
// no empty band between the text and its buttons.
TEST_F(HintPanelTest, AGrownBubblesMessageEndsJustAboveItsButtons) {
  const auto button = panel->FirstButton->transform().As<platform::engine::RectTransform>();
  panel->FirstButton->gameObject()->SetActive(true);
  std::string message = "Pipes carry what the nodes draw only once they are dug to the next node.";
  for (int lines = 0; lines < 4; ++lines, message += " " + message) {
    SCOPED_TRACE(message.size());
    panel->MessageText->SetText(message);
    panel->FitBubble();
    if (BubbleHeight() <= panel->InitialSize.y) continue;  // it fits without growing
    const float textBottom = panel->MessageText->rectTransform()->rect().height -
                             panel->MessageText->preferredHeight() +
                             panel->MessageText->rectTransform()->offsetMin().y;
    const float buttonTop = button->anchoredPosition().y + button->rect().height;
    EXPECT_GE(textBottom - buttonTop, 0.0f);
    EXPECT_LE(textBottom - buttonTop, 20.0f);
  }
  EXPECT_GT(BubbleHeight(), panel->InitialSize.y);  // the longest grew it
}

TEST_F(HintPanelTest, TheStyleGivesTitleTintAndIconPlaceAndTheButtonsRunTheirEvents) {
  HintStyle style;
  style.Key = "tip";
  style.Colour = Color32(10, 200, 30, 255);
  style.IconOffset = 42.0f;
  panel->SetContent(style);
  EXPECT_EQ(panel->TitleText->text(), "Tip");
  EXPECT_EQ(Color32(panel->TintedGraphic->color()), style.Colour);
  EXPECT_EQ(panel->Icon->rectTransform()->anchoredPosition(), (Vector2{42.0f, 0.0f}));
  // No icon in the style: nothing is drawn in its place; a style's icon is.
  EXPECT_FALSE(panel->Icon->enabled());
  style.Icon = platform::engine::Sprite::Create(platform::engine::Texture2D::Create(4, 4),
                                                platform::engine::Rect(0, 0, 4, 4));
  panel->SetContent(style);
  EXPECT_TRUE(panel->Icon->enabled());

  int first = 0;
  int second = 0;
  panel->FirstButtonEvent.AddListener([&] { ++first; });
  panel->SecondButtonEvent.AddListener([&] { ++second; });
  Tap(CanvasFixture::ScreenCenter(panel->SecondButton));
  panel->ClickFirstButton();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// The title leaves a slot for the style's icon only when there is one: without, it starts in line
// with the message (an empty slot stood before it), and its right edge stays either way.
TEST_F(HintPanelTest, TheTitleStartsInLineWithTheMessageUnlessTheStyleHasAnIcon) {
  const auto edges = [](const Ref<platform::engine::RectTransform>& rect) {
    std::array<Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    return std::pair{corners[0].x, corners[2].x};
  };
  HintStyle style;
  style.Key = "tip";
  panel->SetContent(style);
  const auto [messageLeft, messageRight] = edges(panel->MessageText->rectTransform());
  const auto [plainLeft, plainRight] = edges(panel->TitleText->rectTransform());
  EXPECT_NEAR(plainLeft, messageLeft, 0.5f);
  EXPECT_LT(plainRight, messageRight);

  style.Icon = platform::engine::Sprite::Create(platform::engine::Texture2D::Create(4, 4),
                                                platform::engine::Rect(0, 0, 4, 4));
  panel->SetContent(style);
  const auto [iconLeft, iconRight] = edges(panel->TitleText->rectTransform());
  const auto [slotLeft, slotRight] = edges(panel->Icon->rectTransform());
  EXPECT_GE(iconLeft - messageLeft, slotRight - slotLeft);  // room for the icon
  EXPECT_FLOAT_EQ(iconRight, plainRight);

  style.Icon = nullptr;
  panel->SetContent(style);
  EXPECT_NEAR(edges(panel->TitleText->rectTransform()).first, messageLeft, 0.5f);
}

TEST_F(HintPanelTest, TheTailPointsAtItsTargetFromTheNearestAnchor) {
  const auto corner = [&](int i) {
    return panel->Tail->vertices.at(static_cast<std::size_t>(i)).position;
  };
  const auto base = [&](int anchor) {
    return std::pair{panel->TailAnchors[static_cast<std::size_t>(anchor)]->GetLeftAnchoredPoint(),
                     panel->TailAnchors[static_cast<std::size_t>(anchor)]->GetRightAnchoredPoint()};
  };
  ASSERT_EQ(panel->Tail->vertices.size(), 3u) << "Start put the base on the default anchor";
  EXPECT_EQ(std::pair(corner(1), corner(2)), base(1));

  // The anchors sit at x -220, 0 and 220 of the tail's space, on the bubble's bottom edge (y 0);
  // a target above the bubble takes the base to its top edge.
  const platform::engine::Rect area =
      panel->Tail->transform().As<platform::engine::RectTransform>()->rect();
  const float top = area.height;
  ASSERT_GT(top, 0.0f);
  Ref<GameObject> target = GameObject::Create("Target");
  panel->SetTailTarget(target->transform());
  struct Case {
    float x;
    float y;
    int anchor;
    bool fromTop;
  };
  for (const Case& c :
       {Case{-200, -100, 0, false}, Case{-110, -100, 1, false} /* halfway between the first two */,
        Case{50, -100, 1, false}, Case{150, -100, 2, false}, Case{150, top / 2, 2, false},
        Case{-200, top + 100, 0, true}, Case{150, top + 100, 2, true}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    target->transform()->SetPosition(panel->Tail->transform()->TransformPoint({c.x, c.y, 0}));
    StepFrames(1);  // the tail follows its target every frame
    EXPECT_EQ(corner(0), (Vector3{c.x, c.y, 0}));
    auto [left, right] = base(c.anchor);
    if (c.fromTop) {
      left.y += top;
      right.y += top;
    }
    EXPECT_EQ(std::pair(corner(1), corner(2)), std::pair(left, right));
  }

  // A target beside the bubble and level with it: the base on that side edge at the target's
  // height, kept whole inside the edge (from the bottom edge the tail lay flat, too thin to see).
  const float half = (base(1).second.x - base(1).first.x) / 2.0f;
  struct Side {
    float x;
    float y;
    float edgeX;
    float baseY;
  };
  for (const Side& c : {Side{area.xMin() - 300, top / 2, area.xMin(), top / 2},
                        Side{area.xMax() + 300, top / 4, area.xMax(), top / 4},
                        Side{area.xMin() - 300, 5, area.xMin(), half}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    target->transform()->SetPosition(panel->Tail->transform()->TransformPoint({c.x, c.y, 0}));
    StepFrames(1);
    EXPECT_EQ(corner(0), (Vector3{c.x, c.y, 0}));
    EXPECT_EQ(corner(1), (Vector3{c.edgeX, c.baseY + half, 0}));
    EXPECT_EQ(corner(2), (Vector3{c.edgeX, c.baseY - half, 0}));
  }

  // No pointer: the tail keeps its shape.
  const Vector3 tip = corner(0);
  panel->SetPointer(nullptr);
  EXPECT_EQ(corner(0), tip);
}

}  // namespace
}  // namespace frontend
