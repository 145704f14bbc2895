// The command framework and the economy and special commands over the small sample level:
// what each accepts and refuses, what it books, records and raises, and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/command_result.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/model_exceptions.h"
#include "simulation/model/recorded_command.h"
#include "simulation/model/timed_object.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/sample_levels.h"
#include "testing/simulation/untouched.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;
using testing_support::R16;
using testing_support::StatisticsBytes;
using testing_support::Untouched;

constexpr uint64_t kCommandsSeed = 20240611;
constexpr int32_t kCommandsContractPrice = 1000;

const LevelConfig& CommandsConfig() {
  static const LevelConfig config = testing_support::LoadConfig("small");
  return config;
}

const LevelSetup& CommandsSetup() {
  static const LevelSetup setup = testing_support::LoadSetup("small", kCommandsSeed);
  return setup;
}

struct Options {
  bool recording = true;
  bool statistics = true;
  bool strict = false;
};

std::unique_ptr<LevelSimulation> Make(Options options = {},
                                      const LevelConfig& config = CommandsConfig()) {
  auto sim = LevelSimulation::Create(std::make_shared<const LevelConfig>(config),
                                     LevelDefinition::CreateDefault(), CommandsSetup(),
                                     options.recording, options.statistics, false);
  sim->LevelState().ContractPrice = kCommandsContractPrice;
  sim->SetIsStrict(options.strict);
  return sim;
}

// Runs one tick from tick - 1, skipping what lies before: enough to put the calendar at a
// later day for a command test.
void JumpToTick(LevelSimulation& sim, int32_t tick) {
  sim.LevelState().Tick = tick - 1;
  sim.Tick();
}

const std::vector<RecordedCommand>& Recorded(const LevelSimulation& sim) {
  return sim.Recorder()->Commands;
}

RecordedCommand NoArgs(int32_t tick, CommandType code) { return {tick, code, -1, {}}; }

TimedObject& AddWagon(LevelSimulation& sim, int32_t marketCode, int32_t first) {
  auto wagon = std::make_unique<TimedObject>(&sim, Q16(0));
  wagon->MarketCode = marketCode;
  wagon->Contents.First = Q32(first);
  auto& list = sim.LevelState().TimedObjects;
  list.push_back(std::move(wagon));
  return *list.back();
}

// --- recording ---

TEST(CommandFrameworkTest, RecordsWithTheTickOfTheLastCompletedTickInIssueOrder) {
  auto sim = Make();
  sim->TakeLoan();
  sim->AddMoney(FixedQ16::FromRaw(12345));
  sim->Tick();
  sim->Tick();
  sim->Tick();
  sim->AddMarketFirstContent(1, FixedQ16::FromRaw(-7));
  sim->ToggleFullDepth();
  const std::vector<RecordedCommand> expected = {
      NoArgs(0, CommandType::TakeLoan),
      {0, CommandType::AddMoney, -1, {12345}},
      {3, CommandType::AddMarket1FirstContent, -1, {-7}},
      NoArgs(3, CommandType::ToggleFullDepth),
  };
  EXPECT_EQ(Recorded(*sim), expected);
  EXPECT_EQ(sim->Recorder()->EndTick, 3);
}

TEST(CommandFrameworkTest, RecordingOffRecordsNothingAndChangesNothingElse) {
  auto recording = Make({.recording = true});
  auto silent = Make({.recording = false});
  ASSERT_EQ(silent->Recorder(), nullptr);
  for (LevelSimulation* sim : {recording.get(), silent.get()}) {
    sim->TakeLoan();
    sim->BuyNextTier();
    for (int i = 0; i < 20; ++i) sim->Tick();
    sim->AddMarketFirstContent(0, Q16(40));
    sim->AcceptMarketOffer(*sim->LevelState().Markets[1]);
    sim->ExtendLevelTime();
    sim->EndContractAtCurrentPeriod();
    for (int i = 0; i < 20; ++i) sim->Tick();
  }
  EXPECT_EQ(silent->Recorder(), nullptr);
  EXPECT_EQ(Recorded(*recording).size(), 6u);
  const auto& a = recording->LevelState();
  const auto& b = silent->LevelState();
  EXPECT_EQ(a.Money, b.Money);
  EXPECT_EQ(a.Debt, b.Debt);
  EXPECT_EQ(a.AccruedInterest, b.AccruedInterest);
  EXPECT_EQ(a.TierCounter, b.TierCounter);
  EXPECT_EQ(a.StoredPeriod, b.StoredPeriod);
  EXPECT_EQ(a.TimeExtension, b.TimeExtension);
  EXPECT_EQ(StatisticsBytes(*recording->Statistics()), StatisticsBytes(*silent->Statistics()));
}

TEST(CommandFrameworkTest, RecordCommandWithoutRecordingDoesNothing) {
  auto sim = Make({.recording = true});
  sim->SetIsRecording(false);
  sim->RecordCommand(300, 2, {1, 2});
  sim->RecordCommandNoTarget(50, {3});
  EXPECT_TRUE(Recorded(*sim).empty());
  sim->SetIsRecording(true);
  sim->RecordCommand(300, 2, {1, 2});
  sim->RecordCommandNoTarget(50, {3});
  const std::vector<RecordedCommand> expected = {{0, 300, 2, {1, 2}}, {0, 50, -1, {3}}};
  EXPECT_EQ(Recorded(*sim), expected);
}

// --- command 0 ---

struct ContractEvents {
  std::vector<std::string> order;
  std::vector<int32_t> storedPeriodAtChange;
  Subscription changed;
  Subscription shortened;
  explicit ContractEvents(LevelSimulation& sim) {
    changed = sim.StoredPeriodChanged.Subscribe([this, &sim](EventSender sender, const auto&) {
      EXPECT_EQ(sender, &sim);
      order.push_back("StoredPeriodChanged");
      storedPeriodAtChange.push_back(sim.LevelState().StoredPeriod);
    });
    shortened = sim.ContractShortened.Subscribe(
        [this](EventSender, const auto&) { order.push_back("ContractShortened"); });
  }
};

TEST(EndContractTest, InTheFirstPeriodShortensBooksTheRemainderAndTheFee) {
  auto sim = Make();
  ASSERT_EQ(sim->CurrentPeriodNumber(), 1);
  ASSERT_EQ(sim->LevelState().StoredPeriod, 2);
  EXPECT_EQ(sim->GetConfiguredPeriodCount(), 2);
  EXPECT_EQ(sim->GetPricePerPeriod(), Q16(500));
  EXPECT_EQ(sim->GetRemainingContractValue(), Q16(500).raw);
  ContractEvents events(*sim);

  sim->EndContractAtCurrentPeriod();
  EXPECT_EQ(sim->LevelState().StoredPeriod, 1);
  EXPECT_EQ(events.order, (std::vector<std::string>{"StoredPeriodChanged", "ContractShortened"}));
  // Raised before the contract changes.
  EXPECT_EQ(events.storedPeriodAtChange, std::vector<int32_t>{2});
  EXPECT_EQ(sim->Statistics()->PeriodCloseAmount, Q32(500));
  EXPECT_EQ(sim->Statistics()->PeriodCloseFee, Q32(-100));
  EXPECT_EQ(sim->LevelState().Money, Q32(1500));  // booked only
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(0, CommandType::EndContract)});
}

TEST(EndContractTest, ASecondCallInTheSamePeriodBooksTheRemainderAgainButNoFee) {
  auto sim = Make();
  sim->EndContractAtCurrentPeriod();
  sim->Statistics()->PeriodCloseAmount = Q32(7);
  sim->Statistics()->PeriodCloseFee = Q32(9);
  ContractEvents events(*sim);

  sim->EndContractAtCurrentPeriod();
  EXPECT_EQ(events.order, std::vector<std::string>{"ContractShortened"});
  EXPECT_EQ(sim->Statistics()->PeriodCloseAmount, Q32(500));
  EXPECT_EQ(sim->Statistics()->PeriodCloseFee, Q32(9));
  EXPECT_EQ(Recorded(*sim).size(), 2u);
}

TEST(EndContractTest, AtTheLastPeriodLeavesTheRemainderUntouched) {
  auto sim = Make();
  // Period 2 begins after 3 days of 40 s: tick 1920.
  JumpToTick(*sim, 1920);
  ASSERT_EQ(sim->CurrentPeriodNumber(), 2);
  EXPECT_EQ(sim->GetRemainingContractValue(), 0);
  sim->Statistics()->PeriodCloseAmount = Q32(7);
  ContractEvents events(*sim);

  sim->EndContractAtCurrentPeriod();
  EXPECT_EQ(events.order, std::vector<std::string>{"ContractShortened"});
  EXPECT_EQ(sim->LevelState().StoredPeriod, 2);
  EXPECT_EQ(sim->Statistics()->PeriodCloseAmount, Q32(7));
  EXPECT_EQ(sim->Statistics()->PeriodCloseFee, FixedQ32::Zero);
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(1920, CommandType::EndContract)});
}

TEST(EndContractTest, WithoutStatisticsOnlyTheContractChanges) {
  auto sim = Make({.statistics = false});
  sim->EndContractAtCurrentPeriod();
  EXPECT_EQ(sim->LevelState().StoredPeriod, 1);
}

TEST(EndContractTest, NeverContractsBeyondTheConfiguredPeriods) {
  // A level duration that is no whole number of days: the truncated day length puts the last
  // fraction of a day past the configured days. A contract of a period beyond the calendar would
  // make every later end check fail.
  LevelConfig config = CommandsConfig();
  const int32_t lastTickTime = 3841 * config.SecondsPerTick.raw;
  config.LevelDuration = FixedQ16::FromRaw(lastTickTime + 1);
  auto sim = Make({}, config);
  ASSERT_TRUE(sim->ExtendLevelTime());  // so that the level still runs there
  JumpToTick(*sim, 3841);
  ASSERT_FALSE(sim->LevelState().IsFinished);
  ASSERT_GT(sim->Time(), sim->GetPeriodsLength(2));

  sim->EndContractAtCurrentPeriod();
  EXPECT_EQ(sim->LevelState().StoredPeriod, 2);
  EXPECT_NO_THROW(sim->Tick());
  EXPECT_NO_THROW(sim->IsInOvertime());
}

// --- command 1 ---

TEST(BeginEndingTest, SetsUpTheShortEndingOnceAndRecordsOnce) {
  auto sim = Make();
  JumpToTick(*sim, 100);
  int started = 0;
  auto subscription = sim->EndingStarted.Subscribe([&](EventSender, const auto&) { ++started; });
  sim->BeginEnding();
  EXPECT_TRUE(sim->IsEndingRequested());
  EXPECT_TRUE(sim->IsEndingSetUp());
  const FixedQ16 length =
      FixedQ16::Mul(CommandsConfig().EndingWindow, CommandsConfig().RequestedEndingFactor);
  EXPECT_EQ(sim->EndingLength(), length);
  EXPECT_EQ(sim->EndTime(), sim->Time() + length);
  EXPECT_EQ(started, 1);

  sim->BeginEnding();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(100, CommandType::BeginEnding)});
}

// --- command 2 ---

TEST(TakeLoanTest, LimitIsOneHundredLoans) {
  const FixedQ32 loan = FixedQ32::FromQ16(CommandsConfig().LoanAmount);
  struct Case {
    const char* name;
    int32_t loansHeld;
    bool accepted;
  };
  const Case cases[] = {{"no debt", 0, true}, {"99 loans", 99, true}, {"100 loans", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool strict : {false, true}) {
      SCOPED_TRACE(strict ? "strict" : "lenient");
      auto sim = Make({.strict = strict});
      auto& state = sim->LevelState();
      state.Debt = loan * c.loansHeld;
      state.AccruedInterest = Q32(3);
      int taken = 0;
      auto subscription = sim->LoanTaken.Subscribe([&](EventSender, const auto&) { ++taken; });
      EXPECT_EQ(sim->CanTakeLoan(), c.accepted);
      EXPECT_EQ(sim->CanTakeLoans(1), c.accepted);
      if (!c.accepted && strict) {
        EXPECT_THROW(sim->TakeLoan(), LevelModelException);
      } else {
        sim->TakeLoan();
      }
      const int32_t held = c.accepted ? c.loansHeld + 1 : c.loansHeld;
      EXPECT_EQ(state.Debt, loan * held);
      EXPECT_EQ(state.Money, Q32(1500) + (c.accepted ? loan : FixedQ32::Zero));
      EXPECT_EQ(sim->GetDebtWithInterest(), loan * held + Q32(3));
      EXPECT_EQ(taken, c.accepted ? 1 : 0);
      EXPECT_EQ(sim->Statistics()->DebtTotal, c.accepted ? loan * held : FixedQ32::Zero);
      EXPECT_EQ(Recorded(*sim).size(), c.accepted ? 1u : 0u);
    }
  }
}

// --- the money's range ---

// A sum of money, debt, interest or statistics that would leave the FixedQ32 range stops the
// level with AmountOverflowException; a command that would make one changes nothing first.
TEST(MoneyRangeTest, ASumThatWouldLeaveTheRangeThrowsInsteadOfWrapping) {
  const FixedQ32 top = FixedQ32::MaxValue - Q32(100);
  const struct {
    const char* name;
    std::function<void(LevelSimulation&)> prepare;
    std::function<void(LevelSimulation&)> act;
    bool command;  // changes nothing when it throws
  } cases[] = {
      {"a loan", [&](LevelSimulation& s) { s.LevelState().Money = top; },
       [](LevelSimulation& s) { s.TakeLoan(); }, true},
      {"debug money", [&](LevelSimulation& s) { s.LevelState().Money = top; },
       [](LevelSimulation& s) { s.AddMoney(Q16(101)); }, true},
      {"an offer",
       [&](LevelSimulation& s) {
         s.Tick();  // the period's offer opens
         s.LevelState().Money = top;
       },
       [](LevelSimulation& s) { s.AcceptMarketOffer(*s.LevelState().Markets[0]); }, true},
      {"debug money below the range",
       [](LevelSimulation& s) { s.LevelState().Money = FixedQ32::FromRaw(INT64_MIN) + Q32(10); },
       [](LevelSimulation& s) { s.AddMoney(Q16(-11)); }, true},
      {"sales",
       [&](LevelSimulation& s) {
         s.LevelState().Money = top;
         s.LevelState().Markets[0]->Delivered.First = Q32(1000);
       },
       [](LevelSimulation& s) { s.Tick(); }, false},
      {"the interest",
       [](LevelSimulation& s) {
         s.LevelState().Debt = Q32(1000);
         s.LevelState().AccruedInterest = FixedQ32::MaxValue;
       },
       [](LevelSimulation& s) { s.Tick(); }, false},
      {"the profit",
       [](LevelSimulation& s) {
         s.Statistics()->RevenueByMarket = {FixedQ32::MaxValue - Q32(1), Q32(2)};
       },
       [](LevelSimulation& s) { static_cast<void>(s.Statistics()->ComputeProfit()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sim = Make();
    c.prepare(*sim);
    const Untouched before = Untouched::Of(*sim);
    const FixedQ32 money = sim->LevelState().Money;
    EXPECT_THROW(c.act(*sim), AmountOverflowException);
    if (c.command) {
      EXPECT_EQ(Untouched::Of(*sim), before);
      EXPECT_EQ(sim->LevelState().Money, money);
    }
  }
}

TEST(TakeLoanTest, CanTakeLoansCountsTheLoansStillAllowed) {
  auto sim = Make();
  sim->LevelState().Debt = FixedQ32::FromQ16(CommandsConfig().LoanAmount) * 97;
  EXPECT_TRUE(sim->CanTakeLoans(0));
  EXPECT_TRUE(sim->CanTakeLoans(3));
  EXPECT_FALSE(sim->CanTakeLoans(4));
}

// --- command 155 ---

TEST(BuyNextTierTest, PaysBooksTwiceRecordsAndRaises) {
  auto sim = Make();
  JumpToTick(*sim, 1000);  // day 1
  ASSERT_EQ(sim->DayIndex(), 1);
  EXPECT_EQ(sim->GetTierLimit(), 1);
  EXPECT_EQ(sim->GetNextTierCost(), Q16(300));
  EXPECT_TRUE(sim->CanAffordNextTier());
  std::vector<FixedQ32> costs;
  auto subscription = sim->TierBought.Subscribe([&](EventSender, const TierBoughtEventArgs& a) {
    EXPECT_EQ(sim->LevelState().TierCounter, 1);
    costs.push_back(a.Cost);
  });
  const FixedQ32 money = sim->LevelState().Money;

  EXPECT_EQ(sim->BuyNextTier(), CommandResult::Accept(Q32(300)));
  EXPECT_EQ(sim->LevelState().TierCounter, 1);
  EXPECT_EQ(sim->LevelState().Money, money - Q32(300));
  EXPECT_EQ(costs, std::vector<FixedQ32>{Q32(300)});
  EXPECT_EQ(sim->Statistics()->TierSpendingByLevel.at(0), Q32(300));
  EXPECT_EQ(sim->Statistics()->SpendingByPeriod.at(1), Q32(300));
  EXPECT_EQ(sim->Statistics()->SpendingByPeriod.at(0), FixedQ32::Zero);
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(1000, CommandType::BuyNextTier)});
  // The cost stays at the last entry once the tiers are bought.
  EXPECT_EQ(sim->GetNextTierCost(), Q16(300));
  EXPECT_TRUE(sim->IsTierLimitReached());
}

TEST(BuyNextTierTest, Refusals) {
  LevelConfig noTiers = CommandsConfig();
  noTiers.TierPrices.clear();
  struct Case {
    const char* name;
    const LevelConfig* config;
    int32_t tierCounter;
    int32_t money;
    bool throwsWhenStrict;
  };
  const Case cases[] = {
      {"at the tier limit", &CommandsConfig(), 1, 5000, false},
      {"no tiers configured, no money", &noTiers, 0, 0, false},
      {"not enough money", &CommandsConfig(), 0, 299, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool strict : {false, true}) {
      SCOPED_TRACE(strict ? "strict" : "lenient");
      auto sim = Make({.strict = strict}, *c.config);
      sim->LevelState().TierCounter = c.tierCounter;
      sim->LevelState().Money = Q32(c.money);
      int bought = 0;
      auto subscription = sim->TierBought.Subscribe([&](EventSender, const auto&) { ++bought; });
      if (strict && c.throwsWhenStrict) {
        EXPECT_THROW(sim->BuyNextTier(), InvalidCommandException);
      } else {
        EXPECT_FALSE(sim->BuyNextTier());
      }
      EXPECT_EQ(sim->LevelState().TierCounter, c.tierCounter);
      EXPECT_EQ(sim->LevelState().Money, Q32(c.money));
      EXPECT_EQ(bought, 0);
      EXPECT_TRUE(Recorded(*sim).empty());
      EXPECT_EQ(sim->Statistics()->SpendingByPeriod.at(0), FixedQ32::Zero);
    }
  }
  auto sim = Make({}, noTiers);
  EXPECT_EQ(sim->GetNextTierCost(), FixedQ16::Zero);
  EXPECT_EQ(sim->GetTierLimit(), 0);
  EXPECT_TRUE(sim->IsTierLimitReached());
}

// --- command 600 ---

TEST(ExtendLevelTimeTest, WorksOncePerLevel) {
  auto sim = Make();
  auto& state = sim->LevelState();
  ASSERT_EQ(state.ExtensionsLeft, 1);
  int used = 0;
  auto subscription = sim->ExtensionUsed.Subscribe([&](EventSender, const auto&) { ++used; });

  EXPECT_EQ(sim->ExtendLevelTime(), CommandResult::Accept());
  EXPECT_TRUE(state.ExtensionInUse);
  EXPECT_EQ(state.ExtensionsLeft, 0);
  EXPECT_EQ(state.TimeExtension, FixedQ16::Mul(CommandsConfig().ExtensionDays, sim->DayLength()));
  EXPECT_EQ(state.TimeExtension, Q16(40));
  EXPECT_EQ(used, 1);

  state.ExtensionsLeft = 5;  // a found item gives another one, yet the level took its one
  EXPECT_EQ(sim->ExtendLevelTime().Refusal(), CommandRefusal::AlreadyExtended);
  EXPECT_EQ(state.ExtensionsLeft, 5);
  EXPECT_EQ(state.TimeExtension, Q16(40));
  EXPECT_EQ(used, 1);
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(0, CommandType::ExtendTime)});
}

TEST(ExtendLevelTimeTest, NoExtensionLeftIsRefused) {
  auto sim = Make({.strict = true});
  sim->LevelState().ExtensionsLeft = 0;
  EXPECT_EQ(sim->ExtendLevelTime().Refusal(), CommandRefusal::NoExtensionLeft);
  EXPECT_FALSE(sim->LevelState().ExtensionInUse);
  EXPECT_TRUE(Recorded(*sim).empty());
}

TEST(ExtendLevelTimeTest, OvertimeLiesStrictlyBetweenTheContractAndTheExtension) {
  auto sim = Make();
  ASSERT_TRUE(sim->ExtendLevelTime());
  // The contract ends at 240 s (tick 3840), the extension adds 40 s (640 ticks).
  const struct {
    int32_t tick;
    bool overtime;
  } cases[] = {{0, false}, {3840, false}, {3841, true}, {4479, true}, {4480, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    sim->LevelState().Tick = c.tick;
    EXPECT_EQ(sim->IsInOvertime(), c.overtime);
  }
}

// --- commands 610 and 611 ---

TEST(AcceptMarketOfferTest, PaysTheOfferOnceAtTheChosenMarket) {
  for (int32_t chosen : {0, 1}) {
    SCOPED_TRACE(chosen);
    auto sim = Make();
    auto& markets = sim->LevelState().Markets;
    ASSERT_EQ(sim->OfferAmount(), 300);
    std::vector<FixedQ16> amounts;
    auto subscription = sim->OfferAccepted.Subscribe([&](EventSender, const MarketEventArgs& a) {
      EXPECT_EQ(a.Market, markets[chosen].get());
      EXPECT_TRUE(a.Market->OfferAccepted);
      amounts.push_back(a.Amount);
    });

    sim->AcceptMarketOffer(*markets[chosen]);
    EXPECT_EQ(sim->LevelState().Money, Q32(1800));
    EXPECT_TRUE(markets[chosen]->OfferAccepted);
    EXPECT_EQ(sim->Statistics()->OfferIncomeByMarket.at(chosen), Q32(300));
    EXPECT_EQ(amounts, std::vector<FixedQ16>{Q16(300)});
    const auto code = chosen == 0 ? CommandType::AcceptOffer0 : CommandType::AcceptOffer1;
    EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(0, code)});

    // Either market's offer is refused from now on.
    sim->SetIsStrict(true);
    sim->AcceptMarketOffer(*markets[1 - chosen]);
    sim->AcceptMarketOffer(*markets[chosen]);
    EXPECT_FALSE(markets[1 - chosen]->OfferAccepted);
    EXPECT_EQ(sim->LevelState().Money, Q32(1800));
    EXPECT_EQ(sim->Statistics()->OfferIncomeByMarket.at(1 - chosen), FixedQ32::Zero);
    EXPECT_EQ(amounts.size(), 1u);
    EXPECT_EQ(Recorded(*sim).size(), 1u);
  }
}

TEST(AcceptMarketOfferTest, NoOfferDoesNothing) {
  LevelConfig config = CommandsConfig();
  config.OfferStartAmount = 0;
  auto sim = Make({.strict = true}, config);
  ASSERT_EQ(sim->OfferAmount(), 0);
  AddWagon(*sim, 2, 10);
  sim->AcceptMarketOffer(*sim->LevelState().Markets[0]);
  EXPECT_FALSE(sim->LevelState().Markets[0]->OfferAccepted);
  EXPECT_EQ(sim->LevelState().Money, Q32(1500));
  EXPECT_EQ(sim->LevelState().TimedObjects[0]->MarketCode, 2);
  EXPECT_TRUE(Recorded(*sim).empty());
}

TEST(AcceptMarketOfferTest, CallsBackTheOtherMarketsWagonsWithoutQueueingThem) {
  auto sim = Make();
  auto& markets = sim->LevelState().Markets;
  TimedObject& toOther1 = AddWagon(*sim, 2, 40);
  TimedObject& toChosen = AddWagon(*sim, 1, 10);
  TimedObject& free = AddWagon(*sim, 0, 0);
  TimedObject& toOther2 = AddWagon(*sim, 2, 5);
  toOther1.HasTarget = true;
  std::vector<TimedObject*> routed;
  std::vector<std::string> order;
  auto r = sim->TimedObjectRouted.Subscribe([&](EventSender, const TimedObjectEventArgs& a) {
    routed.push_back(a.Wagon);
    order.push_back("routed");
  });
  auto o =
      sim->OfferAccepted.Subscribe([&](EventSender, const auto&) { order.push_back("accepted"); });

  sim->AcceptMarketOffer(*markets[0]);
  // The emptiest first, each call choosing anew.
  EXPECT_EQ(routed, (std::vector<TimedObject*>{&toOther2, &toOther1}));
  EXPECT_EQ(order, (std::vector<std::string>{"routed", "routed", "accepted"}));
  EXPECT_EQ(toOther1.MarketCode, 0);
  EXPECT_FALSE(toOther1.HasTarget);
  EXPECT_EQ(toOther2.MarketCode, 0);
  EXPECT_EQ(toChosen.MarketCode, 1);
  EXPECT_EQ(free.MarketCode, 0);
  EXPECT_TRUE(sim->QueuedMarketActions().empty());
  EXPECT_EQ(Recorded(*sim), std::vector<RecordedCommand>{NoArgs(0, CommandType::AcceptOffer0)});
}

// --- commands 900 to 905 ---

TEST(DebugCommandsTest, AddMoneyAddsTheWidenedAmount) {
  auto sim = Make();
  sim->AddMoney(FixedQ16::FromRaw(-98304));  // -1.5
  EXPECT_EQ(sim->LevelState().Money, Q32(1500) - FixedQ32::FromRaw(int64_t{3} << 31));
  EXPECT_EQ(Recorded(*sim),
            (std::vector<RecordedCommand>{{0, CommandType::AddMoney, -1, {-98304}}}));
}

TEST(DebugCommandsTest, MarketContentGoesToOneComponentOfOneMarket) {
  struct Case {
    CommandType code;
    int32_t market;
    bool first;
  };
  const Case cases[] = {{CommandType::AddMarket0FirstContent, 0, true},
                        {CommandType::AddMarket1FirstContent, 1, true},
                        {CommandType::AddMarket0SecondContent, 0, false},
                        {CommandType::AddMarket1SecondContent, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CommandTypeName(c.code));
    auto sim = Make();
    auto& markets = sim->LevelState().Markets;
    markets[c.market]->Delivered = {Q32(1), Q32(2)};
    if (c.first) {
      sim->AddMarketFirstContent(c.market, Q16(10));
    } else {
      sim->AddMarketSecondContent(c.market, Q16(10));
    }
    EXPECT_EQ(markets[c.market]->Delivered.First, Q32(c.first ? 11 : 1));
    EXPECT_EQ(markets[c.market]->Delivered.Second, Q32(c.first ? 2 : 12));
    EXPECT_EQ(markets[1 - c.market]->Delivered.First, FixedQ32::Zero);
    EXPECT_EQ(markets[1 - c.market]->Delivered.Second, FixedQ32::Zero);
    EXPECT_EQ(Recorded(*sim), (std::vector<RecordedCommand>{{0, c.code, -1, {Q16(10).raw}}}));
  }
}

TEST(DebugCommandsTest, MarketIndexOutsideTheListIsARangeErrorAndRecordsNothing) {
  auto sim = Make();
  EXPECT_THROW(sim->AddMarketFirstContent(2, Q16(1)), std::out_of_range);
  EXPECT_THROW(sim->AddMarketSecondContent(-1, Q16(1)), std::out_of_range);
  EXPECT_TRUE(Recorded(*sim).empty());
}

TEST(DebugCommandsTest, ToggleFullDepthTwice) {
  auto sim = Make();
  auto& state = sim->LevelState();
  const FixedQ16 start = state.DepthLimit;
  ASSERT_LT(start, CommandsConfig().Depth);
  sim->ToggleFullDepth();
  EXPECT_TRUE(sim->IsFullDepthOverride());
  EXPECT_EQ(state.DepthLimit, CommandsConfig().Depth);
  sim->ToggleFullDepth();
  EXPECT_FALSE(sim->IsFullDepthOverride());
  EXPECT_EQ(state.DepthLimit, CommandsConfig().Depth);  // left to the next tick
  sim->Tick();
  EXPECT_LT(state.DepthLimit, CommandsConfig().Depth);
  EXPECT_EQ(Recorded(*sim),
            (std::vector<RecordedCommand>{NoArgs(0, CommandType::ToggleFullDepth),
                                          NoArgs(0, CommandType::ToggleFullDepth)}));
}

// --- refusals of every command ---

// A storage attachment at x = 0 (index 0, its root node 2 after the two inlets); its root.
LevelNode& AttachmentWithRoot(LevelSimulation& sim) {
  if (sim.LevelState().StorageAttachments.empty()) {
    EXPECT_TRUE(sim.PlaceStorageAttachment(FixedQ16::Zero));
  }
  return *sim.LevelState().StorageAttachments[0]->RootNode();
}

// Joining offered at 100, for depots of level 1 within 60.
void WithJoins(LevelConfig& config) { config.DepotJoinPrice = Q16(100); }

// Depots 0 and 1 at x 0 and `apart` (+ `more`), raised to `level`.
void TwoDepots(LevelSimulation& sim, int32_t apart, int32_t level, FixedQ16 more = {}) {
  EXPECT_TRUE(sim.PlaceDepot(Q16(0)));
  EXPECT_TRUE(sim.PlaceDepot(Q16(apart) + more));
  for (const auto& depot : sim.LevelState().Depots) {
    for (int32_t i = 0; i < level; ++i) EXPECT_TRUE(sim.UpgradeDepot(*depot));
  }
}

TEST(CommandRefusalTest, EveryCommandOfTheManifestRefusesWithItsReasonAndChangesNothing) {
  struct Case {
    const char* name;
    RecordedCommand command;
    std::function<void(LevelConfig&)> configure;
    std::function<void(LevelSimulation&)> arrange;
    CommandRefusal reason;
    // In strict mode: returns the refusal, or throws one of the two types naming the command
    // and the reason.
    // ThrowsAlways: a general error (neither type) in both modes.
    enum { Returns, ThrowsInvalidCommand, ThrowsLevelModel, ThrowsAlways } strict;
  };
  const auto loans = [](LevelSimulation& sim, int32_t count) {
    sim.LevelState().Debt = FixedQ32::FromQ16(sim.Config().LoanAmount) * count;
  };
  const std::vector<Case> cases = {
      {"a second ending", NoArgs(0, CommandType::BeginEnding), nullptr,
       [](LevelSimulation& sim) { sim.BeginEnding(); }, CommandRefusal::EndingAlreadyBegun,
       Case::Returns},
      {"the hundred-and-first loan", NoArgs(0, CommandType::TakeLoan), nullptr,
       [&](LevelSimulation& sim) { loans(sim, 100); }, CommandRefusal::LoanLimitReached,
       Case::ThrowsLevelModel},
      {"a tier beyond the last", NoArgs(0, CommandType::BuyNextTier), nullptr,
       [](LevelSimulation& sim) { sim.LevelState().TierCounter = 1; },
       CommandRefusal::TierLimitReached, Case::Returns},
      {"a tier without the money", NoArgs(0, CommandType::BuyNextTier), nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(299); },
       CommandRefusal::NotEnoughMoney, Case::ThrowsInvalidCommand},
      {"an extension with none left", NoArgs(0, CommandType::ExtendTime), nullptr,
       [](LevelSimulation& sim) { sim.LevelState().ExtensionsLeft = 0; },
       CommandRefusal::NoExtensionLeft, Case::Returns},
      {"a second extension with one left", NoArgs(0, CommandType::ExtendTime), nullptr,
       [](LevelSimulation& sim) {
         sim.ExtendLevelTime();
         sim.LevelState().ExtensionsLeft = 1;
       },
       CommandRefusal::AlreadyExtended, Case::Returns},
      {"an offer of 0", NoArgs(0, CommandType::AcceptOffer0),
       [](LevelConfig& config) { config.OfferStartAmount = 0; }, nullptr,
       CommandRefusal::NoOfferOpen, Case::Returns},
      {"a second offer", NoArgs(0, CommandType::AcceptOffer1), nullptr,
       [](LevelSimulation& sim) { sim.AcceptMarketOffer(*sim.LevelState().Markets[0]); },
       CommandRefusal::OfferAlreadyAccepted, Case::Returns},
      // The pipe network's commands (their own tests cover every refusal).
      {"an attachment without the money",
       {0, CommandType::PlaceStorageAttachment, -1, {0}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(199); },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      {"an attachment beside a market",
       {0, CommandType::PlaceStorageAttachment, -1, {Q16(-165).raw}},
       nullptr,
       nullptr,
       CommandRefusal::PositionTaken,
       Case::Returns},
      {"an unlock of a network that digs rock",
       {0, CommandType::UnlockStorageAttachment, 0, {}},
       nullptr,
       [](LevelSimulation& sim) { AttachmentWithRoot(sim).CanDigRock = true; },
       CommandRefusal::RockAlreadyUnlocked,
       Case::Returns},
      {"an attachment upgrade beyond the last",
       {0, CommandType::UpgradeStorageAttachment, 0, {}},
       nullptr,
       [](LevelSimulation& sim) { AttachmentWithRoot(sim).Level = 2; },
       CommandRefusal::AttachmentAtTopLevel,
       Case::Returns},
      {"a link from a full node",
       {0, CommandType::BuildLink, 2, {0, Q16(40).raw}},
       [](LevelConfig& config) { config.MaxLinksPerNode = Q16(1); },
       [](LevelSimulation& sim) { AttachmentWithRoot(sim); },
       CommandRefusal::NodeFull,
       Case::ThrowsLevelModel},
      {"an upgrade of a link not dug yet",
       {0, CommandType::UpgradeLink, 0, {}},
       nullptr,
       [](LevelSimulation& sim) {
         sim.BuildLinkFromNode(AttachmentWithRoot(sim), FixedVector2(Q16(0), Q16(40)));
       },
       CommandRefusal::LinkNotDug,
       Case::Returns},
      {"a node option where the level has none",
       {0, CommandType::ToggleNodeOption, 0, {}},
       nullptr,
       nullptr,
       CommandRefusal::NodeOptionDisabled,
       Case::Returns},
      // The surface placements.
      {"a walker without the money",
       {0, CommandType::PlaceWalker, -1, {0}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(79); },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      // Tested before the payment: a walker that cannot stand there is not paid for.
      {"a walker beside a market",
       {0, CommandType::PlaceWalker, -1, {Q16(150).raw}},
       nullptr,
       nullptr,
       CommandRefusal::NoWalkerPosition,
       Case::ThrowsInvalidCommand},
      {"a reveal timer without the money",
       {0, CommandType::PlaceRevealTimer, -1, {0, Q16(40).raw, 0}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(39); },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      {"a scanner without the money",
       {0, CommandType::PlaceMovingObject, -1, {0, Q16(40).raw}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(119); },
       CommandRefusal::NotEnoughMoney,
       Case::Returns},
      {"a scanner beside the level",
       {0, CommandType::PlaceMovingObject, -1, {Q16(201).raw, Q16(40).raw}},
       nullptr,
       nullptr,
       CommandRefusal::PointOutsideLevel,
       Case::Returns},
      // Wagons and market actions.
      {"a wagon without the money",
       {0, CommandType::PlaceTimedObject, -1, {0}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(149); },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      {"a wagon closer than half the inset to a market",
       {0, CommandType::PlaceTimedObject, -1, {(Q16(155) + R16(1)).raw}},
       nullptr,
       nullptr,
       CommandRefusal::PositionTaken,
       Case::Returns},
      {"a wagon beyond the limit",
       {0, CommandType::PlaceTimedObject, -1, {0}},
       nullptr,
       [](LevelSimulation& sim) {
         for (int i = 0; i < 4; ++i) EXPECT_TRUE(sim.PlaceTimedObject(Q16(10 * i)));
       },
       CommandRefusal::WagonLimitReached,
       Case::Returns},
      {"a send without a wagon", NoArgs(0, CommandType::SendToMarket0), nullptr, nullptr,
       CommandRefusal::NoWagonToRoute, Case::Returns},
      {"a call-back without an assigned wagon", NoArgs(0, CommandType::CallBackFromMarket1),
       nullptr,
       [](LevelSimulation& sim) {
         sim.PlaceTimedObject(Q16(0));
         sim.QueueMarketAction(*sim.LevelState().Markets[0], LevelSimulation::MarketSendMode);
       },
       CommandRefusal::NoWagonToRoute, Case::Returns},
      {"a third distinct market action in a tick", NoArgs(0, CommandType::CallBackFromMarket0),
       nullptr,
       [](LevelSimulation& sim) {
         sim.PlaceTimedObject(Q16(0));
         sim.PlaceTimedObject(Q16(40));
         auto& markets = sim.LevelState().Markets;
         sim.QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode);
         sim.QueueMarketAction(*markets[1], LevelSimulation::MarketSendMode);
       },
       CommandRefusal::MarketActionsFull, Case::ThrowsAlways},
      {"a send after an offer at the other market", NoArgs(0, CommandType::SendToMarket1), nullptr,
       [](LevelSimulation& sim) {
         sim.PlaceTimedObject(Q16(0));
         sim.AcceptMarketOffer(*sim.LevelState().Markets[0]);
       },
       CommandRefusal::MarketActionsStopped, Case::Returns},
      // Depots.
      {"a depot without the money",
       {0, CommandType::PlaceDepot, -1, {0}},
       nullptr,
       [](LevelSimulation& sim) { sim.LevelState().Money = Q32(149); },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      {"a depot one raw unit too close to another",
       {0, CommandType::PlaceDepot, -1, {(Q16(32) - R16(1)).raw}},
       nullptr,
       [](LevelSimulation& sim) { EXPECT_TRUE(sim.PlaceDepot(Q16(0))); },
       CommandRefusal::PositionTaken,
       Case::Returns},
      {"a depot upgrade beyond the last level",
       {0, CommandType::UpgradeDepot, 0, {}},
       nullptr,
       [](LevelSimulation& sim) {
         sim.PlaceDepot(Q16(0));
         EXPECT_TRUE(sim.UpgradeDepot(*sim.LevelState().Depots[0]));
       },
       CommandRefusal::DepotAtTopLevel,
       Case::Returns},
      {"a depot upgrade without the money",
       {0, CommandType::UpgradeDepot, 0, {}},
       nullptr,
       [](LevelSimulation& sim) {
         sim.PlaceDepot(Q16(0));
         sim.LevelState().Money = Q32(199);
       },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
      {"a join where the level offers none",
       {0, CommandType::JoinDepots, 0, {Q16(1).raw}},
       nullptr,
       [](LevelSimulation& sim) { TwoDepots(sim, 40, 1); },
       CommandRefusal::JoinNotOffered,
       Case::Returns},
      {"a depot joined with itself",
       {0, CommandType::JoinDepots, 0, {Q16(0).raw}},
       WithJoins,
       [](LevelSimulation& sim) { TwoDepots(sim, 40, 1); },
       CommandRefusal::JoinWithItself,
       Case::Returns},
      {"a depot joined twice",
       {0, CommandType::JoinDepots, 2, {Q16(0).raw}},
       WithJoins,
       [](LevelSimulation& sim) {
         TwoDepots(sim, 40, 1);
         EXPECT_TRUE(sim.PlaceDepot(Q16(-40)));
         auto& depots = sim.LevelState().Depots;
         EXPECT_TRUE(sim.UpgradeDepot(*depots[2]));
         EXPECT_TRUE(sim.JoinDepots(*depots[0], *depots[1]));
       },
       CommandRefusal::DepotAlreadyJoined,
       Case::Returns},
      {"a join of depots below the level",
       {0, CommandType::JoinDepots, 0, {Q16(1).raw}},
       WithJoins,
       [](LevelSimulation& sim) { TwoDepots(sim, 40, 0); },
       CommandRefusal::DepotLevelTooLow,
       Case::Returns},
      {"a join of depots a raw unit too far apart",
       {0, CommandType::JoinDepots, 0, {Q16(1).raw}},
       WithJoins,
       [](LevelSimulation& sim) { TwoDepots(sim, 60, 1, R16(1)); },
       CommandRefusal::DepotsTooFarApart,
       Case::Returns},
      {"a join without the money",
       {0, CommandType::JoinDepots, 0, {Q16(1).raw}},
       WithJoins,
       [](LevelSimulation& sim) {
         TwoDepots(sim, 40, 1);
         sim.LevelState().Money = Q32(99);
       },
       CommandRefusal::NotEnoughMoney,
       Case::ThrowsInvalidCommand},
  };
  // The commands whose rules have no refusal.
  const std::vector<CommandType> neverRefused = {
      CommandType::EndContract,
      CommandType::PlaceAreaMarker,
      CommandType::AddMoney,
      CommandType::AddMarket0FirstContent,
      CommandType::AddMarket1FirstContent,
      CommandType::AddMarket0SecondContent,
      CommandType::AddMarket1SecondContent,
      CommandType::ToggleFullDepth,
      // Replays the actions a tick performed; each finds its wagon anew.
      CommandType::MarketActions,
  };
  for (const CommandInfo& info : AllCommands()) {
    if (!info.IsBuilt) continue;
    SCOPED_TRACE(info.Name);
    const bool hasCase = std::any_of(cases.begin(), cases.end(),
                                     [&](const Case& c) { return c.command.Code == info.Code; });
    const bool refusesNever = std::find(neverRefused.begin(), neverRefused.end(),
                                        static_cast<CommandType>(info.Code)) != neverRefused.end();
    EXPECT_NE(hasCase, refusesNever) << "a built command needs a refusal case here, or a place "
                                        "among the commands that are never refused";
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool strict : {false, true}) {
      SCOPED_TRACE(strict ? "strict" : "lenient");
      LevelConfig config = CommandsConfig();
      if (c.configure) c.configure(config);
      auto sim = Make({.strict = strict}, config);
      for (int i = 0; i < 30; ++i) sim->Tick();  // a level under way, with statistics taken
      if (c.arrange) c.arrange(*sim);
      const Untouched before = Untouched::Of(*sim);
      int events = 0;
      std::vector<Subscription> subscriptions;
      const auto count = [&events](EventSender, const auto&) { ++events; };
      subscriptions.push_back(sim->LoanTaken.Subscribe(count));
      subscriptions.push_back(sim->TierBought.Subscribe(count));
      subscriptions.push_back(sim->ExtensionUsed.Subscribe(count));
      subscriptions.push_back(sim->OfferAccepted.Subscribe(count));
      subscriptions.push_back(sim->EndingStarted.Subscribe(count));
      subscriptions.push_back(sim->TimedObjectRouted.Subscribe(count));
      subscriptions.push_back(sim->MoneySpent.Subscribe(count));
      subscriptions.push_back(sim->WalkerCreated.Subscribe(count));
      subscriptions.push_back(sim->WalkerBought.Subscribe(count));
      subscriptions.push_back(sim->RevealTimerCreated.Subscribe(count));
      subscriptions.push_back(sim->RevealTimerBought.Subscribe(count));
      subscriptions.push_back(sim->MovingObjectCreated.Subscribe(count));
      subscriptions.push_back(sim->MovingObjectBought.Subscribe(count));
      subscriptions.push_back(sim->TimedObjectCreated.Subscribe(count));
      subscriptions.push_back(sim->TimedObjectBought.Subscribe(count));
      subscriptions.push_back(sim->DepotCreated.Subscribe(count));
      subscriptions.push_back(sim->DepotBought.Subscribe(count));
      subscriptions.push_back(sim->DepotsJoined.Subscribe(count));
      for (const auto& depot : sim->LevelState().Depots) {
        subscriptions.push_back(depot->Upgraded.Subscribe(count));
        subscriptions.push_back(depot->Joined.Subscribe(count));
      }

      if ((strict && c.strict != Case::Returns) || c.strict == Case::ThrowsAlways) {
        try {
          CommandReplayer::ApplyCommand(*sim, c.command);
          ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
          const bool levelModel = dynamic_cast<const LevelModelException*>(&e) != nullptr;
          const bool invalidCommand = dynamic_cast<const InvalidCommandException*>(&e) != nullptr;
          EXPECT_EQ(levelModel, c.strict == Case::ThrowsLevelModel);
          EXPECT_EQ(invalidCommand, c.strict == Case::ThrowsInvalidCommand);
          EXPECT_EQ(std::string(e.what()), CommandTypeName(c.command.Code) + " refused: " +
                                               std::string(CommandRefusalText(c.reason)));
        }
      } else {
        const CommandResult result = CommandReplayer::ApplyCommand(*sim, c.command);
        EXPECT_FALSE(result.Accepted());
        EXPECT_EQ(result.Refusal(), c.reason);
        EXPECT_EQ(result.Cost(), FixedQ32::Zero);
      }
      const Untouched after = Untouched::Of(*sim);
      EXPECT_EQ(after.digest, before.digest) << "the level's state changed";
      EXPECT_TRUE(after.statistics == before.statistics) << "the statistics changed";
      EXPECT_EQ(after.recorded, before.recorded);
      EXPECT_EQ(events, 0);
    }
  }
}

// --- not commands ---

TEST(CommandQueriesTest, MarketIds) {
  const int32_t idOfIndex[][2] = {{0, 1}, {1, 2}, {2, 3}, {-1, 3}};
  for (const auto& [index, id] : idOfIndex) EXPECT_EQ(LevelSimulation::MarketIdOfIndex(index), id);
  const int32_t other[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {-5, 3}};
  for (const auto& [code, id] : other) EXPECT_EQ(LevelSimulation::OtherMarketId(code), id);
}

TEST(CommandQueriesTest, ResetTickCounterRecordsNothing) {
  auto sim = Make();
  sim->Tick();
  sim->Tick();
  sim->ResetTickCounter();
  EXPECT_EQ(sim->LevelState().Tick, 0);
  EXPECT_TRUE(Recorded(*sim).empty());
}

// --- market actions ---

TEST(MarketActionTest, ChoosesTheFullestToSendAndTheEmptiestToCallBackFirstAmongEquals) {
  auto sim = Make();
  TimedObject& a = AddWagon(*sim, 1, 5);
  TimedObject& b = AddWagon(*sim, 1, 9);
  TimedObject& c = AddWagon(*sim, 1, 9);
  TimedObject& d = AddWagon(*sim, 1, 5);
  EXPECT_EQ(sim->FindWagonToSend(1), &b);
  EXPECT_EQ(sim->FindWagonToCallBack(1), &a);
  EXPECT_EQ(sim->FindWagonToSend(2), nullptr);
  EXPECT_EQ(sim->FindWagonToCallBack(0), nullptr);
  (void)c;
  (void)d;
}

TEST(MarketActionTest, SendTakesAFreeWagonElseTheOtherMarketsFullest) {
  auto sim = Make();
  auto& markets = sim->LevelState().Markets;
  TimedObject& atOther = AddWagon(*sim, 2, 50);
  TimedObject& freeEmpty = AddWagon(*sim, 0, 0);
  std::vector<TimedObject*> routed;
  auto r = sim->TimedObjectRouted.Subscribe(
      [&](EventSender, const TimedObjectEventArgs& e) { routed.push_back(e.Wagon); });

  sim->PerformMarketAction(*markets[0], 2, false);
  EXPECT_EQ(freeEmpty.MarketCode, 1);
  sim->PerformMarketAction(*markets[0], 2, false);
  EXPECT_EQ(atOther.MarketCode, 1);
  sim->PerformMarketAction(*markets[0], 2, false);  // no wagon left: nothing queued
  EXPECT_EQ(routed, (std::vector<TimedObject*>{&freeEmpty, &atOther}));
  ASSERT_EQ(sim->QueuedMarketActions().size(), 1u);
  EXPECT_EQ(sim->QueuedMarketActions()[0].Code, 151);
  EXPECT_EQ(sim->QueuedMarketActions()[0].Count, 2);

  sim->PerformMarketAction(*markets[0], 1, false);
  EXPECT_EQ(freeEmpty.MarketCode, 0);
  sim->PerformMarketAction(*markets[0], 7, false);  // no such mode
  ASSERT_EQ(sim->QueuedMarketActions().size(), 2u);
  EXPECT_EQ(sim->QueuedMarketActions()[1].Code, 152);
  EXPECT_EQ(sim->QueuedMarketActions()[1].Count, 1);
  EXPECT_EQ(routed.size(), 3u);
}

TEST(MarketActionTest, AThirdDistinctActionInOneTickThrowsBeforeChangingAnything) {
  auto sim = Make();
  auto& markets = sim->LevelState().Markets;
  TimedObject& w1 = AddWagon(*sim, 0, 10);
  AddWagon(*sim, 0, 20);
  AddWagon(*sim, 0, 30);
  sim->PerformMarketAction(*markets[0], 2, false);
  sim->PerformMarketAction(*markets[1], 2, false);
  EXPECT_THROW(sim->PerformMarketAction(*markets[0], 2, false), std::runtime_error);
  EXPECT_EQ(w1.MarketCode, 0);
  EXPECT_EQ(sim->QueuedMarketActions().size(), 2u);
  // Skipping the queue is not limited.
  sim->PerformMarketAction(*markets[0], 2, true);
  EXPECT_EQ(w1.MarketCode, 1);
  EXPECT_THROW(sim->QueueMarketActionRecord(154), std::runtime_error);
  sim->QueueMarketActionRecord(153);
  EXPECT_EQ(sim->QueuedMarketActions().back().Count, 2);
}

TEST(MarketActionTest, AnAcceptedOfferAtAnotherMarketStopsTheActions) {
  auto sim = Make();
  auto& markets = sim->LevelState().Markets;
  TimedObject& w = AddWagon(*sim, 0, 10);
  markets[1]->OfferAccepted = true;
  sim->PerformMarketAction(*markets[0], 2, false);
  EXPECT_EQ(w.MarketCode, 0);
  EXPECT_TRUE(sim->QueuedMarketActions().empty());
  // The market that took the offer itself still acts.
  sim->PerformMarketAction(*markets[1], 2, false);
  EXPECT_EQ(w.MarketCode, 2);
}

}  // namespace
}  // namespace simulation
