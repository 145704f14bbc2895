/*
 * Fixes the behaviour of links, nodes, deposits, zones and events in small hand-built levels.
 * Event tests attach a Recorder, which counts the raises and keeps their arguments, and often a
 * second handler that reads the object during the raise; together they show whether a change is
 * stored before or after its event. That order differs: one-shot marks store first, value setters
 * raise first. The references held by nodes and links are indexes into the context's lists, so the
 * objects have to be added before such an index is resolved.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>
#include <vector>

#include "simulation/model/lava_well.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/rock_well.h"
#include "testing/simulation/model_test_context.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::V;

FixedTriangle NetworkTriangle(double ax, double ay, double bx, double by, double cx, double cy) {
  return FixedTriangle(Q16(ax), Q16(ay), Q16(bx), Q16(by), Q16(cx), Q16(cy));
}

// Counts the raises of an event and keeps the last sender and arguments.
template <typename Args>
struct Recorder {
  int count = 0;
  EventSender sender = nullptr;
  std::vector<Args> args;
  // Declared last, so the handler is attached after the fields it writes exist and is removed
  // before they are destroyed.
  Subscription subscription;

  // The handler captures this, so a Recorder has to stay where it was built; after a copy or a
  // move the handler would go on writing to the old address.
  explicit Recorder(Event<Args>& event)
      : subscription(event.Subscribe([this](EventSender s, const Args& a) {
          ++count;
          sender = s;
          // A copy, so that a test can read the arguments after the raise has ended.
          args.push_back(a);
        })) {}
};

// --- LevelLink ---

TEST(LevelLinkTest, GeometryFromTheEndNodes) {
  struct Case {
    const char* name;
    FixedVector2 from;
    FixedVector2 to;
    FixedVector2 direction;
    FixedVector2 normal;
    FixedQ16 length;
  };
  // 3 / 5 is 39321.6 raw units and has to be rounded. Taking the expected value from the same
  // division lets the test ask for exact equality.
  const FixedQ16 three5 = FixedQ16::Div(FixedQ16::FromInt(3), FixedQ16::FromInt(5));
  const FixedQ16 four5 = FixedQ16::Div(FixedQ16::FromInt(4), FixedQ16::FromInt(5));
  // The normal is (direction Y, -direction X): a direction of (0, -1) gives (-1, 0). Y grows
  // downward, so going from y 10 to y 0 is straight up. Two ends at one position have no direction
  // and give zero vectors instead of a division by a zero length.
  const Case cases[] = {
      {"same position", V(7.5, 12.0), V(7.5, 12.0), FixedVector2::Zero, FixedVector2::Zero,
       FixedQ16::Zero},
      {"3-4-5 down and right", V(1.0, 2.0), V(4.0, 6.0), FixedVector2(three5, four5),
       FixedVector2(four5, -three5), FixedQ16::FromInt(5)},
      {"straight up", V(0.0, 10.0), V(0.0, 0.0), V(0.0, -1.0), V(-1.0, 0.0), FixedQ16::FromInt(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelTestContext context;
    context.AddNode(c.from);
    context.AddNode(c.to);
    const LevelLink& link = context.AddLink(0, 1);
    EXPECT_EQ(link.Direction, c.direction);
    EXPECT_EQ(link.Normal, c.normal);
    EXPECT_EQ(link.Length, c.length);
  }
}

TEST(LevelLinkTest, ConstructorStoresTheArgumentsAndResolvesTheEnds) {
  ModelTestContext context;
  LevelNode& a = context.AddNode(V(0.0, 0.0));
  LevelNode& b = context.AddNode(V(10.0, 0.0));
  LevelNode& c = context.AddNode(V(0.0, 10.0));
  // Runs from the third node to the first, against the order in which they were added, so swapped
  // ends would fail the checks below.
  const LevelLink link(&context, 2, 0, 7, true, 3);
  EXPECT_EQ(link.From, &c);
  EXPECT_EQ(link.To, &a);
  EXPECT_EQ(link.FromIndex, 2);
  EXPECT_EQ(link.ToIndex, 0);
  EXPECT_EQ(link.Id, 7);
  EXPECT_TRUE(link.IsActive);
  EXPECT_EQ(link.Level, 3);
  EXPECT_EQ(link.FromProgress, FixedQ16::Zero);
  EXPECT_EQ(link.ToProgress, FixedQ16::One);
  EXPECT_FALSE(link.IsAbandoned());
  EXPECT_EQ(link.Simulation, &context);
  (void)b;
}

TEST(LevelLinkTest, AnEndThatNamesNoNodeThrows) {
  ModelTestContext context;
  context.AddNode(V(0.0, 0.0));
  context.AddNode(V(1.0, 0.0));
  // With two nodes the valid indexes are 0 and 1, and 2 is the first past the end. -1 means none
  // in a node's own references, but a link needs both ends, so it is refused on either side.
  for (const auto& [from, to] : {std::pair{0, 2}, std::pair{-1, 1}, std::pair{0, -1}}) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    EXPECT_THROW(LevelLink(&context, from, to, 0, false, 0), std::out_of_range);
  }
  // Without a simulation there is no list to look the indexes up in. std::logic_error is the base
  // of std::out_of_range, so this check accepts both.
  EXPECT_THROW(LevelLink(nullptr, 0, 1, 0, false, 0), std::logic_error);
}

TEST(LevelLinkTest, RecomputeGeometryFollowsMovedNodes) {
  ModelTestContext context;
  context.AddNode(V(0.0, 0.0));
  LevelNode& end = context.AddNode(V(0.0, 0.0));
  LevelLink& link = context.AddLink(0, 1);
  end.Position = V(0.0, 8.0);
  // The link stores its direction, normal and length, so code that moves a node has to make this
  // call for the links at that node. Until then they describe the old positions; here that is a
  // zero length.
  link.RecomputeGeometry();
  EXPECT_EQ(link.Direction, V(0.0, 1.0));
  EXPECT_EQ(link.Normal, V(1.0, 0.0));
  EXPECT_EQ(link.Length, Q16(8.0));
}

TEST(LevelLinkTest, CompleteUpgradeOnlyWhileUpgrading) {
  ModelTestContext context;
  context.AddNode(V(0.0, 0.0));
  context.AddNode(V(5.0, 0.0));
  LevelLink& link = context.AddLink(0, 1);
  link.Level = 1;
  link.UpgradeProgress = Q16(0.25);
  // IsUpgrading is still false, so the call has to leave the level and the partial progress alone.
  link.CompleteUpgrade();
  EXPECT_EQ(link.Level, 1);
  EXPECT_EQ(link.UpgradeProgress, Q16(0.25));

  // With the flag set, the call adds one level, fills the progress to 1 and clears the flag.
  // Clearing it is what keeps a repeated call from adding another level.
  link.IsUpgrading = true;
  link.CompleteUpgrade();
  EXPECT_EQ(link.Level, 2);
  EXPECT_EQ(link.UpgradeProgress, FixedQ16::One);
  EXPECT_FALSE(link.IsUpgrading);
}

TEST(LevelLinkTest, FlowCapacitiesForwardToTheSimulation) {
  ModelTestContext context;
  context.AddNode(V(0.0, 0.0));
  context.AddNode(V(5.0, 0.0));
  LevelLink& link = context.AddLink(0, 1);
  link.Level = 2;
  // For level 2 the two rules answer 20 and 3, so a link that forwarded to the wrong one would be
  // noticed. The address check shows that the link passes itself and not a copy.
  context.FirstFlowCapacityRule = [&](const LevelLink& l) {
    EXPECT_EQ(&l, &link);
    return FixedQ16::FromInt(l.Level * 10);
  };
  context.FlowCapacityRule = [](const LevelLink& l) { return FixedQ16::FromInt(l.Level + 1); };
  EXPECT_EQ(link.FirstFlowCapacity(), FixedQ16::FromInt(20));
  EXPECT_EQ(link.FlowCapacity(), FixedQ16::FromInt(3));
}

TEST(LevelLinkTest, MarkAbandonsOnceAndRaisesOnce) {
  ModelTestContext context;
  context.AddNode(V(0.0, 0.0));
  context.AddNode(V(5.0, 0.0));
  LevelLink& link = context.AddLink(0, 1);
  bool abandonedInHandler = false;
  Recorder<SegmentStepEventArgs> abandoned(link.Abandoned);
  // check is not read again, but it has to stay in scope: a handler lives only as long as its
  // subscription, and dropping the returned object would remove it at once.
  auto check = link.Abandoned.Subscribe(
      [&](EventSender, const SegmentStepEventArgs&) { abandonedInHandler = link.IsAbandoned(); });
  link.Mark();
  link.Mark();
  EXPECT_TRUE(link.IsAbandoned());
  EXPECT_EQ(abandoned.count, 1);
  EXPECT_EQ(abandoned.sender, &link);
  EXPECT_EQ(abandoned.args.at(0).Link, &link);
  // One-shot marks set the flag before they raise.
  EXPECT_TRUE(abandonedInHandler);
}

// --- LevelNode ---

TEST(LevelNodeTest, ConstructorDefaults) {
  ModelTestContext context;
  const LevelNode node(&context, V(3.0, 4.0), 9, false);
  EXPECT_EQ(node.Position, V(3.0, 4.0));
  EXPECT_EQ(node.Id, 9);
  EXPECT_FALSE(node.IsActive());
  EXPECT_FALSE(node.IsMarked());
  EXPECT_FALSE(node.IsDrawing());
  // -1 means none in all four references; 0 would already name the first store, market or
  // attachment of the level.
  EXPECT_EQ(node.StoreId, -1);
  EXPECT_EQ(node.MarketId, -1);
  EXPECT_EQ(node.RootOfAttachmentId, -1);
  EXPECT_EQ(node.NetworkAttachmentId, -1);
  EXPECT_EQ(node.Contents, ContentPair::Zero);
  EXPECT_EQ(node.Level, 0);
  EXPECT_NE(node.ToString().find(V(3.0, 4.0).ToString()), std::string::npos);
  EXPECT_TRUE(LevelNode(&context, V(0.0, 0.0), 0, true).IsActive());
}

TEST(LevelNodeTest, SetDrawingRaisesOnceOnAChangeWithTheOldValueStillVisible) {
  ModelTestContext context;
  LevelNode& node = context.AddNode(V(0.0, 0.0));
  Recorder<NodeDrawingEventArgs> changed(node.DrawingChanged);
  std::vector<bool> seenInHandler;
  auto check = node.DrawingChanged.Subscribe(
      [&](EventSender, const NodeDrawingEventArgs&) { seenInHandler.push_back(node.IsDrawing()); });

  // A new node is not drawing, so this call changes nothing and must stay silent.
  node.SetDrawing(false);
  EXPECT_EQ(changed.count, 0);

  node.SetDrawing(true);
  ASSERT_EQ(changed.count, 1);
  EXPECT_EQ(changed.sender, &node);
  EXPECT_EQ(changed.args[0].Node, &node);
  EXPECT_FALSE(changed.args[0].OldValue);
  EXPECT_TRUE(changed.args[0].NewValue);
  EXPECT_TRUE(node.IsDrawing());

  node.SetDrawing(true);
  EXPECT_EQ(changed.count, 1);

  node.SetDrawing(false);
  ASSERT_EQ(changed.count, 2);
  EXPECT_TRUE(changed.args[1].OldValue);
  EXPECT_FALSE(changed.args[1].NewValue);
  // These are the values before each change. A handler that needs the new state has to take it
  // from NewValue, not from IsDrawing().
  EXPECT_EQ(seenInHandler, (std::vector<bool>{false, true}));
}

TEST(LevelNodeTest, ActivateRaisesOnceAndTellsTheDeposit) {
  ModelTestContext context;
  ObservableStore& store = context.AddStore(V(0.0, 30.0), Q16(10.0));
  LevelNode& node = context.AddNode(V(0.0, 30.0));
  // The index of the store added above; Activate uses it to find the deposit and raise
  // NodeActivated there.
  node.StoreId = 0;
  Recorder<LevelNodeEventArgs> activated(node.Activated);
  Recorder<NodeStateEventArgs> nodeActivated(store.NodeActivated);
  bool activeInHandler = false;
  // Reads the flag during the raise. It has to be true already, unlike in SetDrawing, where a
  // handler still finds the old value.
  auto check = node.Activated.Subscribe(
      [&](EventSender, const LevelNodeEventArgs&) { activeInHandler = node.IsActive(); });

  node.Activate();
  node.Activate();

  EXPECT_TRUE(node.IsActive());
  EXPECT_TRUE(activeInHandler);
  ASSERT_EQ(activated.count, 1);
  EXPECT_EQ(activated.sender, &node);
  EXPECT_EQ(activated.args[0].Node, &node);
  EXPECT_EQ(activated.args[0].Amount, FixedQ32::Zero);
  ASSERT_EQ(nodeActivated.count, 1);
  // The event belongs to the store, but its sender is the node; the store travels in Target.
  EXPECT_EQ(nodeActivated.sender, &node);
  EXPECT_EQ(nodeActivated.args[0].Target, &store);
  EXPECT_EQ(nodeActivated.args[0].Value1, FixedQ32::Zero);
  EXPECT_EQ(nodeActivated.args[0].Value2, FixedQ32::Zero);
}

TEST(LevelNodeTest, ActivateWithoutADepositAndOnAnActiveNode) {
  ModelTestContext context;
  ObservableStore& store = context.AddStore(V(0.0, 30.0), Q16(10.0));
  Recorder<NodeStateEventArgs> nodeActivated(store.NodeActivated);

  // StoreId stays -1, so the node raises its own event and has no deposit to tell, even though the
  // level contains one.
  LevelNode& plain = context.AddNode(V(50.0, 30.0));
  Recorder<LevelNodeEventArgs> plainActivated(plain.Activated);
  plain.Activate();
  EXPECT_EQ(plainActivated.count, 1);

  LevelNode& active = context.AddNode(V(0.0, 30.0), true);
  active.StoreId = 0;
  Recorder<LevelNodeEventArgs> activeActivated(active.Activated);
  active.Activate();
  EXPECT_EQ(activeActivated.count, 0);
  // Covers both nodes: the first has no deposit, and the second was active from the start, so its
  // call ends before the deposit is told.
  EXPECT_EQ(nodeActivated.count, 0);
}

TEST(LevelNodeTest, ActivateWithABrokenStoreIdChangesNothing) {
  ModelTestContext context;
  LevelNode& node = context.AddNode(V(0.0, 0.0));
  // The level has no stores, so 3 names nothing. The id has to be resolved before the node is
  // marked active; in the other order the exception would leave an active node whose deposit was
  // never told, and a second call would do nothing.
  node.StoreId = 3;
  EXPECT_THROW(node.Activate(), std::out_of_range);
  EXPECT_FALSE(node.IsActive());
}

TEST(LevelNodeTest, MarkRaisesOnce) {
  ModelTestContext context;
  LevelNode& node = context.AddNode(V(0.0, 0.0));
  Recorder<LevelNodeEventArgs> marked(node.Marked);
  bool markedInHandler = false;
  auto check = node.Marked.Subscribe(
      [&](EventSender, const LevelNodeEventArgs&) { markedInHandler = node.IsMarked(); });
  node.Mark();
  node.Mark();
  EXPECT_TRUE(node.IsMarked());
  EXPECT_TRUE(markedInHandler);
  ASSERT_EQ(marked.count, 1);
  EXPECT_EQ(marked.sender, &node);
  EXPECT_EQ(marked.args[0].Node, &node);
}

TEST(LevelNodeTest, AThrowingHandlerPropagatesAndLeavesTheSetterUndone) {
  ModelTestContext context;
  LevelNode& node = context.AddNode(V(0.0, 0.0));
  int laterHandlerCalls = 0;
  auto thrower = node.DrawingChanged.Subscribe(
      [](EventSender, const NodeDrawingEventArgs&) { throw std::runtime_error("view failed"); });
  // Subscribed after the throwing handler, so it is not reached: an exception ends the raise for
  // the handlers that follow.
  auto later = node.DrawingChanged.Subscribe(
      [&](EventSender, const NodeDrawingEventArgs&) { ++laterHandlerCalls; });
  EXPECT_THROW(node.SetDrawing(true), std::runtime_error);
  // The event comes before the store, so the aborted change did not happen.
  EXPECT_FALSE(node.IsDrawing());
  EXPECT_EQ(laterHandlerCalls, 0);

  auto activateThrower = node.Activated.Subscribe(
      [](EventSender, const LevelNodeEventArgs&) { throw std::runtime_error("view failed"); });
  EXPECT_THROW(node.Activate(), std::runtime_error);
  // The mark comes first, so a second call does nothing.
  EXPECT_TRUE(node.IsActive());
  // The throwing handler is still subscribed, so the absence of an exception proves that the event
  // was not raised again.
  EXPECT_NO_THROW(node.Activate());
}

TEST(LevelNodeTest, ResolvingAccessors) {
  ModelTestContext context;
  ObservableStore& store = context.AddStore(V(0.0, 30.0), Q16(10.0));
  Market& market = context.AddMarket(Q16(-90.0));
  StorageAttachment& first = context.AddAttachment(Q16(0.0));
  StorageAttachment& second = context.AddAttachment(Q16(40.0));
  LevelNode& node = context.AddNode(V(0.0, 0.0));

  EXPECT_EQ(node.Store(), nullptr);
  EXPECT_EQ(node.Market(), nullptr);
  EXPECT_EQ(node.RootAttachment(), nullptr);
  EXPECT_EQ(node.NetworkAttachment(), nullptr);

  node.StoreId = 0;
  node.MarketId = 0;
  // The two attachment references get different ids, so accessors that mixed them up would return
  // the wrong object.
  node.RootOfAttachmentId = 1;
  node.NetworkAttachmentId = 0;
  EXPECT_EQ(node.Store(), &store);
  EXPECT_EQ(node.Market(), &market);
  EXPECT_EQ(node.RootAttachment(), &second);
  EXPECT_EQ(node.NetworkAttachment(), &first);

  // -2 checks that -1 alone means none; other negative ids are errors and do not give nullptr.
  for (const int32_t bad : {1, -2, 1000}) {
    SCOPED_TRACE(bad);
    LevelNode broken(&context, V(0.0, 0.0), 0, false);
    broken.StoreId = bad;
    broken.MarketId = bad;
    // There is one store and one market, so 1 is already past their end. The level has two
    // attachments, where 1 would be valid, so 2 takes its place.
    broken.RootOfAttachmentId = bad == 1 ? 2 : bad;
    broken.NetworkAttachmentId = bad == 1 ? 2 : bad;
    EXPECT_THROW(broken.Store(), std::out_of_range);
    EXPECT_THROW(broken.Market(), std::out_of_range);
    EXPECT_THROW(broken.RootAttachment(), std::out_of_range);
    EXPECT_THROW(broken.NetworkAttachment(), std::out_of_range);
  }

  // An unset id gives nullptr even without a simulation, since there is nothing to look up. A set
  // id needs the simulation and throws.
  LevelNode detached(nullptr, V(0.0, 0.0), 0, false);
  EXPECT_EQ(detached.Store(), nullptr);
  detached.StoreId = 0;
  EXPECT_THROW(detached.Store(), std::logic_error);
}

TEST(LevelNodeTest, CloneIsAnIndependentCopyWithTheSameHandlers) {
  ModelTestContext context;
  LevelNode& node = context.AddNode(V(1.0, 2.0));
  node.Level = 2;
  node.SetDrawing(true);
  int calls = 0;
  auto counter = node.Marked.Subscribe([&](EventSender, const LevelNodeEventArgs&) { ++calls; });
  const std::unique_ptr<LevelNode> copy = node.Clone();
  EXPECT_EQ(copy->Position, node.Position);
  EXPECT_EQ(copy->Level, 2);
  EXPECT_TRUE(copy->IsDrawing());
  copy->Level = 5;
  // The handler was subscribed on the original but came along with the copy, so this call reaches
  // it, while the mark itself stays with the copy. Code that clones a node has to expect existing
  // listeners to hear the clone as well.
  copy->Mark();
  EXPECT_EQ(node.Level, 2);
  EXPECT_FALSE(node.IsMarked());
  EXPECT_EQ(calls, 1);
}

// --- Events without listeners ---

TEST(LevelEventsTest, NoSubscriberBuildsNoRecord) {
  Event<LevelNodeEventArgs> event;
  int built = 0;
  // Stands in for the code that builds the event record; the count shows whether RaiseWith called
  // it.
  const auto make = [&] {
    ++built;
    return LevelNodeEventArgs(nullptr);
  };
  // With nobody subscribed the factory is not called, so a raise costs no record. A factory
  // therefore must not do work that has to happen on every raise.
  event.RaiseWith(nullptr, make);
  EXPECT_EQ(built, 0);
  {
    auto subscription = event.Subscribe([](EventSender, const LevelNodeEventArgs&) {});
    event.RaiseWith(nullptr, make);
    EXPECT_EQ(built, 1);
  }
  // Gone with its subscription.
  event.RaiseWith(nullptr, make);
  EXPECT_EQ(built, 1);
}

// --- ObservableStore ---

TEST(ObservableStoreTest, ANewDepositHasTheCapacityOfItsArea) {
  struct Case {
    const char* name;
    double radius;
  };
  const Case cases[] = {{"whole radius", 3.0}, {"fractional radius", 1.5}, {"large", 60.0}};
  const LevelConfig config = ModelTestContext::SmallConfig();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObservableStore store(config, V(10.0, 40.0), Q16(c.radius));
    EXPECT_EQ(store.Position, V(10.0, 40.0));
    EXPECT_EQ(store.Radius, Q16(c.radius));
    // The squares 9, 2.25 and 3600 are exact in Q16.16 and below its limit of 32768, so equality
    // can be asked for.
    EXPECT_EQ(store.RadiusSquared, Q16(c.radius * c.radius));
    // Densities 2 and 0.5.
    const double area = std::numbers::pi * c.radius * c.radius;
    // The tolerance grows with the area, because the rounding error in density x pi is multiplied
    // by the squared radius.
    EXPECT_NEAR(store.Capacity.First.ToDouble(), 2.0 * area, 1e-6 * area);
    EXPECT_NEAR(store.Capacity.Second.ToDouble(), 0.5 * area, 1e-6 * area);
    EXPECT_EQ(store.Contents, ContentPair::Zero);
    EXPECT_EQ(store.GetRoomLeft(), store.Capacity.Second);
    EXPECT_TRUE(store.IsGrowing());
    EXPECT_TRUE(store.IsAvailable());
    EXPECT_EQ(store.GrowthRate, FixedQ16::Zero);
    EXPECT_EQ(store.DrawingNodeId, -1);
    EXPECT_TRUE(store.Outline.empty());
  }
}

TEST(ObservableStoreTest, CapacityMultipliesInFixedQ32) {
  // 2 x pi first, then times 9: the products round down one after the other.
  const ObservableStore store(ModelTestContext::SmallConfig(), V(0.0, 0.0), Q16(3.0));
  const FixedQ32 twoPi = FixedQ32::FromRaw(FixedQ32::Pi.raw * 2);
  EXPECT_EQ(store.Capacity.First, FixedQ32::FromRaw(twoPi.raw * 9));
  // The halving comes first and drops a fraction before the multiplication by 9, so the order
  // matters. With a raw value of 5, 5 / 2 * 9 is 18, while 5 * 9 / 2 would be 22.
  EXPECT_EQ(store.Capacity.Second, FixedQ32::FromRaw(FixedQ32::Pi.raw / 2 * 9));
}

TEST(ObservableStoreTest, RoomLeftIsTheSecondKindOnly) {
  ObservableStore store(ModelTestContext::SmallConfig(), V(0.0, 0.0), Q16(2.0));
  // The second capacity is 0.5 x pi x 4, about 6.28, so 4 leaves about 2.28. Counting the 20 of
  // the first kind as well would make the room negative.
  store.Contents = ContentPair(FixedQ32::FromInt(20), FixedQ32::FromInt(4));
  EXPECT_EQ(store.GetRoomLeft(), store.Capacity.Second - FixedQ32::FromInt(4));
}

TEST(ObservableStoreTest, FlagSettersRaiseOnlyOnAChange) {
  struct Case {
    const char* name;
    // Member pointers let one test body run for both flags. otherEvent belongs to the flag that is
    // left alone and has to stay silent.
    void (ObservableStore::*set)(bool);
    bool (ObservableStore::*get)() const;
    Event<ObservableStoreFlagEventArgs> ObservableStore::*event;
    Event<ObservableStoreFlagEventArgs> ObservableStore::*otherEvent;
  };
  const Case cases[] = {
      {"growing", &ObservableStore::SetIsGrowing, &ObservableStore::IsGrowing,
       &ObservableStore::GrowingChanged, &ObservableStore::AvailableChanged},
      {"available", &ObservableStore::SetIsAvailable, &ObservableStore::IsAvailable,
       &ObservableStore::AvailableChanged, &ObservableStore::GrowingChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObservableStore store(ModelTestContext::SmallConfig(), V(0.0, 0.0), Q16(2.0));
    Recorder<ObservableStoreFlagEventArgs> changed(store.*c.event);
    Recorder<ObservableStoreFlagEventArgs> other(store.*c.otherEvent);
    std::vector<bool> seenInHandler;
    auto check = (store.*c.event).Subscribe([&](EventSender, const ObservableStoreFlagEventArgs&) {
      seenInHandler.push_back((store.*c.get)());
    });

    (store.*c.set)(true);
    // A new deposit has both flags set, so setting true again is no change.
    EXPECT_EQ(changed.count, 0);
    (store.*c.set)(false);
    (store.*c.set)(false);
    // Two calls with false in a row count as one change.
    ASSERT_EQ(changed.count, 1);
    EXPECT_FALSE((store.*c.get)());
    EXPECT_EQ(changed.sender, &store);
    EXPECT_EQ(changed.args[0].Store, &store);
    EXPECT_TRUE(changed.args[0].OldValue);
    EXPECT_FALSE(changed.args[0].NewValue);
    (store.*c.set)(true);
    ASSERT_EQ(changed.count, 2);
    EXPECT_FALSE(changed.args[1].OldValue);
    EXPECT_TRUE(changed.args[1].NewValue);
    // The flag as the handler saw it, one step behind each change: true while it was being
    // cleared, false while it was being set.
    EXPECT_EQ(seenInHandler, (std::vector<bool>{true, false}));
    EXPECT_EQ(other.count, 0);
  }
}

// --- Zones ---

TEST(ZoneTest, BoundsSpanEveryCorner) {
  const RockWell rock({NetworkTriangle(2.0, 3.0, 6.0, 1.0, 4.0, 8.0),
                       NetworkTriangle(-1.0, 5.0, 3.0, 9.0, 0.0, 4.0)});
  // Each triangle supplies two of the limits: the first MinY and MaxX, the second MinX and MaxY.
  // Bounds taken from a single triangle would fail.
  EXPECT_EQ(rock.MinX, Q16(-1.0));
  EXPECT_EQ(rock.MinY, Q16(1.0));
  EXPECT_EQ(rock.MaxX, Q16(6.0));
  EXPECT_EQ(rock.MaxY, Q16(9.0));

  const LavaWell lava({NetworkTriangle(2.0, 3.0, 6.0, 1.0, 4.0, 8.0),
                       NetworkTriangle(-1.0, 5.0, 3.0, 9.0, 0.0, 4.0)},
                      {FixedSegment(Q16(0.0), Q16(0.0), Q16(1.0), Q16(1.0))});
  // The segment reaches down to y 0, yet MinY stays 1: the box is built from the triangles alone.
  EXPECT_EQ(lava.MinX, Q16(-1.0));
  EXPECT_EQ(lava.MinY, Q16(1.0));
  EXPECT_EQ(lava.MaxX, Q16(6.0));
  EXPECT_EQ(lava.MaxY, Q16(9.0));
  EXPECT_EQ(lava.Segments.size(), 1u);

  // Without triangles the bounds are zero. The point (0, 0) then lies on the edge of the box and
  // counts as outside.
  const RockWell empty({});
  EXPECT_EQ(empty.MinX, FixedQ16::Zero);
  EXPECT_EQ(empty.MaxY, FixedQ16::Zero);
  EXPECT_FALSE(empty.Contains(V(0.0, 0.0)));
}

TEST(ZoneTest, ContainsIsStrictOnTheBoxThenTestsTheTriangles) {
  // A right triangle and a degenerate one along its left side: every point on the degenerate
  // triangle's line counts as inside it, so only the strict box keeps the left edge out.
  const std::vector<FixedTriangle> triangles = {NetworkTriangle(0.0, 0.0, 8.0, 0.0, 0.0, 8.0),
                                                NetworkTriangle(0.0, 0.0, 0.0, 4.0, 0.0, 8.0)};
  const RockWell rock(triangles);
  const LavaWell lava(triangles, {});
  struct Case {
    const char* name;
    FixedVector2 point;
    bool inside;
  };
  // The box runs from 0 to 8 on both axes. (6, 6) passes it, but 6 + 6 is more than 8, so the
  // triangle test refuses it. One raw unit, 1/65536, to the right of the left edge is enough to
  // pass the strict comparison.
  const Case cases[] = {
      {"inside the triangle", V(2.0, 2.0), true},
      {"on the box's left edge, on the degenerate triangle", V(0.0, 3.0), false},
      {"on the box's top edge", V(3.0, 0.0), false},
      {"in the box, beyond the hypotenuse", V(6.0, 6.0), false},
      {"outside the box", V(9.0, 1.0), false},
      {"just inside the left edge", FixedVector2(FixedQ16::FromRaw(1), Q16(3.0)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both zone types share one expectation: a lava well without segments must answer like a rock
    // well of the same triangles.
    EXPECT_EQ(rock.Contains(c.point), c.inside);
    EXPECT_EQ(lava.Contains(c.point), c.inside);
  }
}

}  // namespace
}  // namespace simulation
