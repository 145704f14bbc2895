// The drawing steps of the tick: node meters, what storage attachments and market inlets take
// from their nodes, the deposits' availability, the nodes' drawing from their deposits and its
// conversion, the growth of deposits, and the overflow of storage attachments.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/level/network_index.h"
#include "simulation/model/checked_amount.h"
#include "simulation/model/geometry.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

// The spent meter a drawing node keeps, and below which nothing is spent: 0.001 (raw 65).
constexpr FixedQ16 kMeterFloor = FixedQ16::FromFloat(0.001f);

// A whole-unit configuration cap as a FixedQ16; caps beyond the range cap nothing.
FixedQ16 WholeUnits(int32_t units) {
  if (units > FixedQ16::MaxValue.FloorToInt()) return FixedQ16::MaxValue;
  if (units < FixedQ16::MinValue.FloorToInt()) return FixedQ16::MinValue;
  return FixedQ16::FromInt(units);
}

// Hands over the inlet's share of its second kind: the fuller the inlet, the larger the share.
// Out of line, so that the division's set-up by the capacity does not run on the ticks (nearly
// all) where every inlet is empty.
[[gnu::noinline]] void DeliverFromInlet(LevelNode& node, Market& market, FixedQ16 capacitySecond) {
  const FixedQ32 share = FixedQ32::Div(node.Contents.Second, Widen(capacitySecond));
  const ContentPair delivered(FixedQ32::Zero, FixedQ32::Mul(node.Contents.Second, share));
  node.Contents = node.Contents - delivered;
  market.Delivered = market.Delivered + delivered;
}

}  // namespace

void LevelSimulationInternals::StepNodeMeters(S& s, const FlowLanes* coldLanes) {
  const LevelConfig& c = *s.config_;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 decay = FixedQ16::Mul(c.NodeMeterDecay, dt);
  const FixedQ16 growth = FixedQ16::Mul(c.NodeMeterGrowth, dt);
  // Each node's meter depends on that node alone, so the nodes may be visited in any order.
  const auto step = [&](LevelNode& node) {
    // A cold node out of lava stays cold (most nodes, most of the time): nothing decays and
    // the clamp keeps 0. Tested first, as it passes over most nodes with two reads.
    if (node.Meter.raw == 0 && !node.IsInLava) return;
    if (node.IsMarked() || !node.IsActive()) return;
    // Lava heats a node that draws from no deposit.
    const bool heated = node.IsInLava && node.StoreId == -1;
    if (node.Meter.raw == 0 && !heated) return;
    FixedQ16 meter = node.Meter;
    if (meter > FixedQ16::Zero) meter = meter - decay;
    if (heated) meter = meter + growth;
    node.Meter = MathUtil::ClampFixed(meter, FixedQ16::Zero, FixedQ16::One);
  };
  const auto& nodes = s.levelState_->Nodes;
  if (coldLanes == nullptr) {
    for (const auto& owned : nodes) step(*owned);
    return;
  }
  for (LevelNode* const node : coldLanes->OtherNodes) step(*node);
  for (std::size_t i = coldLanes->NodeCount; i < nodes.size(); ++i) step(*nodes[i]);
}

void LevelSimulationInternals::StepAttachmentIntake(S& s) {
  const LevelConfig& c = *s.config_;
  const FixedQ32 capacity = Widen(c.AttachmentCapacity);
  const FixedQ32 residual = Widen(c.ResidualAmount);
  for (const auto& owned : s.levelState_->StorageAttachments) {
    StorageAttachment& attachment = *owned;
    attachment.OlderContents = attachment.PreviousContents;
    attachment.PreviousContents = attachment.Contents;
    LevelNode* root = OwnEntry<&LevelState::Nodes>(
        s, attachment.Simulation, attachment.RootNodeIndex, [&] { return attachment.RootNode(); });
    if (root == nullptr) {
      throw std::logic_error("storage attachment " + std::to_string(attachment.Id) +
                             " has no root node");
    }
    const FixedQ32 take = MathUtil::Clamp64(root->Contents.First, FixedQ32::Zero,
                                            capacity - attachment.Contents.First);
    const FixedQ32 second = root->Contents.Second;
    root->Contents.First = root->Contents.First - take;
    if (root->Contents.First < residual) root->Contents.First = FixedQ32::Zero;
    // All of the second kind, whatever the capacity.
    root->Contents.Second = FixedQ32::Zero;
    const ContentPair intake(take, second);
    attachment.Contents = attachment.Contents + intake;
    attachment.Intake = intake;
  }
}

void LevelSimulationInternals::StepMarketDelivery(S& s) {
  simulation::LevelState& state = *s.levelState_;
  for (const auto& owned : state.Markets) {
    Market& market = *owned;
    if (market.NodeId == -1) continue;
    LevelNode& node = *state.Nodes.at(static_cast<std::size_t>(market.NodeId));
    // An empty inlet hands over nothing (0 times any share is 0).
    if (node.Contents.Second.raw == 0) continue;
    DeliverFromInlet(node, market, s.config_->NodeCapacitySecond);
  }
}

void LevelSimulationInternals::StepDepositAvailability(S& s) {
  // The latch only sets the flag; the deposit-growth step is what clears it.
  for (const auto& store : s.LevelState().Stores) {
    if (!store->IsAvailable() && store->Contents.Second < store->Capacity.Second &&
        store->Contents.First <= FixedQ32::Zero) {
      store->SetIsAvailable(true);
    }
  }
}

void LevelSimulationInternals::TakeInNewNodes(S& s) {
  TickMemo& memo = *s.tickMemo_;
  const auto& nodes = s.levelState_->Nodes;
  for (; memo.NodesSeen < nodes.size(); ++memo.NodesSeen) {
    LevelNode* node = nodes[memo.NodesSeen].get();
    if (node->StoreId != -1) memo.DepositNodes.push_back(node);
  }
}

void LevelSimulationInternals::UpdateDrawingNode(S& s, LevelNode& node) {
  node.DrawTimer = node.DrawTimer - s.config_->SecondsPerTick;
  if (node.DrawTimer > FixedQ16::Zero) return;
  ObservableStore& deposit = *s.levelState_->Stores.at(static_cast<std::size_t>(node.StoreId));
  const FixedQ16 delay = s.config_->NodeDrawSwitchDelay;
  const bool mayDraw =
      node.IsActive() && node.IsOptionOn && node.Meter.raw >= 1 && deposit.IsAvailable() &&
      (deposit.Contents.Second > FixedQ32::Zero || deposit.Contents.First > FixedQ32::Zero);
  if (mayDraw && (deposit.DrawingNodeId == node.Id || deposit.DrawingNodeId == -1)) {
    if (!node.IsDrawing()) node.DrawTimer = delay;
    node.SetDrawing(true);
    deposit.DrawingNodeId = node.Id;
  } else if (mayDraw) {
    // Another node holds the deposit.
    if (node.IsDrawing()) node.DrawTimer = delay;
    node.SetDrawing(false);
  } else {
    if (deposit.DrawingNodeId == node.Id) deposit.DrawingNodeId = -1;
    if (node.IsDrawing()) node.DrawTimer = delay;
    node.SetDrawing(false);
  }
}

void LevelSimulationInternals::StepConversion(S& s) {
  const LevelConfig& c = *s.config_;
  if (c.ConversionMaxAmount <= 0) return;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 maxAmount = WholeUnits(c.ConversionMaxAmount);
  const FixedQ32 residual = Widen(c.ResidualAmount);
  simulation::LevelState& state = *s.levelState_;
  for (LevelNode* const drawing : NodesOnDeposits(s)) {
    LevelNode& node = *drawing;
    if (node.IsMarked() || !node.IsDrawing()) continue;
    ObservableStore& deposit = *state.Stores.at(static_cast<std::size_t>(node.StoreId));
    if (deposit.Contents.First.raw < 1) continue;
    node.ConversionTimer = node.ConversionTimer - dt;
    if (node.ConversionTimer > FixedQ16::Zero) continue;
    // The timer stays expired: the node converts as soon as its meter allows.
    if (node.Meter < c.ConversionMeterCost) continue;
    node.Meter = node.Meter - c.ConversionMeterCost;
    if (deposit.Capacity.Second <= FixedQ32::Zero) {
      deposit.Capacity.Second =
          deposit.Capacity.Second +
          FixedQ32::Div(deposit.Capacity.First,
                        FixedQ16::MulToQ32(c.StoreFirstDensity, c.StoreSecondDensity));
    }
    const FixedQ16 room = (deposit.Capacity.Second - deposit.Contents.Second).ToQ16();
    const FixedQ16 convertible = FixedQ16::Mul(
        FixedQ16::Mul(FixedQ16::Div(deposit.Contents.First.ToQ16(), c.StoreFirstDensity),
                      c.StoreSecondDensity),
        c.ConversionFactor);
    const FixedQ16 amount = MathUtil::Min(MathUtil::Min(maxAmount, room), convertible);
    const FixedQ16 firstChange = FixedQ16::Mul(
        FixedQ16::Div(FixedQ16::Mul(-amount, c.StoreFirstDensity), c.StoreSecondDensity),
        c.ConversionFactor);
    deposit.Contents = deposit.Contents + ContentPair(Widen(firstChange), Widen(amount));
    if (deposit.Contents.First <= residual) deposit.Contents.First = FixedQ32::Zero;
    node.ConversionTimer = c.ConversionInterval;
    deposit.Converted.RaiseWith(&s, [&] {
      return NodeStateEventArgs{&deposit, Widen(firstChange), Widen(amount)};
    });
  }
}

void LevelSimulationInternals::StepNodesDraw(S& s) {
  const LevelConfig& c = *s.config_;
  const FixedQ32 capacityFirst = Widen(c.NodeCapacityFirst);
  const FixedQ32 capacitySecond = Widen(c.NodeCapacitySecond);
  simulation::LevelState& state = *s.levelState_;
  // Earlier nodes in the list are served first.
  for (LevelNode* const onDeposit : NodesOnDeposits(s)) {
    LevelNode& node = *onDeposit;
    if (node.IsMarked() || !node.IsActive()) continue;
    ContentPair drawn;
    if (!node.IsOptionOn) {
      ObservableStore& deposit = *state.Stores.at(static_cast<std::size_t>(node.StoreId));
      // A node above its capacity draws a negative amount: the excess goes back.
      drawn.First = FixedQ32::Min(capacityFirst - node.Contents.First, deposit.Contents.First);
      drawn.Second = FixedQ32::Min(capacitySecond - node.Contents.Second, deposit.Contents.Second);
      node.Contents = node.Contents + drawn;
      deposit.Contents = deposit.Contents - drawn;
    }
    node.DrawnAmounts = drawn;
  }
}

namespace {

enum class GrowthMode { SpentMeter, Loop };

// Grows the deposit's area by `b` of the second kind, or stops its growth (for good, or its
// availability in the spent-meter mode) when the grown outline would leave the play area, take
// in a node, overlap another deposit or touch lava.
void Grow(LevelSimulation& s, NetworkIndex& index, int32_t depositIndex, FixedQ16 b,
          GrowthMode mode, FixedQ16& largestRadius, std::vector<FixedVector2>& outline) {
  simulation::LevelState& state = s.LevelState();
  ObservableStore& deposit = *state.Stores[static_cast<std::size_t>(depositIndex)];
  const FixedVector2 centre = deposit.Position;
  const FixedQ32 w = FixedQ32::Div(deposit.Capacity.Second + Widen(b), deposit.Capacity.Second);
  const FixedQ16 x = FixedQ16::Sqrt(w.ToQ16());
  const FixedQ16 newRadius = FixedQ16::Mul(deposit.Radius, x);
  const FixedQ16 newRadiusSquared = FixedQ16::Mul(newRadius, newRadius);

  // The grown outline goes into the step's scratch list; when the deposit takes it, its old
  // outline's storage becomes the scratch list.
  outline.clear();
  outline.reserve(deposit.Outline.size());
  for (const FixedVector2 corner : deposit.Outline) {
    const FixedVector2 grown = MathUtil::LerpVector(centre, corner, x);
    if (!s.IsWithinPlayArea(grown)) {
      deposit.SetIsGrowing(false);
      deposit.SetIsAvailable(false);
      return;
    }
    outline.push_back(grown);
  }

  // Nodes inside the grown outline (in the spent-meter mode, but this deposit's own).
  const FixedQ32 reach = Widen(newRadiusSquared);
  bool takesNode = false;
  index.ForNodesNear(state, centre, FixedQ16::Abs(newRadius) + FixedQ16::One, [&](int32_t i) {
    if (takesNode) return;
    const LevelNode& node = *state.Nodes[static_cast<std::size_t>(i)];
    if (mode == GrowthMode::SpentMeter && node.StoreId == depositIndex) return;
    if (FixedVector2::SqrDistance(node.Position, centre) > reach) return;
    for (std::size_t j = 0; j < outline.size(); ++j) {
      if (Geometry::PointInTriangle(node.Position, centre, outline[j],
                                    outline[(j + 1) % outline.size()])) {
        takesNode = true;
        return;
      }
    }
  });
  if (takesNode) {
    if (mode == GrowthMode::SpentMeter) {
      deposit.SetIsAvailable(false);
    } else {
      deposit.SetIsGrowing(false);
    }
    return;
  }

  // Other deposits that the grown outline overlaps; only centres within the largest radius of
  // any deposit (+ 1) of the new circle can pass the circles' test.
  bool overlaps = false;
  index.ForStoresNear(
      state, centre, FixedQ16::Abs(newRadius) + largestRadius + FixedQ16::One, [&](int32_t v) {
        if (overlaps || v == depositIndex) return;
        const ObservableStore& other = *state.Stores[static_cast<std::size_t>(v)];
        const FixedQ16 sum = other.Radius + newRadius;
        overlaps =
            FixedVector2::SqrDistance(other.Position, centre) <= FixedQ16::MulToQ32(sum, sum) &&
            Geometry::ConvexPolygonsOverlap(outline, other.Outline, centre, other.Position);
      });
  if (overlaps) {
    deposit.SetIsGrowing(false);
    deposit.SetIsAvailable(false);
    return;
  }

  const std::vector<FixedVector2>& current = deposit.Outline;
  const std::size_t corners = current.size();
  for (const LavaWell& zone : state.LavaWells) {
    if (!Geometry::CircleOverlapsRect(centre.X, centre.Y, newRadius, zone.MinX, zone.MaxX,
                                      zone.MinY, zone.MaxY)) {
      continue;
    }
    for (std::size_t j = 0; j < corners; ++j) {
      const FixedVector2 c = current[j];
      if (!(zone.MinX < c.X && c.X < zone.MaxX && zone.MinY < c.Y && c.Y < zone.MaxY)) continue;
      const FixedVector2 before = current[(j + corners - 1) % corners];
      const FixedVector2 after = current[(j + 1) % corners];
      for (const FixedSegment& segment : zone.Segments) {
        if (Geometry::SegmentsIntersect(c, before, segment.A, segment.B) ||
            Geometry::SegmentsIntersect(c, after, segment.A, segment.B)) {
          deposit.SetIsGrowing(false);
          deposit.SetIsAvailable(false);
          return;
        }
      }
    }
  }

  deposit.Outline.swap(outline);
  deposit.Radius = newRadius;
  largestRadius = MathUtil::Max(largestRadius, FixedQ16::Abs(newRadius));
  deposit.RadiusSquared = newRadiusSquared;
  deposit.Capacity = ContentPair(FixedQ32::Mul(deposit.Capacity.First, w),
                                 FixedQ32::Mul(deposit.Capacity.Second, w));
  deposit.Contents = ContentPair(FixedQ32::Mul(deposit.Contents.First, w),
                                 FixedQ32::Mul(deposit.Contents.Second, w));
  deposit.Grown.RaiseWith(&s, [&] { return NodeStateEventArgs{&deposit, FixedQ32::Zero, w}; });
}

// An outline with a corner this far from its centre (raw squared distance: 8192 units) takes a
// root per corner, as before: there the doubled reach may wrap, and only the same value gives
// the same look-up.
constexpr uint64_t kFarCornerSquare = uint64_t{1} << 58;

// Some link crosses the deposit's outline: a link whose line passes the centre closer than the
// radius and that has an outline corner beyond its line within its length. Such a link lies
// within twice the farthest corner's distance of the centre, so only the links there are
// tested; which of them crosses first does not matter. Any reach of at least that finds the
// same crossing links, so the farthest corner is the one with the largest square, with one
// root instead of one per corner (the root of the largest square is within a few raw units of
// the largest root, far inside the margin of 4).
bool LinkCrossesDeposit(LevelSimulation& s, NetworkIndex& index, const ObservableStore& deposit) {
  const simulation::LevelState& state = s.LevelState();
  FixedQ16 farthest = deposit.Radius;
  uint64_t largestSquare = 0;
  for (const FixedVector2 corner : deposit.Outline) {
    // Exact in 64 unsigned bits: each square is at most 2^62.
    const auto square =
        static_cast<uint64_t>(FixedVector2::SqrDistance(corner, deposit.Position).raw);
    largestSquare = std::max(largestSquare, square);
  }
  if (largestSquare < kFarCornerSquare) {
    farthest = MathUtil::Max(
        farthest, FixedQ32::SqrtToQ16(FixedQ32::FromRaw(static_cast<int64_t>(largestSquare))));
  } else {
    for (const FixedVector2 corner : deposit.Outline) {
      farthest = MathUtil::Max(farthest, FixedVector2::Distance(corner, deposit.Position));
    }
  }
  const FixedQ16 reach = farthest * 2 + FixedQ16::FromInt(4);
  bool crosses = false;
  index.ForLinksNear(state, deposit.Position, reach, [&](int32_t id) {
    if (crosses) return;
    const LevelLink& link = *state.Links[static_cast<std::size_t>(id)];
    const FixedVector2 offset = link.From->Position - deposit.Position;
    const FixedQ16 line = FixedQ16::Abs(FixedQ16::Mul(link.Normal.X, offset.X) +
                                        FixedQ16::Mul(link.Normal.Y, offset.Y));
    if (line < deposit.Radius &&
        Geometry::SegmentCrossesOutline(deposit.Position, deposit.Outline, link.From->Position,
                                        link.Direction, link.Length)) {
      crosses = true;
    }
  });
  return crosses;
}

}  // namespace

void LevelSimulationInternals::StepDepositGrowth(S& s) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  NetworkIndex& index = Index(s);
  // The largest radius of any deposit, for the overlap test's look-up; kept up as deposits grow.
  // Found when a deposit first grows in this tick: nothing changes a radius before that.
  FixedQ16 largestRadius = FixedQ16::Zero;
  bool largestKnown = false;
  const auto largest = [&]() -> FixedQ16& {
    if (!largestKnown) {
      for (const auto& store : state.Stores) {
        largestRadius = MathUtil::Max(largestRadius, FixedQ16::Abs(store->Radius));
      }
      largestKnown = true;
    }
    return largestRadius;
  };
  for (std::size_t i = 0; i < state.Stores.size(); ++i) {
    ObservableStore& deposit = *state.Stores[i];
    const auto depositIndex = static_cast<int32_t>(i);
    if (deposit.Contents.First > FixedQ32::Zero) continue;

    // An exhausted deposit's drawing node spends its meter on it.
    const int32_t drawingId = deposit.DrawingNodeId;
    if (deposit.IsAvailable() && drawingId >= 0 &&
        static_cast<std::size_t>(drawingId) < state.Nodes.size()) {
      LevelNode& z = *state.Nodes[static_cast<std::size_t>(drawingId)];
      const ObservableStore* own = z.Store();
      const bool useSecond =
          c.DrawGrowthFactor.raw >= 1 && own != nullptr && own->Contents.Second > FixedQ32::Zero;
      const bool useFirst =
          c.ConversionMaxAmount > 0 && own != nullptr && own->Contents.First > FixedQ32::Zero;
      const bool drawing = z.Meter > FixedQ16::Zero && z.IsDrawing();
      if ((useFirst || useSecond) && drawing) {
        // A meter (or a growth) below one raw unit passes this deposit over; the deposits
        // after it still grow.
        FixedQ16 m = z.Meter - kMeterFloor;
        if (m < kMeterFloor) continue;
        z.Meter = kMeterFloor;
        if (m > c.GrowthMeterKnee) {
          m = c.GrowthMeterKnee + FixedQ16::Pow(m - c.GrowthMeterKnee, c.GrowthMeterExponent);
        }
        const FixedQ16 b = FixedQ16::Mul(c.DrawGrowthFactor, m);
        if (b.raw < 1) continue;
        if (deposit.Contents.Second < deposit.Capacity.Second) {
          deposit.Contents.Second =
              FixedQ32::Min(deposit.Capacity.Second, deposit.Contents.Second + Widen(b));
          continue;
        }
        Grow(s, index, depositIndex, b, GrowthMode::SpentMeter, largest(),
             s.tickMemo_->GrownOutline);
        continue;
      }
    }

    // A deposit enclosed by a growth loop grows by its rate until a link crosses it.
    if (deposit.GrowthRate.raw < 1 || !deposit.IsGrowing()) continue;
    if (LinkCrossesDeposit(s, index, deposit)) {
      deposit.SetIsGrowing(false);
      continue;
    }
    const FixedQ16 b =
        FixedQ16::Mul(FixedQ16::Mul(c.DepositGrowthFactor, deposit.GrowthRate), c.SecondsPerTick);
    if (b.raw < 1) continue;
    Grow(s, index, depositIndex, b, GrowthMode::Loop, largest(), s.tickMemo_->GrownOutline);
  }
}

void LevelSimulationInternals::StepAttachmentOverflow(S& s) {
  const LevelConfig& c = *s.config_;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ32 nearlyFull = Widen(c.AttachmentCapacity - c.AttachmentOverflowMargin);
  const FixedQ32 spillFrom = Widen(c.AttachmentCapacity) - Widen(c.AttachmentOverflowMargin);
  simulation::LevelState& state = *s.levelState_;
  for (const auto& owned : state.StorageAttachments) {
    StorageAttachment& attachment = *owned;
    const auto stateArgs = [&] { return StorageAttachmentStateEventArgs{&attachment}; };
    const FixedQ16 before = attachment.OverflowTimer;
    if (attachment.Contents.First > nearlyFull) {
      attachment.OverflowTimer = attachment.OverflowTimer + dt;
      if (before == FixedQ16::Zero) attachment.NearlyFullStarted.RaiseWith(&s, stateArgs);
    } else if (attachment.OverflowTimer > FixedQ16::Zero) {
      attachment.OverflowTimer = FixedQ16::Zero;
      attachment.NearlyFullEnded.RaiseWith(&s, stateArgs);
    }
    if (attachment.OverflowTimer >= c.AttachmentOverflowDelay) {
      if (before < c.AttachmentOverflowDelay) attachment.OverflowStarted.RaiseWith(&s, stateArgs);
      // One draw per attachment that is past the delay.
      const FixedQ16 r = state.Random.NextFixed(FixedQ16::Zero, FixedQ16::One);
      if (r < FixedQ16::Mul(c.AttachmentSpillRate, dt)) {
        const FixedQ32 spill = attachment.Contents.First - spillFrom;
        if (spill > FixedQ32::Zero) {
          attachment.Contents.First = attachment.Contents.First - spill;
          attachment.SpilledTotal = attachment.SpilledTotal + spill;
          if (s.statistics_ != nullptr) {
            FixedQ32& day = s.statistics_->SpillByPeriod.at(static_cast<std::size_t>(s.dayIndex_));
            day = CheckedAmount::Add(day, spill, "the day's spill");
            s.statistics_->AddSpillPenalty(spill);
          }
          attachment.Spilled.RaiseWith(&s, [&] {
            return StorageAttachmentIntEventArgs{&attachment, spill.ToQ16()};
          });
        }
      }
    }
    if (attachment.Contents.Second > FixedQ32::Zero) {
      const FixedQ32 second = attachment.Contents.Second;
      attachment.Contents.Second = FixedQ32::Zero;
      attachment.SecondDiscarded.RaiseWith(&s, [&] {
        return StorageAttachmentValueEventArgs{&attachment, second};
      });
    }
  }
}

}  // namespace simulation
