// The pipe network's building commands (100 to 102, 300 to 302) over small hand-built levels:
// what each accepts and what it refuses (a refusal changes nothing at all), what it pays, books,
// records and raises, and that a recorded play of them replays to the same level.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/command_type.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/network_fixture.h"
#include "testing/simulation/untouched.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

// The tests drive one LevelSimulation at a time, built by NetworkLevel from a small layout and a
// starting sum, and compare the CommandResult with the money, the statistics, the recorder and the
// events. Digging and link upgrades need ticks, so a test that depends on a finished link runs
// TickUntil before its next command. Refusals come from a table of Refusal rows, each run on a
// fresh level in lenient and then strict mode. The last test feeds recorded commands into a second
// level, tick by tick, and compares the two digests.
TEST(PlaceStorageAttachmentTest, PaysBooksRecordsAndRaisesInOrder) {
  NetworkLevel level;
  auto s = level.Build(M(1000));
  // Three ticks pass first, so that the recorded command must carry tick 3 and not a default of 0.
  for (int i = 0; i < 3; ++i) s->Tick();
  std::vector<std::string> order;
  std::vector<Subscription> subscriptions;
  // The three handlers append to one shared list, which makes the order between different events
  // testable. The object has to be announced before its purchase, and the purchase before the
  // general spending event.
  subscriptions.push_back(s->StorageAttachmentCreated.Subscribe(
      [&](EventSender, const auto&) { order.push_back("created"); }));
  subscriptions.push_back(
      s->StorageAttachmentBought.Subscribe([&](EventSender, const StorageAttachmentEventArgs& a) {
        order.push_back("bought");
        EXPECT_EQ(a.Cost, M(400));
      }));
  subscriptions.push_back(s->MoneySpent.Subscribe([&](EventSender, const SpendingEventArgs& a) {
    order.push_back("spent");
    // The spending event carries a packed position at ground level, the same point the new root
    // gets.
    EXPECT_EQ(a.X, FixedVector2(I(-50), FixedQ16::Zero).ToPacked());
  }));

  const CommandResult result = s->PlaceStorageAttachment(I(-50));
  // The result holds both the price and the index of the new attachment: it is the first in the
  // list, so 0.
  EXPECT_EQ(result, CommandResult::Accept(M(400)).WithCreated(0));
  EXPECT_EQ(order, (std::vector<std::string>{"created", "bought", "spent"}));
  // 1000 less the 400 paid. The same 400 must show up under its own kind and under day 0, because
  // a payment is booked in both.
  EXPECT_EQ(s->LevelState().Money, M(600));
  EXPECT_EQ(s->Statistics()->StorageAttachmentSpending, M(400));
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], M(400));
  // A record is tick, command, target and arguments. Placing has no target, hence -1, and x is
  // kept as its raw fixed-point value so that a replay gets exactly the same number.
  EXPECT_EQ(
      s->Recorder()->Commands,
      std::vector<RecordedCommand>({{3, CommandType::PlaceStorageAttachment, -1, {I(-50).raw}}}));
  const StorageAttachment& attachment = *s->LevelState().StorageAttachments[0];
  const LevelNode& root = *attachment.RootNode();
  EXPECT_TRUE(root.IsActive());
  EXPECT_EQ(root.Position, FixedVector2(I(-50), FixedQ16::Zero));
  // The root refers to its attachment by index in two fields, once as the root of it and once as a
  // member of its network. Both are 0 here.
  EXPECT_EQ(root.RootOfAttachmentId, 0);
  EXPECT_EQ(root.NetworkAttachmentId, 0);
}

// Each bound is tried at the exact value and, on most of them, one raw unit beyond it, the
// smallest step a fixed-point number can take. An exclusive comparison would fail the exact
// values.
TEST(PlaceStorageAttachmentTest, ThePositionRuleIncludesItsBounds) {
  // HalfWidth 360; attachments 2 x 14 apart; a market at 300 needs 40 + 14.
  NetworkLevel level;
  level.AddMarket(I(300));
  auto s = level.Build();
  // With an attachment at 0, the nearest free places are 28 and -28 (2 x 14). The market at 300
  // keeps attachments out to 54 (40 + 14), so 246 is still valid and 247 is not.
  ASSERT_TRUE(s->PlaceStorageAttachment(I(0)));
  struct Case {
    FixedQ16 x;
    bool valid;
  };
  const Case cases[] = {
      {I(-360), true}, {I(-360) - FixedQ16::FromRaw(1), false},
      {I(28), true},   {I(28) - FixedQ16::FromRaw(1), false},
      {I(-28), true},  {I(246), true},
      {I(247), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s->IsValidAttachmentPosition(c.x), c.valid) << c.x.ToString();
  }
}

// Both commands name the attachment, yet their effects are read from the node at the far end of a
// link. This shows that they reach the linked nodes and not just the root.
TEST(BuildingCommandsTest, UnlockAndUpgradeCarryToTheNetworkAndBookTheirKinds) {
  NetworkLevel level;
  auto s = level.Build(M(3000));
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  LevelNode& root = RootOf(*s, attachment);
  LevelLink* link = BuildLink(*s, root, P(0, 30));
  // The link has to be dug before the commands are given, so that its end node is in service when
  // they spread.
  TickUntil(*s, [&] { return link->IsActive; });
  LevelNode& end = *link->To;
  EXPECT_TRUE(s->CanUnlockAttachment(attachment));

  EXPECT_EQ(s->UnlockStorageAttachment(attachment), CommandResult::Accept(M(500)));
  EXPECT_TRUE(end.CanDigRock);
  // An unlock is bought once: afterwards the query itself turns false, whatever money is left.
  EXPECT_FALSE(s->CanUnlockAttachment(attachment));
  EXPECT_EQ(s->Statistics()->UnlockSpending, M(500));

  // Prices 300, 600 and 1000: three upgrades, each booked by the level it starts from.
  for (int32_t level_ = 0; level_ < 3; ++level_) {
    const FixedQ16 price = s->GetAttachmentUpgradePrice(attachment);
    EXPECT_EQ(price, s->Config().AttachmentUpgradePrices[static_cast<std::size_t>(level_)]);
    // The money is topped up each round so that it cannot decide the outcome. After the last
    // upgrade 4000 of the 5000 remain, so the refusal below comes from the top level and not from
    // an empty purse.
    s->LevelState().Money = M(5000);
    EXPECT_EQ(s->UpgradeStorageAttachment(attachment),
              CommandResult::Accept(FixedQ32::FromQ16(price)));
    EXPECT_EQ(s->Statistics()->AttachmentUpgradeSpendingByLevel[static_cast<std::size_t>(level_)],
              FixedQ32::FromQ16(price));
    // The spending is booked under the level the upgrade starts from (index 0 for the first),
    // while the node already stands one higher.
    EXPECT_EQ(end.Level, level_ + 1);
  }
  EXPECT_TRUE(s->IsAttachmentAtMaxLevel(attachment));
  // At the top level the price query stays on the last entry instead of reading past the list, so
  // a price alone does not mean that an upgrade is possible.
  EXPECT_EQ(s->GetAttachmentUpgradePrice(attachment), I(1000));  // the last entry
  EXPECT_EQ(s->UpgradeStorageAttachment(attachment).Refusal(),
            CommandRefusal::AttachmentAtTopLevel);
  EXPECT_EQ(s->GetNodeDigSpeed(end), I(30));
}

// The requested point only has to be near an existing node. The link then ends at that node, and
// its length, price and event position follow the node and not the request.
TEST(BuildingCommandsTest, ALinkToANodeWithinTheSnapRadiusJoinsItWithoutANodePrice) {
  NetworkLevel level;
  auto s = level.Build(M(3000));
  LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
  LevelLink* a = BuildLink(*s, root, P(-40, 30));
  LevelLink* b = BuildLink(*s, root, P(-40, 36));  // 6 from a's end: that node, not a new one
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);  // already linked to it
  // This node at (40, 30) is the one that the link from a's end snaps to below, since the
  // requested (40, 35) is only 5 away.
  LevelLink* c = BuildLink(*s, root, P(40, 30));
  const FixedQ32 before = s->LevelState().Money;
  const FixedQ16 cost = s->GetLinkBuildCost(*a->To, P(40, 35));
  // The length runs from (-40, 30) to the snapped (40, 30), which is 80, at 2.5 per unit: 200.
  // Measuring to the requested point would give slightly more.
  EXPECT_EQ(cost, FixedQ16::Mul(I(80), I(2) + Q(0.5)));  // no node price
  // A placeholder that the handler overwrites. If no event came, the checks of X and Cost below
  // would fail against its zeros.
  SpendingEventArgs spent(0, FixedQ32::Zero);
  auto subscription =
      s->MoneySpent.Subscribe([&](EventSender, const SpendingEventArgs& e) { spent = e; });
  LevelLink* joined = BuildLink(*s, *a->To, P(40, 35));
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->To, c->To);
  EXPECT_EQ(s->LevelState().Money, before - FixedQ32::FromQ16(cost));
  EXPECT_EQ(spent.X, FixedVector2(I(0), I(30)).ToPacked());  // the middle of the two ends
  EXPECT_EQ(spent.Cost, FixedQ32::FromQ16(cost));
  // Booked as link building, and into the day's spending so that the days add up.
  LevelStatistics& statistics = *s->Statistics();
  // A cost that reached its kind but not the day, or the other way round, would make these two
  // sums differ.
  EXPECT_EQ(statistics.SpendingByPeriod[0], statistics.ComputeTotalSpending());
  // The record keeps the point as requested, (40, 35), and not the snapped one. A replay has to
  // repeat the same snapping to reach the same link.
  EXPECT_EQ(s->Recorder()->Commands.back(),
            RecordedCommand(0, CommandType::BuildLink, a->To->Id, {I(40).raw, I(35).raw}));
}

// The price of a toggle depends on whether the node is active at that moment, so the same calls
// are made before and after the link is dug.
TEST(BuildingCommandsTest, TheNodeOptionRefundsBeforeActivationAndCostsBothWaysAfter) {
  NetworkLevel level;
  auto s = level.Build(M(3000));
  LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
  LevelLink* link = BuildLink(*s, root, P(0, 30));
  LevelNode& end = *link->To;
  const FixedQ32 price = FixedQ32::FromQ16(s->Config().NodeOptionPrice);
  const FixedQ32 before = s->LevelState().Money;
  // Day 0 already holds the attachment and the link, so the option is measured as a difference
  // from this value.
  const FixedQ32 dayBefore = s->Statistics()->SpendingByPeriod[0];
  std::vector<std::string> order;
  std::vector<Subscription> subscriptions;
  subscriptions.push_back(
      end.OptionRefunded.Subscribe([&](EventSender, const LevelNodeEventArgs& a) {
        order.push_back("refunded " + a.Amount.ToString());
      }));
  subscriptions.push_back(
      end.OptionChanged.Subscribe([&](EventSender, const LevelNodeEventArgs& a) {
        order.push_back("changed " + a.Amount.ToString());
      }));

  // The node's link has not been dug yet, so this purchase can still be taken back in full.
  EXPECT_EQ(s->ToggleNodeOption(end), CommandResult::Accept(price));
  EXPECT_TRUE(end.IsOptionOn);
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], dayBefore + price);
  // Not active yet: switching it off gives the price back, from both bookings.
  EXPECT_EQ(s->ToggleNodeOption(end), CommandResult::Accept(-price));
  EXPECT_FALSE(end.IsOptionOn);
  // The refund is a negative cost: it has to bring the money, the kind and the day back to their
  // earlier values, not merely to stop further charges.
  EXPECT_EQ(s->LevelState().Money, before);
  EXPECT_EQ(s->Statistics()->NodeOptionSpending, FixedQ32::Zero);
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], dayBefore);
  // Switching on raises one event, while the refund raises two, with the refund before the change.
  // Both of the latter carry the negative amount.
  EXPECT_EQ(order, (std::vector<std::string>{"changed " + price.ToString(),
                                             "refunded " + (-price).ToString(),
                                             "changed " + (-price).ToString()}));
  // Once active, on and off are both paid.
  ASSERT_TRUE(s->ToggleNodeOption(end));
  TickUntil(*s, [&] { return link->IsActive; });
  EXPECT_EQ(s->ToggleNodeOption(end), CommandResult::Accept(price));
  EXPECT_FALSE(end.IsOptionOn);
  // Two prices are gone: the one for switching on before the dig ended and the one for switching
  // off after it. The refunded pair cancels out, and the ticks in between must not move the money.
  EXPECT_EQ(s->LevelState().Money, before - price * 2);
  EXPECT_EQ(s->Statistics()->NodeOptionSpending, price * 2);
}

// A link upgrade is paid when it is ordered but takes effect some ticks later, so the booking and
// the level are checked at different moments.
TEST(BuildingCommandsTest, ALinkUpgradeIsBookedByTheLevelItReaches) {
  NetworkLevel level;
  auto s = level.Build(M(3000));
  LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 40));
  TickUntil(*s, [&] { return link->IsActive; });
  const FixedQ16 cost = s->GetLinkUpgradeCost(*link);
  // The cost goes by length: the link runs from the root at (0, 0) to (0, 40), so 40 x 3 = 120.
  EXPECT_EQ(cost, FixedQ16::Mul(link->Length, I(3)));
  EXPECT_EQ(s->UpgradeLink(*link), CommandResult::Accept(FixedQ32::FromQ16(cost)));
  // Index 1 is the level being bought, although the link itself still reads 0. Attachment upgrades
  // are booked the other way, by the level they start from.
  EXPECT_EQ(s->Statistics()->LinkSpendingByLevel[1], FixedQ32::FromQ16(cost));
  EXPECT_EQ(link->Level, 0);  // until the tick completes it
  TickUntil(*s, [&] { return !link->IsUpgrading; });
  // The second upgrade is ordered only after the first has finished, and it takes the link to its
  // top level.
  ASSERT_TRUE(s->UpgradeLink(*link));
  TickUntil(*s, [&] { return !link->IsUpgrading; });
  EXPECT_TRUE(s->IsLinkAtMaxLevel(*link));
  EXPECT_EQ(s->GetLinkUpgradePrice(*link), FixedQ16::Zero);
  // The price at the top level is zero, but zero does not mean free here: the affordability query
  // must still say no.
  EXPECT_FALSE(s->CanAffordLinkUpgrade(*link));
}

// One row of the refusal table. The steps run in the order configure, place, Build, arrange,
// issue, and a null step is skipped.
struct Refusal {
  const char* name;
  // Changes the configuration before the level is made from it, for instance to a price of -1,
  // which withdraws an option.
  std::function<void(LevelConfig&)> configure;
  // Adds objects to the layout before Build, such as a market.
  std::function<void(NetworkLevel&)> place;
  // Sets the level up (it may issue commands that are accepted).
  std::function<void(LevelSimulation&)> arrange;
  // The command that is refused.
  std::function<CommandResult(LevelSimulation&)> issue;
  // The exact reason expected, so that a command refused by a different test than the intended one
  // does not pass.
  CommandRefusal reason;
  // The exception strict mode throws instead, if any.
  enum { None, Invalid, Model } strict;
};

// The helpers look objects up from the simulation at the time of the call, because each row runs
// on two separate levels and a stored reference would belong to the wrong one. The row's lambdas
// capture these helpers by reference, which holds as long as the table stays inside this function.
TEST(BuildingCommandsTest, EveryRefusalChangesNothing) {
  const auto attachment = [](LevelSimulation& s) -> StorageAttachment& {
    return *s.LevelState().StorageAttachments.at(0);
  };
  const auto root = [&](LevelSimulation& s) -> LevelNode& { return RootOf(s, attachment(s)); };
  const auto lastLink = [](LevelSimulation& s) -> LevelLink& {
    return *s.LevelState().Links.back();
  };
  const auto withRoot = [](LevelSimulation& s) { PlaceAttachment(s, I(0)); };
  const auto poor = [](LevelSimulation& s) { s.LevelState().Money = M(10); };
  // The root has to be placed first: it costs 400, which the 10 left by poor could not pay.
  const auto poorWithRoot = [&](LevelSimulation& s) {
    withRoot(s);
    poor(s);
  };
  const std::vector<Refusal> cases = {
      {"100 without the money", nullptr, nullptr, poor,
       [](LevelSimulation& s) { return s.PlaceStorageAttachment(I(0)); },
       CommandRefusal::NotEnoughMoney, Refusal::Invalid},
      {"100 next to another", nullptr, nullptr, withRoot,
       [](LevelSimulation& s) { return s.PlaceStorageAttachment(I(27)); },
       CommandRefusal::PositionTaken, Refusal::None},
      {"101 without the money", nullptr, nullptr, poorWithRoot,
       [&](LevelSimulation& s) { return s.UnlockStorageAttachment(attachment(s)); },
       CommandRefusal::NotEnoughMoney, Refusal::Model},
      {"101 twice", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The first unlock is accepted, so the one under test meets a network that can already
         // dig rock.
         s.UnlockStorageAttachment(attachment(s));
       },
       [&](LevelSimulation& s) { return s.UnlockStorageAttachment(attachment(s)); },
       CommandRefusal::RockAlreadyUnlocked, Refusal::None},
      {"101 where unlocking is not offered",
       [](LevelConfig& c) { c.AttachmentUnlockPrice = I(-1); }, nullptr, withRoot,
       [&](LevelSimulation& s) { return s.UnlockStorageAttachment(attachment(s)); },
       CommandRefusal::UnlockNotOffered, Refusal::None},
      {"102 without the money", nullptr, nullptr, poorWithRoot,
       [&](LevelSimulation& s) { return s.UpgradeStorageAttachment(attachment(s)); },
       CommandRefusal::NotEnoughMoney, Refusal::Model},
      {"300 without the money", nullptr, nullptr, poorWithRoot,
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(0, 50)); },
       CommandRefusal::NotEnoughMoney, Refusal::Invalid},
      {"300 from a full node (3 links and the attachment)", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The three links end at (-60, 50), (0, 50) and (60, 50). Together with the attachment
         // they use up the root's places, so a fourth link has none left.
         for (int i = 0; i < 3; ++i) s.BuildLinkFromNode(root(s), P(-60 + 60 * i, 50));
       },
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(0, 100)); },
       CommandRefusal::NodeFull, Refusal::Model},
      {"300 from an inlet into open ground", nullptr, [](NetworkLevel& l) { l.AddMarket(I(-320)); },
       nullptr,
       [](LevelSimulation& s) {
         // No attachment is placed in this row, so node 0 is the market's inlet.
         return s.BuildLinkFromNode(*s.LevelState().Nodes[0], P(-320, 80));
       },
       CommandRefusal::InletNeedsNode, Refusal::Model},
      {"300 below the depth limit", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The limit is set to 100 by hand, and the row then asks for a depth of 101, just past
         // it.
         s.LevelState().DepthLimit = I(100);
       },
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(0, 101)); },
       CommandRefusal::PointBelowDepthLimit, Refusal::None},
      {"300 out of the level", nullptr, nullptr, withRoot,
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(361, 50)); },
       CommandRefusal::PointOutsideLevel, Refusal::None},
      {"300 across a link", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The second link runs along depth 60 from x = 0 to -40. The refused link from the root
         // to (-40, 80) passes depth 60 at x = -30 and so cuts through it.
         s.BuildLinkFromNode(*BuildLink(s, root(s), P(0, 60))->To, P(-40, 60));
       },
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(-40, 80)); },
       CommandRefusal::LinkCrossesLink, Refusal::None},
      {"300 between two roots", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The second root sits at (100, 0). The row aims at (100, 3), close enough to snap to it,
         // which would join two special nodes.
         PlaceAttachment(s, I(100));
       },
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(100, 3)); },
       CommandRefusal::SpecialNodesJoined, Refusal::None},
      // An attachment's root is a special node: a link to its own position names the node
      // itself, not two attachments.
      {"300 from a root to its own position", nullptr, nullptr, withRoot,
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), root(s).Position); },
       CommandRefusal::LinkToItself, Refusal::None},
      {"300 from a node to its own position", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         BuildLink(s, root(s), P(0, 60));
       },
       [&](LevelSimulation& s) {
         // The newest node is the end of the link just built.
         LevelNode& end = *s.LevelState().Nodes.back();
         return s.BuildLinkFromNode(end, end.Position);
       },
       CommandRefusal::LinkToItself, Refusal::None},
      {"300 to a node already linked", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // The refused command aims at (2, 58), less than 3 from this link's end, so it snaps to a
         // node the root is already linked to.
         BuildLink(s, root(s), P(0, 60));
       },
       [&](LevelSimulation& s) { return s.BuildLinkFromNode(root(s), P(2, 58)); },
       CommandRefusal::AlreadyLinked, Refusal::None},
      {"301 during the dig", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         // No tick follows, so the link is still being dug when the upgrade is asked for.
         BuildLink(s, root(s), P(0, 50));
       },
       [&](LevelSimulation& s) { return s.UpgradeLink(lastLink(s)); }, CommandRefusal::LinkNotDug,
       Refusal::None},
      {"301 without the money", nullptr, nullptr,
       [&](LevelSimulation& s) {
         withRoot(s);
         LevelLink* l = BuildLink(s, root(s), P(0, 30));
         TickUntil(s, [&] { return l->IsActive; });
         // The money is taken away last, since the attachment and the link must be paid for first.
         // The upgrade would cost 30 x 3 = 90 against the 10 left.
         poor(s);
       },
       [&](LevelSimulation& s) { return s.UpgradeLink(lastLink(s)); },
       CommandRefusal::NotEnoughMoney, Refusal::Invalid},
      {"302 without the money", nullptr, nullptr, poorWithRoot,
       [&](LevelSimulation& s) { return s.ToggleNodeOption(root(s)); },
       CommandRefusal::NotEnoughMoney, Refusal::Invalid},
      {"302 where the level has none", [](LevelConfig& c) { c.NodeOptionPrice = I(-1); }, nullptr,
       withRoot, [&](LevelSimulation& s) { return s.ToggleNodeOption(root(s)); },
       CommandRefusal::NodeOptionDisabled, Refusal::None},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool strict : {false, true}) {
      SCOPED_TRACE(strict ? "strict" : "lenient");
      // Both modes start from a new configuration and a new level, so nothing done by one run or
      // row can leak into the next.
      LevelConfig config = NetworkConfig();
      if (c.configure) c.configure(config);
      NetworkLevel level(config);
      if (c.place) c.place(level);
      auto s = level.Build(M(3000));
      if (c.arrange) c.arrange(*s);
      // Strict mode is switched on only after the arrangement, so it governs the refused command
      // alone. The snapshot follows, so that it covers everything the setup did.
      s->SetIsStrict(strict);
      const Untouched before = Untouched::Of(*s);
      const FixedQ32 money = s->LevelState().Money;
      const std::size_t nodes = s->LevelState().Nodes.size();
      const std::size_t links = s->LevelState().Links.size();
      const std::size_t attachments = s->LevelState().StorageAttachments.size();
      bool threw = false;
      try {
        const CommandResult result = c.issue(*s);
        // A refused result has to be empty apart from its reason: no cost, and -1 for no created
        // object.
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Refusal(), c.reason);
        EXPECT_EQ(result.Cost(), FixedQ32::Zero);
        EXPECT_EQ(result.CreatedIndex(), -1);
      } catch (const InvalidCommandException&) {
        threw = true;
        EXPECT_EQ(c.strict, Refusal::Invalid);
      } catch (const LevelModelException&) {
        threw = true;
        EXPECT_EQ(c.strict, Refusal::Model);
      }
      // An exception is right only in strict mode and only for rows that name one. Rows marked
      // None must return their reason even when strict, and a lenient run must not throw at all.
      EXPECT_EQ(threw, strict && c.strict != Refusal::None);
      // This runs after a throw as well as after a returned refusal, so a command may not leave
      // half of its work behind on either path.
      EXPECT_TRUE(Untouched::Of(*s) == before) << "the refusal changed the level";
      EXPECT_EQ(s->LevelState().Money, money);
      EXPECT_EQ(s->LevelState().Nodes.size(), nodes);
      EXPECT_EQ(s->LevelState().Links.size(), links);
      EXPECT_EQ(s->LevelState().StorageAttachments.size(), attachments);
    }
  }
}

// A play of every building command, recorded, replays to the same level and statistics.
TEST(BuildingCommandsTest, ARecordedPlayReplaysToTheSameLevel) {
  // The store lies around (0, 90), where the first link ends, and the rock lies in the way of the
  // second.
  NetworkLevel level;
  level.AddMarket(I(-320));
  level.AddStore(P(0, 90), I(15));
  level.AddRock(P(25, 30), P(45, 40));
  auto s = level.Build(M(5000));
  s->SetIsRecording(true);
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  LevelNode& root = RootOf(*s, attachment);
  LevelLink* down = BuildLink(*s, root, P(0, 90));
  // The line to (60, 60) passes from (30, 30) to (40, 40), which lies inside the rock's 25 to 45
  // by 30 to 40.
  LevelLink* stopped = BuildLink(*s, root, P(60, 60));  // runs into the rock
  // The option is bought before the dig ends, and the second toggle at tick 200 switches it off on
  // a finished link, so the replay covers both states.
  ASSERT_TRUE(s->ToggleNodeOption(*down->To));
  for (int i = 0; i < 200; ++i) s->Tick();
  // The unlock has to wait until after this check, because it lets the network's nodes dig rock.
  ASSERT_TRUE(stopped->IsAbandoned());
  ASSERT_TRUE(s->UpgradeLink(*down));
  ASSERT_TRUE(s->UpgradeStorageAttachment(attachment));
  ASSERT_TRUE(s->UnlockStorageAttachment(attachment));
  ASSERT_TRUE(s->ToggleNodeOption(*down->To));
  for (int i = 0; i < 200; ++i) s->Tick();

  // The replay runs the same commands on a level built the same way.
  NetworkLevel again;
  // The layout and the starting money are not part of the record, so they must match the first
  // level exactly.
  again.AddMarket(I(-320));
  again.AddStore(P(0, 90), I(15));
  again.AddRock(P(25, 30), P(45, 40));
  auto r = again.Build(M(5000));
  r->SetIsStrict(true);
  auto recorder = s->Recorder();
  std::size_t next = 0;
  while (r->LevelState().Tick < s->LevelState().Tick) {
    // A command is stamped with the tick it was given in, before that tick is run. All commands of
    // a tick are therefore applied, in their recorded order, before Tick: here those of tick 0
    // first and those of tick 200 later.
    while (next < recorder->Commands.size() &&
           recorder->Commands[next].Tick == r->LevelState().Tick) {
      ASSERT_TRUE(CommandReplayer::ApplyCommand(*r, recorder->Commands[next++]));
    }
    r->Tick();
  }
  // The loop stops at the first level's final tick, so a command left over, for instance one
  // stamped with a tick the replay never met, shows up here.
  EXPECT_EQ(next, recorder->Commands.size());
  EXPECT_EQ(LevelDigest(*r), LevelDigest(*s));
  // The statistics are compared byte for byte on their own, next to the digest of the level.
  EXPECT_EQ(StatisticsBytes(*r->Statistics()), StatisticsBytes(*s->Statistics()));
}

}  // namespace
}  // namespace simulation
