// A free level as a new player plays it, from the start screen: the menu, the Standard level, a
// storage on the surface and a pipe from its node (the lens over the pointer while it is
// dragged), an offer taken, a loan from the pause menu, fast play to the end, every tab of the
// results, and back to the menu. Every price the screen shows is what the money on screen
// loses, and the results' profit is the simulation's (the game's own report of the level's end).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "apps/game/playthrough_fixture.h"

namespace game {
namespace {

using testing_support::ScreenDriver;

// The top of the ground under the right market, where it shows.
std::optional<float> RightSurfaceY(const base::ScreenRecord& record) {
  for (const base::ScreenElement& e : record.elements) {
    if (e.world && e.kind == "SpriteRenderer" && e.path.ends_with("MarketViewRight(Clone)") &&
        !e.visible.Empty()) {
      return e.visible.Bottom();
    }
  }
  return std::nullopt;
}

// The path of an element of the screen's overlay (the HUD) drawn over part of the rectangle, or
// "".
std::string OverlayOver(const base::ScreenRecord& record, const base::ScreenRect& rect) {
  for (const base::ScreenElement& e : record.elements) {
    if (e.world || e.visible.Empty()) continue;
    if (!e.visible.Intersection(rect).Empty()) return e.path;
  }
  return "";
}

TEST_F(PlaythroughTest, AFreeLevelFromTheStartScreenToItsResultsAndBack) {
  ScreenDriver game(Game("free-level"));
  ReachMainMenu(game);
  game.ClickText("Play");
  game.ClickText("Standard level");
  ReachScene(game, "Game");
  game.WaitForText("Storage", 60);
  base::ScreenRecord screen = game.Record();
  std::optional<int64_t> money = HudMoney(screen);
  ASSERT_TRUE(money) << "the money is on screen: " << testing_support::DescribeScreen(screen);
  game.Shot("the level begins");

  // Zoomed in at the level's right side, the right market's price stays readable while the view
  // pans down past the surface: it never lies under a panel of the HUD (the right offer panel).
  // The view is dragged by the sky just above the surface, a little at a time.
  const float width = static_cast<float>(screen.width);
  const float height = static_cast<float>(screen.height);
  game.Wheel(width * 0.6f, height * 0.3f, 6);
  game.KeyDown("RightArrow");
  game.Frames(240);
  game.KeyUp("RightArrow");
  bool priceSeen = false;
  for (int step = 0; step < 60; ++step) {
    const base::ScreenRecord view = game.Record();
    const base::ScreenElement* price = FindByPath(view, "MarketViewRight(Clone)/Canvas/Price");
    const std::optional<float> ground = RightSurfaceY(view);
    if (price == nullptr || !ground) break;
    priceSeen = true;
    const std::string over = OverlayOver(view, price->rect);
    if (!over.empty()) {
      game.Shot("the right market's price under the HUD");
      ADD_FAILURE() << "step " << step << ": the right market's price lies under " << over;
      break;
    }
    // A drag takes the view by the sky, above the ground and the tool bar, below the top row.
    const float from = std::min(*ground - 30.0f, height * 0.75f);
    if (from < height * 0.2f) break;
    game.Drag(width * 0.5f, from, width * 0.5f, from - 36.0f);
  }
  EXPECT_TRUE(priceSeen) << "the right market's price showed zoomed in";
  // Back up to the surface and out to the whole level.
  game.KeyDown("UpArrow");
  game.Frames(240);
  game.KeyUp("UpArrow");
  game.Wheel(width * 0.6f, height * 0.3f, -12);
  game.Frames(10);
  screen = game.Record();
  game.Shot("the whole level again");

  // A storage on the surface: the tool's price is what it costs.
  const std::optional<int64_t> storagePrice = PriceOfTool(screen, "Storage");
  ASSERT_TRUE(storagePrice) << testing_support::DescribeScreen(screen);
  game.ClickText("Storage");
  const std::optional<float> surface = SurfaceY(game.Record());
  ASSERT_TRUE(surface) << "the markets stand on the surface";
  bool placed = false;
  for (const float share : {0.25f, 0.35f, 0.45f, 0.55f, 0.65f}) {
    game.Click(share * static_cast<float>(screen.width), *surface + 6.0f);
    if (WithinAUnit(HudMoney(game.Record()), *money - *storagePrice)) {
      placed = true;
      break;
    }
  }
  ASSERT_TRUE(placed) << "a storage placed on the surface costs " << *storagePrice
                      << "; the money shows " << HudMoney(game.last()).value_or(-1);
  *money -= *storagePrice;

  // A pipe from the storage's node into the ground: the price shown while dragging is charged.
  screen = game.Record();
  const base::ScreenElement* node = FindByPath(screen, "NodeView(Clone)/StorageMark");
  ASSERT_NE(node, nullptr) << "the storage's node shows";
  const float x = node->visible.CentreX();
  const float y = node->visible.CentreY();
  game.Move(x, y);
  game.Press();
  for (int step = 1; step <= 8; ++step) game.Move(x, y + 15.0f * static_cast<float>(step));
  const base::ScreenRecord dragging = game.Record();
  const std::optional<int64_t> pipePrice = WorldPrice(dragging);
  game.Shot("the pipe's price while dragging");
  // The lens shows the ground under the pointer, above it.
  const base::ScreenElement* lens = FindByPath(dragging, "PointerLens/Picture");
  ASSERT_NE(lens, nullptr) << "the lens shows while a pipe is dragged: "
                           << testing_support::DescribeScreen(dragging);
  EXPECT_LT(lens->visible.Bottom(), y + 15.0f * 8.0f) << "above the pointer";
  game.Release();
  game.Frames(10);
  ASSERT_TRUE(pipePrice) << "the drag shows its price: "
                         << testing_support::DescribeScreen(game.last());
  EXPECT_TRUE(WithinAUnit(HudMoney(game.Record()), *money - *pipePrice))
      << "the pipe costs what it showed: " << *pipePrice << "; the money went from " << *money
      << " to " << HudMoney(game.last()).value_or(-1);
  EXPECT_NE(FindByPath(game.last(), "PipeView(Clone)"), nullptr) << "the pipe shows";
  money = HudMoney(game.last());

  // An offer: Accept pays its amount.
  screen = game.Record();
  const base::ScreenElement* accept = Reachable(screen, "Accept");
  ASSERT_NE(accept, nullptr);
  const std::optional<int64_t> offer = AmountBeside(screen, *accept);
  ASSERT_TRUE(offer) << "the offer shows its amount";
  game.Click(*accept);
  game.Frames(5);
  EXPECT_TRUE(WithinAUnit(HudMoney(game.Record()), *money + *offer))
      << "the offer pays what it showed: " << *offer << "; the money went from " << *money << " to "
      << HudMoney(game.last()).value_or(-1);
  money = HudMoney(game.last());

  // A loan from the pause menu: the money grows by what was borrowed.
  game.ClickText("Pause");
  game.ClickText("Borrow");
  game.ClickText("+");
  game.ClickText("+");
  const base::ScreenRecord loanPage = game.Record();
  game.Shot("the loan page");
  game.ClickText("Borrow");
  game.Frames(5);
  const std::optional<int64_t> afterLoan = HudMoney(game.Record());
  ASSERT_TRUE(afterLoan);
  EXPECT_GT(*afterLoan, *money) << "borrowing adds money: "
                                << testing_support::DescribeScreen(loanPage);
  game.Key("Escape");
  game.WaitForTextGone("Resume", 10);

  // Fast play, held, to the end of the level.
  game.KeyDown("X");
  game.WaitForScene("LevelEnd", 900);
  game.KeyUp("X");
  game.WaitForText("Continue", 60);

  // The profit on screen is the simulation's.
  game.ClickText("Summary");
  const std::optional<int64_t> profit = ValueOfRow(game.Record(), "Profit");
  ASSERT_TRUE(profit) << testing_support::DescribeScreen(game.last());
  std::smatch finished;
  const std::string output = game.Output();
  ASSERT_TRUE(
      std::regex_search(output, finished, std::regex(R"(finished: tick \d+ profit (-?\d+))")))
      << output;
  EXPECT_EQ(*profit, std::stoll(finished[1].str())) << "the results' profit is the level's";

  // Every tab of the results shows inside the window and leaves the others pressable.
  const bool resultsMended = Mended(Fault::kResultsPanel, "every results tab after Spending");
  for (const char* tab : {"Summary", "Sales", "Statistics", "Chart", "Spending"}) {
    SCOPED_TRACE(tab);
    // The tab in the row of tabs: the chart's legend names a "Spending" line too.
    const base::ScreenRecord before = game.Record();
    const auto pressed = std::find_if(before.elements.begin(), before.elements.end(),
                                      [tab](const base::ScreenElement& e) {
                                        return e.text && e.text->value == tab && e.reachable &&
                                               e.path.find("/Tabs/") != std::string::npos;
                                      });
    ASSERT_NE(pressed, before.elements.end()) << testing_support::DescribeScreen(before);
    game.Click(*pressed);
    game.Frames(5);
    const base::ScreenRecord results = game.Record();
    game.Shot(std::string("results ") + tab);
    if (!resultsMended) continue;
    EXPECT_EQ(DrawnOutsideTheWindow(results), "") << tab;
    EXPECT_EQ(TextsCutOrOverlapping(results), "") << tab;
    for (const char* other : {"Summary", "Sales", "Spending", "Chart", "Statistics"}) {
      const base::ScreenElement* e = results.FindText(other);
      EXPECT_TRUE(e != nullptr && e->reachable) << other << " can still be pressed";
    }
  }
  if (resultsMended) game.ClickText("Summary");

  game.ClickText("Continue");
  ReachScene(game, "Menu");
  game.CloseWindow();
  EXPECT_EQ(game.WaitForExit(), 0) << game.Output();
}

}  // namespace
}  // namespace game
