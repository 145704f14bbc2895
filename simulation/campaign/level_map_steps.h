#pragma once

// The steps both level generators share: making a level slot, taking its values from the
// control points (inside a triangle, or from the nearest point), the bonus multipliers, the
// pull toward the stage target, the smoothing radius and one smoothing pass, and the stage total
// with the final clamp. Used by the two generators and their tests only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_level.h"
#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation::level_map_steps {

// A new slot at the position with the running number, the stage's index and key, and the
// generator's state as its seed; the generator then steps once. Appended to levels.
CampaignLevel& MakeLevel(std::vector<CampaignLevel>& levels, LcgRandom& random,
                         FixedVector2 position, int32_t number, int32_t stageIndex,
                         const std::string& stageKey);

// The values of the first triangle of points that holds the level's position strictly inside
// (corners and edges are outside), by barycentric weights; false, and the level unchanged,
// when no triangle holds it. withValueD: the points carry ValueD (the stage-points kind).
// Throws std::invalid_argument, naming stageKey, for a vertex index outside points or an
// index list that is not a whole number of triangles.
bool InterpolateInTriangle(CampaignLevel& level, std::span<const ControlPoint> points,
                           std::span<const int32_t> triangles, bool withValueD,
                           const std::string& stageKey);

// The values of the nearest point (the first of equally near ones). compareAsFloat: the
// distances are compared as floats (the shared-points kind), else as FixedQ16. Throws
// std::invalid_argument, naming stageKey, when there is no point.
void CopyNearestPoint(CampaignLevel& level, std::span<const ControlPoint* const> points,
                      bool compareAsFloat, bool withValueD, const std::string& stageKey);

// Each multiplier to a different random level of the stage (two draws each). Throws
// std::invalid_argument when the stage has fewer levels than multipliers.
void ApplyBonusMultipliers(std::vector<CampaignLevel>& levels, int32_t stageIndex,
                           std::span<const FixedQ16> multipliers, LcgRandom& random,
                           const std::string& stageKey);

// Every level's ValueA moves PullStrength of the way to its stage's PullTarget.
void PullTowardTargets(std::vector<CampaignLevel>& levels, std::span<const Stage> stages);

// One smoothing pass over every level's ValueA: the weighted mean of the levels within the
// radius, every level itself included. weight(d) gives the weight of a pair at distance
// d < radius. A level with no weight at all (radius 0 or below) keeps its value.
template <typename Weight>
void SmoothOnce(std::vector<CampaignLevel>& levels, FixedQ16 radius, Weight weight);

// Per stage: the rescale to ValueATotal when it is above 0 (when withTotal), then the clamp
// to ValueAMin..ValueAMax. Throws std::overflow_error when a stage's sum of ValueA leaves the
// int range.
void ApplyStageTotalsAndClamp(std::vector<CampaignLevel>& levels, std::span<const Stage> stages,
                              bool withTotal);

// The smoothing radius: fraction of the mean of the map's width and height.
FixedQ16 SmoothingRadius(const CampaignDefinition& definition, FixedQ16 fraction);

// The stage of a level by its StageIndex.
const Stage& StageOf(const CampaignLevel& level, std::span<const Stage> stages);

template <typename Weight>
void SmoothOnce(std::vector<CampaignLevel>& levels, FixedQ16 radius, Weight weight) {
  const std::size_t count = levels.size();
  std::vector<FixedQ32> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Every pair (i, j) within the radius is listed twice in i's neighbours, once from the
    // visit of (i, j) and once from (j, i), with the same weight; the sums keep that, as their
    // wrapping on overflow depends on it.
    FixedQ32 numerator;
    FixedQ32 denominator;
    for (std::size_t j = 0; j < count; ++j) {
      const FixedQ16 d = levels[i].Position.DistanceTo(levels[j].Position);
      if (!(d < radius)) continue;
      const FixedQ32 w = FixedQ32::FromQ16(weight(d));
      const FixedQ32 term = w * levels[j].ValueA;
      numerator += term;
      numerator += term;
      denominator += w;
      denominator += w;
    }
    // No neighbour at all (a radius of 0 or below lists not even the level itself): 0 / 0
    // would give the FixedQ32 maximum, so the value stays.
    values[i] = denominator == FixedQ32::Zero ? FixedQ32::FromInt(levels[i].ValueA)
                                              : FixedQ32::Div(numerator, denominator);
  }
  for (std::size_t i = 0; i < count; ++i) levels[i].ValueA = values[i].FloorToInt();
}

}  // namespace simulation::level_map_steps
