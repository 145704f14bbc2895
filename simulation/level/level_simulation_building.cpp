// The pipe network's building commands (storage attachments, their unlocking and upgrades,
// links, link upgrades and the node option) and the queries the front end tests them with.
//
// Each command tests everything first and returns a refused CommandResult, having changed
// nothing, when a test fails; then it records itself, pays through the framework's one place
// that books a cost, changes the network and raises its events.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/level/network_index.h"
#include "simulation/model/checked_amount.h"
#include "simulation/model/command_type.h"
#include "simulation/model/geometry.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

// The unlock price that marks unlocking as not offered.
constexpr FixedQ16 kUnlockNotOffered = FixedQ16::FromInt(-1);

// The object's index in its list: its Id when that names it, else its place found by identity.
template <typename T>
int32_t IndexOfObject(const std::vector<std::unique_ptr<T>>& list, const T& object, int32_t id,
                      const char* what) {
  // The pointer is compared as well as the Id, so an object of another level that carries a valid
  // Id is not mistaken for the one in this list. The sign is tested before the cast, since a
  // negative Id would turn into a huge index.
  if (id >= 0 && static_cast<std::size_t>(id) < list.size() &&
      list[static_cast<std::size_t>(id)].get() == &object) {
    return id;
  }
  // The slow path searches the list by identity. An object that is not in it throws
  // std::invalid_argument; it does not become a refused result, so commands resolve their index
  // before they test or change anything.
  const int32_t index = IndexInList(list, &object);
  if (index < 0) throw std::invalid_argument(std::string(what) + " is not of this level");
  return index;
}

// Turns a missing root into std::logic_error, so callers can use the result without a null test.
// The attachment's level and its rock unlocking are both kept on this root node, not on the
// attachment.
LevelNode& RootOf(const StorageAttachment& attachment) {
  LevelNode* root = attachment.RootNode();
  if (root == nullptr) {
    throw std::logic_error("storage attachment " + std::to_string(attachment.Id) +
                           " has no root node");
  }
  return *root;
}

}  // namespace

int32_t LevelSimulationInternals::NodeIndexOf(const S& s, const LevelNode& node) {
  return IndexOfObject(s.levelState_->Nodes, node, node.Id, "the node");
}

int32_t LevelSimulationInternals::LinkIndexOf(const S& s, const LevelLink& link) {
  return IndexOfObject(s.levelState_->Links, link, link.Id, "the link");
}

int32_t LevelSimulationInternals::AttachmentIndexOf(const S& s,
                                                    const StorageAttachment& attachment) {
  return IndexOfObject(s.levelState_->StorageAttachments, attachment, attachment.Id,
                       "the storage attachment");
}

// --- storage attachments ---

bool LevelSimulation::CanAffordAttachment() const {
  // Money is held in the wider fixed-point type, so the price is widened for the comparison.
  // Having exactly the price is enough.
  return levelState_->Money >= Widen(config_->AttachmentPrice);
}

bool LevelSimulation::CanAffordAttachmentUnlock() const {
  return levelState_->Money >= Widen(config_->AttachmentUnlockPrice);
}

FixedQ16 LevelSimulation::AttachmentUnlockPrice() const { return config_->AttachmentUnlockPrice; }

bool LevelSimulation::IsAttachmentUnlockOffered() const {
  // Compared for equality with the marker, so a price of zero still counts as offered and makes
  // unlocking free.
  return config_->AttachmentUnlockPrice != kUnlockNotOffered;
}

bool LevelSimulation::CanUnlockAttachment(const StorageAttachment& attachment) const {
  return !RootOf(attachment).CanDigRock && IsAttachmentUnlockOffered();
}

// Each entry of the price list pays for one step up, starting from level 0. With three prices,
// levels 0, 1 and 2 can be upgraded and level 3 is the top. With an empty list, level 0 is already
// the top.
bool LevelSimulation::IsAttachmentAtMaxLevel(const StorageAttachment& attachment) const {
  return int64_t{RootOf(attachment).Level} >=
         static_cast<int64_t>(config_->AttachmentUpgradePrices.size());
}

// The current level is the index of the price for the next step. The index is held at the last
// entry, so at the top level this still returns a price: with three prices, level 3 reads index 2.
// Whether an upgrade is possible must therefore be asked of IsAttachmentAtMaxLevel, not read from
// the price.
FixedQ16 LevelSimulation::GetAttachmentUpgradePrice(const StorageAttachment& attachment) const {
  const Q16Array& prices = config_->AttachmentUpgradePrices;
  // No upgrades configured: nothing to pay for.
  if (prices.empty()) return FixedQ16::Zero;
  const int64_t level = RootOf(attachment).Level;
  const int64_t index = std::min<int64_t>(level, static_cast<int64_t>(prices.size()) - 1);
  // A negative level is a broken state: at() reports it instead of reading outside.
  return prices.at(static_cast<std::size_t>(index));
}

bool LevelSimulation::CanAffordAttachmentUpgrade(const StorageAttachment& attachment) const {
  return levelState_->Money >= Widen(GetAttachmentUpgradePrice(attachment));
}

// Tests the level's edges first, both of which are allowed positions, then the spacing to
// everything that stands on the surface. It does not look at money; PlaceStorageAttachment tests
// that separately.
bool LevelSimulation::IsValidAttachmentPosition(FixedQ16 x) const {
  const LevelConfig& c = *config_;
  if (x < -c.HalfWidth || x > c.HalfWidth) return false;
  for (const auto& attachment : levelState_->StorageAttachments) {
    // Two attachments need room for half of each, hence twice the half width: with a half width of
    // 2, the spacing asked for is 4. A depot with a half width of 3 asks for 2 + 3 = 5 below.
    if (!FarEnough(attachment->X, x, c.AttachmentHalfWidth * 2)) return false;
  }
  for (const auto& depot : levelState_->Depots) {
    if (!FarEnough(depot->X, x, c.AttachmentHalfWidth + c.DepotHalfWidth)) return false;
  }
  for (const auto& market : levelState_->Markets) {
    if (!FarEnough(market->X, x, c.MarketInset + c.AttachmentHalfWidth)) return false;
  }
  return true;
}

// Builds the attachment and its root node as a pair without charging for them. Returns null, with
// nothing added, when the position is not valid.
StorageAttachment* LevelSimulationInternals::CreateStorageAttachment(S& s, FixedQ16 x) {
  if (!s.IsValidAttachmentPosition(x)) return nullptr;
  auto& attachments = s.levelState_->StorageAttachments;
  // The Id is the list size before the insertion, so it equals the index the attachment gets.
  // IndexOfObject relies on this match for its fast path.
  const auto id = static_cast<int32_t>(attachments.size());
  attachments.push_back(std::make_unique<StorageAttachment>(&s, x, id));
  // The list holds pointers, so this reference stays good even when the vector later grows and
  // moves its elements.
  StorageAttachment& attachment = *attachments.back();
  LevelNode& root = *s.CreateNode(FixedVector2(x, FixedQ16::Zero));
  // The two sides are tied together here: the root names the attachment by Id, and the attachment
  // names the root through RootNodeIndex below. The root also starts the network that later nodes
  // join through NetworkAttachmentId. All of this is set before the event, so handlers see a
  // finished pair.
  root.RootOfAttachmentId = id;
  root.NetworkAttachmentId = id;
  root.Activate();
  attachment.RootNodeIndex = root.Id;
  s.StorageAttachmentCreated.RaiseWith(
      &s, [&] { return StorageAttachmentStateEventArgs{&attachment}; });
  return &attachment;
}

CommandResult LevelSimulation::PlaceStorageAttachment(FixedQ16 x) {
  using Internals = LevelSimulationInternals;
  if (!CanAffordAttachment()) {
    return Internals::RefuseOrThrow<InvalidCommandException>(
        *this, CommandType::PlaceStorageAttachment, CommandRefusal::NotEnoughMoney);
  }
  if (!IsValidAttachmentPosition(x)) return CommandResult::Refuse(CommandRefusal::PositionTaken);
  // The charge is prepared before the command is recorded, while nothing has changed yet; Pay
  // below then only has to be given the prepared charge.
  const auto charge = Internals::PrepareCharge(*this, config_->AttachmentPrice,
                                               &LevelStatistics::StorageAttachmentSpending);
  RecordCommandNoTarget(CommandType::PlaceStorageAttachment, {x.raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  // CreateStorageAttachment returns null only when the position test fails, and that same test
  // passed above, which is why the result is dereferenced directly.
  StorageAttachment& attachment = *Internals::CreateStorageAttachment(*this, x);
  StorageAttachmentBought.RaiseWith(this, [&] {
    return StorageAttachmentEventArgs{&attachment, paid.Cost()};
  });
  MoneySpent.RaiseWith(this, [&] {
    return SpendingEventArgs(FixedVector2(attachment.X, FixedQ16::Zero).ToPacked(), paid.Cost());
  });
  return paid.WithCreated(attachment.Id);
}

// Refusals are tested from the most basic to the least: already unlocked, not offered, too
// expensive. An attachment that is unlocked already is reported as such even when the player has
// no money.
CommandResult LevelSimulation::UnlockStorageAttachment(StorageAttachment& attachment) {
  using Internals = LevelSimulationInternals;
  const int32_t index = Internals::AttachmentIndexOf(*this, attachment);
  LevelNode& root = RootOf(attachment);
  if (root.CanDigRock) return CommandResult::Refuse(CommandRefusal::RockAlreadyUnlocked);
  // Not offered: the price of -1.0 would otherwise be paid, and pay the player.
  if (!IsAttachmentUnlockOffered()) return CommandResult::Refuse(CommandRefusal::UnlockNotOffered);
  if (!CanAffordAttachmentUnlock()) {
    if (logger_) {
      logger_->info("UnlockStorageAttachment: money {} below the price {}",
                    levelState_->Money.ToString(), config_->AttachmentUnlockPrice.ToString());
    }
    return Internals::RefuseOrThrow<LevelModelException>(
        *this, CommandType::UnlockStorageAttachment, CommandRefusal::NotEnoughMoney);
  }
  const auto charge = Internals::PrepareCharge(*this, config_->AttachmentUnlockPrice,
                                               &LevelStatistics::UnlockSpending);
  RecordCommand(CommandType::UnlockStorageAttachment, index, {});
  const CommandResult paid = Internals::Pay(*this, charge);
  root.CanDigRock = true;
  // The root's event is raised before the node is refreshed and the attachment's event after it,
  // so only handlers of the second see the refreshed node.
  root.Unlocked.RaiseWith(this, [&] { return LevelNodeEventArgs(&root); });
  Internals::RefreshNode(*this, root);
  attachment.Unlocked.RaiseWith(this, [&] {
    return StorageAttachmentEventArgs{&attachment, paid.Cost()};
  });
  return paid;
}

CommandResult LevelSimulation::UpgradeStorageAttachment(StorageAttachment& attachment) {
  using Internals = LevelSimulationInternals;
  const int32_t index = Internals::AttachmentIndexOf(*this, attachment);
  LevelNode& root = RootOf(attachment);
  // The level before the upgrade is kept because it serves twice: as the index the spending is
  // booked under and as the base of the new level. Going from level 0 to 1 is booked under index
  // 0.
  const int32_t level = root.Level;
  if (IsAttachmentAtMaxLevel(attachment)) {
    return CommandResult::Refuse(CommandRefusal::AttachmentAtTopLevel);
  }
  if (!CanAffordAttachmentUpgrade(attachment)) {
    return Internals::RefuseOrThrow<LevelModelException>(
        *this, CommandType::UpgradeStorageAttachment, CommandRefusal::NotEnoughMoney);
  }
  const auto charge =
      Internals::PrepareCharge(*this, GetAttachmentUpgradePrice(attachment),
                               &LevelStatistics::AttachmentUpgradeSpendingByLevel, level);
  RecordCommand(CommandType::UpgradeStorageAttachment, index, {});
  const CommandResult paid = Internals::Pay(*this, charge);
  root.Level = level + 1;
  root.LevelChanged.RaiseWith(this, [&] { return LevelNodeEventArgs(&root); });
  Internals::RefreshNode(*this, root);
  attachment.Upgraded.RaiseWith(this, [&] {
    return StorageAttachmentEventArgs{&attachment, paid.Cost()};
  });
  return paid;
}

// --- finding nodes ---

LevelNode* LevelSimulation::FindNodeNear(FixedVector2 point) const {
  const FixedQ16 snap = config_->NodeSnapRadius;
  const FixedQ32 limit = Widen(FixedQ16::Mul(snap, snap));
  const auto& nodes = levelState_->Nodes;
  int32_t best = std::numeric_limits<int32_t>::max();
  // The rounded square never exceeds the exact one, so nothing beyond |snap| + 1 qualifies.
  networkIndex_->ForNodesNear(*levelState_, point, FixedQ16::Abs(snap) + FixedQ16::One,
                              [&](int32_t i) {
                                // An index at or above the best one cannot win, so the distance is
                                // not computed for it. The comparison also makes the result
                                // independent of the order in which the index visits the nodes.
                                if (i >= best) return;
                                const LevelNode& node = *nodes[static_cast<std::size_t>(i)];
                                if (node.IsMarked()) return;
                                // Squared distances are compared, which avoids a square root. The
                                // limit is inclusive, so a node exactly at the snap radius still
                                // counts.
                                if (FixedVector2::SqrDistance(node.Position, point) <= limit) {
                                  best = i;
                                }
                              });
  return best == std::numeric_limits<int32_t>::max() ? nullptr
                                                     : nodes[static_cast<std::size_t>(best)].get();
}

// Returns the nearest unmarked node strictly inside the radius, or null. The limit is an exact
// product here and excludes the boundary: with a radius of 3, a node at distance 3 is not found.
LevelNode* LevelSimulation::FindNodeWithin(FixedVector2 point, FixedQ16 radius) const {
  const FixedQ32 limit = FixedQ16::MulToQ32(radius, radius);
  const auto& nodes = levelState_->Nodes;
  int32_t best = -1;
  // Holds a meaningful value only once best is no longer -1, which is why the condition below
  // tests best first.
  FixedQ32 bestDistance;
  networkIndex_->ForNodesNear(
      *levelState_, point, FixedQ16::Abs(radius) + FixedQ16::One, [&](int32_t i) {
        const LevelNode& node = *nodes[static_cast<std::size_t>(i)];
        if (node.IsMarked()) return;
        const FixedQ32 d = FixedVector2::SqrDistance(node.Position, point);
        if (!(d < limit)) return;
        // The nearest; of equals, the first in the list.
        if (best == -1 || d < bestDistance || (d == bestDistance && i < best)) {
          best = i;
          bestDistance = d;
        }
      });
  return best == -1 ? nullptr : nodes[static_cast<std::size_t>(best)].get();
}

bool LevelSimulation::IsFreeForNode(FixedVector2 point) const {
  // The radius is one unit larger than the snap radius, so new nodes keep clear of the snapping
  // range. With a snap radius of 2, a node 2.5 away makes the point not free although FindNodeNear
  // would not snap to it; at exactly 3 the point is free.
  return FindNodeWithin(point, config_->NodeSnapRadius + FixedQ16::One) == nullptr;
}

// Counts the links that are not abandoned against the configured maximum, rounded down. The root
// of an attachment gives up one place to the attachment itself: with a maximum of 4 and 3 links,
// an ordinary node has 1 left and a root has 0. The subtraction is done in 64 bits and may go
// negative, which also means full.
bool LevelSimulation::CanNodeTakeMore(const LevelNode& node) const {
  int64_t links = 0;
  for (const int32_t id : networkIndex_->LinksAt(*levelState_, node.Id)) {
    if (!levelState_->Links[static_cast<std::size_t>(id)]->IsAbandoned()) ++links;
  }
  const int64_t left = int64_t{config_->MaxLinksPerNode.FloorToInt()} - links -
                       (node.RootOfAttachmentId != -1 ? 1 : 0);
  return left > 0;
}

bool LevelSimulation::IsLinkedTo(const LevelNode& node, const LevelNode& other) const {
  for (const LevelLink* link : GetLinksOfNode(node)) {
    // A link joins its two nodes in either direction, so both ends are compared. The node's own
    // links are the only ones looked at, so a match at either end means the pair is joined.
    if (link->From == &other || link->To == &other) return true;
  }
  return false;
}

bool LevelSimulation::CrossesLinkFrom(const LevelNode& node, FixedVector2 point) const {
  for (const auto& link : levelState_->Links) {
    // Links that start or end at this node touch the new segment at their shared point. Without
    // skipping them, a node that already has a link could be reported as crossing it.
    if (link->IsAbandoned() || link->From == &node || link->To == &node) continue;
    if (Geometry::SegmentsIntersect(node.Position, point, link->From->Position,
                                    link->To->Position)) {
      return true;
    }
  }
  return false;
}

bool LevelSimulation::CrossesLinkBetween(const LevelNode& node, const LevelNode& other) const {
  for (const auto& link : levelState_->Links) {
    if (link->IsAbandoned()) continue;
    // Both ends are existing nodes here, so links that meet the segment at either of them are left
    // out, not just those at the start as in CrossesLinkFrom.
    if (link->From == &node || link->To == &node || link->From == &other || link->To == &other) {
      continue;
    }
    if (Geometry::SegmentsIntersect(node.Position, other.Position, link->From->Position,
                                    link->To->Position)) {
      return true;
    }
  }
  return false;
}

// --- links ---

FixedQ16 LevelSimulation::GetLinkBuildCost(const LevelNode& node, FixedVector2 point) const {
  const LevelNode* end = FindNodeNear(point);
  const FixedVector2 endPoint = end != nullptr ? end->Position : point;
  const FixedQ16 fixedPart = end != nullptr ? FixedQ16::Zero : config_->NodePrice;
  return fixedPart + FixedQ16::Mul(FixedVector2::Distance(node.Position, endPoint),
                                   config_->LinkPriceByLevel.at(0));
}

// Returns the first reason that applies, so the order of the tests decides what the player is
// told. Money is not considered here. The two branches differ: a link to an existing node is
// tested against that node, and a link to open ground against the play area and the depth limit.
CommandRefusal LevelSimulation::CheckLinkFromNode(const LevelNode& node, FixedVector2 point) const {
  if (node.IsMarked()) return CommandRefusal::NodeDismantled;
  if (!CanNodeTakeMore(node)) return CommandRefusal::NodeFull;
  const LevelNode* end = FindNodeNear(point);
  // A market's node without links cannot open a network in empty ground; its first link has to end
  // at an existing node. With a link in place, it may extend to new points like other nodes.
  if (node.MarketId != -1 && end == nullptr && GetLinksOfNode(node).empty()) {
    return CommandRefusal::InletNeedsNode;
  }
  if (end != nullptr) {
    // First: a node is never linked to itself, whatever kind of node it is.
    if (end == &node) return CommandRefusal::LinkToItself;
    if (!CanNodeTakeMore(*end)) return CommandRefusal::EndNodeFull;
    if (IsLinkedTo(node, *end)) return CommandRefusal::AlreadyLinked;
    // Nodes of markets and roots of attachments are the special ones. Two of them cannot be linked
    // directly, whichever kinds they are, so an ordinary node has to stand between them.
    const bool nodeSpecial = node.MarketId != -1 || node.RootOfAttachmentId != -1;
    const bool endSpecial = end->MarketId != -1 || end->RootOfAttachmentId != -1;
    if (nodeSpecial && endSpecial) return CommandRefusal::SpecialNodesJoined;
    if (CrossesLinkBetween(node, *end)) return CommandRefusal::LinkCrossesLink;
    return CommandRefusal::None;
  }
  if (CrossesLinkFrom(node, point)) return CommandRefusal::LinkCrossesLink;
  if (!IsWithinPlayArea(point)) return CommandRefusal::PointOutsideLevel;
  // Y grows downwards, so a greater Y lies deeper. A point exactly at the limit is accepted.
  if (levelState_->DepthLimit < point.Y) return CommandRefusal::PointBelowDepthLimit;
  return CommandRefusal::None;
}

// Does the building without testing or charging; BuildLinkFromNode must have run CheckLinkFromNode
// first. A null end means that a new node is created at the point.
LevelLink& LevelSimulationInternals::CreateLink(S& s, LevelNode& node, FixedVector2 point,
                                                LevelNode* end) {
  // Looked up before a node may be created, so a start node of another level throws while nothing
  // has changed.
  const int32_t nodeIndex = NodeIndexOf(s, node);
  LevelNode& q = end != nullptr ? *end : *s.CreateNode(point);
  // The network's membership: the new end joins the start's network, and an inlet joins the
  // network it links into.
  if (q.NetworkAttachmentId == -1) q.NetworkAttachmentId = node.NetworkAttachmentId;
  if (node.MarketId != -1 && node.NetworkAttachmentId == -1) {
    node.NetworkAttachmentId = q.NetworkAttachmentId;
  }
  auto& links = s.levelState_->Links;
  const auto id = static_cast<int32_t>(links.size());
  auto link = std::make_unique<LevelLink>(&s, nodeIndex, NodeIndexOf(s, q), id, false, 0);
  // A link is listed under one attachment at most, the start being asked first. CheckLinkFromNode
  // refuses to join two special nodes, so a built link does not have a root at both ends.
  if (StorageAttachment* root = node.RootAttachment()) {
    root->LinkIds.push_back(id);
  } else if (StorageAttachment* other = q.RootAttachment()) {
    other->LinkIds.push_back(id);
  }
  links.push_back(std::move(link));
  LevelLink& created = *links.back();
  s.LinkCreated.RaiseWith(&s, [&] { return SegmentStepEventArgs{&created}; });
  return created;
}

CommandResult LevelSimulation::BuildLinkFromNode(LevelNode& node, FixedVector2 point) {
  using Internals = LevelSimulationInternals;
  const int32_t index = Internals::NodeIndexOf(*this, node);
  // The end node is looked up for the price, for the checks and again for the creation. Nothing
  // changes the nodes in between, so all three agree and the price charged matches the link that
  // is built.
  const FixedQ16 cost = GetLinkBuildCost(node, point);
  // Money is tested before the link itself, so a player who can afford neither the cost nor a
  // legal route is told about the money.
  if (levelState_->Money < Widen(cost)) {
    if (logger_) {
      logger_->info("BuildLinkFromNode: no money for a link from {} to {}", node.ToString(),
                    point.ToString());
    }
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::BuildLink,
                                                             CommandRefusal::NotEnoughMoney);
  }
  const CommandRefusal refusal = CheckLinkFromNode(node, point);
  // These two refusals go through RefuseOrThrow, which can raise LevelModelException; the
  // remaining ones are returned as plain results.
  if (refusal == CommandRefusal::NodeFull || refusal == CommandRefusal::InletNeedsNode) {
    return Internals::RefuseOrThrow<LevelModelException>(*this, CommandType::BuildLink, refusal);
  }
  if (refusal != CommandRefusal::None) return CommandResult::Refuse(refusal);
  // Booked into the day's spending too, so that the per-day series adds up to the total.
  const auto charge =
      Internals::PrepareCharge(*this, cost, &LevelStatistics::LinkSpendingByLevel, 0);
  // The Ids and positions needed below come from the created link, whose end may be a snapped node
  // and not the point that was asked for.
  LevelLink& link = Internals::CreateLink(*this, node, point, FindNodeNear(point));
  const CommandResult paid = Internals::Pay(*this, charge);
  RecordCommand(CommandType::BuildLink, index, {point.X.raw, point.Y.raw});
  LinkBought.RaiseWith(this, [&] { return LevelLinkEventArgs(&link, paid.Cost()); });
  const FixedVector2 a = link.From->Position;
  const FixedVector2 b = link.To->Position;
  // The spending is shown at the middle of the link: from (2, 0) to (6, 10) that is (4, 5).
  const FixedVector2 middle(FixedQ16::Mul(a.X + b.X, FixedQ16::Half),
                            FixedQ16::Mul(a.Y + b.Y, FixedQ16::Half));
  MoneySpent.RaiseWith(this, [&] { return SpendingEventArgs(middle.ToPacked(), paid.Cost()); });
  return paid.WithCreated(link.Id);
}

bool LevelSimulation::IsLinkAtMaxLevel(const LevelLink& link) const {
  // Unlike the attachment prices, index 0 here is the price of building, so three prices give
  // levels 0, 1 and 2, with 2 as the top. Widening before adding 1 keeps the sum from overflowing.
  return int64_t{link.Level} + 1 >= static_cast<int64_t>(config_->LinkPriceByLevel.size());
}

FixedQ16 LevelSimulation::GetLinkUpgradePrice(const LevelLink& link) const {
  // Zero here means that there is no further level, not that the upgrade is free.
  // CanAffordLinkUpgrade tests the top level itself for this reason, as the zero cost would
  // otherwise look affordable.
  if (IsLinkAtMaxLevel(link)) return FixedQ16::Zero;
  // A level below -1 is a broken state: at() reports it.
  return config_->LinkPriceByLevel.at(static_cast<std::size_t>(int64_t{link.Level} + 1));
}

FixedQ16 LevelSimulation::GetLinkUpgradeCost(const LevelLink& link) const {
  // Link prices are per unit of length: a link 10 long with a next level price of 3 costs 30 to
  // upgrade.
  return FixedQ16::Mul(link.Length, GetLinkUpgradePrice(link));
}

bool LevelSimulation::CanAffordLinkUpgrade(const LevelLink& link) const {
  if (IsLinkAtMaxLevel(link)) return false;
  return levelState_->Money >= Widen(GetLinkUpgradeCost(link));
}

// Only starts the upgrade. The link keeps its level when this returns, with IsUpgrading set and
// the progress at zero; a second call in that state is refused.
CommandResult LevelSimulation::UpgradeLink(LevelLink& link) {
  using Internals = LevelSimulationInternals;
  const int32_t index = Internals::LinkIndexOf(*this, link);
  if (link.IsUpgrading) return CommandResult::Refuse(CommandRefusal::LinkUpgrading);
  if (!link.IsActive) return CommandResult::Refuse(CommandRefusal::LinkNotDug);
  if (IsLinkAtMaxLevel(link)) return CommandResult::Refuse(CommandRefusal::LinkAtTopLevel);
  if (!CanAffordLinkUpgrade(link)) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::UpgradeLink,
                                                             CommandRefusal::NotEnoughMoney);
  }
  // Booked under the level being reached: going from 0 to 1 goes to index 1, since index 0 holds
  // the spending on building.
  const auto charge = Internals::PrepareCharge(
      *this, GetLinkUpgradeCost(link), &LevelStatistics::LinkSpendingByLevel, link.Level + 1);
  RecordCommand(CommandType::UpgradeLink, index, {});
  link.IsUpgrading = true;
  tickMemo_->MayUpgrade = true;
  link.UpgradeProgress = FixedQ16::Zero;
  const CommandResult paid = Internals::Pay(*this, charge);
  link.UpgradeStarted.RaiseWith(this, [&] { return LevelLinkEventArgs(&link, paid.Cost()); });
  return paid;
}

// --- the node option ---

bool LevelSimulation::IsNodeOptionEnabled() const {
  // Any negative price switches the option off altogether; a price of zero leaves it available for
  // free.
  return config_->NodeOptionPrice >= FixedQ16::Zero;
}

bool LevelSimulation::CanAffordNodeOption() const {
  return levelState_->Money >= Widen(config_->NodeOptionPrice);
}

// There are three outcomes. An inactive node with the option on gets its price back, an inactive
// node with it off pays to switch it on, and an active node pays for either direction.
CommandResult LevelSimulation::ToggleNodeOption(LevelNode& node) {
  using Internals = LevelSimulationInternals;
  const int32_t index = Internals::NodeIndexOf(*this, node);
  if (!IsNodeOptionEnabled()) return CommandResult::Refuse(CommandRefusal::NodeOptionDisabled);
  // Dismantling refunded a dismantled node's option already.
  if (node.IsMarked()) return CommandResult::Refuse(CommandRefusal::NodeDismantled);
  const FixedQ32 price = Widen(config_->NodeOptionPrice);

  if (!node.IsActive() && node.IsOptionOn) {
    // The refund takes the price back from what was booked when it was paid.
    FixedQ32* kind = nullptr;
    FixedQ32* day = nullptr;
    // Statistics may be absent; the money is still refunded then, and the two null pointers skip
    // the bookings.
    if (statistics_) {
      kind = &statistics_->NodeOptionSpending;
      day = &statistics_->SpendingByPeriod.at(static_cast<std::size_t>(dayIndex_));
    }
    // All three results are computed with checked arithmetic before the command is recorded. If
    // one of them throws, neither the money, the statistics nor the node has been touched.
    const FixedQ32 money = CheckedAmount::Add(levelState_->Money, price, "the money");
    const FixedQ32 kindAfter =
        kind != nullptr ? CheckedAmount::Sub(*kind, price, "the spending") : FixedQ32::Zero;
    const FixedQ32 dayAfter =
        day != nullptr ? CheckedAmount::Sub(*day, price, "the day's spending") : FixedQ32::Zero;
    RecordCommand(CommandType::ToggleNodeOption, index, {});
    if (kind != nullptr) *kind = kindAfter;
    if (day != nullptr) *day = dayAfter;
    node.IsOptionOn = false;
    levelState_->Money = money;
    // A refund is reported as a negative cost, both in the events and in the accepted result: a
    // price of 5 appears as -5.
    node.OptionRefunded.RaiseWith(this, [&] { return LevelNodeEventArgs(&node, -price); });
    node.OptionChanged.RaiseWith(this, [&] { return LevelNodeEventArgs(&node, -price); });
    return CommandResult::Accept(-price);
  }

  if (!CanAffordNodeOption()) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::ToggleNodeOption,
                                                             CommandRefusal::NotEnoughMoney);
  }
  const auto charge = Internals::PrepareCharge(*this, config_->NodeOptionPrice,
                                               &LevelStatistics::NodeOptionSpending);
  RecordCommand(CommandType::ToggleNodeOption, index, {});
  const CommandResult paid = Internals::Pay(*this, charge);
  // An active node pays for switching it off too.
  node.IsOptionOn = !node.IsOptionOn;
  node.OptionChanged.RaiseWith(this, [&] { return LevelNodeEventArgs(&node, paid.Cost()); });
  // Only an active node's option change calls for the growth loops to be updated, and the flag has
  // to be flipped before that so the update sees the new state.
  if (node.IsActive()) Internals::UpdateGrowthLoops(*this);
  return paid;
}

}  // namespace simulation
