/*
 * Tests the shared cost tooltip alone and then through its two users, the tier button and the
 * pipe's upgrade tooltip, on a real standard level. Clicks are simulated by invoking the buttons'
 * events, and results are read from the level's state, its recorded commands and the panel itself.
 * Purchases and clicks act at once, while per-frame work such as a new price or position shows
 * after StepFrames. The fixture builds the panel in code, and the pipe fixture extends it with a
 * finished pipe and its view.
 */
#include "frontend/level/tooltip_placer.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/level_script.h"
#include "frontend/level/link_upgrade_tooltip.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/tier_button.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_link.h"
#include "simulation/model/storage_attachment.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// The standard level with the HUD's tooltip (a button under it, a label) and the pipe tooltip.
class TooltipTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Registered before the launch below, which builds the level scene this callback completes
    // with a click sound and a pool.
    UseLevelScene([](GameObject& levelObject, LevelScript& script) {
      script.ClickClip = AudioClip::Create("click", 100, 1, 44100);
      script.LevelPool = levelObject.AddComponent<ObjectPool>();
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    Ref<GameObject> tooltipObject = GameObject::Create("Tooltip");
    Ref<GameObject> buttonObject = GameObject::Create("TooltipButton");
    buttonObject->AddComponent<RectTransform>();
    buttonObject->AddComponent<Image>();
    buttonObject->transform()->SetParent(tooltipObject->transform());
    Ref<GameObject> labelObject = GameObject::Create("TooltipLabel");
    labelObject->transform()->SetParent(tooltipObject->transform());
    label = labelObject->AddComponent<TextMeshProUGUI>();
    arrow1 = GameObject::Create("Arrow1");
    arrow2 = GameObject::Create("Arrow2");
    button = buttonObject->AddComponent<Button>();
    // The component is added before its fields are set, so it wakes without a button and has to
    // find the button's rect later.
    tooltip = tooltipObject->AddComponent<TooltipPlacer>();
    tooltip->button = button;
    tooltip->labelText = label;
    tooltip->arrowSide1 = arrow1;
    tooltip->arrowSide2 = arrow2;
    // Pivots and scale differ from the component's defaults, so a check cannot pass on values that
    // were never applied.
    tooltip->pivotXSide1 = 0.1f;
    tooltip->pivotXSide2 = 0.9f;
    tooltip->normalScale = 2.0f;
    tooltip->levelScript = Ref<LevelScript>(level);
    StepFrames(1);
  }
  // Narrowed to float exactly as the tooltip does it, so that expected label texts compare equal.
  float Money() const { return static_cast<float>(level->Query().Money().ToDouble()); }

  LevelScript* level = nullptr;
  Ref<TooltipPlacer> tooltip;
  Ref<Button> button;
  Ref<TMP_Text> label;
  Ref<GameObject> arrow1, arrow2;
};

TEST_F(TooltipTest, OnlyAPriceAboveTheMoneyIsMarked) {
  struct Case {
    float price, money;
    const char* separator;
  };
  // The cases cover money above, equal to and just below the price, and a negative balance, where
  // even a price of 1 is marked.
  for (const Case& c : {Case{100.0f, 250.0f, TooltipPlacer::kAffordableSeparator},
                        Case{250.0f, 250.0f, TooltipPlacer::kAffordableSeparator},
                        Case{250.5f, 250.0f, TooltipPlacer::kUnaffordableSeparator},
                        Case{1.0f, -5.0f, TooltipPlacer::kUnaffordableSeparator}}) {
    SCOPED_TRACE(testing::Message() << c.price << " of " << c.money);
    EXPECT_EQ(TooltipPlacer::CostText("Dig", c.price, c.money),
              std::string("Dig") + c.separator + PlatformHelpers::FormatMoneyRounded(c.price));
  }
}

TEST_F(TooltipTest, ASecondShowReplacesTheFirstContentsClick) {
  int first = 0, second = 0;
  TooltipContent a;
  a.label = "A";
  a.onClick = [&] { ++first; };
  tooltip->Show(a);
  TooltipContent b;
  b.label = "B";
  b.onClick = [&] { ++second; };
  tooltip->Show(b);
  // One click after two Shows: the first action must not run, and the second must run once rather
  // than twice.
  button->onClick.Invoke();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // A content without an action leaves the button doing nothing.
  tooltip->Show(TooltipContent{});
  button->onClick.Invoke();
  EXPECT_EQ(second, 1);
}

TEST_F(TooltipTest, ACostSourceAndTheMoneyAreReadAgainEveryFrame) {
  float price = 10.0f;
  TooltipContent content;
  content.label = "Tier";
  // Captures the local price by reference, so the assignment further down changes what the tooltip
  // reads next.
  content.costSource = [&] { return price; };
  content.anchor = GameObject::Create("Anchor")->transform();
  content.anchor->SetPosition(Vector3(3, 4, 5));
  tooltip->Show(content);
  // No frame has been stepped yet: Show itself fills the label.
  EXPECT_EQ(label->text(), TooltipPlacer::CostText("Tier", 10.0f, Money()));
  // One above the money makes the price unaffordable, so the next frame has to switch the
  // separator as well.
  price = Money() + 1.0f;
  // The tooltip copied the content, but both copies refer to the same anchor, so moving it here
  // moves the tooltip on its next refresh.
  content.anchor->SetPosition(Vector3(-7, 1, 0));
  StepFrames(1);
  EXPECT_EQ(label->text(), TooltipPlacer::CostText("Tier", price, Money()));
  EXPECT_NE(label->text().find(TooltipPlacer::kUnaffordableSeparator), std::string::npos);
  EXPECT_EQ(tooltip->transform()->position(), Vector3(-7, 1, 0));
  EXPECT_EQ(tooltip->transform()->localScale(), Vector3(2, 2, 2));
  // The button spans the text and the padding.
  const float width = button->GetComponent<RectTransform>()->sizeDelta().x;
  EXPECT_FLOAT_EQ(width,
                  label->GetPreferredValues(label->text()).x + TooltipPlacer::kButtonPadding);
}

TEST_F(TooltipTest, SidesShowTheirArrowAndPivot) {
  const Ref<RectTransform> rect = button->GetComponent<RectTransform>();
  // A y other than the centre shows that sides 1 and 2 keep it and that side 0 resets it.
  rect->SetPivot(Vector2(0.5f, 0.25f));
  struct Case {
    int32_t side;
    bool arrow1, arrow2;
    Vector2 pivot;
  };
  // The cases build on each other: 3 and -1 are invalid and must leave what side 2 set, before 0
  // hides both arrows.
  for (const Case& c : {Case{1, true, false, {0.1f, 0.25f}}, Case{2, false, true, {0.9f, 0.25f}},
                        Case{3, false, true, {0.9f, 0.25f}}, Case{-1, false, true, {0.9f, 0.25f}},
                        Case{0, false, false, {0.5f, 0.5f}}}) {
    SCOPED_TRACE(c.side);
    tooltip->SetSide(c.side);
    EXPECT_EQ(arrow1->activeSelf(), c.arrow1);
    EXPECT_EQ(arrow2->activeSelf(), c.arrow2);
    EXPECT_EQ(rect->pivot(), c.pivot);
  }
}

// ---- The tier button's tooltip ----

TEST_F(TooltipTest, TheTierButtonsTooltipBuysEachTierUntilMaxed) {
  // The factory has to be registered before the load below asks for the same path.
  PrefabRegistry::Register("Level/Test/TierCost", [] {
    Ref<GameObject> go = GameObject::Create("Text");
    go->AddComponent<TextMeshProUGUI>();
    return go;
  });
  Ref<FloatingTextSpawner> texts = GameObject::Create("Texts")->AddComponent<FloatingTextSpawner>();
  texts->levelScript = Ref<LevelScript>(level);
  texts->textPrefab = Resources::Load<Prefab>("Level/Test/TierCost");
  Ref<LevelControlRefs> refs = GameObject::Create("Hud")->AddComponent<LevelControlRefs>();
  refs->levelScript = Ref<LevelScript>(level);
  Ref<Transform> anchor = GameObject::Create("TierAnchor")->transform();
  anchor->SetPosition(Vector3(5.0f, 6.0f, 0.0f));
  Ref<TierButton> tier = GameObject::Create("Tier")->AddComponent<TierButton>();
  tier->Refs = refs;
  tier->tooltipAnchor = anchor;
  tier->transform()->SetPosition(Vector3(100.0f, 50.0f, 0.0f));
  // Hidden before the tier button starts, so the button must find an inactive tooltip in the
  // scene, and the first press has to be what opens it.
  tooltip->gameObject()->SetActive(false);
  StepFrames(1);
  ASSERT_EQ(level->Query().GetTierLimit(), 3);
  EXPECT_EQ(tier->costTooltip, tooltip) << "the scene's tooltip";

  // The first press opens the tooltip at the anchor, at its normal scale, and buys nothing.
  const std::size_t commands = RecordedCodes(*level).size();
  tier->onClick.Invoke();
  EXPECT_EQ(RecordedCodes(*level).size(), commands);
  EXPECT_TRUE(tooltip->gameObject()->activeSelf());
  EXPECT_TRUE(tooltip->Content().fixedScale);
  EXPECT_EQ(tooltip->transform()->position(), anchor->position());
  // The tooltip's normal scale is 2 in this fixture, so this cannot pass on an untouched scale of
  // 1.
  EXPECT_EQ(tooltip->transform()->localScale().x, tooltip->normalScale);
  // Kept from before the purchase, since GetPrice moves on to the next tier's cost afterwards.
  const float first = tier->GetPrice();
  EXPECT_NE(label->text().find(PlatformHelpers::FormatMoneyRounded(first)), std::string::npos);

  // Its button buys: the cost floats below the button, the tooltip shows the next cost.
  const float money = Money();
  button->onClick.Invoke();
  EXPECT_EQ(RecordedCodes(*level).back(), static_cast<int32_t>(CommandType::BuyNextTier));
  // Exactly the first tier's cost is taken, not the next one's.
  EXPECT_FLOAT_EQ(Money(), money - first);
  // The tooltip reads its price again in its own Update, so the next cost needs a frame to appear.
  StepFrames(1);
  EXPECT_EQ(texts->LiveCount(), 1);
  EXPECT_NE(label->text().find(PlatformHelpers::FormatMoneyRounded(tier->GetPrice())),
            std::string::npos);

  // Another tool closes it; then press, press again to buy, and the last tier maxes the button.
  PlacementButton::ToolChanged().Raise(PlacementButton::Sender(refs.get()), ValueEventArgs());
  EXPECT_FALSE(tooltip->gameObject()->activeSelf());
  // Enough money for the two tiers that remain, so no press below fails for lack of it.
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {FixedQ16::FromInt(5000).raw}));
  for (int i = 0; i < 2; ++i) {
    tier->onClick.Invoke();
    tier->onClick.Invoke();
  }
  // One tier came from the tooltip's button and the other two from presses of the tier button
  // itself, which reaches the limit of 3.
  EXPECT_EQ(level->Query().State().TierCounter, 3);
  EXPECT_TRUE(tier->IsMaxed());
  EXPECT_FALSE(tooltip->gameObject()->activeSelf());
  tier->onClick.Invoke();
  EXPECT_FALSE(tooltip->gameObject()->activeSelf()) << "a maxed button opens nothing";
}

// ---- The pipe's upgrade tooltip ----

class LinkUpgradeTooltipTest : public TooltipTest {
 protected:
  void SetUp() override {
    // The level and the shared tooltip must exist first, because the members set below refer to
    // them.
    TooltipTest::SetUp();
    upgradeButton = GameObject::Create("UpgradeButton")->AddComponent<Button>();
    pipeTooltip = GameObject::Create("PipeTooltip")->AddComponent<LinkUpgradeTooltip>();
    pipeTooltip->tooltip = tooltip;
    pipeTooltip->upgradeButton = upgradeButton;
    pipeTooltip->levelScript = Ref<LevelScript>(level);
    // A pipe dug down from a new storage attachment's node.
    ASSERT_TRUE(level->Commands().Issue(CommandType::PlaceStorageAttachment, -1,
                                        {FixedQ16::FromInt(0).raw}));
    // The pipe starts at a node, and the newest attachment's root node is the one just created, so
    // the placement has to come before this.
    const int32_t node = level->Query().State().StorageAttachments.back()->RootNodeIndex;
    ASSERT_TRUE(level->Commands().Issue(CommandType::BuildLink, node,
                                        {FixedQ16::FromInt(0).raw, FixedQ16::FromInt(30).raw}));
    // A plain pointer to a link owned by the level's state; the tests read its progress through
    // it.
    link = level->Query().State().Links.back().get();
    // Digging takes simulated time. The tests need a finished pipe, since one under construction
    // cannot be upgraded from the tooltip.
    StepUntil([this] { return link->IsActive; });
    view = GameObject::Create("Pipe")->AddComponent<UpgradableLinkView>();
    view->levelScript = Ref<LevelScript>(level);
    // The view refers to its pipe by id, so this can be set only once the link exists.
    view->LinkIndex = link->Id;
  }
  // Checks before each step, so a condition already met costs no frame. The limit of 20000 frames
  // turns one that is never met into a failure instead of an endless loop.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) StepFrames(1);
    ASSERT_TRUE(done());
  }

  Ref<Button> upgradeButton;
  Ref<LinkUpgradeTooltip> pipeTooltip;
  Ref<UpgradableLinkView> view;
  simulation::LevelLink* link = nullptr;
};

TEST_F(LinkUpgradeTooltipTest, ItsButtonUpgradesThePipeAndCloses) {
  // Read before the click, while the pipe is still at the level this price belongs to.
  const float cost = level->Query().GetLinkUpgradeCost(*link).ToFloat();
  pipeTooltip->ShowForLink(view);
  EXPECT_TRUE(view->IsSelected);
  EXPECT_TRUE(tooltip->gameObject()->activeSelf());
  EXPECT_TRUE(upgradeButton->interactable());
  EXPECT_FLOAT_EQ(tooltip->Content().cost, cost);
  const double before = level->Query().Money().ToDouble();
  // Set by hand so that the checks below can see when closing releases it: not during the click,
  // but within the next two frames.
  PointerUtil::SetPointerConsumed(true);
  button->onClick.Invoke();
  EXPECT_TRUE(link->IsUpgrading);  // only command 301 starts an upgrade
  // The money is a double and the cost a float, hence the tolerance.
  EXPECT_NEAR(before - level->Query().Money().ToDouble(), cost, 1e-3);
  EXPECT_FALSE(view->IsSelected);
  EXPECT_FALSE(tooltip->gameObject()->activeSelf());
  EXPECT_FALSE(pipeTooltip->Current());
  EXPECT_TRUE(PointerUtil::PointerConsumed()) << "cleared in the closing frame itself";
  StepFrames(2);
  EXPECT_FALSE(PointerUtil::PointerConsumed());
}

TEST_F(LinkUpgradeTooltipTest, AnUpgradeRunningKeepsTheButtonOffAndTheTopLevelCloses) {
  // Standard pipes have three levels: two upgrades reach the top.
  ASSERT_TRUE(level->Commands().Issue(CommandType::UpgradeLink, link->Id));
  pipeTooltip->ShowForLink(view);
  EXPECT_FALSE(upgradeButton->interactable()) << "a pipe under construction";
  StepUntil([this] { return !link->IsUpgrading; });
  // The tooltip stayed open through the construction and enabled its button without being shown
  // again.
  EXPECT_TRUE(pipeTooltip->Current());
  EXPECT_TRUE(upgradeButton->interactable()) << "built again, below the top";

  ASSERT_TRUE(level->Commands().Issue(CommandType::UpgradeLink, link->Id));
  // No frame is stepped in between, so the button has to react to the upgrade's event and not to a
  // later update.
  EXPECT_FALSE(upgradeButton->interactable()) << "the started upgrade's notice";
  EXPECT_TRUE(pipeTooltip->Current());
  StepUntil([this] { return !link->IsUpgrading; });
  EXPECT_TRUE(level->Query().IsLinkAtMaxLevel(*link));
  // The second upgrade reaches the third and last level; with nothing left to buy, the tooltip
  // closes by itself and drops its selection.
  EXPECT_FALSE(pipeTooltip->Current());
  EXPECT_FALSE(view->IsSelected);
  EXPECT_FALSE(tooltip->gameObject()->activeSelf());
}

TEST_F(LinkUpgradeTooltipTest, HidingWithoutAPipeDoesNothingAndAGonePipeShowsNothing) {
  pipeTooltip->Hide();
  // The fixture leaves the panel active. Hide without a current pipe must not close it, as it may
  // be showing another user's content.
  EXPECT_TRUE(tooltip->gameObject()->activeSelf()) << "never shown: left as it was";
  // No link in this level has this id, so the lookup fails and the view must not be left selected.
  view->LinkIndex = 999;
  pipeTooltip->ShowForLink(view);
  EXPECT_FALSE(pipeTooltip->Current());
  EXPECT_FALSE(view->IsSelected);
}

}  // namespace
}  // namespace frontend
