/*
 * Builds campaign levels in steps: a slot gets its position, stage and seed, its values then come
 * from control points, and later passes adjust ValueA in place. The passes work on the same levels
 * vector and match a level to its stage through StageIndex. When InterpolateInTriangle returns
 * false, the level still needs values, which CopyNearestPoint can supply. Slot creation and the
 * bonus picks advance the caller's LcgRandom, so the order of those calls decides seeds and picks.
 * Each step floors ValueA to an integer, so reordering steps can change the results.
 */
#include "simulation/campaign/level_map_steps.h"

#include <array>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "simulation/core/random.h"
#include "simulation/model/geometry.h"
#include "simulation/model/math_util.h"

namespace simulation::level_map_steps {

namespace {

// The single-precision product, widened to double and truncated into FixedQ16.
FixedQ16 FloatTerm(FixedQ32 weight, FixedQ16 value) {
  const float product = weight.ToFloat() * value.ToFloat();
  return FixedQ16::FromDouble(static_cast<double>(product));
}

// ValueC and ValueD end in this rounding, while ValueA and ValueB are floored: 2.75 gives 3 here
// but 2 there.
int32_t RoundedInt(FixedQ16 value) { return FixedQ16::Round(value).FloorToInt(); }

}  // namespace

// The returned reference points into levels, so the next append may invalidate it.
CampaignLevel& MakeLevel(std::vector<CampaignLevel>& levels, LcgRandom& random,
                         FixedVector2 position, int32_t number, int32_t stageIndex,
                         const std::string& stageKey) {
  CampaignLevel& level = levels.emplace_back();
  level.Position = position;
  level.Number = number;
  level.StageIndex = stageIndex;
  level.StageKey = stageKey;
  // The state is read before the step; swapping the two would change every level's seed.
  level.Seed = static_cast<uint64_t>(random.State());
  random.Step();
  return level;
}

bool InterpolateInTriangle(CampaignLevel& level, std::span<const ControlPoint> points,
                           std::span<const int32_t> triangles, bool withValueD,
                           const std::string& stageKey) {
  // Without this check the loop below would silently skip one or two leftover indices.
  if (triangles.size() % 3 != 0) {
    throw std::invalid_argument("stage " + stageKey + ": Triangles holds " +
                                std::to_string(triangles.size()) + " indices, not a multiple of 3");
  }
  // Indices are checked only as their triangle is visited, so a bad one behind the containing
  // triangle is not reported.
  const auto vertex = [&](int32_t index) -> const ControlPoint& {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
      throw std::invalid_argument("stage " + stageKey + ": Triangles names point " +
                                  std::to_string(index) + " of " + std::to_string(points.size()));
    }
    return points[static_cast<std::size_t>(index)];
  };
  const FixedVector2 p = level.Position;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const ControlPoint& p1 = vertex(triangles[t]);
    const ControlPoint& p2 = vertex(triangles[t + 1]);
    const ControlPoint& p3 = vertex(triangles[t + 2]);
    if (!Geometry::PointInTriangleWithFlags(p, p1.Position, p2.Position, p3.Position, false,
                                            false)) {
      continue;
    }
    const FixedQ16 x1 = p1.Position.X, y1 = p1.Position.Y;
    const FixedQ16 x2 = p2.Position.X, y2 = p2.Position.Y;
    const FixedQ16 x3 = p3.Position.X, y3 = p3.Position.Y;
    // Twice the signed area, the common divisor of the weights. For corners (0,0), (4,0), (0,4)
    // and p at (1,1), den is 16, w1 is 8/16 = 0.5, w2 is 4/16 = 0.25 and w3 is the remaining 0.25.
    const FixedQ32 den =
        FixedQ16::MulToQ32(y2 - y3, x1 - x3) + FixedQ16::MulToQ32(x3 - x2, y1 - y3);
    FixedQ32 w1;
    FixedQ32 w2;
    // With den at zero both weights keep their zero default and w3 becomes 1, so the level takes
    // the values of p3.
    if (den != FixedQ32::Zero) {
      w1 = FixedQ32::Div(
          FixedQ16::MulToQ32(y2 - y3, p.X - x3) + FixedQ16::MulToQ32(x3 - x2, p.Y - y3), den);
      w2 = FixedQ32::Div(
          FixedQ16::MulToQ32(y3 - y1, p.X - x3) + FixedQ16::MulToQ32(x1 - x3, p.Y - y3), den);
    }
    // Taken as the remainder, so the three weights add up to exactly 1 whatever the divisions
    // rounded away.
    const FixedQ32 w3 = FixedQ32::One - w1 - w2;

    level.ValueA = (w1 * p1.ValueA + w2 * p2.ValueA + w3 * p3.ValueA).FloorToInt();
    level.ValueB = (w1 * p1.ValueB + w2 * p2.ValueB + w3 * p3.ValueB).FloorToInt();
    level.ValueC =
        RoundedInt(FloatTerm(w1, p1.ValueC) + FloatTerm(w2, p2.ValueC) + FloatTerm(w3, p3.ValueC));
    if (withValueD) {
      level.ValueD = RoundedInt(FloatTerm(w1, p1.ValueD) + FloatTerm(w2, p2.ValueD) +
                                FloatTerm(w3, p3.ValueD));
    }
    const float m1 = w1.ToFloat() * p1.Marks.ToFloat();
    const float m2 = w2.ToFloat() * p2.Marks.ToFloat();
    const float m3 = w3.ToFloat() * p3.Marks.ToFloat();
    // Marks are blended as floats and must exceed one half. With weights 0.5, 0.25 and 0.25, a
    // mark of 1 on p1 alone gives 0.5 and no flag; on p1 and p2 it gives 0.75 and sets it.
    level.Flag = m1 + m2 + m3 > 0.5f;
    return true;
  }
  return false;
}

void CopyNearestPoint(CampaignLevel& level, std::span<const ControlPoint* const> points,
                      bool compareAsFloat, bool withValueD, const std::string& stageKey) {
  if (points.empty()) {
    throw std::invalid_argument("stage " + stageKey +
                                ": a level lies outside every triangle and the stage has no "
                                "control point to take its values from");
  }
  const FixedVector2 p = level.Position;
  const auto distance = [&](const ControlPoint& point) {
    return MathUtil::Distance(p.X, p.Y, point.Position.X, point.Position.Y);
  };
  const ControlPoint* best = points.front();
  FixedQ16 bestDistance = distance(*best);
  for (const ControlPoint* point : points) {
    const FixedQ16 d = distance(*point);
    // Two slightly different distances can become equal as floats; the earlier point then stays,
    // so the mode can change which point is picked.
    const bool nearer = compareAsFloat ? d.ToFloat() < bestDistance.ToFloat() : d < bestDistance;
    if (nearer) {
      best = point;
      bestDistance = d;
    }
  }
  level.ValueA = best->ValueA.FloorToInt();
  level.ValueB = best->ValueB.FloorToInt();
  level.ValueC = RoundedInt(best->ValueC);
  if (withValueD) level.ValueD = RoundedInt(best->ValueD);
  level.Flag = best->Marks > FixedQ16::Half;
}

void ApplyBonusMultipliers(std::vector<CampaignLevel>& levels, int32_t stageIndex,
                           std::span<const FixedQ16> multipliers, LcgRandom& random,
                           const std::string& stageKey) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].StageIndex == stageIndex) candidates.push_back(i);
  }
  for (const FixedQ16 multiplier : multipliers) {
    if (candidates.empty()) {
      throw std::invalid_argument("stage " + stageKey + ": BonusMultipliers holds " +
                                  std::to_string(multipliers.size()) +
                                  " entries, more than the stage has levels");
    }
    // The draw is a position in candidates, not in levels: with candidates {4, 7, 9}, a draw of 1
    // picks level 7 and leaves {4, 9}.
    const int32_t picked = Random::PickIndexFromSequence(random, candidates.size());
    const auto at = candidates.begin() + picked;
    CampaignLevel& level = levels[*at];
    level.ValueA = (FixedQ32::FromQ16(multiplier) * level.ValueA).FloorToInt();
    // Erasing keeps the remaining order; moving the last entry into the gap would send later draws
    // to other levels.
    candidates.erase(at);
  }
}

FixedQ16 SmoothingRadius(const CampaignDefinition& definition, FixedQ16 fraction) {
  const std::array<FixedQ16, 2> extent{FixedQ16::FromRaw(definition.MapWidth()),
                                       FixedQ16::FromRaw(definition.MapHeight())};
  return FixedQ16::Mul(fraction, MathUtil::AverageInt(extent));
}

// The index is not checked, so StageIndex must lie within stages.
const Stage& StageOf(const CampaignLevel& level, std::span<const Stage> stages) {
  return stages[static_cast<std::size_t>(level.StageIndex)];
}

void PullTowardTargets(std::vector<CampaignLevel>& levels, std::span<const Stage> stages) {
  for (CampaignLevel& level : levels) {
    const Stage& stage = StageOf(level, stages);
    const FixedQ32 v = FixedQ32::FromInt(level.ValueA);
    // A ValueA of 101 with target 200 and strength 0.25 becomes 125.75, stored as 125.
    level.ValueA = (v + FixedQ32::Mul(stage.PullStrength, stage.PullTarget - v)).FloorToInt();
  }
}

void ApplyStageTotalsAndClamp(std::vector<CampaignLevel>& levels, std::span<const Stage> stages,
                              bool withTotal) {
  for (std::size_t s = 0; s < stages.size(); ++s) {
    const Stage& stage = stages[s];
    const auto inStage = [s](const CampaignLevel& level) {
      return level.StageIndex == static_cast<int32_t>(s);
    };
    if (withTotal && stage.ValueATotal > FixedQ32::Zero) {
      int64_t sum = 0;
      for (const CampaignLevel& level : levels) {
        if (!inStage(level)) continue;
        sum += level.ValueA;
        // Tested after each addition, so a partial sum outside the range throws even if later
        // negative values would bring it back.
        if (sum > std::numeric_limits<int32_t>::max() ||
            sum < std::numeric_limits<int32_t>::min()) {
          throw std::overflow_error("stage " + stage.Key +
                                    ": the sum of its levels' ValueA leaves the int range");
        }
      }
      // A zero sum would divide by zero; the factor 0 instead sets the stage's levels to 0 before
      // the clamp.
      const FixedQ32 factor =
          sum == 0 ? FixedQ32::Zero : FixedQ32::FromRaw(stage.ValueATotal.raw / sum);
      for (CampaignLevel& level : levels) {
        if (inStage(level)) level.ValueA = (factor * level.ValueA).FloorToInt();
      }
    }
    // The clamp runs last and its limits win over the total: 10, 20, 30 with a total of 120 become
    // 20, 40, 60, and limits of 25 to 50 then leave 25, 40, 50, a sum of 115.
    for (CampaignLevel& level : levels) {
      if (!inStage(level)) continue;
      level.ValueA =
          MathUtil::Clamp64(FixedQ32::FromInt(level.ValueA), stage.ValueAMin, stage.ValueAMax)
              .FloorToInt();
    }
  }
}

}  // namespace simulation::level_map_steps
