/*
 * Checks the planner on small hand-made shops, comparing the ids of the plan in buying order. Item
 * builds a shop entry, and PlanOf runs the planner and reduces its pointers to ids. Money is often
 * set just at or above a price plus the reserve of 3000, so that the expected list shows exactly
 * where buying stops.
 */
#include "simulation/campaign/opponent_planner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simulation {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// MinRound and Requires keep their defaults; tests that need them set them afterwards.
ShopItem Item(std::string id, int32_t price, int32_t score) {
  ShopItem item;
  item.Id = std::move(id);
  item.Price = price;
  item.PlanScore = score;
  return item;
}

std::vector<std::string> Ids(const std::vector<const ShopItem*>& plan) {
  std::vector<std::string> ids;
  for (const ShopItem* item : plan) ids.push_back(item->Id);
  return ids;
}

std::vector<std::string> PlanOf(const CampaignDefinition& d, float money,
                                std::vector<std::string> owned = {}, int32_t round = 1,
                                int32_t opponent = 0) {
  return Ids(OpponentPlanner::Plan(d, owned, opponent, round, money));
}

TEST(OpponentPlanner, BuysTheBestWhileMoreThanTheReserveIsLeft) {
  CampaignDefinition d;
  // An empty shop ends the plan at once, however much money there is.
  EXPECT_THAT(PlanOf(d, 1e9f), IsEmpty());
  d.ShopItems = {Item("small", 1000, 1), Item("big", 2000, 9), Item("mid", 1000, 5)};
  EXPECT_THAT(PlanOf(d, 100000), ElementsAre("big", "mid", "small"));
  // Exactly price + reserve buys nothing; one more buys it.
  EXPECT_THAT(PlanOf(d, 5000), IsEmpty());
  EXPECT_THAT(PlanOf(d, 5001), ElementsAre("big"));
  // After "big" 4999 is left, enough for "mid" at 1000 plus the reserve; the remaining 3999 is
  // then too little for "small".
  EXPECT_THAT(PlanOf(d, 6999), ElementsAre("big", "mid"));
  EXPECT_THAT(PlanOf(d, 100000, {"big"}), ElementsAre("mid", "small"));
}

TEST(OpponentPlanner, ScoresFromMinusNinetyEightTakePart) {
  CampaignDefinition d;
  d.ShopItems = {Item("unwanted", 10, -99), Item("tolerated", 10, -98)};
  // Both items are affordable, so only the score limit can keep "unwanted" out.
  EXPECT_THAT(PlanOf(d, 100000), ElementsAre("tolerated"));
}

TEST(OpponentPlanner, RoundsAndRequirementsDecideAvailability) {
  CampaignDefinition d;
  ShopItem later = Item("later", 100, 50);
  later.MinRound = 3;
  ShopItem upgrade = Item("upgrade", 100, 40);
  upgrade.Requires = std::vector<std::string>{"base"};
  d.ShopItems = {later, upgrade, Item("base", 100, 1)};
  // The upgrade follows its base in the same plan.
  EXPECT_THAT(PlanOf(d, 100000), ElementsAre("base", "upgrade"));
  // In round 3 "later" leads with 50; "upgrade" scores 40 but has to wait until "base", with a
  // score of 1, is bought.
  EXPECT_THAT(PlanOf(d, 100000, {}, 3), ElementsAre("later", "base", "upgrade"));
}

TEST(OpponentPlanner, ThePreferenceBonusCountsOnBothSidesOfTheComparison) {
  CampaignDefinition d;
  d.OpponentPreferences = std::vector<std::string>{"pump", ""};
  d.PreferenceBonus = 50;
  // The preferred item scores 60; the later one 20, above its plain 10 but below 60.
  d.ShopItems = {Item("fast-pump", 1000, 10), Item("wagon", 1000, 20)};
  // 4001 pays for exactly one item of 1000, since the 3001 left is not above 4000; the single id
  // therefore shows which item won the comparison.
  EXPECT_THAT(PlanOf(d, 4001, {}, 1, 0), ElementsAre("fast-pump"));
  // Where the preferred item stands in the shop does not matter.
  std::swap(d.ShopItems[0], d.ShopItems[1]);
  EXPECT_THAT(PlanOf(d, 4001, {}, 1, 0), ElementsAre("fast-pump"));
  // An empty preference, or an opponent beyond the list, gives no bonus.
  EXPECT_THAT(PlanOf(d, 4001, {}, 1, 1), ElementsAre("wagon"));
  // Index 5 lies beyond the two preferences, so the plain scores 10 and 20 decide.
  EXPECT_THAT(PlanOf(d, 4001, {}, 1, 5), ElementsAre("wagon"));
}

TEST(OpponentPlanner, TheCallersIdsAreNotChanged) {
  CampaignDefinition d;
  d.ShopItems = {Item("a", 1, 1)};
  const std::vector<std::string> owned{"x"};
  (void)OpponentPlanner::Plan(d, owned, 0, 1, 1e6f);
  // The plan buys "a" and records it as owned, so a planner working on the caller's vector would
  // show up here.
  EXPECT_THAT(owned, ElementsAre("x"));
}

}  // namespace
}  // namespace simulation
