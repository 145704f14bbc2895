// The network steps of the tick: links are dug head by head, upgraded, and carry content and
// node meters between their nodes; and what digging does to the network: the refresh of levels
// and rock digging over it, the stubs of a stopped link, the dismantling of what a stop cut off.
//
// The links at a node come from the network index, so that a step or a refresh that asks for
// them per link or per node does not walk the whole link list each time.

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
#include "simulation/model/math_util.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

FixedVector2 HeadPoint(const LevelLink& link, FixedQ16 progress) {
  return MathUtil::LerpVector(link.From->Position, link.To->Position, progress);
}

}  // namespace

NetworkIndex& LevelSimulationInternals::Index(const S& s) { return *s.networkIndex_; }

void LevelSimulation::LinkAbandoned() {
  if (tickMemo_ != nullptr) ++tickMemo_->AbandonedLinks;
}

// --- queries ---

std::vector<LevelLink*> LevelSimulation::GetLinksOfNode(const LevelNode& node) const {
  std::vector<LevelLink*> links;
  const int32_t index = LevelSimulationInternals::NodeIndexOf(*this, node);
  for (const int32_t id : networkIndex_->LinksAt(*levelState_, index)) {
    LevelLink* link = levelState_->Links[static_cast<std::size_t>(id)].get();
    if (!link->IsAbandoned()) links.push_back(link);
  }
  return links;
}

FixedQ16 LevelSimulation::GetNodeDigSpeed(const LevelNode& node) const {
  return LevelSimulationInternals::LevelTableAt(config_->DigSpeedByLevel, node.Level,
                                                "DigSpeedByLevel");
}

FixedQ16 LevelSimulation::GetLinkDigSpeed(const LevelLink& link) const {
  return LevelSimulationInternals::LevelTableAt(
      config_->DigSpeedByLevel, std::max(link.From->Level, link.To->Level), "DigSpeedByLevel");
}

bool LevelSimulation::CanDigLava() const { return config_->LavaDigLimit >= FixedQ16::One; }

// --- digging ---

namespace {

// A node digs when it is active and, as a market inlet, once one of its links is.
bool CanDig(LevelSimulation& s, const LevelNode& node) {
  if (!node.IsActive()) return false;
  if (node.MarketId == -1) return true;
  for (const LevelLink* link : s.GetLinksOfNode(node)) {
    if (link->IsActive) return true;
  }
  return false;
}

// The index of the first link from `i` on that is still being dug (or the list's size).
std::size_t NextDiggingLink(const std::vector<std::unique_ptr<LevelLink>>& links, std::size_t i) {
  while (i < links.size() && (links[i]->IsAbandoned() || links[i]->IsActive)) ++i;
  return i;
}

}  // namespace

void LevelSimulationInternals::StepDigLinks(S& s) {
  simulation::LevelState& state = *s.levelState_;
  const LevelConfig& c = *s.config_;
  const FixedQ16 dt = c.SecondsPerTick;
  const bool lavaPasses = s.CanDigLava();
  TerrainGrid& grid = *state.TerrainGrid;
  // Links appended during the step (stubs) are visited in it too. Once a network is dug
  // nearly every link is skipped: the skipping runs in a loop of its own, so that it does not
  // carry the digging's registers.
  std::size_t& doneBelow = s.tickMemo_->DoneLinksBelow;
  doneBelow = NextDiggingLink(state.Links, std::min(doneBelow, state.Links.size()));
  for (std::size_t i = doneBelow; i < state.Links.size(); i = NextDiggingLink(state.Links, i + 1)) {
    LevelLink& link = *state.Links[i];
    LevelNode& from = *link.From;
    LevelNode& to = *link.To;
    const bool fromDigs = CanDig(s, from);
    if (!fromDigs && !CanDig(s, to)) continue;
    LevelNode& digger = fromDigs ? from : to;

    const FixedQ16 inc = FixedQ16::Div(FixedQ16::Mul(s.GetNodeDigSpeed(digger), dt), link.Length);
    const FixedVector2 oldHead = HeadPoint(link, fromDigs ? link.FromProgress : link.ToProgress);
    const bool inRock = digger.CanDigRock ? s.IsInRock(oldHead) : false;
    const bool inLava = lavaPasses ? s.IsInLava(oldHead) : false;
    if (fromDigs) {
      link.FromProgress = link.FromProgress + inc;
    } else {
      link.ToProgress = link.ToProgress - inc;
    }
    // Every digging node inherits its network's attachment; one that has none (a broken
    // state) raises the link's event only.
    StorageAttachment* attachment = digger.NetworkAttachment();
    const auto headArgs = [&] {
      return LinkHeadEventArgs{attachment, &digger, &link, inc, inRock, inLava};
    };
    if (attachment != nullptr) attachment->DigHead.RaiseWith(&s, headArgs);
    link.HeadAdvanced.RaiseWith(&s, headArgs);

    const FixedVector2 head = HeadPoint(link, fromDigs ? link.FromProgress : link.ToProgress);
    grid.RevealArea(head, c.DigRevealRadius, c.DigRevealStrength);
    const bool rockHit = digger.CanDigRock ? false : s.IsInRock(head);
    const bool lavaHit = lavaPasses ? false : s.IsInLava(head);
    const bool storeHere = (rockHit || lavaHit) ? s.FindStoreAt(head) != nullptr : false;
    const bool buried = s.FindBuriedItemAt(head) != nullptr;
    const bool artifact = s.FindArtifactAt(head) != nullptr;

    if (link.FromProgress >= link.ToProgress) {
      from.Activate();
      to.Activate();
      link.FromProgress = FixedQ16::One;
      link.ToProgress = FixedQ16::Zero;
      link.IsActive = true;
      RefreshNode(s, from);
      RefreshNode(s, to);
      link.DigCompleted.RaiseWith(&s, [&] { return SegmentStepEventArgs{&link}; });
      UpdateGrowthLoops(s);
      continue;
    }
    // Rock or lava inside a deposit's outline does not stop a head; a find always does.
    if (!(buried || artifact || ((rockHit || lavaHit) && !storeHere))) continue;

    grid.RevealArea(head, c.DigStopRevealRadius, c.DigStopRevealStrength);
    const FixedQ32 oldPrice = Widen(FixedQ16::Mul(link.Length, c.LinkPriceByLevel.at(0)));
    FixedQ32 firstStub;
    FixedQ32 secondStub;
    if (fromDigs) {
      const FixedQ16 b = link.FromProgress - c.DigStopMargin;
      firstStub = BuildStubLink(s, link, 0, b).second;
      secondStub = BuildStubLink(s, link, 1, b).second;
    } else {
      const FixedQ16 b = link.ToProgress + c.DigStopMargin;
      firstStub = BuildStubLink(s, link, 1, b).second;
      secondStub = BuildStubLink(s, link, 0, b).second;
    }
    Refund refund{oldPrice - firstStub - secondStub, FixedQ32::Zero};
    if (fromDigs && s.logger_) {
      s.logger_->info("link {} stopped at {}: price {}, stubs {} and {}, difference {}", link.Id,
                      head.ToString(), oldPrice.ToString(), firstStub.ToString(),
                      secondStub.ToString(), refund.Links.ToString());
    }
    link.Mark();
    for (LevelNode* end : {&from, &to}) {
      if (end->IsActive() && end->MarketId == -1) continue;
      const Refund dismantled = DismantleDetachedNetwork(s, *end);
      refund.Links = refund.Links + dismantled.Links;
      refund.Options = refund.Options + dismantled.Options;
      if (fromDigs && s.logger_) {
        s.logger_->info("link {}: dismantling from node {} refunds {}", link.Id, end->Id,
                        dismantled.Total().ToString());
      }
    }
    const auto resultArgs = [&] { return LinkProgressEventArgs(&link, head, refund.Total()); };
    if (artifact) link.DigResultB.RaiseWith(&s, resultArgs);
    if (buried) link.DigResultA.RaiseWith(&s, resultArgs);
    if (rockHit) link.DigResultC.RaiseWith(&s, resultArgs);
    if (lavaHit) link.DigResultD.RaiseWith(&s, resultArgs);
    // A negative difference is not charged.
    if (refund.Total().raw >= 1) PayRefund(s, refund);
  }
}

void LevelSimulationInternals::PayRefund(S& s, Refund refund) {
  const FixedQ32 total = CheckedAmount::Add(refund.Links, refund.Options, "the refund");
  const FixedQ32 money = CheckedAmount::Add(s.levelState_->Money, total, "the money");
  if (s.statistics_ == nullptr) {
    s.levelState_->Money = money;
    return;
  }
  // The money comes back from what was booked as spent, so that the statistics' spending (and
  // the profit computed from it) follows the money.
  LevelStatistics& statistics = *s.statistics_;
  FixedQ32& links = statistics.LinkSpendingByLevel.at(0);
  FixedQ32& day = statistics.SpendingByPeriod.at(static_cast<std::size_t>(s.dayIndex_));
  const FixedQ32 linksAfter = CheckedAmount::Sub(links, refund.Links, "the spending on links");
  const FixedQ32 optionsAfter = CheckedAmount::Sub(statistics.NodeOptionSpending, refund.Options,
                                                   "the spending on node options");
  const FixedQ32 dayAfter = CheckedAmount::Sub(day, total, "the day's spending");
  s.levelState_->Money = money;
  links = linksAfter;
  statistics.NodeOptionSpending = optionsAfter;
  day = dayAfter;
}

std::pair<LevelLink*, FixedQ32> LevelSimulationInternals::BuildStubLink(S& s, LevelLink& link,
                                                                        int32_t side, FixedQ16 b) {
  const LevelConfig& c = *s.config_;
  const FixedQ16 step = FixedQ16::Div(FixedQ16::One, link.Length);
  // A link of length 0 (or so long that one unit rounds to 0) has no position to step to.
  if (step.raw <= 0) return {nullptr, FixedQ32::Zero};
  FixedVector2 candidate;
  bool found = false;
  do {
    b = side == 0 ? b - step : b + step;
    candidate = HeadPoint(link, b);
    if (s.IsFreeForNode(candidate)) {
      found = true;
      break;
    }
  } while (side == 0 ? b >= FixedQ16::Zero : b <= FixedQ16::One);
  if (!found) return {nullptr, FixedQ32::Zero};

  LevelNode& kept = side == 0 ? *link.From : *link.To;
  LevelNode& node = *s.CreateNode(candidate);
  node.NetworkAttachmentId = kept.NetworkAttachmentId;
  node.CanDigRock = kept.CanDigRock;

  simulation::LevelState& state = *s.levelState_;
  const auto id = static_cast<int32_t>(state.Links.size());
  auto created = side == 0 ? std::make_unique<LevelLink>(&s, link.FromIndex, node.Id, id, false, 0)
                           : std::make_unique<LevelLink>(&s, node.Id, link.ToIndex, id, false, 0);
  if (StorageAttachment* root = kept.RootAttachment()) root->LinkIds.push_back(id);
  state.Links.push_back(std::move(created));
  LevelLink& stub = *state.Links.back();
  s.LinkCreated.RaiseWith(&s, [&] { return SegmentStepEventArgs{&stub}; });

  const auto dugThrough = [&] {
    node.Activate();
    stub.IsActive = true;
    stub.DigCompleted.RaiseWith(&s, [&] { return SegmentStepEventArgs{&stub}; });
  };
  if (side == 0) {
    if (link.FromProgress < b) {
      stub.FromProgress = MathUtil::InverseLerp(link.FromProgress, FixedQ16::Zero, b);
      stub.ToProgress = FixedQ16::One;
    } else {
      stub.FromProgress = FixedQ16::One;
      dugThrough();
    }
  } else {
    if (link.ToProgress > b) {
      if (link.ToProgress < FixedQ16::One) {
        stub.ToProgress =
            FixedQ16::One -
            FixedQ16::Div(FixedQ16::Mul(FixedQ16::One - link.ToProgress, link.Length), stub.Length);
      }
    } else {
      stub.ToProgress = FixedQ16::One;
      stub.FromProgress = FixedQ16::One;
      dugThrough();
    }
  }
  const FixedQ16 price =
      c.NodePrice +
      FixedQ16::Mul(c.LinkPriceByLevel.at(0), FixedVector2::Distance(kept.Position, candidate));
  return {&stub, Widen(price)};
}

LevelSimulationInternals::Refund LevelSimulationInternals::DismantleDetachedNetwork(
    S& s, LevelNode& start) {
  // The part of the network reached from `start` over the links that are not abandoned: it is
  // the same set of nodes that repeated passes over the link list reach, found in one walk.
  simulation::LevelState& state = *s.levelState_;
  NetworkIndex& index = Index(s);
  std::vector<uint8_t> reached(state.Nodes.size(), 0);
  std::vector<int32_t> order;
  const int32_t startIndex = NodeIndexOf(s, start);
  reached[static_cast<std::size_t>(startIndex)] = 1;
  order.push_back(startIndex);
  bool anchored = false;
  for (std::size_t next = 0; next < order.size(); ++next) {
    const int32_t at = order[next];
    for (const int32_t id : index.LinksAt(state, at)) {
      const LevelLink& link = *state.Links[static_cast<std::size_t>(id)];
      if (link.IsAbandoned()) continue;
      const int32_t other = link.FromIndex == at ? link.ToIndex : link.FromIndex;
      const LevelNode& node = *state.Nodes[static_cast<std::size_t>(other)];
      if (node.IsMarked() || reached[static_cast<std::size_t>(other)] != 0) continue;
      reached[static_cast<std::size_t>(other)] = 1;
      order.push_back(other);
      if (node.IsActive() && node.MarketId == -1) anchored = true;
    }
  }
  // The passes look for an anchor only after one of them reached a node, so `start` counts as
  // an anchor only with company.
  if (order.size() > 1 && start.IsActive() && start.MarketId == -1) anchored = true;
  if (anchored) return {};

  const LevelConfig& c = *s.config_;
  std::sort(order.begin(), order.end());
  Refund refund;
  for (const int32_t at : order) {
    LevelNode& node = *state.Nodes[static_cast<std::size_t>(at)];
    for (const int32_t id : index.LinksAt(state, at)) {
      LevelLink& link = *state.Links[static_cast<std::size_t>(id)];
      if (link.IsAbandoned()) continue;
      refund.Links = refund.Links + Widen(FixedQ16::Mul(c.LinkPriceByLevel.at(0), link.Length));
      link.Mark();
    }
    // A market's inlet stays.
    if (node.MarketId != -1) continue;
    if (node.IsOptionOn) refund.Options = refund.Options + Widen(c.NodeOptionPrice);
    refund.Links = refund.Links + Widen(c.NodePrice);
    node.Mark();
  }
  return refund;
}

void LevelSimulationInternals::RefreshNode(S& s, LevelNode& root) {
  // Depth first, as a recursion over the neighbours would go, but on a stack of our own: a long
  // pipe would otherwise nest one call per node.
  struct Frame {
    LevelNode* node;
    std::size_t begin;  // its neighbours in `neighbours`
    std::size_t end;
    std::size_t next;
    bool unlocking;  // the second pass over the neighbours
  };
  std::vector<LevelNode*> neighbours;
  std::vector<Frame> frames;
  const auto enter = [&](LevelNode& node) {
    const std::vector<LevelLink*> links = s.GetLinksOfNode(node);
    const std::size_t begin = neighbours.size();
    for (const LevelLink* link : links) {
      if (link->IsActive && !link->IsAbandoned() && link->From != &node && link->From->IsActive()) {
        neighbours.push_back(link->From);
      }
    }
    for (const LevelLink* link : links) {
      if (link->IsActive && link->To != &node && link->To->IsActive())
        neighbours.push_back(link->To);
    }
    frames.push_back(Frame{&node, begin, neighbours.size(), begin, false});
  };
  enter(root);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.next == frame.end) {
      if (!frame.unlocking) {
        frame.unlocking = true;
        frame.next = frame.begin;
        continue;
      }
      neighbours.resize(frame.begin);
      frames.pop_back();
      continue;
    }
    LevelNode& source = *frame.node;
    LevelNode& n = *neighbours[frame.next++];
    if (!frame.unlocking) {
      if (n.IsMarked() || !(n.Level < source.Level)) continue;
      n.Level = source.Level;
      n.LevelPropagated.RaiseWith(&s, [&] { return LevelNodeEventArgs(&n); });
      n.LevelChanged.RaiseWith(&s, [&] { return LevelNodeEventArgs(&n); });
    } else {
      if (n.IsMarked() || n.CanDigRock || !source.CanDigRock) continue;
      n.CanDigRock = true;
      n.UnlockPropagated.RaiseWith(&s, [&] { return LevelNodeEventArgs(&n); });
      n.Unlocked.RaiseWith(&s, [&] { return LevelNodeEventArgs(&n); });
    }
    enter(n);  // `frame` may move: it is not used again before it is read anew
  }
}

// --- upgrades ---

void LevelSimulationInternals::StepLinkUpgrades(S& s) {
  // Upgrades are rare: most ticks have none to look for.
  bool& mayUpgrade = s.tickMemo_->MayUpgrade;
  if (!mayUpgrade) return;
  // (A listener that starts an upgrade in the loop sets the flag again.)
  mayUpgrade = false;
  // Upgrading links leave the flow and come back a level up: the lanes are built again.
  s.tickMemo_->Flow.Built = false;
  s.tickMemo_->Flow.Refused = false;
  bool upgrading = false;
  const FixedQ16 dt = s.config_->SecondsPerTick;
  for (const auto& owned : s.levelState_->Links) {
    LevelLink& link = *owned;
    if (link.IsAbandoned() || !link.IsUpgrading) continue;
    link.UpgradeProgress = link.UpgradeProgress +
                           FixedQ16::Div(FixedQ16::Mul(s.GetLinkDigSpeed(link), dt), link.Length);
    if (link.UpgradeProgress >= FixedQ16::One) {
      link.CompleteUpgrade();
      link.UpgradeCompleted.RaiseWith(&s, [&] { return SegmentStepEventArgs{&link}; });
    } else {
      upgrading = true;
      link.UpgradeProgressed.RaiseWith(&s, [&] { return SegmentStepEventArgs{&link}; });
    }
  }
  if (upgrading) mayUpgrade = true;
}

// --- flow ---

namespace {

// The fewest working links the flow takes in lanes: below two groups' worth the checks of each
// tick cost about what the lanes save.
constexpr std::size_t kFewestLinksInLanes = 2 * link_flow_lanes::kLanes;

}  // namespace

bool LevelSimulationInternals::BuildFlowLanes(S& s, FlowLanes& lanes) {
  const simulation::LevelState& state = *s.levelState_;
  const LevelConfig& c = *s.config_;
  lanes.Built = false;
  lanes.Refused = true;
  lanes.LinkCount = state.Links.size();
  lanes.AbandonedLinks = s.tickMemo_->AbandonedLinks;
  lanes.Links.clear();
  lanes.Nodes.clear();
  lanes.Groups.clear();
  // Each working link goes into the wave after the last one that touched either of its nodes:
  // the links of a wave share no node, and the links of a node come in list order.
  std::vector<int32_t> lastWave(state.Nodes.size(), -1);
  const auto slot = [&](const LevelNode* node) -> int32_t {
    const auto id = static_cast<std::size_t>(node->Id);
    if (node->Id < 0 || id >= state.Nodes.size() || state.Nodes[id].get() != node) return -1;
    return node->Id;
  };
  std::vector<int32_t> waves;
  std::vector<std::size_t> linkIndex;
  int32_t waveCount = 0;
  for (std::size_t i = 0; i < state.Links.size(); ++i) {
    const LevelLink& link = *state.Links[i];
    if (link.IsAbandoned()) continue;
    if (!link.IsActive || link.IsUpgrading || link.From == link.To) return false;
    // A link of another simulation would tell that one when it is abandoned.
    if (link.Simulation != &s) return false;
    const int32_t from = slot(link.From);
    const int32_t to = slot(link.To);
    if (from < 0 || to < 0) return false;
    // A level without capacities is refused where content moves: link by link.
    if (std::min<int64_t>(link.Level, static_cast<int64_t>(c.LinkRateByLevel.size()) - 1) < 0 ||
        std::min<int64_t>(link.Level, static_cast<int64_t>(c.LinkSecondRateByLevel.size()) - 1) <
            0) {
      return false;
    }
    int32_t& fromWave = lastWave[static_cast<std::size_t>(from)];
    int32_t& toWave = lastWave[static_cast<std::size_t>(to)];
    const int32_t wave = std::max(fromWave, toWave) + 1;
    fromWave = wave;
    toWave = wave;
    waveCount = std::max(waveCount, wave + 1);
    lanes.Links.push_back(&link);
    linkIndex.push_back(i);
    waves.push_back(wave);
  }
  // A small network goes as fast link by link.
  if (lanes.Links.size() < kFewestLinksInLanes) return false;
  lanes.OtherNodes.clear();
  for (std::size_t n = 0; n < lastWave.size(); ++n) {
    if (lastWave[n] >= 0) {
      lanes.Nodes.push_back(state.Nodes[n].get());
    } else {
      lanes.OtherNodes.push_back(state.Nodes[n].get());
    }
  }
  lanes.NodeCount = state.Nodes.size();
  const FixedQ16 dt = c.SecondsPerTick;
  for (int32_t wave = 0; wave < waveCount; ++wave) {
    std::size_t lane = link_flow_lanes::kLanes;
    for (std::size_t k = 0; k < lanes.Links.size(); ++k) {
      if (waves[k] != wave) continue;
      if (lane == link_flow_lanes::kLanes) {
        link_flow_lanes::Group& group = lanes.Groups.emplace_back();
        for (std::size_t spare = 0; spare < link_flow_lanes::kLanes; ++spare) {
          group.From[spare] = nullptr;
          group.Cap[spare] = {0, 0};
        }
        lane = 0;
      }
      link_flow_lanes::Group& group = lanes.Groups.back();
      LevelLink& link = *state.Links[linkIndex[k]];
      group.From[lane] = &link.From->Contents;
      group.To[lane] = &link.To->Contents;
      group.Link[lane] = &link.Contents;
      // The capacities per tick (GetLinkFirstFlowCapacity, GetLinkFlowCapacity); cold nodes
      // take the first one whole.
      group.Cap[lane].First =
          FixedQ16::Mul(LevelTableAt(c.LinkRateByLevel, link.Level, "LinkRateByLevel"), dt).raw;
      group.Cap[lane].Second =
          FixedQ16::Mul(LevelTableAt(c.LinkSecondRateByLevel, link.Level, "LinkSecondRateByLevel"),
                        dt)
              .raw;
      ++lane;
    }
  }
  // The lanes without a link read and write spares of their group's own: spares shared by
  // the groups would chain every group to the one before it.
  lanes.Spares.assign(lanes.Groups.size() * 3, ContentPair::Zero);
  for (std::size_t g = 0; g < lanes.Groups.size(); ++g) {
    link_flow_lanes::Group& group = lanes.Groups[g];
    for (std::size_t lane = 0; lane < link_flow_lanes::kLanes; ++lane) {
      if (group.From[lane] != nullptr) continue;
      group.From[lane] = &lanes.Spares[3 * g];
      group.To[lane] = &lanes.Spares[3 * g + 1];
      group.Link[lane] = &lanes.Spares[3 * g + 2];
    }
  }
  lanes.Built = true;
  lanes.Refused = false;
  return true;
}

bool LevelSimulationInternals::StepLinkFlowInLanes(S& s, bool* outOfLava) {
  static const link_flow_lanes::EvenOutFunction evenOut = link_flow_lanes::EvenOutVector();
  if (evenOut == nullptr) return false;
  TickMemo& memo = *s.tickMemo_;
  FlowLanes& lanes = memo.Flow;
  const auto& links = s.levelState_->Links;
  // A link may still be dug or upgraded: its state may change from tick to tick.
  if (memo.MayUpgrade || memo.DoneLinksBelow != links.size()) {
    lanes.Refused = false;
    return false;
  }
  if (!lanes.Built || lanes.LinkCount != links.size()) {
    if (lanes.Refused && lanes.LinkCount == links.size()) return false;
    if (!BuildFlowLanes(s, lanes)) return false;
  }
  // Warm meters lower the first limit and trade between nodes, and an option pushes: link by
  // link. (Tested first: a tick that goes link by link stops at the first such node.)
  bool inLava = false;
  for (const LevelNode* node : lanes.Nodes) {
    if (node->IsOptionOn || node->Meter.raw != 0) return false;
    inLava |= node->IsInLava;
  }
  // Links are only appended and keep their objects, and a dug link stays dug. Every link of
  // the lanes tells this simulation when it is abandoned; an upgrade changes a link's state
  // and level only while the upgrade step runs, which lets the lanes go (StepLinkUpgrades).
  // The links left after an abandonment touch only nodes already tested.
  if (lanes.AbandonedLinks != memo.AbandonedLinks && !BuildFlowLanes(s, lanes)) return false;
  const LevelConfig& c = *s.config_;
  const link_flow_lanes::Settings settings{
      c.LinkCarryFactor, Widen(c.ResidualAmount),
      Widen(FixedQ16::Mul(c.ResidualAmount, c.StoreSecondDensity))};
  evenOut(lanes.Groups.data(), lanes.Groups.size(), settings);
  if (outOfLava != nullptr) *outOfLava = !inLava;
  return true;
}

const FlowLanes* LevelSimulationInternals::StepLinkFlow(S& s) {
  bool outOfLava = false;
  if (StepLinkFlowInLanes(s, &outOfLava)) return outOfLava ? &s.tickMemo_->Flow : nullptr;
  StepLinkFlowLinkByLink(s);
  return nullptr;
}

void LevelSimulationInternals::StepLinkFlowLinkByLink(S& s) {
  const LevelConfig& c = *s.config_;
  // The settings are read once: the node amounts and meters written below have the settings'
  // types, so each would otherwise be read again for every link.
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 capacityFirst = c.NodeCapacityFirst;
  const FixedQ16 capacitySecond = c.NodeCapacitySecond;
  const FixedQ16 meterFlowFactor = c.MeterFlowFactor;
  const FixedQ16 carryFactor = c.LinkCarryFactor;
  const FixedQ16 lossPerLength = c.MeterLinkLossPerLength;
  const FixedQ16 transferRate = c.MeterTransferRate;
  const FixedQ16 transferThreshold = c.MeterTransferThreshold;
  const Q16Array& firstRates = c.LinkRateByLevel;
  const Q16Array& secondRates = c.LinkSecondRateByLevel;
  const FixedQ32 residualFirst = Widen(c.ResidualAmount);
  const FixedQ32 residualSecond = Widen(FixedQ16::Mul(c.ResidualAmount, c.StoreSecondDensity));
  // The capacities of the last level looked up: the links of a network mostly share a level.
  // A level with no table entry is still refused by the first link that moves content.
  int64_t capsLevel = std::numeric_limits<int64_t>::min();
  FixedQ16 firstCap;
  FixedQ16 secondCap;
  const auto lookUpCaps = [&](const LevelLink& link) {
    if (link.Level == capsLevel) return;
    // The link's two capacities per tick (GetLinkFlowCapacity, GetLinkFirstFlowCapacity).
    secondCap = FixedQ16::Mul(LevelTableAt(secondRates, link.Level, "LinkSecondRateByLevel"), dt);
    firstCap = FixedQ16::Mul(LevelTableAt(firstRates, link.Level, "LinkRateByLevel"), dt);
    capsLevel = link.Level;
  };
  // The first kind's limit before the carry: the first capacity times the meters' factor, which
  // is 1.0 (the capacity itself) for two cold nodes.
  const auto firstLimit = [&](const LevelNode& from, const LevelNode& to) {
    const FixedQ16 meanMeter = FixedQ16::Mul(from.Meter + to.Meter, FixedQ16::Half);
    if (meanMeter.raw == 0) return firstCap;
    return FixedQ16::Mul(firstCap, MathUtil::Lerp(FixedQ16::One, meterFlowFactor, meanMeter));
  };
  // Moves what the link's limits let through of the desired transfers (dA, dB) and shows it
  // as the link's contents.
  const auto moveContent = [&](LevelLink& link, LevelNode& from, LevelNode& to, FixedQ16 dA,
                               FixedQ16 dB) {
    const FixedQ16 tB = MathUtil::ClampFixed(dB, -secondCap, secondCap);
    const FixedQ16 limA = firstLimit(from, to) + FixedQ16::Mul(carryFactor, FixedQ16::Abs(tB));
    const FixedQ16 tA = MathUtil::ClampFixed(dA, -limA, limA);
    const ContentPair moved(Widen(tA), Widen(tB));
    to.Contents = to.Contents + moved;
    // Only the start node is cleaned of crumbs, whichever way the content moved.
    from.Contents.First = from.Contents.First - moved.First;
    if (from.Contents.First < residualFirst) from.Contents.First = FixedQ32::Zero;
    from.Contents.Second = from.Contents.Second - moved.Second;
    if (from.Contents.Second < residualSecond) from.Contents.Second = FixedQ32::Zero;
    link.Contents = moved;
  };
  // Each link sees the node amounts the links before it left.
  for (const auto& owned : s.levelState_->Links) {
    LevelLink& link = *owned;
    if (link.IsAbandoned() || !link.IsActive || link.IsUpgrading) continue;
    LevelNode& from = *link.From;
    LevelNode& to = *link.To;
    if (from.IsOptionOn && to.IsOptionOn) {
      link.Contents = ContentPair::Zero;
      continue;
    }
    const bool neitherOn = !from.IsOptionOn && !to.IsOptionOn;
    if (neitherOn && from.Contents == to.Contents) {
      // Nothing to even out: both halves of the difference are 0.
      link.Contents = ContentPair::Zero;
    } else if (neitherOn && from.Contents.Second.raw == 0 && to.Contents.Second.raw == 0) {
      // No second kind on either side (most links): dB is 0, and so are tB and the carry
      // (for a second capacity of at least 0), and both second amounts stay 0.
      const FixedQ16 dA =
          FixedQ16::Mul(from.Contents.First.ToQ16() - to.Contents.First.ToQ16(), FixedQ16::Half);
      if (dA.raw == 0) {
        link.Contents = ContentPair::Zero;
      } else {
        lookUpCaps(link);
        if (secondCap.raw >= 0) {
          const FixedQ16 limA = firstLimit(from, to);
          const FixedQ32 movedFirst = Widen(MathUtil::ClampFixed(dA, -limA, limA));
          to.Contents.First = to.Contents.First + movedFirst;
          from.Contents.First = from.Contents.First - movedFirst;
          if (from.Contents.First < residualFirst) from.Contents.First = FixedQ32::Zero;
          link.Contents = ContentPair::FromFirst(movedFirst);
        } else {
          moveContent(link, from, to, dA, FixedQ16::Zero);
        }
      }
    } else {
      const FixedQ16 fromFirst = from.Contents.First.ToQ16();
      const FixedQ16 fromSecond = from.Contents.Second.ToQ16();
      const FixedQ16 toFirst = to.Contents.First.ToQ16();
      const FixedQ16 toSecond = to.Contents.Second.ToQ16();
      FixedQ16 dA = FixedQ16::Mul(fromFirst - toFirst, FixedQ16::Half);
      FixedQ16 dB = FixedQ16::Mul(fromSecond - toSecond, FixedQ16::Half);
      // A node with its option on empties itself into the other, up to that one's capacity.
      if (from.IsOptionOn) {
        dA = MathUtil::Min(fromFirst, capacityFirst - toFirst);
        dB = MathUtil::Min(fromSecond, capacitySecond - toSecond);
      } else if (to.IsOptionOn) {
        dA = -MathUtil::Min(toFirst, capacityFirst - fromFirst);
        dB = -MathUtil::Min(toSecond, capacitySecond - fromSecond);
      }
      if (dA.raw == 0 && dB.raw == 0) {
        link.Contents = ContentPair::Zero;
      } else {
        lookUpCaps(link);
        moveContent(link, from, to, dA, dB);
      }
    }

    // The meters, as they were before this link's exchange. Equal meters give nothing either
    // way (most links, most of the time).
    if (from.Meter == to.Meter) continue;
    const auto loss = [&] {
      return MathUtil::Max(FixedQ16::Zero,
                           FixedQ16::One - FixedQ16::Mul(lossPerLength, link.Length));
    };
    const auto give = [&](const LevelNode& giver, const LevelNode& taker) {
      const FixedQ16 g = FixedQ16::Mul(
          MathUtil::Max(FixedQ16::Mul(giver.Meter, transferRate), transferThreshold), dt);
      return MathUtil::Max(FixedQ16::Zero, MathUtil::Min(g, FixedQ16::One - taker.Meter));
    };
    if (!from.IsOptionOn && from.Meter > to.Meter && from.Meter > transferThreshold) {
      const FixedQ16 g = give(from, to);
      from.Meter = from.Meter - g;
      to.Meter = to.Meter + FixedQ16::Mul(g, loss());
    } else if (!to.IsOptionOn && to.Meter > from.Meter && to.Meter > transferThreshold) {
      const FixedQ16 g = give(to, from);
      to.Meter = to.Meter - g;
      from.Meter = from.Meter + FixedQ16::Mul(g, loss());
    }
  }
}

}  // namespace simulation
