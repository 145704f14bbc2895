// The command framework (recording, refusals, the one place that books a cost) and the economy
// and special commands with their queries.
//
// Every command tests first and returns a refused CommandResult, having changed nothing, when a
// test fails; the record, the payment (through Pay, the one place that books a cost), the state
// change and the events then follow in the command's own order, so that a replay that calls
// the same commands with the recorded arguments reaches the same state.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/checked_amount.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/model_exceptions.h"
#include "simulation/model/recorded_command.h"

namespace simulation {

// --- the framework ---

std::string LevelSimulationInternals::RefusalMessage(CommandType command, CommandRefusal reason) {
  return CommandTypeName(command) + " refused: " + std::string(CommandRefusalText(reason));
}

void LevelSimulationInternals::LogRefusal(const S& s, const std::string& message) {
  // A refusal is part of play (the player cannot afford something), not a fault.
  if (s.logger_) s.logger_->info("{}", message);
}

LevelSimulationInternals::Charge LevelSimulationInternals::PrepareCharge(
    const S& s, FixedQ16 price, FixedQ32 LevelStatistics::*kind) {
  Charge charge{Widen(price)};
  if (s.statistics_) {
    charge.Kind = &(s.statistics_.get()->*kind);
    charge.Day = &s.statistics_->SpendingByPeriod.at(static_cast<std::size_t>(s.dayIndex_));
  }
  return charge;
}

LevelSimulationInternals::Charge LevelSimulationInternals::PrepareCharge(
    const S& s, FixedQ16 price, std::vector<FixedQ32> LevelStatistics::*byLevel, int32_t level) {
  Charge charge{Widen(price)};
  if (s.statistics_) {
    // A negative level is a broken state: at() reports it instead of reading outside.
    charge.Kind = &(s.statistics_.get()->*byLevel).at(static_cast<std::size_t>(level));
    charge.Day = &s.statistics_->SpendingByPeriod.at(static_cast<std::size_t>(s.dayIndex_));
  }
  return charge;
}

LevelSimulationInternals::Charge LevelSimulationInternals::PrepareCharge(
    const S& s, FixedQ32 amount, FixedQ32 LevelStatistics::*kind) {
  Charge charge = PrepareCharge(s, FixedQ16::Zero, kind);
  charge.Amount = amount;
  return charge;
}

CommandResult LevelSimulationInternals::Pay(S& s, const Charge& charge) {
  // Every sum is checked before any is booked, so that one that would leave its range changes
  // nothing.
  const FixedQ32 money = CheckedAmount::Sub(s.levelState_->Money, charge.Amount, "the money");
  const FixedQ32 kind = charge.Kind != nullptr
                            ? CheckedAmount::Add(*charge.Kind, charge.Amount, "the spending")
                            : FixedQ32::Zero;
  const FixedQ32 day = charge.Day != nullptr
                           ? CheckedAmount::Add(*charge.Day, charge.Amount, "the day's spending")
                           : FixedQ32::Zero;
  if (charge.Kind != nullptr) *charge.Kind = kind;
  if (charge.Day != nullptr) *charge.Day = day;
  s.levelState_->Money = money;
  return CommandResult::Accept(charge.Amount);
}

void LevelSimulation::RecordCommand(int32_t code, int32_t targetId, std::vector<int32_t> args) {
  if (!isRecording_) return;
  if (recorder_ == nullptr) {
    // Recording switched on without a recorder: the command cannot be kept, and a log that
    // silently lacks it would replay differently, so say so loudly.
    if (logger_) {
      logger_->error("recording is on but there is no recorder; {} is not recorded",
                     CommandTypeName(code));
    }
    return;
  }
  recorder_->Add(RecordedCommand(levelState_->Tick, code, targetId, std::move(args)));
}

void LevelSimulation::RecordCommand(CommandType code, int32_t targetId, std::vector<int32_t> args) {
  RecordCommand(static_cast<int32_t>(code), targetId, std::move(args));
}

void LevelSimulation::RecordCommandNoTarget(int32_t code, std::vector<int32_t> args) {
  RecordCommand(code, -1, std::move(args));
}

void LevelSimulation::RecordCommandNoTarget(CommandType code, std::vector<int32_t> args) {
  RecordCommand(static_cast<int32_t>(code), -1, std::move(args));
}

// --- command 0 and the contract arithmetic ---

int32_t LevelSimulation::GetConfiguredPeriodCount() const {
  return static_cast<int32_t>(config_->PeriodDays.size());
}

FixedQ16 LevelSimulation::GetPricePerPeriod() const {
  const int32_t count = GetConfiguredPeriodCount();
  if (count == 0) return FixedQ16::Zero;
  return FixedQ16::FromRaw(FixedQ16::FromInt(levelState_->ContractPrice).raw / count);
}

int32_t LevelSimulation::GetRemainingContractValue() const {
  return WrapMul32(WrapSub32(GetConfiguredPeriodCount(), CurrentPeriodNumber()),
                   GetPricePerPeriod().raw);
}

CommandResult LevelSimulation::EndContractAtCurrentPeriod() {
  RecordCommandNoTarget(CommandType::EndContract, {});
  const int32_t count = GetConfiguredPeriodCount();
  const int32_t period = CurrentPeriodNumber();
  const int32_t old = levelState_->StoredPeriod;
  if (old != period) StoredPeriodChanged.RaiseWith(this, [] { return PeriodClosedEventArgs{}; });
  levelState_->StoredPeriod = period;
  const int32_t remainder = WrapMul32(WrapSub32(count, period), GetPricePerPeriod().raw);
  if (remainder >= 1 && statistics_) {
    statistics_->PeriodCloseAmount = Widen(FixedQ16::FromRaw(remainder));
  }
  if (old > period && statistics_) {
    statistics_->PeriodCloseFee = Widen(config_->ContractShorteningFee);
  }
  ContractShortened.RaiseWith(this, [] { return PeriodClosedEventArgs{}; });
  return CommandResult::Accept();
}

// --- command 1 ---

CommandResult LevelSimulation::BeginEnding() {
  if (isEndingSetUp_) return CommandResult::Refuse(CommandRefusal::EndingAlreadyBegun);
  RecordCommandNoTarget(CommandType::BeginEnding, {});
  isEndingRequested_ = true;
  BeginEndingSetup();
  endTime_ = Time() + endingLength_;
  return CommandResult::Accept();
}

// --- command 2 ---

namespace {
// The debt limit: 100 loans.
FixedQ32 LoanLimit(const LevelConfig& config) {
  return FixedQ32::Mul(Widen(config.LoanAmount), FixedQ32::FromFloat(100.0f));
}
}  // namespace

bool LevelSimulation::CanTakeLoan() const { return levelState_->Debt < LoanLimit(*config_); }

bool LevelSimulation::CanTakeLoans(int32_t count) const {
  return levelState_->Debt + Widen(config_->LoanAmount) * count <= LoanLimit(*config_);
}

FixedQ32 LevelSimulation::GetDebtWithInterest() const {
  return CheckedAmount::Add(levelState_->Debt, levelState_->AccruedInterest,
                            "the debt with interest");
}

CommandResult LevelSimulation::TakeLoan() {
  if (!CanTakeLoan()) {
    return LevelSimulationInternals::RefuseOrThrow<LevelModelException>(
        *this, CommandType::TakeLoan, CommandRefusal::LoanLimitReached);
  }
  const FixedQ32 amount = Widen(config_->LoanAmount);
  const FixedQ32 money = CheckedAmount::Add(levelState_->Money, amount, "the money");
  const FixedQ32 debt = CheckedAmount::Add(levelState_->Debt, amount, "the debt");
  RecordCommandNoTarget(CommandType::TakeLoan, {});
  levelState_->Money = money;
  levelState_->Debt = debt;
  if (statistics_) statistics_->DebtTotal = levelState_->Debt;
  LoanTaken.RaiseWith(this, [] { return LoanTakenEventArgs{}; });
  return CommandResult::Accept();
}

// --- command 155 ---

int32_t LevelSimulation::GetTierLimit() const {
  return static_cast<int32_t>(config_->TierPrices.size());
}

bool LevelSimulation::IsTierLimitReached() const {
  return levelState_->TierCounter >= GetTierLimit();
}

FixedQ16 LevelSimulation::GetNextTierCost() const {
  const auto& prices = config_->TierPrices;
  if (prices.empty()) return FixedQ16::Zero;
  const int32_t last = static_cast<int32_t>(prices.size()) - 1;
  // A negative counter is a broken state: at() reports it instead of reading outside.
  return prices.at(static_cast<std::size_t>(std::min(levelState_->TierCounter, last)));
}

bool LevelSimulation::CanAffordNextTier() const {
  return levelState_->Money >= Widen(GetNextTierCost());
}

CommandResult LevelSimulation::BuyNextTier() {
  if (IsTierLimitReached()) return CommandResult::Refuse(CommandRefusal::TierLimitReached);
  if (!CanAffordNextTier()) {
    return LevelSimulationInternals::RefuseOrThrow<InvalidCommandException>(
        *this, CommandType::BuyNextTier, CommandRefusal::NotEnoughMoney);
  }
  const int32_t tier = levelState_->TierCounter;
  const auto charge = LevelSimulationInternals::PrepareCharge(
      *this, GetNextTierCost(), &LevelStatistics::TierSpendingByLevel, tier);
  RecordCommandNoTarget(CommandType::BuyNextTier, {});
  const CommandResult result = LevelSimulationInternals::Pay(*this, charge);
  levelState_->TierCounter = tier + 1;
  TierBought.RaiseWith(this, [&] { return TierBoughtEventArgs{result.Cost()}; });
  return result;
}

// --- command 600 ---

CommandResult LevelSimulation::ExtendLevelTime() {
  if (levelState_->ExtensionsLeft < 1)
    return CommandResult::Refuse(CommandRefusal::NoExtensionLeft);
  // Never cleared: a found buried item adds an extension that the level cannot use.
  if (levelState_->ExtensionInUse) return CommandResult::Refuse(CommandRefusal::AlreadyExtended);
  levelState_->ExtensionInUse = true;
  levelState_->ExtensionsLeft = levelState_->ExtensionsLeft - 1;
  levelState_->TimeExtension =
      levelState_->TimeExtension + FixedQ16::Mul(config_->ExtensionDays, dayLength_);
  RecordCommandNoTarget(CommandType::ExtendTime, {});
  ExtensionUsed.RaiseWith(this, [] { return ExtensionUsedEventArgs{}; });
  return CommandResult::Accept();
}

bool LevelSimulation::IsInOvertime() const {
  const FixedQ16 contracted = GetPeriodsLength(levelState_->StoredPeriod);
  const FixedQ16 time = Time();
  return contracted < time && time < contracted + levelState_->TimeExtension;
}

// --- commands 610 and 611 ---

CommandResult LevelSimulation::AcceptMarketOffer(Market& market) {
  if (offerAmount_ < 1) return CommandResult::Refuse(CommandRefusal::NoOfferOpen);
  auto& markets = levelState_->Markets;
  for (const auto& m : markets) {
    if (m->OfferAccepted) return CommandResult::Refuse(CommandRefusal::OfferAlreadyAccepted);
  }
  const int32_t index = IndexInList(levelState_->Markets, &market);
  if (index < 0) throw std::invalid_argument("AcceptMarketOffer: the market is not of this level");
  // Looked up before anything changes: a level with more markets than the record keeps would
  // otherwise pay the offer and then fail.
  FixedQ32* income =
      statistics_ ? &statistics_->OfferIncomeByMarket.at(static_cast<std::size_t>(index)) : nullptr;
  const FixedQ32 amount = Widen(FixedQ16::FromInt(offerAmount_));
  const FixedQ32 money = CheckedAmount::Add(levelState_->Money, amount, "the money");

  Market* other = nullptr;
  int32_t otherIndex = -1;
  for (std::size_t i = 0; i < markets.size(); ++i) {
    if (markets[i].get() != &market) {
      other = markets[i].get();
      otherIndex = static_cast<int32_t>(i);
      break;
    }
  }
  if (other != nullptr) {
    // Replaying this command repeats the call-backs, so they are not queued for recording.
    const int32_t id = MarketIdOfIndex(otherIndex);
    int32_t bound = 0;
    for (const auto& wagon : levelState_->TimedObjects) {
      if (wagon->MarketCode == id) ++bound;
    }
    for (int32_t i = 0; i < bound; ++i) PerformMarketAction(*other, MarketCallBackMode, true);
  }

  levelState_->Money = money;
  if (income != nullptr) *income = amount;
  RecordCommandNoTarget(index == 0 ? CommandType::AcceptOffer0 : CommandType::AcceptOffer1, {});
  market.OfferAccepted = true;
  OfferAccepted.RaiseWith(this, [&] {
    MarketEventArgs args(&market);
    args.Amount = FixedQ16::FromInt(offerAmount_);
    return args;
  });
  return CommandResult::Accept();
}

// --- commands 900 to 905 ---

CommandResult LevelSimulation::AddMoney(FixedQ16 amount) {
  const FixedQ32 money = CheckedAmount::Add(levelState_->Money, Widen(amount), "the money");
  RecordCommandNoTarget(CommandType::AddMoney, {amount.raw});
  levelState_->Money = money;
  return CommandResult::Accept();
}

CommandResult LevelSimulation::AddMarketFirstContent(int32_t marketIndex, FixedQ16 amount) {
  // The market is looked up first, so that an index outside the list records nothing.
  Market& market = *levelState_->Markets.at(static_cast<std::size_t>(marketIndex));
  RecordCommandNoTarget(
      static_cast<int32_t>(CommandType::AddMarket0FirstContent) + (marketIndex != 0 ? 1 : 0),
      {amount.raw});
  market.Delivered.First = market.Delivered.First + Widen(amount);
  return CommandResult::Accept();
}

CommandResult LevelSimulation::AddMarketSecondContent(int32_t marketIndex, FixedQ16 amount) {
  Market& market = *levelState_->Markets.at(static_cast<std::size_t>(marketIndex));
  RecordCommandNoTarget(
      static_cast<int32_t>(CommandType::AddMarket0SecondContent) + (marketIndex != 0 ? 1 : 0),
      {amount.raw});
  market.Delivered.Second = market.Delivered.Second + Widen(amount);
  return CommandResult::Accept();
}

CommandResult LevelSimulation::ToggleFullDepth() {
  RecordCommandNoTarget(CommandType::ToggleFullDepth, {});
  isFullDepthOverride_ = !isFullDepthOverride_;
  if (isFullDepthOverride_) levelState_->DepthLimit = config_->Depth;
  return CommandResult::Accept();
}

// --- not commands ---

void LevelSimulation::ResetTickCounter() { levelState_->Tick = 0; }

void LevelSimulation::ReplaceConfig(std::shared_ptr<const LevelConfig> config) {
  if (config == nullptr) {
    throw std::invalid_argument("LevelSimulation::ReplaceConfig: the configuration is null");
  }
  replacedConfigs_.push_back(std::move(config_));
  config_ = std::move(config);
}

int32_t LevelSimulation::MarketIdOfIndex(int32_t index) {
  switch (index) {
    case 0:
      return 1;
    case 1:
      return 2;
    default:
      return 3;
  }
}

}  // namespace simulation
