/*
 * Tests the market panel in a small running level, after checking its label and hold-curve
 * functions on their own. The panel fixture starts from three unsent wagons and a panel found for
 * market 0. The picker fixture adds a list of items beneath that panel, whose relays turn
 * hand-made pointer events into calls on both the panel and the list. A test acts on the panel,
 * steps ticks or frames where the result needs them, then reads counts, texts and visibility.
 * Replay, restore and tutorial flags are set back within the test that raises them.
 */
#include "frontend/level/market_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/level/hud_drag_relay.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/widgets/snapping_scroll_list.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;

TEST(MarketPanelLabels, TheMiddleShowsTheCountAndTheNeighboursWhatTheWagonsAllow) {
  using Texts = std::vector<std::string>;
  struct Case {
    int32_t labels, count, wagons;
    // When false, only the middle slot is filled; the result still has one entry per label, the
    // others being empty strings.
    bool neighbours;
    Texts expected;
  };
  // Slot i of n shows count + n/2 - i, and is blank when that falls outside 0 to wagons. With five
  // labels and count 2 the first slot is 2 + 2 - 0 = 4; with three labels and count 5 of 5 it
  // would be 6, so it stays empty.
  const std::vector<Case> cases = {
      {5, 2, 5, true, {"4", "3", "2", "1", "0"}},
      {5, 0, 1, true, {"", "1", "0", "", ""}},
      {5, 2, 5, false, {"", "", "2", "", ""}},
      {1, 3, 5, true, {"3"}},
      {3, 5, 5, true, {"", "5", "4"}},
  };
  for (const Case& c : cases) {
    // All rows share one expectation, so the trace is what tells which row failed.
    SCOPED_TRACE(::testing::Message() << c.labels << " labels, " << c.count << " of " << c.wagons);
    EXPECT_EQ(MarketPanel::LabelTexts(c.labels, c.count, c.wagons, c.neighbours), c.expected);
  }
}

TEST(MarketPanelLabels, TheHoldCurveAcceleratesAndStaysFinite) {
  // The curve is (1 + seconds) to the fourth power, cut to a whole number: 1 at the press itself,
  // and 2^4 = 16 after one second.
  EXPECT_EQ(MarketPanel::HoldCurve(0.0f), 1);
  EXPECT_EQ(MarketPanel::HoldCurve(0.25f), 2);  // 1.25^4 = 2.44
  EXPECT_EQ(MarketPanel::HoldCurve(1.0f), 16);
  // Past about 214 s the curve leaves the int32 range: it stops at its top.
  EXPECT_EQ(MarketPanel::HoldCurve(300.0f), std::numeric_limits<int32_t>::max());
  // The fourth power of 1e30 is 1e120, beyond what a float can hold, so the cap must also cover an
  // infinite value. Converting a float outside the int32 range directly would be undefined
  // behaviour.
  EXPECT_EQ(MarketPanel::HoldCurve(1e30f), std::numeric_limits<int32_t>::max());
}

// Counts from 0 to 3 can be reached in these tests, since three wagons stand ready and none is
// sent yet. A failed ASSERT in SetUp keeps the test body from running, so tests use the panel
// without a null check.
class MarketPanelTest : public WorldViewFixture {
 protected:
  void SetUp() override {
    WorldViewFixture::SetUp();
    LaunchSmall();
    SetMoney(100000.0f);
    // Three idle wagons.
    for (float x = -100.0f; x <= 100.0f && level->Query().State().TimedObjects.size() < 3;
         x += 7.0f) {
      const FixedQ16 at = FixedQ16::FromFloat(x);
      // The level's own rule picks the spots among steps of 7 units. The loop reads the number of
      // placed objects again on each round, so it ends as soon as the third stands.
      if (level->Query().IsValidWagonPosition(at)) {
        Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget, {at.raw});
      }
    }
    ASSERT_EQ(level->Query().State().TimedObjects.size(), 3u);
    for (const Ref<GameObject>& view : LevelViews::For(*level).MarketViews) {
      // A view slot may be null or carry no panel; both are passed over before the index is
      // compared.
      const Ref<MarketPanel> p = view ? view->GetComponent<MarketPanel>() : nullptr;
      if (p && p->MarketIndex() == 0) panel = p;
    }
    ASSERT_TRUE(panel);
    ASSERT_NE(panel->BoundMarket(), nullptr);
  }
  // A screen point far from every node.
  Vector3 OpenSpot() const {
    // OpenAtPointer takes screen coordinates, so the world point 30 units above the panel goes
    // through the camera first.
    return camera->WorldToScreenPoint(panel->transform()->position() + Vector3(0, 30.0f, 0));
  }
  Ref<MarketPanel> panel;
};

// SetCount names the total wanted, not a change: 3 from an empty market sends three, and 1 after
// that calls two back.
TEST_F(MarketPanelTest, SetCountSendsAndCallsBackOneWagonAtATime) {
  panel->SetCount(2);
  EXPECT_EQ(panel->WagonCount(), 0) << "a closed panel takes no count";
  panel->OpenAtPointer(OpenSpot());
  ASSERT_TRUE(panel->IsOpen());
  panel->SetCount(3);
  EXPECT_EQ(panel->WagonCount(), 3);
  StepTick();
  panel->SetCount(1);
  EXPECT_EQ(panel->WagonCount(), 1);
  // While the tutorial holds the markets, nothing.
  TutorialController::MarketInputLocked = true;
  panel->SetCount(3);
  // Unlocked before the expectation, because the flag belongs to the class and not to this level,
  // and could outlast the test.
  TutorialController::MarketInputLocked = false;
  EXPECT_EQ(panel->WagonCount(), 1);
}

// The panel is not opened here: unlike SetCount, the held buttons also act on a shut one.
TEST_F(MarketPanelTest, AHeldPlusActsOnceAtOnceAndAgainAsTheHoldGoesOn) {
  panel->SetPlusHeld(true);
  EXPECT_EQ(panel->WagonCount(), 1);
  // The press has sent one wagon, as the curve is 1 at zero seconds. At 0.25 s the curve reads 2,
  // so the total has grown by one more.
  StepSeconds(0.25);
  panel->SetPlusHeld(false);
  EXPECT_EQ(panel->WagonCount(), 2);
  // Were the hold still running, the curve at 0.75 s would be 1.75^4, about 9.4, more than all
  // three wagons. A count still at 2 shows that letting go ended it.
  StepSeconds(0.5);
  EXPECT_EQ(panel->WagonCount(), 2);
  panel->SetMinusHeld(true);
  // Released with no time in between, yet one wagon comes back, because the press acts by itself.
  panel->SetMinusHeld(false);
  EXPECT_EQ(panel->WagonCount(), 1);
}

TEST_F(MarketPanelTest, ATapOnANodeOpensNothingAndTheCountFollowsTheWagons) {
  const auto& nodes = level->Query().State().Nodes;
  ASSERT_FALSE(nodes.empty());
  const Vector3 node = GridMath::GridToWorld(nodes.front()->Position.ToPacked());
  panel->OpenAtPointer(camera->WorldToScreenPoint(node));
  EXPECT_FALSE(panel->IsOpen());
  panel->OpenAtPointer(OpenSpot());
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->plusButton->gameObject()->activeSelf());
  // Index 2 is the middle of the labels, the slot that shows the count itself and not a neighbour.
  EXPECT_EQ(panel->labels[2]->text(), "0");
  panel->SendWagon();
  // The labels are read after a frame has passed, which brings them up to the new count.
  StepFrames(1);
  EXPECT_EQ(panel->labels[2]->text(), "1");
  // Closing alone does not fold the panel away; the next touch does. The touch begins and ends in
  // separate frames so that each is seen, and afterwards the single count label stands in for the
  // buttons.
  panel->Close();
  engine().input().TouchBegin(0, Vector2(5, 5));
  StepFrames(1);
  engine().input().TouchEnd(0);
  StepFrames(1);
  EXPECT_FALSE(panel->plusButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->countLabel->gameObject()->activeSelf());
  EXPECT_EQ(panel->countLabel->text(), "1");
}

TEST_F(MarketPanelTest, ACheapSaleUnlocksItsFeatOutsideReplaysOnly) {
  simulation::Market& market = *level->Query().State().Markets.front();
  market.Price = FixedQ16::FromFloat(0.2f);
  simulation::MarketEventArgs sale(&market);
  sale.Amount = FixedQ16::FromInt(10);
  // The replay sale has to come first: an unlock by the ordinary sale would already be there, and
  // the check that a replay unlocks nothing could not pass.
  level->IsReplayMode = true;
  // Raised by hand, so the amount and the price of 0.2 are exact and no wagon has to make the
  // trip.
  market.Sold.Raise(nullptr, sale);
  EXPECT_FALSE(Achievements::IsUnlocked(MarketPanel::kCheapSaleAchievement));
  level->IsReplayMode = false;
  market.Sold.Raise(nullptr, sale);
  EXPECT_TRUE(Achievements::IsUnlocked(MarketPanel::kCheapSaleAchievement));
  EXPECT_TRUE(panel->saleParticles->isPlaying());
}

TEST_F(MarketPanelTest, ASaleBurstsOnlyOutsideARestore) {
  simulation::Market& market = *level->Query().State().Markets.front();
  simulation::MarketEventArgs sale(&market);
  sale.Amount = FixedQ16::FromInt(10);
  // The restore comes first, as particles already playing from the ordinary sale would hide the
  // difference. The sale is the same both times and only the flag changes.
  level->IsRestoring = true;
  market.Sold.Raise(nullptr, sale);
  EXPECT_FALSE(panel->saleParticles->isPlaying());
  level->IsRestoring = false;
  market.Sold.Raise(nullptr, sale);
  EXPECT_TRUE(panel->saleParticles->isPlaying());
}

// The wagon picker under the panel: four items on a canvas, every item carrying the relay. The
// pointer's events reach an item's relay as the event system sends them (each to the item
// pressed, that object being also the drag's handler); p is a screen point high in the sky (no
// node near), w an item's width in the pointer's units.
class MarketPickerTest : public MarketPanelTest {
 protected:
  void SetUp() override {
    MarketPanelTest::SetUp();
    events = CanvasFixture::MakeEventSystem();
    const Ref<Canvas> canvas = CanvasFixture::MakeCanvas("PickerCanvas");
    // A relay looks for its panel and its list among the objects above it, so the canvas has to
    // hang under the panel.
    canvas->transform()->SetParent(panel->transform(), true);
    const Ref<Image> frame = CanvasFixture::AddBox(canvas, "Picker", Rect(0, 0, 200, 50));
    picker = frame->gameObject()->AddComponent<SnappingScrollList>();
    picker->itemWidth = 50.0f;
    picker->content = CanvasFixture::AddBox(frame, "Content", Rect(0, 0, 200, 50))->rectTransform();
    for (int i = 0; i < 4; ++i) {
      const Ref<Image> item = CanvasFixture::AddBox(frame, "Item", Rect(0, 0, 50, 50));
      relays.push_back(item->gameObject()->AddComponent<HudDragRelay>());
      // The box is made under the frame; once appended it is found among the content's children,
      // which is where its position is read below.
      picker->Append(item->gameObject());
    }
    picker->SnapTo(1);
    // Added after the first snap, so the record starts empty whatever SnapTo itself reports.
    picker->onItemSelected.AddListener([this](int32_t i) { selected.push_back(i); });
    p = Vector2(static_cast<float>(Screen::width()) * 0.5f,
                static_cast<float>(Screen::height()) * 0.9f);
    // Measured between two neighbouring items on the screen rather than taken as 50, so that moves
    // given as multiples of w hold at any canvas scale.
    w = CanvasFixture::ScreenCenter(picker->content->GetChild(1)).x -
        CanvasFixture::ScreenCenter(picker->content->GetChild(0)).x;
  }
  // The offset counts from the press point, not from the move before.
  PointerEventData At(float dx) {
    PointerEventData e(events);
    e.position = p + Vector2(dx, 0.0f);
    return e;
  }
  // A finger pressed on the item, dragged through the moves (the drag begins at the first) and
  // released at the last, as the event system reports it.
  void Drag(HudDragRelay& item, std::initializer_list<float> moves) {
    PointerEventData e = At(0.0f);
    item.OnPointerDown(e);
    bool begun = false;
    for (float dx : moves) {
      e = At(dx);
      if (!begun) item.OnBeginDrag(e);
      begun = true;
      item.OnDrag(e);
    }
    // The pointer's release comes before the drag's end, so the relay gets two closing calls for
    // one drag. With no moves, a tap, it gets neither the drag's begin nor its end.
    item.OnPointerUp(e);
    if (begun) item.OnEndDrag(e);
  }

  EventSystem* events = nullptr;
  Ref<SnappingScrollList> picker;
  std::vector<Ref<HudDragRelay>> relays;
  // Every index the picker has reported, in order, so a choice reported twice shows up as a second
  // entry.
  std::vector<int32_t> selected;
  Vector2 p;
  float w = 0.0f;
};

TEST_F(MarketPickerTest, ADragOnAnItemMovesThePickerOpensThePanelAndItsReleaseClosesIt) {
  ASSERT_GT(w, 0.0f);
  ASSERT_EQ(relays[1]->Element(), panel);
  ASSERT_EQ(relays[1]->List(), picker);
  // Pressed: the panel opens and the picker follows the finger.
  PointerEventData e = At(0.0f);
  relays[1]->OnPointerDown(e);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(picker->IsDragging());
  e = At(-0.2f * w);
  relays[1]->OnBeginDrag(e);
  // From where the drag began, at -0.2 w, to -2.3 w is 2.1 items to the left: 1 + 2.1 = 3.1, and
  // the nearest item is 3.
  e = At(-2.3f * w);
  relays[1]->OnDrag(e);
  EXPECT_EQ(picker->NearestIndex(), 3) << "two items and a tenth to the left";
  EXPECT_TRUE(panel->IsOpen());
  relays[1]->OnPointerUp(e);
  EXPECT_FALSE(picker->IsDragging());
  EXPECT_EQ(selected, std::vector<int32_t>{3});
  EXPECT_EQ(picker->SelectedIndex(), 3);
  EXPECT_FALSE(panel->IsOpen()) << "released: the next touch collapses it";
  // The release has already reported the choice, so this second closing call must add nothing to
  // the record.
  relays[1]->OnEndDrag(e);
  EXPECT_EQ(selected, std::vector<int32_t>{3}) << "the drag had ended";

  // A tap presses and releases at once: the picker stays on its item.
  selected.clear();
  Drag(*relays[3], {});
  EXPECT_EQ(selected, std::vector<int32_t>{3});
  EXPECT_FALSE(panel->IsOpen());

  // While the tutorial holds the markets the panel stays shut, but the picker still moves.
  TutorialController::MarketInputLocked = true;
  e = At(0.0f);
  relays[3]->OnPointerDown(e);
  EXPECT_FALSE(panel->IsOpen());
  relays[3]->OnPointerUp(e);
  // From 0.2 w to 1.3 w is 1.1 items to the right: 3 - 1.1 = 1.9, which settles on item 2.
  Drag(*relays[3], {0.2f * w, 1.3f * w});
  TutorialController::MarketInputLocked = false;
  EXPECT_EQ(picker->SelectedIndex(), 2);
}

// An item outside any panel (or a panel without a picker) relays to nothing and fails nothing.
TEST_F(MarketPickerTest, ARelayWithoutItsPanelOrListDoesNothing) {
  const Ref<GameObject> loose = GameObject::Create("Loose");
  const Ref<HudDragRelay> relay = loose->AddComponent<HudDragRelay>();
  // A whole press, drag and release runs on the loose item, so every handler that Drag calls meets
  // a null panel and a null list.
  Drag(*relay, {10.0f, 60.0f});
  EXPECT_FALSE(relay->Element());
  EXPECT_FALSE(relay->List());
  EXPECT_TRUE(selected.empty());
}

TEST_F(MarketPanelTest, TheBuildingSpriteFollowsThePaletteTheRegionAndTheVariant) {
  const Ref<Sprite> own = panel->buildingRenderer->sprite();
  panel->altSpriteA = LevelSprites::Disc();
  panel->altSpriteB = LevelSprites::Square();
  panel->overseasSprite = LevelSprites::Disc();
  panel->altOverseasSprite = LevelSprites::Square();
  struct Case {
    bool alt, overseas, picker;
    Ref<Sprite> expected;
  };
  // The columns are alternative palette, overseas region and picker. A null result means the
  // renderer keeps the sprite it has. In the alternative palette the region decides first, and the
  // picker only chooses between A and B at home.
  const Case cases[] = {{false, true, true, panel->overseasSprite},
                        {false, true, false, nullptr},
                        {false, false, true, nullptr},
                        {true, true, false, panel->altOverseasSprite},
                        {true, false, true, panel->altSpriteB},
                        {true, false, false, panel->altSpriteA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.alt << c.overseas << c.picker);
    panel->hasPicker = c.picker;
    EXPECT_EQ(panel->BuildingSprite(c.alt, c.overseas), c.expected);
  }
  panel->hasPicker = false;
  // BuildingSprite only answers which sprite fits, so the questions above must have left the
  // renderer as it was.
  EXPECT_EQ(panel->buildingRenderer->sprite(), own) << "the normal palette keeps its own";
}

TEST_F(MarketPanelTest, ThePickerHoldsACountPerWagonAndALetGoSetsTheCount) {
  const Ref<MarketPanel> picker = Object::Instantiate(
      Resources::Load<Prefab>(level_view_prefabs::kMarketPickerLeft)->As<MarketPanel>(),
      level->transform());
  picker->Bind(Ref<LevelScript>(level), 0);
  StepFrames(1);
  ASSERT_TRUE(picker->picker);
  // Items are told apart by their object names, each being the count it stands for; three wagons
  // therefore give four items, 0 to 3.
  const auto names = [&picker] {
    std::vector<std::string> out;
    for (int32_t i = 0; i < picker->picker->ItemCount(); ++i) {
      out.push_back(picker->picker->content->GetChild(i)->gameObject()->name());
    }
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"0", "1", "2", "3"}));
  // The list takes the place of the buttons on a panel that has one.
  EXPECT_FALSE(picker->plusButton->gameObject()->activeSelf());
  // Each item catches the press and relays it to this panel and its list.
  for (int32_t i = 0; i < picker->picker->ItemCount(); ++i) {
    const Ref<GameObject> item = picker->picker->content->GetChild(i)->gameObject();
    const Ref<HudDragRelay> relay = item->GetComponent<HudDragRelay>();
    ASSERT_TRUE(relay) << i;
    EXPECT_EQ(relay->Element(), picker);
    EXPECT_EQ(relay->List(), picker->picker);
    EXPECT_TRUE(item->GetComponent<TMP_Text>()->raycastTarget);
  }
  // Collapsed, a let-go changes nothing; open, it sends wagons until the market has that many.
  picker->picker->onItemSelected.Invoke(2);
  EXPECT_EQ(picker->WagonCount(), 0);
  picker->OpenAtPointer(OpenSpot());
  ASSERT_TRUE(picker->IsOpen());
  // The list's events are raised by hand, the choice before the release. The release shuts the
  // panel, and a shut panel ignores a choice, as the check above shows.
  picker->picker->onItemSelected.Invoke(2);
  picker->picker->onReleased.Invoke();
  EXPECT_FALSE(picker->IsOpen());
  // The panel is already shut while these ticks pass; the count chosen before must still be
  // reached.
  StepTick();
  StepTick();
  EXPECT_EQ(picker->WagonCount(), 2);
  // A wagon bought: one item more, and the list rests on the market's count.
  for (float x = -100.0f; x <= 100.0f && level->Query().State().TimedObjects.size() < 4;
       x += 7.0f) {
    const FixedQ16 at = FixedQ16::FromFloat(x);
    if (level->Query().IsValidWagonPosition(at)) {
      Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget, {at.raw});
    }
  }
  ASSERT_EQ(level->Query().State().TimedObjects.size(), 4u);
  EXPECT_EQ(names(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(picker->picker->SelectedIndex(), picker->CountAtMarket());
}

}  // namespace
}  // namespace frontend
