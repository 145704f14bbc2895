#pragma once

// The argument records of the level model's events. Object references are plain pointers to
// objects owned by the level state (or the campaign); listeners read them during the call and
// keep nothing. Amounts are FixedQ32 unless stated.

#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/grid_cell_ref.h"

namespace simulation {

class LevelNode;
class LevelLink;
class ObservableStore;
class StorageAttachment;
class Market;
class Depot;
class DepotJoin;
class TimedObject;
class Walker;
class MovingObject;
class BuriedItem;
class Artifact;
class AreaMarker;
class RevealTimer;

struct LevelNodeEventArgs {
  LevelNode* Node = nullptr;
  FixedQ32 Amount;
  explicit LevelNodeEventArgs(LevelNode* node) : Node(node) {}
  LevelNodeEventArgs(LevelNode* node, FixedQ32 amount) : Node(node), Amount(amount) {}
};

struct NodeDrawingEventArgs {
  LevelNode* Node = nullptr;
  bool OldValue = false;
  bool NewValue = false;
};

// Target is always a deposit here; Value1 and Value2 depend on the event.
struct NodeStateEventArgs {
  ObservableStore* Target = nullptr;
  FixedQ32 Value1;
  FixedQ32 Value2;
};

struct ObservableStoreFlagEventArgs {
  ObservableStore* Store = nullptr;
  bool OldValue = false;
  bool NewValue = false;
};

struct LevelLinkEventArgs {
  FixedQ32 Cost;
  LevelLink* Link = nullptr;
  // The link first, although it is stored second.
  LevelLinkEventArgs(LevelLink* link, FixedQ32 cost) : Cost(cost), Link(link) {}
};

struct SegmentStepEventArgs {
  LevelLink* Link = nullptr;
};

struct LinkHeadEventArgs {
  StorageAttachment* Attachment = nullptr;
  // The end the head was dug from.
  LevelNode* Node = nullptr;
  LevelLink* Link = nullptr;
  // Progress added this tick.
  FixedQ16 Step;
  bool InRock = false;
  bool InLava = false;
};

struct LinkProgressEventArgs {
  // Where the head stopped.
  FixedVector2 Point;
  LevelLink* Link = nullptr;
  // The refund for what was dismantled.
  FixedQ32 Amount;
  // The link first, although it is stored second.
  LinkProgressEventArgs(LevelLink* link, FixedVector2 point, FixedQ32 amount)
      : Point(point), Link(link), Amount(amount) {}
};

struct StorageAttachmentEventArgs {
  StorageAttachment* Attachment = nullptr;
  FixedQ32 Cost;
};

struct StorageAttachmentStateEventArgs {
  StorageAttachment* Attachment = nullptr;
};

struct StorageAttachmentIntEventArgs {
  StorageAttachment* Attachment = nullptr;
  FixedQ16 Amount;
};

struct StorageAttachmentValueEventArgs {
  StorageAttachment* Attachment = nullptr;
  FixedQ32 Amount;
};

struct MarketEventArgs {
  simulation::Market* Market = nullptr;
  // Set by the raiser after construction.
  FixedQ16 Amount;
  explicit MarketEventArgs(simulation::Market* market) : Market(market) {}
};

struct OfferAmountChangedEventArgs {
  int32_t Amount = 0;
};

struct DepotEventArgs {
  simulation::Depot* Depot = nullptr;
  FixedQ32 Cost;
  explicit DepotEventArgs(simulation::Depot* depot) : Depot(depot) {}
  DepotEventArgs(simulation::Depot* depot, FixedQ32 cost) : Depot(depot), Cost(cost) {}
};

struct DepotJoinEventArgs {
  DepotJoin* Join = nullptr;
  // Set by the raiser after construction.
  FixedQ32 Cost;
  explicit DepotJoinEventArgs(DepotJoin* join) : Join(join) {}
};

struct TimedObjectEventArgs {
  TimedObject* Wagon = nullptr;
  // What buying it cost (TimedObjectBought); 0 for the other events.
  FixedQ32 Cost;
  explicit TimedObjectEventArgs(TimedObject* wagon) : Wagon(wagon) {}
  TimedObjectEventArgs(TimedObject* wagon, FixedQ32 cost) : Wagon(wagon), Cost(cost) {}
};

struct WalkerEventArgs {
  simulation::Walker* Walker = nullptr;
  FixedQ32 Cost;
  explicit WalkerEventArgs(simulation::Walker* walker) : Walker(walker) {}
  WalkerEventArgs(simulation::Walker* walker, FixedQ32 cost) : Walker(walker), Cost(cost) {}
};

struct MovingObjectEventArgs {
  MovingObject* Scanner = nullptr;
  // The price paid (MovingObjectBought); 0 otherwise.
  FixedQ32 Cost;
  explicit MovingObjectEventArgs(MovingObject* scanner) : Scanner(scanner) {}
  MovingObjectEventArgs(MovingObject* scanner, FixedQ32 cost) : Scanner(scanner), Cost(cost) {}
};

struct BuriedItemEventArgs {
  BuriedItem* Item = nullptr;
};

struct BuriedItemFoundEventArgs {
  BuriedItem* Item = nullptr;
};

struct ArtifactEventArgs {
  simulation::Artifact* Artifact = nullptr;
};

struct ArtifactFoundEventArgs {
  simulation::Artifact* Artifact = nullptr;
};

struct AreaMarkerEventArgs {
  AreaMarker* Marker = nullptr;
};

struct RevealTimerEventArgs {
  RevealTimer* Timer = nullptr;
  // The price paid (RevealTimerBought); 0 otherwise.
  FixedQ32 Cost;
  explicit RevealTimerEventArgs(RevealTimer* timer) : Timer(timer) {}
  RevealTimerEventArgs(RevealTimer* timer, FixedQ32 cost) : Timer(timer), Cost(cost) {}
};

struct TierBoughtEventArgs {
  FixedQ32 Cost;
};

// Subject is the deposit.
struct NetworkNoticeEventArgs {
  ObservableStore* Subject = nullptr;
};

// Items are the links of the loop; Subject is the deposit.
struct NetworkGroupEventArgs {
  std::vector<LevelLink*> Items;
  ObservableStore* Subject = nullptr;
};

struct PeriodClosedEventArgs {};

struct EndingStartedEventArgs {};

struct LoanTakenEventArgs {};

struct ExtensionUsedEventArgs {};

struct SpendingEventArgs {
  // The surface x of the new object, or its id where it has no x.
  int64_t X = 0;
  FixedQ32 Cost;
  SpendingEventArgs(int64_t x, FixedQ32 cost) : X(x), Cost(cost) {}
};

struct GridAreaChangedEventArgs {
  std::vector<GridCellRef> Cells;
};

}  // namespace simulation
