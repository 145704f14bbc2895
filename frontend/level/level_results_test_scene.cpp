/*
 * Builds the level-end scene over a fixed set of statistics, so that the results panel can be seen
 * without playing a level. The statistics are put into the scene loader's state before the scene
 * is built, as the panel takes them from there. The amounts are made up but varied, so that the
 * rows, the spending ring and the charts all have something to show.
 */
#include "frontend/level/level_results_test_scene.h"

#include <cstdint>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_end_scene.h"

namespace frontend {
namespace {

using simulation::FixedQ16;
using simulation::FixedQ32;

FixedQ32 Money(int32_t units) { return FixedQ32::FromInt(units); }

constexpr int32_t kDays = 10;

}  // namespace

std::shared_ptr<simulation::LevelStatistics> LevelResultsTestStatistics() {
  auto s = std::make_shared<simulation::LevelStatistics>();
  s->StartMoney = Money(2'000);
  s->DebtTotal = Money(1'500);
  s->InterestTotal = Money(120);
  s->SpillPenalty = Money(250);
  s->FirstDepletionBonus = Money(500);
  s->SecondDepletionBonus = Money(300);
  s->NoSpillBonus = Money(0);
  s->ClearanceBonus = Money(200);
  // Every kind of purchase, so that the spending ring has a slice of each.
  s->AttachmentUpgradeSpendingByLevel = {Money(150), Money(300)};
  s->DepotUpgradeSpendingByLevel = {Money(200), Money(400)};
  s->LinkSpendingByLevel = {Money(900), Money(250), Money(350)};
  s->TierSpendingByLevel = {Money(500), Money(750)};
  s->StorageAttachmentSpending = Money(400);
  s->UnlockSpending = Money(100);
  s->DepotSpending = Money(600);
  s->DepotJoinSpending = Money(180);
  s->WalkerSpending = Money(300);
  s->MovingObjectSpending = Money(600);
  s->RevealTimerSpending = Money(80);
  s->NodeOptionSpending = Money(120);
  s->TimedObjectSpending = Money(90);
  s->RevenueByMarket = {Money(8'400), Money(5'200)};
  s->QuantityByMarket = {Money(7'000), Money(6'500)};
  s->OfferIncomeByMarket = {Money(1'200), Money(0)};
  // Creates the two per-market lists first, since the loop below appends to them by index.
  s->MarketPriceByPeriod.assign(2, {});
  s->MarketPremiumByPeriod.assign(2, {});
  s->MarketSecondByPeriod.assign(2, {});
  for (int32_t day = 0; day < kDays; ++day) {
    s->MarketPriceByPeriod[0].push_back(FixedQ16::FromDouble(1.0 + 0.1 * (day % 4)));
    s->MarketPriceByPeriod[1].push_back(FixedQ16::FromDouble(0.6 + 0.1 * (day % 3)));
    s->MarketPremiumByPeriod[0].push_back(FixedQ16::FromInt(0));
    s->MarketPremiumByPeriod[1].push_back(FixedQ16::FromInt(0));
    s->MarketSecondByPeriod[0].push_back(Money(day * 10));
    s->MarketSecondByPeriod[1].push_back(Money(day * 5));
    s->SpillByPeriod.push_back(Money(day > 6 ? 40 : 0));
    s->StoredContentsByPeriod.push_back(Money(day * 300));
    // Dips and then recovers: 2,000 on day 0, 1,475 on day 3 and 4,475 on day 9. The product 150 *
    // day * day is always even, so the integer division loses nothing.
    s->MoneyByPeriod.push_back(Money(2'000 - 400 * day + 150 * day * day / 2));
    s->RevenueByPeriod.push_back(Money(day * day * 150));
    s->SpendingByPeriod.push_back(Money(day < 5 ? day * 1'000 : 5'000 + day * 100));
    s->NetWorthByPeriod.push_back(Money(500 + day * 700));
  }
  // An index, not a count: ten days end at 9.
  s->LastRecordedPeriod = kDays - 1;
  s->LastArtifactKey = "";
  // Has to come after all the spending fields above, because it sums what they hold at this
  // moment.
  s->ComputeTotalSpending();
  s->ResultsComputed = true;
  return s;
}

void BuildLevelResultsTestScene(platform::engine::Scene& scene) {
  SceneLoader::State().LevelStatistics = LevelResultsTestStatistics();
  BuildLevelEndScene(scene);
}

}  // namespace frontend
