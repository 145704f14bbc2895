/*
 * Estimates a level's cost and income by drawing from a generator seeded per call, so equal inputs
 * give equal results. ComputeA adds up purchases, each behind a price gate, and ComputeB turns two
 * store amounts into one income through a chain of fractions. Each draw advances the shared
 * generator, so the order of the draws is part of the result and moving one changes those after
 * it. The round multipliers stand apart: they are expanded to one factor per round and use no
 * draws.
 */
#include "simulation/campaign/income_model.h"

#include <algorithm>
#include <vector>

#include "simulation/campaign/campaign_conversions.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

FixedQ32 Widen(FixedQ16 x) { return FixedQ32::FromQ16(x); }
// A price of zero or below closes its gate: nothing is bought and the draws behind the gate are
// skipped.
bool Positive(FixedQ16 x) { return x.raw >= 1; }

// A drawn count: the draw rounded to the nearest whole number.
FixedQ16 DrawCount(LcgRandom& rng, FixedQ16 low, FixedQ16 high) {
  // Rounded before the price is applied, so whole items are paid: a draw of 1.5 at a price of 80
  // costs 160, not 120.
  return FixedQ16::Round(rng.NextFixed(low, high));
}

// Callers test this draw with <, so a chance of 0 never succeeds and one above 1 always does.
FixedQ32 Chance(LcgRandom& rng) { return rng.NextFixedQ32(FixedQ32::Zero, FixedQ32::One); }

FixedQ32 Clamp01(FixedQ32 x) { return MathUtil::Clamp64(x, FixedQ32::Zero, FixedQ32::One); }

// The member list that declares the fields also produces their names and member pointers here, so
// a field added to it can be found by name without further work. RoundMultipliers is not in the
// list and has no entry.
std::vector<FieldTable<IncomeModel>::Entry> IncomeModelEntries() {
  return {
#define INCOME_MODEL_FIELD(name) {#name, &IncomeModel::name},
      INCOME_MODEL_MEMBERS(INCOME_MODEL_FIELD)
#undef INCOME_MODEL_FIELD
  };
}

}  // namespace

int32_t IncomeModel::ComputeA(const LevelConfig& c, uint64_t seed) const {
  if (c.DepotPrices.empty()) {
    throw LevelConfigException("LevelConfig.DepotPrices: the computed cost needs an entry");
  }
  LcgRandom rng = LcgRandom::Create(seed);
  FixedQ32 total = FixedQ32::Zero;
  if (Positive(c.WalkerPrice)) {
    total =
        total + Widen(FixedQ16::Mul(DrawCount(rng, WalkerCountMin, WalkerCountMax), c.WalkerPrice));
  }
  if (Positive(c.ScannerPrice)) {
    total = total +
            Widen(FixedQ16::Mul(DrawCount(rng, ScannerCountMin, ScannerCountMax), c.ScannerPrice));
  }
  // The base price serves just as the gate; the amount spent is drawn directly and not multiplied
  // by it.
  if (Positive(c.RevealPriceBase)) {
    total = total + Widen(rng.NextFixed(RevealSpendingMin, RevealSpendingMax));
  }
  if (Positive(c.AttachmentPrice)) {
    total = total + Widen(FixedQ16::Mul(DrawCount(rng, AttachmentCountMin, AttachmentCountMax),
                                        c.AttachmentPrice));
    // The order of the conditions matters: without a positive unlock price the chance is not
    // drawn, and later draws come earlier in the sequence.
    if (Positive(c.AttachmentUnlockPrice) && Chance(rng) < Widen(AttachmentUnlockChance)) {
      total = total + Widen(c.AttachmentUnlockPrice);
    }
    if (!c.AttachmentUpgradePrices.empty() && Chance(rng) < Widen(FirstAttachmentUpgradeChance)) {
      total = total + Widen(c.AttachmentUpgradePrices[0]);
    }
    // Drawn whether or not the first upgrade was paid.
    if (c.AttachmentUpgradePrices.size() >= 2 &&
        Chance(rng) < Widen(SecondAttachmentUpgradeChance)) {
      total = total + Widen(c.AttachmentUpgradePrices[1]);
    }
  }
  // The first price is the gate for the whole list, and one count applies to each entry. Three
  // depots at prices 100 and 50 with a join price of 10 cost 300 + 150 + 10, as 3 / 2 gives one
  // join.
  if (Positive(c.DepotPrices[0])) {
    const FixedQ16 n = DrawCount(rng, DepotCountMin, DepotCountMax);
    for (const FixedQ16 price : c.DepotPrices) total = total + Widen(FixedQ16::Mul(n, price));
    // One join per pair of depots.
    if (Positive(c.DepotJoinPrice)) total = total + Widen(c.DepotJoinPrice) * (n.FloorToInt() / 2);
  }
  if (Positive(c.WagonPrice)) {
    // Unlike the depots, the wagon count is not rounded, so a fraction of a wagon is paid. The
    // tier prices below are added once each, whatever the count.
    total = total + Widen(FixedQ16::Mul(rng.NextFixed(WagonCountMin, WagonCountMax), c.WagonPrice));
    for (const FixedQ16 price : c.TierPrices) total = total + Widen(price);
  }
  if (!c.LinkPriceByLevel.empty()) {
    const FixedQ32 built =
        FixedQ32::Mul(Widen(LinkFactor), Widen(LinkBase + rng.NextFixed(LinkDrawMin, LinkDrawMax)));
    total = total + FixedQ32::Mul(built, Widen(c.LinkPriceByLevel[0]));
    if (c.LinkPriceByLevel.size() >= 2) {
      // Drawn once and shared by the higher levels: a length of 4 at prices 3 and 4 adds 12 + 16.
      // The build length above has its own draw.
      const FixedQ32 upgraded = FixedQ16::MulToQ32(
          LinkUpgradeFactor,
          LinkUpgradeBase + rng.NextFixed(LinkUpgradeDrawMin, LinkUpgradeDrawMax));
      for (std::size_t i = 1; i < c.LinkPriceByLevel.size(); ++i) {
        total = total + FixedQ32::Mul(upgraded, Widen(c.LinkPriceByLevel[i]));
      }
    }
  }
  if (Positive(c.NodeOptionPrice)) {
    total = total + Widen(FixedQ16::Mul(NodeOptionCount, c.NodeOptionPrice));
  }
  // Fractions are kept through the whole sum and dropped once, here.
  return total.FloorToInt();
}

int32_t IncomeModel::ComputeB(const LevelConfig& c, int32_t firstAmount, int32_t secondAmount,
                              uint64_t seed, FixedQ32 s) const {
  FixedQ32 a = FixedQ32::FromInt(firstAmount);
  FixedQ32 b = FixedQ32::FromInt(secondAmount);
  LcgRandom rng = LcgRandom::Create(seed);
  // The second-kind yield is taken from the amount before any conversion.
  const FixedQ32 y =
      FixedQ32::Mul(Widen(MathUtil::ClampFixed(
                        SecondYieldBase + rng.NextFixed(SecondYieldDrawMin, SecondYieldDrawMax),
                        FixedQ16::Zero, FixedQ16::One)),
                    b);
  // Moves a share of a into b by way of the two densities. With a = 1000, a share of 0.2,
  // densities 2 and 0.5 and a factor of 1, r is 200, a falls to 800 and b grows by 200 / 2 * 0.5 =
  // 50. A share of zero also skips the division by StoreFirstDensity.
  if (Positive(ConvertedShare)) {
    const FixedQ32 r = FixedQ32::Mul(a, Widen(ConvertedShare));
    a = a - r;
    b = b + FixedQ32::Mul(FixedQ32::Mul(FixedQ32::Div(r, Widen(c.StoreFirstDensity)),
                                        Widen(c.StoreSecondDensity)),
                          Widen(c.ConversionFactor));
  }
  const FixedQ32 r = FixedQ32::Mul(Widen(SecondYieldWeight), y);
  // Three fractions are applied in turn, each to what the previous one left, and each clamped so
  // that it can neither exceed the whole nor turn negative. The period scales the draw but not the
  // base: 0.6 + 0.2 * 0.5 takes 0.7 of a.
  FixedQ32 e = FixedQ32::Mul(
      Clamp01(FixedQ32::Mul(Widen(rng.NextFixed(FirstShareADrawMin, FirstShareADrawMax)), s) +
              Widen(FirstShareABase)),
      a);
  e = FixedQ32::Mul(
      Clamp01(FixedQ32::Mul(Widen(rng.NextFixed(FirstShareBDrawMin, FirstShareBDrawMax)), s) +
              Widen(FirstShareBBase)),
      e);
  // Not scaled by the period.
  e = FixedQ32::Mul(Clamp01(Widen(FirstShareCBase) +
                            Widen(rng.NextFixed(FirstShareCDrawMin, FirstShareCDrawMax))),
                    e);
  // The weighted yield is added on top of b, which is not reduced by it.
  const FixedQ32 total = r + b + Widen(SecondAmountBonus);
  const FixedQ32 x = FixedQ32::Mul(Widen(rng.NextFixed(ExtraDrawMin, ExtraDrawMax)), s);
  // SecondAmountFactor applies to the stored amounts alone, not to the extra term or its base.
  const FixedQ32 t = FixedQ32::Mul(total, Widen(SecondAmountFactor)) + x + Widen(ExtraBase);
  const FixedQ32 v = FixedQ32::Mul(FixedQ32::Mul(t, Widen(IncomeFactor)), e);
  // The offset is added after the multiplications and truncation goes toward zero, so a sum of
  // -12.75 becomes -12, where a floor would give -13.
  return campaign_conversions::TruncateToInt(v.ToFloat() + IncomeOffset.ToFloat());
}

std::vector<FixedQ32> IncomeModel::ExpandRoundMultipliers(int32_t roundCount) const {
  const int32_t n = std::max(roundCount, 0);
  std::vector<FixedQ32> list;
  list.reserve(static_cast<std::size_t>(n));
  if (!RoundMultipliers || RoundMultipliers->empty()) {
    list.assign(static_cast<std::size_t>(n), FixedQ32::One);
    return list;
  }
  const std::vector<RoundMultiplier>& entries = *RoundMultipliers;
  // Rounds a .. b - 1 take entry i's factor: the first entry from round 1, the last to round n.
  int64_t a = 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int64_t next = i + 1 < entries.size() ? entries[i + 1].StartRound : int64_t{n} + 1;
    // Keeps b between a and n + 1, so the counts are never negative and add up to n. With n = 6
    // and starts 1, 4 and 10, the entries get three, three and no rounds. The 64-bit type keeps n
    // + 1 from overflowing.
    const int64_t b = std::clamp<int64_t>(next, a, int64_t{n} + 1);
    list.insert(list.end(), static_cast<std::size_t>(b - a), entries[i].Multiplier);
    a = b;
  }
  return list;
}

FixedQ32 IncomeModel::GetRoundMultiplier(int32_t round, int32_t roundCount) const {
  // Rejecting rounds outside 1 to roundCount first makes the index below valid, as the list has
  // exactly roundCount values. The list is rebuilt on each call, so a caller that needs many
  // rounds does less work with ExpandRoundMultipliers.
  if (!RoundMultipliers || round < 1 || round > roundCount) return FixedQ32::One;
  const std::vector<FixedQ32> list = ExpandRoundMultipliers(roundCount);
  return list[static_cast<std::size_t>(round - 1)];
}

const FieldTable<IncomeModel>& GetFieldTable(std::type_identity<IncomeModel>) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const FieldTable<IncomeModel> table("IncomeModel", IncomeModelEntries());
  return table;
}

}  // namespace simulation
