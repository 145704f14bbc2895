// The panel stack: replacing, pushing a panel twice, the carrier page's tag, addView, the
// flag every pop clears, centring for a landscape game, the main-thread rule.

#include "accountsdk/ui/view_manage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "accountsdk/ui/qv_base_view.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using testing_support::PanelStage;

class Card : public QVBaseView {
 public:
  const char* ClassName() const override { return "Card"; }
  void InterfacePortrait() override { SetFrame({0, 0, 300, 200}); }
};

std::shared_ptr<Card> NewCard() { return QVBaseView::Create<Card>(); }

// Counts calls that set the flag to false; calls that raise it are in the same log and are
// skipped.
int ClearedFlags(PanelStage& stage) {
  int n = 0;
  for (const auto& call : stage.Facade().log.Calls()) {
    if (call.operation == "setIsNoCanCallLogin" && call.arguments == false) ++n;
  }
  return n;
}

TEST(ViewManageTest, SetViewsShowsTheLastAndPopsWalkBack) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  std::vector<std::shared_ptr<View>> cards{NewCard(), NewCard(), NewCard()};
  stack.SetViews(cards);
  EXPECT_TRUE(stack.HasView());
  // HasView is already true while there is no top panel yet: the logical list was replaced during
  // the call and the displayed one waits for the pump.
  EXPECT_EQ(stack.GetTopView(), nullptr);  // the screen follows on the main queue
  stage.Pump();
  View* backdrop = Find(nullptr, "ViewManage.backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->Superview(), stage.Game().GetView());
  // The stage's screen is 375 by 667, so the square takes the longer side.
  EXPECT_EQ(backdrop->Frame(), (Rect{0, 0, 667, 667}));
  // Row n is the state after n pops, one entry per panel left, with true for the visible one. In
  // each row that is the last entry.
  const std::vector<std::vector<bool>> shownAfterPops = {
      {false, false, true}, {false, true}, {true}, {}};
  for (std::size_t pops = 0; pops < shownAfterPops.size(); ++pops) {
    SCOPED_TRACE(pops);
    const auto& shown = shownAfterPops[pops];
    ASSERT_EQ(stack.GetViews().size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(!cards[i]->Hidden(), shown[i]);
      // Hidden panels stay inside the backdrop and keep their controller, so uncovering one needs
      // no new attaching.
      EXPECT_EQ(cards[i]->Superview(), backdrop);
      EXPECT_EQ(static_cast<Card&>(*cards[i]).ViewManageController(), &stack);
    }
    // Also runs after the last, empty row, so the fourth pop hits empty stacks and must change
    // nothing.
    stack.PopView();
    stage.Pump();
  }
  EXPECT_FALSE(stack.HasView());
  EXPECT_EQ(Find(nullptr, "ViewManage.backdrop"), nullptr);
}

TEST(ViewManageTest, APanelPushedTwiceIsNamedTwice) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  auto card = NewCard();
  stack.PushView(card);
  stack.PushView(card);
  stage.Pump();
  EXPECT_EQ(stack.LogicalViews().size(), 2u);
  EXPECT_EQ(stack.GetViews().size(), 2u);
  // The pop detaches the card and drops one entry. The entry beneath is the same card, and showing
  // it unhides it without attaching it again.
  stack.PopView();
  stage.Pump();
  // Off the screen, while the list still names it once.
  EXPECT_EQ(card->Superview(), nullptr);
  EXPECT_EQ(stack.GetViews().size(), 1u);
  EXPECT_TRUE(stack.HasView());
}

TEST(ViewManageTest, UncoveringTheCarrierPageDropsTheBackdrop) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  auto page = std::make_shared<View>(stage.GetWindow().Bounds());
  page->SetTag(ViewManage::kOneKeyLoginTag);
  // The page goes straight into the game's view, outside the backdrop, which is why it keeps its
  // parent when the backdrop is removed.
  stage.Game().GetView()->AddSubview(page);
  stack.AddOneKeyLoginView(page);
  auto card = NewCard();
  auto login = NewCard();
  stack.PushView(card);
  stack.PushView(login);
  stage.Pump();
  View* backdrop = Find(nullptr, "ViewManage.backdrop");
  ASSERT_NE(backdrop, nullptr);
  // Both pops are queued before the pump. The first uncovers the card and keeps the backdrop; the
  // second uncovers the tagged page and drops it.
  stack.PopView();
  stack.PopView();
  stage.Pump();
  EXPECT_EQ(Find(nullptr, "ViewManage.backdrop"), nullptr);
  EXPECT_EQ(page->Superview(), stage.Game().GetView());
  EXPECT_TRUE(stack.HasView());  // the page is still listed
  // The next push makes a new backdrop.
  stack.PushView(NewCard());
  stage.Pump();
  EXPECT_NE(Find(nullptr, "ViewManage.backdrop"), nullptr);
}

TEST(ViewManageTest, AddViewLaysOverWithoutChangingHasView) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  auto below = NewCard();
  stack.PushView(below);
  auto over = NewCard();
  stack.AddView(over);
  stage.Pump();
  EXPECT_EQ(stack.LogicalViews().size(), 1u);
  EXPECT_FALSE(below->Hidden());
  EXPECT_FALSE(over->Hidden());
  // Two pops are needed for two displayed panels, though the logical list holds one. The second
  // finds that list empty and still removes a displayed panel.
  stack.PopView();
  stack.PopView();
  stage.Pump();
  EXPECT_FALSE(stack.HasView());
  stack.AddView(NewCard());
  stage.Pump();
  // The panel is on the screen here, yet HasView stays false because AddView does not list it.
  EXPECT_FALSE(stack.HasView());
}

TEST(ViewManageTest, TakingAnAddedPanelAwayKeepsThePanelBeneathListed) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  auto below = NewCard();
  stack.PushView(below);
  auto over = NewCard();
  stack.AddView(over);
  stage.Pump();
  // PopView in this place would take the entry of the panel beneath off the logical list, and
  // HasView would turn false while that panel is still shown.
  stack.PopAddedView();
  stage.Pump();
  EXPECT_EQ(over->Superview(), nullptr);
  EXPECT_EQ(stack.GetTopView(), below.get());
  EXPECT_FALSE(below->Hidden());
  EXPECT_TRUE(stack.HasView());
  EXPECT_EQ(stack.LogicalViews().size(), 1u);
}

TEST(ViewManageTest, EveryPopClearsTheLoginBlockEvenOnEmptyStacks) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  stack.PopView();
  stack.PopAllViews();
  stack.PushView(NewCard());
  stack.PopView();
  stack.PopView();
  stack.PopAllViews();
  stage.Pump();
  // Three PopView and two PopAllViews calls make five. The push adds none, and two of the pops
  // find both lists empty.
  EXPECT_EQ(ClearedFlags(stage), 5);
}

TEST(ViewManageTest, PanelsAreCentredOnTheScreenOrTheLongSideForALandscapeGame) {
  struct Case {
    std::string orientation;
    Point centre;
  };
  // The screen is 375 by 667 in both cases, so the landscape game alone swaps the centre from
  // (187.5, 333.5) to (333.5, 187.5).
  const Case cases[] = {{"1", {187.5, 333.5}}, {"0", {333.5, 187.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    PanelStage stage({.orientation = c.orientation});
    auto card = NewCard();
    ViewManage::ShareInstance().PushView(card);
    stage.Pump();
    EXPECT_EQ(card->Center(), c.centre);
    EXPECT_EQ(card->OriginCenterPoint(), c.centre);
    // 45 is the sum of the four flexible-margin bits, 1 + 4 + 8 + 32; a flexible width or height
    // would change it.
    EXPECT_EQ(card->GetAutoresizingMask(), 45u);
  }
}

TEST(ViewManageTest, OnlyTheMainThreadMayChangeTheStacks) {
  PanelStage stage;
  auto card = NewCard();
  bool threw = false;
  std::thread t([&] {
    try {
      ViewManage::ShareInstance().PushView(card);
    } catch (const std::logic_error&) {
      threw = true;
    }
  });
  // The join orders the write to threw before the read below, so the flag needs no atomic.
  t.join();
  EXPECT_TRUE(threw);
  // The thread check comes before the list is touched, so the rejected push leaves no entry
  // behind.
  EXPECT_FALSE(ViewManage::ShareInstance().HasView());
}

}  // namespace
}  // namespace accountsdk
