#pragma once

// LevelSimulation: the deterministic simulation of one level while it is played or replayed.
// It owns the level's state and shares its configuration, statistics and recorder; it adds the
// bookkeeping that the tick and the commands share (time and calendar, queued market actions,
// the ending and the per-period offer) and raises the events through which the front end
// learns what happened. Commands are called between ticks; `Tick` is called once per step.
//
// This header is the simulation's face. What it does without showing it (the steps of the tick,
// by family, and the command framework's helpers) is LevelSimulationInternals, in the private
// header level_simulation_internals.h, which also lists the files the class is split into.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"
#include "simulation/level/command_result.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/command_type.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/queued_market_action.h"
#include "simulation/model/reveal_circle.h"
#include "simulation/model/simulation_context.h"

namespace simulation {

class NetworkIndex;
struct GrowthLoopMemo;
struct TickMemo;

class LevelSimulation : public SimulationContext {
 public:
  // The rules version of levels recorded by this build.
  static constexpr int32_t CurrentRulesVersion = 13;
  // Smallest radius the ending reveal grows a centre by: 1/10 (raw 6553).
  static constexpr FixedQ16 MinEndingRevealRadius = FixedQ16::FromRaw(6553);

  // Generates a fresh level from the setup's seed and builds the simulation over it.
  static std::unique_ptr<LevelSimulation> Create(std::shared_ptr<const LevelConfig> config,
                                                 const LevelDefinition& definition,
                                                 const LevelSetup& setup, bool isRecording,
                                                 bool withStatistics, bool reducedMode);

  // The state must already be generated. Throws std::invalid_argument for a missing state or
  // configuration and std::logic_error for a state that was not generated.
  LevelSimulation(std::unique_ptr<simulation::LevelState> state,
                  std::shared_ptr<const LevelConfig> config, bool isRecording, bool withStatistics,
                  bool reducedMode);
  ~LevelSimulation() override;
  // Level objects keep a pointer to their simulation: it never moves.
  LevelSimulation(const LevelSimulation&) = delete;
  LevelSimulation& operator=(const LevelSimulation&) = delete;

  // --- SimulationContext ---
  // Final: the steps read the lists of their own state as the objects' look-ups do.
  simulation::LevelState& State() final { return *levelState_; }
  const simulation::LevelState& State() const final { return *levelState_; }
  const LevelConfig& Config() const override { return *config_; }
  int32_t RulesVersion() const override { return rulesVersion_; }
  FixedQ16 GetLinkFirstFlowCapacity(const LevelLink& link) const override;
  FixedQ16 GetLinkFlowCapacity(const LevelLink& link) const override;
  // Inline and final: the deposit growth asks it for every corner of a grown outline.
  // (-limit <= x rather than |x| <= limit: FixedQ16::Abs of the smallest value stays negative.)
  bool IsWithinPlayArea(FixedVector2 point) const final {
    return point.Y.raw >= 0 && -config_->HalfWidth <= point.X && point.X <= config_->HalfWidth &&
           point.Y <= config_->Depth;
  }
  FixedQ16 GetRevealRadius(FixedQ16 amount) const override;
  FixedQ32 ComputeHelperPrice(FixedQ16 amount) const override;
  void LinkAbandoned() override;

  // --- plain fields ---
  bool IsRecording() const { return isRecording_; }
  void SetIsRecording(bool value) { isRecording_ = value; }
  // The recorder while recording (or as installed by the replayer); null otherwise.
  const std::shared_ptr<CommandRecorder>& Recorder() const { return recorder_; }
  void SetRecorder(std::shared_ptr<CommandRecorder> recorder) { recorder_ = std::move(recorder); }
  // The recorder's commands, then the market actions queued since the last tick as the next tick
  // will record them: a record saved between two ticks needs both to replay to this state.
  // Empty without a recorder.
  std::vector<RecordedCommand> RecordedCommandsWithQueued() const;
  simulation::LevelState& LevelState() { return *levelState_; }
  const simulation::LevelState& LevelState() const { return *levelState_; }
  const std::shared_ptr<const LevelConfig>& SharedConfig() const { return config_; }
  // Null unless the simulation keeps statistics.
  LevelStatistics* Statistics() const { return statistics_.get(); }
  const std::shared_ptr<LevelStatistics>& SharedStatistics() const { return statistics_; }
  bool IsStrict() const { return isStrict_; }
  void SetIsStrict(bool value) { isStrict_ = value; }
  bool IsReducedMode() const { return isReducedMode_; }
  void SetRulesVersion(int32_t value) { rulesVersion_ = value; }
  std::vector<QueuedMarketAction>& QueuedMarketActions() { return queuedMarketActions_; }
  const std::vector<QueuedMarketAction>& QueuedMarketActions() const {
    return queuedMarketActions_;
  }
  bool IsFullDepthOverride() const { return isFullDepthOverride_; }

  // --- ending, offer and calendar ---
  bool IsEndingRequested() const { return isEndingRequested_; }
  FixedQ16 EndTime() const { return endTime_; }
  int32_t OfferAmount() const { return offerAmount_; }
  int32_t LastOfferPeriod() const { return lastOfferPeriod_; }
  bool IsOfferClosed() const { return isOfferClosed_; }
  bool IsEndingSetUp() const { return isEndingSetUp_; }
  FixedQ16 EndingStartTime() const { return endingStartTime_; }
  FixedQ16 EndingLength() const { return endingLength_; }
  const std::vector<FixedVector2>& EndingRevealPoints() const { return endingRevealPoints_; }
  const std::vector<FixedQ16>& EndingRevealThresholds() const { return endingRevealThresholds_; }
  const std::vector<FixedQ16>& EndingRevealRadii() const { return endingRevealRadii_; }
  int32_t DayCount() const { return dayCount_; }
  FixedQ16 DayLength() const { return dayLength_; }
  // Low 32 bits: the period number (from 1); high 32 bits: the day within it (from 1).
  int64_t CurrentPeriod() const { return currentPeriod_; }
  int32_t CurrentPeriodNumber() const {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(currentPeriod_)));
  }
  int32_t CurrentPeriodDay() const;
  // Whole days elapsed; the index of the statistics' per-day series.
  int32_t DayIndex() const { return dayIndex_; }

  // --- derived values ---
  // SecondsPerTick x the tick counter, in 32 bits.
  FixedQ16 Time() const {
    return FixedQ16::FromRaw(WrapMul32(config_->SecondsPerTick.raw, levelState_->Tick));
  }
  bool HasStatistics() const { return statistics_ != nullptr; }
  bool HasDrawGrowth() const;
  bool HasConversions() const;
  bool HasDepositGrowth() const;
  FixedQ16 LevelDuration() const;
  // Time from the start to the end of period `count`; std::logic_error outside 1..periods.
  FixedQ16 GetPeriodsLength(int32_t count) const {
    if (count < 1 || static_cast<std::size_t>(count) >= periodsLengths_.size()) {
      ThrowPeriodsOutside(count);
    }
    return periodsLengths_[static_cast<std::size_t>(count)];
  }

  // --- factories ---
  LevelNode* CreateNode(FixedVector2 position);
  // Null (or InvalidCommandException in strict mode) when x is no walker position.
  Walker* CreateWalker(FixedQ16 x, bool isFixed);

  // --- the tick ---
  void Tick();
  void BeginEndingSetup();
  bool IsPastTimeLimit() const;
  FixedQ16 GetInterestRate() const;
  void StepDepthLimit();
  void StepOfferAmount();

  // --- queries over the level's lists ---
  bool IsInRock(FixedVector2 point) const;
  bool IsInLava(FixedVector2 point) const;
  // The deposit whose outline contains the point, or null.
  ObservableStore* FindStoreAt(FixedVector2 point) const;
  BuriedItem* FindBuriedItemAt(FixedVector2 point) const;
  Artifact* FindArtifactAt(FixedVector2 point) const;
  bool IsWithinHorizontalBounds(FixedQ16 x) const;
  bool IsNearMarket(FixedQ16 x) const;
  bool CanPlaceWalkerAt(FixedQ16 x) const;
  bool CanAffordWalker() const;
  // The deposit a new walker at x heads for, or null.
  ObservableStore* FindStoreNear(FixedQ16 x, bool preferAboveDepthLimit) const;

  // --- the command framework ---
  // Every command below tests everything before it changes anything and returns a
  // CommandResult: accepted with the cost it booked, or refused with the reason, having changed
  // nothing. In strict mode the refusals that its rules mark so throw instead
  // (InvalidCommandException or LevelModelException, the message naming the command).
  void RecordCommand(int32_t code, int32_t targetId, std::vector<int32_t> args);
  void RecordCommand(CommandType code, int32_t targetId, std::vector<int32_t> args);
  void RecordCommandNoTarget(int32_t code, std::vector<int32_t> args);
  void RecordCommandNoTarget(CommandType code, std::vector<int32_t> args);

  // --- economy and special commands ---
  CommandResult EndContractAtCurrentPeriod();  // 0; never refused
  CommandResult BeginEnding();                 // 1
  CommandResult TakeLoan();                    // 2; strict: LevelModelException
  bool CanTakeLoan() const;
  bool CanTakeLoans(int32_t count) const;
  FixedQ32 GetDebtWithInterest() const;
  CommandResult BuyNextTier();  // 155; strict: InvalidCommandException without the money
  bool CanAffordNextTier() const;
  FixedQ16 GetNextTierCost() const;
  int32_t GetTierLimit() const;
  bool IsTierLimitReached() const;
  CommandResult ExtendLevelTime();  // 600
  bool IsInOvertime() const;
  // 610, 611. Throws std::invalid_argument for a market of another level.
  CommandResult AcceptMarketOffer(Market& market);
  // 900 to 905: never refused. The market index of 901 to 904 must be in the list
  // (std::out_of_range otherwise, before anything changes).
  CommandResult AddMoney(FixedQ16 amount);                                     // 900
  CommandResult AddMarketFirstContent(int32_t marketIndex, FixedQ16 amount);   // 901, 902
  CommandResult AddMarketSecondContent(int32_t marketIndex, FixedQ16 amount);  // 903, 904
  CommandResult ToggleFullDepth();                                             // 905
  FixedQ16 GetPricePerPeriod() const;
  // A raw FixedQ16 value.
  int32_t GetRemainingContractValue() const;
  int32_t GetConfiguredPeriodCount() const;
  // The tutorial's reset of the tick counter; no command, records nothing.
  void ResetTickCounter();
  // The tutorial's own configuration, from now on; no command, records nothing (a level that
  // takes one cannot be replayed from its log). The configuration replaced stays alive with the
  // simulation, for whoever still holds a reference to it. Throws std::invalid_argument for a
  // null configuration.
  void ReplaceConfig(std::shared_ptr<const LevelConfig> config);
  // 0 gives 1, 1 gives 2, any other index 3: the market ids wagons use as their route.
  static int32_t MarketIdOfIndex(int32_t index);

  // --- wagons and market actions (level_simulation_wagons.cpp; commands 610/611 call wagons
  // back) ---
  // 150: a wagon at the surface x, heading first for the farthest storage attachment. Accepted
  // with the wagon's index as CreatedIndex. Strict: InvalidCommandException without the money.
  CommandResult PlaceTimedObject(FixedQ16 x);
  FixedQ16 GetWagonPrice() const;
  bool CanAffordTimedObject() const;
  // Inside the level and at least MarketInset / 2 from every market.
  bool IsValidWagonPosition(FixedQ16 x) const;
  bool IsWagonLimitReached() const;
  int32_t CountWagons() const;
  // The wagons assigned to market 0 or 1; std::invalid_argument for any other market.
  int32_t CountWagonsForMarket(const Market& market) const;
  bool IsSingleModeConfigured() const;
  // The attachment farthest from x (the first of equals), or null.
  StorageAttachment* FindFarthestAttachment(FixedQ16 x) const;

  static constexpr int32_t MarketSendMode = 2;
  static constexpr int32_t MarketCallBackMode = 1;
  // 151 to 154: sends a wagon to the market (MarketSendMode) or calls one back
  // (MarketCallBackMode), queued for the log as one 156 per code at the next tick. A third
  // distinct action in one tick throws std::runtime_error in every mode, before anything
  // changes; std::invalid_argument for another mode or a market of another level.
  CommandResult QueueMarketAction(Market& market, int32_t mode);
  // The queue takes the action's code: fewer than two codes queued, or the last is this one.
  bool CanQueueMarketAction(const Market& market, int32_t mode) const;
  // 156 as the replayer applies it: the action performed `count` times, queued again. Refused,
  // nothing changed, where the single action would be (the queue holds two other codes, an
  // offer was accepted at the other market, fewer wagons can take the action than `count`),
  // and for a count below 1 (NoMarketActionCount). std::invalid_argument for another mode or
  // a market of another level.
  CommandResult QueueMarketActionRepeated(Market& market, int32_t mode, int32_t count);
  // The same for the action's code: 151 and 152 send to and call back from market 0, 153 and
  // 154 from market 1. Refused for another code (UnknownMarketAction) or a count below 1.
  CommandResult QueueMarketActionRepeated(int32_t code, int32_t count);
  // Why a 156 of this code and count is refused, None when it is not.
  static CommandRefusal CheckMarketActions(int32_t code, int32_t count);
  // Sends a wagon to the market (MarketSendMode) or calls one back (MarketCallBackMode) and
  // returns it; null (nothing changed) when no wagon suits, after an accepted offer at another
  // market, or for any other mode.
  TimedObject* PerformMarketAction(Market& market, int32_t mode, bool skipQueueing);
  void QueueMarketActionRecord(int32_t code);
  // How many times in a row the action finds a wagon (INT32_MAX for one that never runs out).
  int32_t CountMarketActionWagons(int32_t marketIndex, int32_t mode) const;
  TimedObject* FindWagonToSend(int32_t code) const;
  TimedObject* FindWagonToCallBack(int32_t code) const;
  static int32_t OtherMarketId(int32_t code);

  // --- surface placements (level_simulation_placement.cpp) ---
  // 50: a walker at the surface x, heading for a deposit; accepted with its index in Walkers as
  // CreatedIndex. Strict: InvalidCommandException without the money and where no walker may
  // stand (CanPlaceWalkerAt).
  CommandResult PlaceObjectAt(FixedQ16 x);
  // 401: the level's one area marker at the point (its y at most the depth limit), replacing
  // the one before. Never refused.
  CommandResult PlaceAreaMarker(FixedVector2 point);
  // 402: a reveal timer at the point whose radius and price follow from the amount; accepted
  // with its index in RevealTimers. Strict: InvalidCommandException without the money.
  CommandResult PlaceRevealTimer(FixedVector2 point, FixedQ16 amount);
  // 402 at the area marker's point with its amount; refused when the level has no marker.
  CommandResult PlaceRevealTimerAtMarker();
  // 500: a scanner that goes down from the surface above the point to the point (its y at
  // most the depth limit); accepted with its index in MovingObjects. Refused silently in every
  // mode.
  CommandResult PlaceMovingObject(FixedVector2 point);
  bool CanAffordMovingObject() const;
  // The tier's wagon values (TierCapacities and the others at min(tier, last index); an empty
  // table throws std::out_of_range).
  // Inline: the wagon steps ask for them many times a tick.
  FixedQ16 GetTierCapacity() const { return TierEntry(config_->TierCapacities, "TierCapacities"); }
  FixedQ16 GetTierTransferRate() const {
    return TierEntry(config_->TierTransferRates, "TierTransferRates");
  }
  // Acceleration.
  FixedQ16 GetTierValueA() const {
    return TierEntry(config_->TierAccelerations, "TierAccelerations");
  }
  // Approach cap.
  FixedQ16 GetTierValueB() const { return TierEntry(config_->TierBrakeRates, "TierBrakeRates"); }
  // Speed cap.
  FixedQ16 GetTierSpeedCap() const { return TierEntry(config_->TierSpeedCaps, "TierSpeedCaps"); }
  FixedQ16 GetWagonFreeCapacity(const TimedObject& wagon) const;
  FixedQ16 GetWagonFillShare(const TimedObject& wagon) const;
  FixedQ16 GetWagonFreeShare(const TimedObject& wagon) const;
  bool IsWagonFull(const TimedObject& wagon) const;
  bool IsWagonEmpty(const TimedObject& wagon) const;

  // --- wagon planning (level_simulation_wagons.cpp) ---
  // What a wagon heads for: ChooseWagonTarget's kinds.
  enum class WagonTargetKind : int32_t {
    None = 0,
    Depot = 1,
    DepotJoin = 2,
    Attachment = 3,
    Market = 4
  };
  struct WagonTarget {
    WagonTargetKind Kind = WagonTargetKind::None;
    int32_t Index = -1;
    friend bool operator==(const WagonTarget&, const WagonTarget&) = default;
  };
  // Rewrites every depot's and join's FreeShare and every attachment's PlannedInflow from the
  // wagons' targets and the places' contents.
  void PlanWagonTargets();
  // The best-scoring place for the wagon after PlanWagonTargets; None when nothing beats 0.
  WagonTarget ChooseWagonTarget(const TimedObject& wagon) const;
  // Where the wagon waits without a target: the best of the depots' and attachments' parking
  // places (0 when there are none).
  FixedQ16 ChooseParkingX(const TimedObject& wagon) const;
  bool IsTimedObjectNearTarget(const TimedObject& wagon) const;
  // WagonDistanceWeight x |x1 - x2|.
  FixedQ16 WagonDistanceCost(FixedQ16 x1, FixedQ16 x2) const;

  // --- depots (level_simulation_depots.cpp) ---
  // 200: a depot at the surface x. Accepted with the depot's index as CreatedIndex. Strict:
  // InvalidCommandException without the money.
  CommandResult PlaceDepot(FixedQ16 x);
  // 201: the depot one level up. Strict: InvalidCommandException without the money.
  CommandResult UpgradeDepot(Depot& depot);
  // 202: the two depots joined into one. Accepted with the join's index as CreatedIndex.
  // Strict: InvalidCommandException without the money.
  CommandResult JoinDepots(Depot& a, Depot& b);
  // The depots must belong to this level: the commands throw std::invalid_argument otherwise.

  // DepotPrices[0]; std::out_of_range when the configuration has none.
  FixedQ16 GetDepotBuildPrice() const;
  bool CanAffordDepot() const;
  // Inside the level and clear of every depot (joined ones too), attachment and market.
  bool CanPlaceDepotAt(FixedQ16 x) const;
  int32_t GetDepotMaxLevel() const;
  bool IsDepotAtMaxLevel(const Depot& depot) const;
  // The price of the next level; 0 at the top.
  FixedQ16 GetDepotUpgradePrice(const Depot& depot) const;
  bool CanAffordDepotUpgrade(const Depot& depot) const;
  bool IsDepotJoinEnabled() const;
  bool CanJoinDepots(const Depot& a, const Depot& b) const;
  // Why command 202 would refuse to join the two, its money aside; None when it would.
  CommandRefusal CheckDepotJoin(const Depot& a, const Depot& b) const;
  bool CanAffordDepotJoin() const;
  bool IsDepotEmpty(const Depot& depot) const;
  bool IsDepotFull(const Depot& depot) const;
  bool IsDepotJoinEmpty(const DepotJoin& join) const;
  bool IsDepotJoinFull(const DepotJoin& join) const;

  // --- the pipe network: its queries and building commands (level_simulation_network.cpp,
  // level_simulation_building.cpp) ---
  // The links, in Links order, that are not abandoned and have an end at the node.
  std::vector<LevelLink*> GetLinksOfNode(const LevelNode& node) const;
  // DigSpeedByLevel at the node's level; at the higher level of the link's two ends.
  FixedQ16 GetNodeDigSpeed(const LevelNode& node) const;
  FixedQ16 GetLinkDigSpeed(const LevelLink& link) const;
  // Heads pass through lava (LavaDigLimit at least 1.0).
  bool CanDigLava() const;

  // 100: a storage attachment and its root node at the surface x. Accepted with the attachment's
  // index as CreatedIndex. Strict: InvalidCommandException without the money.
  CommandResult PlaceStorageAttachment(FixedQ16 x);
  // 101: the attachment's network digs through rock. Strict: LevelModelException without the
  // money.
  CommandResult UnlockStorageAttachment(StorageAttachment& attachment);
  // 102: the attachment's network one level up. Strict: LevelModelException without the money.
  CommandResult UpgradeStorageAttachment(StorageAttachment& attachment);
  // 300: a link from the node to the point (an unmarked node within the snap radius, or a new
  // node there), dug from the next tick on. Accepted with the link's index as CreatedIndex.
  // Strict: InvalidCommandException without the money, LevelModelException for a full node
  // and for an inlet's first link into open ground.
  CommandResult BuildLinkFromNode(LevelNode& node, FixedVector2 point);
  // 301: starts the upgrade of an active link. Strict: InvalidCommandException without the
  // money.
  CommandResult UpgradeLink(LevelLink& link);
  // 302: switches the node's option; switching it off before the node is active refunds the
  // price (a negative cost). Strict: InvalidCommandException without the money.
  CommandResult ToggleNodeOption(LevelNode& node);
  // The objects must belong to this level: the commands throw std::invalid_argument otherwise.

  bool CanAffordAttachment() const;
  bool CanAffordAttachmentUnlock() const;
  FixedQ16 AttachmentUnlockPrice() const;
  // AttachmentUnlockPrice is not -1.0.
  bool IsAttachmentUnlockOffered() const;
  // Unlocking is offered and the root node cannot dig rock yet.
  bool CanUnlockAttachment(const StorageAttachment& attachment) const;
  bool CanAffordAttachmentUpgrade(const StorageAttachment& attachment) const;
  bool IsAttachmentAtMaxLevel(const StorageAttachment& attachment) const;
  // The price of the next upgrade (the last entry once at the top).
  FixedQ16 GetAttachmentUpgradePrice(const StorageAttachment& attachment) const;
  // Inside the level and clear of every attachment, depot and market.
  bool IsValidAttachmentPosition(FixedQ16 x) const;
  // NodePrice (unless the point addresses a node) + the length times the build price.
  FixedQ16 GetLinkBuildCost(const LevelNode& node, FixedVector2 point) const;
  // The first unmarked node within the snap radius of the point, or null.
  LevelNode* FindNodeNear(FixedVector2 point) const;
  // The nearest unmarked node strictly closer than the radius (the first of equals), or null.
  LevelNode* FindNodeWithin(FixedVector2 point, FixedQ16 radius) const;
  // No unmarked node within the snap radius + 1.0.
  bool IsFreeForNode(FixedVector2 point) const;
  // The node has a connection left (an attachment's root gives one to its attachment).
  bool CanNodeTakeMore(const LevelNode& node) const;
  bool IsLinkedTo(const LevelNode& node, const LevelNode& other) const;
  // A link without an end at the node crosses the segment from the node to the point.
  bool CrossesLinkFrom(const LevelNode& node, FixedVector2 point) const;
  // A link sharing no end with either node crosses the segment between them.
  bool CrossesLinkBetween(const LevelNode& node, const LevelNode& other) const;
  // Why command 300 would refuse a link from the node to the point, its money aside; None
  // when it would build it.
  CommandRefusal CheckLinkFromNode(const LevelNode& node, FixedVector2 point) const;
  bool IsLinkAtMaxLevel(const LevelLink& link) const;
  // The price per unit of length of the next level; 0 at the top.
  FixedQ16 GetLinkUpgradePrice(const LevelLink& link) const;
  FixedQ16 GetLinkUpgradeCost(const LevelLink& link) const;
  bool CanAffordLinkUpgrade(const LevelLink& link) const;
  // NodeOptionPrice is not negative.
  bool IsNodeOptionEnabled() const;
  bool CanAffordNodeOption() const;

  // --- events, in their fixed order; the sender is always the simulation ---
  Event<SpendingEventArgs> MoneySpent;
  Event<TimedObjectEventArgs> TimedObjectBought;
  Event<TimedObjectEventArgs> TimedObjectCreated;
  Event<TimedObjectEventArgs> TimedObjectRouted;
  Event<TierBoughtEventArgs> TierBought;
  Event<StorageAttachmentEventArgs> StorageAttachmentBought;
  Event<StorageAttachmentStateEventArgs> StorageAttachmentCreated;
  Event<DepotEventArgs> DepotBought;
  Event<DepotEventArgs> DepotCreated;
  Event<DepotJoinEventArgs> DepotsJoined;
  Event<LevelNodeEventArgs> NodeCreated;
  Event<LevelLinkEventArgs> LinkBought;
  Event<SegmentStepEventArgs> LinkCreated;
  Event<AreaMarkerEventArgs> AreaMarkerRemoved;
  Event<AreaMarkerEventArgs> AreaMarkerPlaced;
  Event<RevealTimerEventArgs> RevealTimerCreated;
  Event<RevealTimerEventArgs> RevealTimerRemoved;
  Event<RevealTimerEventArgs> RevealTimerBought;
  Event<WalkerEventArgs> WalkerCreated;
  Event<WalkerEventArgs> WalkerBought;
  Event<MovingObjectEventArgs> MovingObjectBought;
  Event<MovingObjectEventArgs> MovingObjectCreated;
  Event<NetworkGroupEventArgs> GrowthLoopFormed;
  Event<NetworkGroupEventArgs> GrowthLoopKept;
  Event<NetworkNoticeEventArgs> GrowthLoopLost;
  Event<PeriodClosedEventArgs> StoredPeriodChanged;
  Event<PeriodClosedEventArgs> ContractShortened;
  Event<PeriodClosedEventArgs> LevelFinished;
  Event<EndingStartedEventArgs> EndingStarted;
  Event<LoanTakenEventArgs> LoanTaken;
  Event<ExtensionUsedEventArgs> ExtensionUsed;
  Event<BuriedItemFoundEventArgs> BuriedItemFound;
  Event<ArtifactFoundEventArgs> ArtifactFound;
  Event<MarketEventArgs> OfferAccepted;
  Event<OfferAmountChangedEventArgs> OfferAmountChanged;
  Event<OfferAmountChangedEventArgs> OfferClosed;

 private:
  friend class LevelSimulationInternals;
  [[noreturn]] void ThrowPeriodsOutside(int32_t count) const;
  // The table's entry for the current tier, the last one for a tier beyond it.
  FixedQ16 TierEntry(const std::vector<FixedQ16>& table, const char* name) const {
    const int32_t tier = levelState_->TierCounter;
    if (table.empty() || tier < 0) [[unlikely]] {
      ThrowTierEntry(table, name);
    }
    return table[std::min(static_cast<std::size_t>(tier), table.size() - 1)];
  }
  // An empty table, or a negative tier (a broken state, reported as the range error of the
  // look-up instead of reading outside).
  [[noreturn]] void ThrowTierEntry(const std::vector<FixedQ16>& table, const char* name) const;
  // Field lists that must name every member (the level digest's) check themselves against it.
  friend struct RecordMembers;

  bool isRecording_ = false;
  std::shared_ptr<CommandRecorder> recorder_;
  std::unique_ptr<simulation::LevelState> levelState_;
  std::shared_ptr<const LevelConfig> config_;
  std::vector<std::shared_ptr<const LevelConfig>> replacedConfigs_;
  std::shared_ptr<LevelStatistics> statistics_;
  bool isStrict_ = false;
  bool isReducedMode_ = false;
  int32_t rulesVersion_ = CurrentRulesVersion;
  std::vector<QueuedMarketAction> queuedMarketActions_;
  bool isFullDepthOverride_ = false;
  bool isEndingRequested_ = false;
  FixedQ16 endTime_;
  int32_t offerAmount_ = 0;
  int32_t lastOfferPeriod_ = -1;
  bool isOfferClosed_ = false;
  bool isEndingSetUp_ = false;
  FixedQ16 endingStartTime_;
  FixedQ16 endingLength_;
  std::vector<FixedVector2> endingRevealPoints_;
  std::vector<FixedQ16> endingRevealThresholds_;
  std::vector<FixedQ16> endingRevealRadii_;
  // Each ending centre's quarters by distance, prepared when the centre first reveals: its
  // circle grows every tick, and the distances stay the same.
  std::vector<std::optional<RevealCircle>> endingCircles_;
  int32_t dayCount_ = 0;
  FixedQ16 dayLength_;
  // GetPeriodsLength of each count from 0 to the number of periods: the calendar is fixed
  // once the simulation is built, and the tick asks for it several times.
  std::vector<FixedQ16> periodsLengths_;
  int64_t currentPeriod_ = 0;
  int32_t dayIndex_ = 0;
  base::LoggerPtr logger_;
  // The links at each node and the network by area, for the network's rules.
  std::unique_ptr<NetworkIndex> networkIndex_;
  // The last growth-loop result and what it was computed from.
  std::unique_ptr<GrowthLoopMemo> growthLoopMemo_;
  // The last reveal-timer price (ComputeHelperPrice) and the radius it was computed for: the
  // price depends on the radius alone, and the area marker asks for it every tick, mostly at
  // the largest radius.
  mutable std::optional<std::pair<FixedQ16, FixedQ32>> helperPriceMemo_;
  // What the regular steps found last and from what (level_simulation_internals.h).
  std::unique_ptr<TickMemo> tickMemo_;
};

}  // namespace simulation
