#include "frontend/level/hud_clearance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

using platform::engine::Rect;

// A 1152 x 648 window (y up; a moved label stands HudClearance::kGap = 4 px off its panel): the
// right offer panel in its upper right, the tool bar along its bottom, the period row along its
// top.
const Rect kOffer{942.0f, 453.0f, 180.0f, 102.0f};
const Rect kToolBar{160.0f, 3.0f, 832.0f, 78.0f};
const Rect kPeriodRow{320.0f, 585.0f, 440.0f, 63.0f};
constexpr float kHeight = 648.0f;

TEST(HudClearanceTest, ALabelMovesJustOutOfAPanelAwayFromItsWindowEdge) {
  const std::vector<Rect> panels = {kOffer, kToolBar, kPeriodRow};
  const struct {
    std::string what;
    Rect label;
    float shift;
  } cases[] = {
      {"clear of every panel", {930.0f, 300.0f, 100.0f, 40.0f}, 0.0f},
      {"under the offer panel: down below it", {930.0f, 480.0f, 100.0f, 40.0f}, 449.0f - 520.0f},
      {"touching its lower edge", {930.0f, 430.0f, 100.0f, 40.0f}, 449.0f - 470.0f},
      {"above the panel, below the window's top", {930.0f, 570.0f, 100.0f, 40.0f}, 0.0f},
      {"under the tool bar: up above it", {500.0f, 20.0f, 100.0f, 40.0f}, 85.0f - 20.0f},
      {"beside the panels", {20.0f, 500.0f, 100.0f, 40.0f}, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float shift = HudClearance::Shift(c.label, panels, kHeight);
    EXPECT_FLOAT_EQ(shift, c.shift);
    const Rect moved{c.label.x, c.label.y + shift, c.label.width, c.label.height};
    for (const Rect& panel : panels) EXPECT_FALSE(panel.Overlaps(moved));
  }
}

// Out of one panel into the next below it: past both. With no clear place between a top and a
// bottom panel the label stays where it is.
TEST(HudClearanceTest, ALabelPassesStackedPanelsOrStaysWhenNothingBetweenThemIsClear) {
  const Rect below{942.0f, 380.0f, 180.0f, 60.0f};
  EXPECT_FLOAT_EQ(HudClearance::Shift({930.0f, 480.0f, 100.0f, 40.0f}, {kOffer, below}, kHeight),
                  376.0f - 520.0f);
  const Rect top{0.0f, 330.0f, 1152.0f, 318.0f};
  const Rect bottom{0.0f, 0.0f, 1152.0f, 330.0f};
  EXPECT_FLOAT_EQ(HudClearance::Shift({930.0f, 400.0f, 100.0f, 40.0f}, {top, bottom}, kHeight),
                  0.0f);
}

}  // namespace
}  // namespace frontend
