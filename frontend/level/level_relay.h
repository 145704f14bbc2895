#pragma once

// LevelRelay: the one listener of a running level's simulation. It subscribes to every event of
// the simulation once, when the level script attaches it, and raises the same notice (sender and
// arguments as the simulation gave them) on its own event of the same name; views and panels
// subscribe here, never on the simulation, and keep their subscriptions when the level is built
// again (Attach moves the relay to the new simulation). A view holds the base::Subscription that
// Subscribe returns as a member: when the view dies its handler goes with it. Each notice is a
// LevelNotice: a view's handler that throws is logged and the tick or command that raised the
// notice goes on, with the other handlers.
//
//   base::Subscription walkers_ = relay.WalkerBought.Subscribe(
//       [this](simulation::EventSender, const simulation::WalkerEventArgs& e) { Place(e); });
//
// The notices, in the order the relay subscribes to them (the level's views first, in the order
// they are built, then the end of the level, then the rest in the simulation's own order), are
// the LEVEL_NOTICES list. Main thread only.

#include <cstddef>
#include <vector>

#include "base/event.h"
#include "frontend/level/level_notice.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace simulation {
class LevelSimulation;
}

namespace frontend {

// X(Name, Args): one line per event of the level simulation, in subscription order.
#define LEVEL_NOTICES(X)                                       \
  X(WalkerBought, WalkerEventArgs)                             \
  X(NodeCreated, LevelNodeEventArgs)                           \
  X(MovingObjectBought, MovingObjectEventArgs)                 \
  X(LinkCreated, SegmentStepEventArgs)                         \
  X(StorageAttachmentBought, StorageAttachmentEventArgs)       \
  X(DepotBought, DepotEventArgs)                               \
  X(DepotsJoined, DepotJoinEventArgs)                          \
  X(TimedObjectBought, TimedObjectEventArgs)                   \
  X(TierBought, TierBoughtEventArgs)                           \
  X(GrowthLoopFormed, NetworkGroupEventArgs)                   \
  X(GrowthLoopKept, NetworkGroupEventArgs)                     \
  X(GrowthLoopLost, NetworkNoticeEventArgs)                    \
  X(LevelFinished, PeriodClosedEventArgs)                      \
  X(EndingStarted, EndingStartedEventArgs)                     \
  X(MoneySpent, SpendingEventArgs)                             \
  X(TimedObjectCreated, TimedObjectEventArgs)                  \
  X(TimedObjectRouted, TimedObjectEventArgs)                   \
  X(StorageAttachmentCreated, StorageAttachmentStateEventArgs) \
  X(DepotCreated, DepotEventArgs)                              \
  X(LinkBought, LevelLinkEventArgs)                            \
  X(AreaMarkerRemoved, AreaMarkerEventArgs)                    \
  X(AreaMarkerPlaced, AreaMarkerEventArgs)                     \
  X(RevealTimerCreated, RevealTimerEventArgs)                  \
  X(RevealTimerRemoved, RevealTimerEventArgs)                  \
  X(RevealTimerBought, RevealTimerEventArgs)                   \
  X(WalkerCreated, WalkerEventArgs)                            \
  X(MovingObjectCreated, MovingObjectEventArgs)                \
  X(StoredPeriodChanged, PeriodClosedEventArgs)                \
  X(ContractShortened, PeriodClosedEventArgs)                  \
  X(LoanTaken, LoanTakenEventArgs)                             \
  X(ExtensionUsed, ExtensionUsedEventArgs)                     \
  X(BuriedItemFound, BuriedItemFoundEventArgs)                 \
  X(ArtifactFound, ArtifactFoundEventArgs)                     \
  X(OfferAccepted, MarketEventArgs)                            \
  X(OfferAmountChanged, OfferAmountChangedEventArgs)           \
  X(OfferClosed, OfferAmountChangedEventArgs)

class LevelRelay {
 public:
  LevelRelay() = default;
  LevelRelay(const LevelRelay&) = delete;
  LevelRelay& operator=(const LevelRelay&) = delete;

#define FRONTEND_LEVEL_NOTICE(Name, Args) LevelNotice<simulation::Args> Name{#Name};
  LEVEL_NOTICES(FRONTEND_LEVEL_NOTICE)
#undef FRONTEND_LEVEL_NOTICE

  // Moves the relay to the simulation: the old one's subscriptions go, the new one's are made,
  // one per notice. A simulation that goes first leaves lapsed subscriptions, nothing dangling.
  void Attach(simulation::LevelSimulation& simulation);
  void Detach();
  bool IsAttached() const { return !subscriptions_.empty(); }

 private:
  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
