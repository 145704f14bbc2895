/*
 * Turns a seed and the stage definitions into a finished level list in two phases. First each
 * stage draws values and marks for a copy of its control points and builds its levels from them;
 * then the map-wide steps run on the complete list. One random stream serves all stages, so an
 * added, dropped or reordered draw shifts the draws after it and changes the map for a given seed.
 */
#include "simulation/campaign/stage_points_level_generator.h"

#include <cstddef>
#include <stdexcept>

#include "simulation/campaign/level_map_steps.h"
#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"

namespace simulation {

namespace {

// Runs in the constructor's initializer list, because the reference member must be bound there and
// the null test has to come before the dereference.
const std::vector<Stage>& CheckedStagePoints(const std::vector<Stage>* stages) {
  if (stages == nullptr) throw std::invalid_argument("stages: the stage list is null");
  return *stages;
}

}  // namespace

StagePointsLevelGenerator::StagePointsLevelGenerator(const CampaignDefinition& definition,
                                                     const std::vector<Stage>* stages)
    : definition_(definition), stages_(CheckedStagePoints(stages)) {}

std::vector<CampaignLevel> StagePointsLevelGenerator::Generate(uint64_t seed) const {
  using namespace level_map_steps;
  LcgRandom random = LcgRandom::Create(seed);
  std::vector<CampaignLevel> levels;
  int32_t number = 0;

  for (std::size_t s = 0; s < stages_.size(); ++s) {
    const Stage& stage = stages_[s];
    if (stage.Points.empty()) {
      throw std::invalid_argument("stage " + stage.Key + ": Points holds no control point");
    }
    // The run's own copy: the draws below overwrite the values and add to the marks, which
    // start from what the definition gives.
    std::vector<ControlPoint> points = stage.Points;
    const auto n = static_cast<int32_t>(points.size());

    const std::vector<FixedQ32> a = random.RandomSpread64(stage.ValueALow, stage.ValueAMean, n);
    const std::vector<FixedQ32> b = random.RandomSpread64(stage.ValueBLow, stage.ValueBMean, n);
    const std::vector<FixedQ16> c = random.RandomSpread(stage.ValueCLow, stage.ValueCMean, n);
    const std::vector<FixedQ16> d = random.RandomSpread(stage.ValueDLow, stage.ValueDMean, n);
    for (std::size_t i = 0; i < points.size(); ++i) {
      points[i].ValueA = a[i];
      points[i].ValueB = b[i];
      points[i].ValueC = c[i];
      points[i].ValueD = d[i];
    }

    // At most 32768 (the ceiling of a FixedQ16).
    const int32_t marks = (stage.MarkFraction * n).CeilToInt();
    // Points are picked with replacement, so one point can collect several marks. With 5 points
    // and a fraction of 0.25, 1.25 rounds up to 2 marks.
    for (int32_t k = 0; k < marks; ++k) {
      const int32_t picked = Random::PickIndexFromList(random, points.size());
      points[static_cast<std::size_t>(picked)].Marks += FixedQ16::One;
    }

    std::vector<const ControlPoint*> nearest;
    nearest.reserve(points.size());
    for (const ControlPoint& point : points) nearest.push_back(&point);
    for (const FixedVector2 position : stage.LevelPositions) {
      // The number runs on across stages: after a first stage with nine positions, the second
      // stage starts at 9.
      CampaignLevel& level =
          MakeLevel(levels, random, position, number++, static_cast<int32_t>(s), stage.Key);
      if (!InterpolateInTriangle(level, points, stage.Triangles, true, stage.Key)) {
        CopyNearestPoint(level, nearest, false, true, stage.Key);
      }
    }
    if (stage.BonusMultipliers.has_value()) {
      ApplyBonusMultipliers(levels, static_cast<int32_t>(s), *stage.BonusMultipliers, random,
                            stage.Key);
    }
  }

  PullTowardTargets(levels, stages_);
  const FixedQ16 radius = SmoothingRadius(definition_, FixedQ16::FromFloat(0.1f));
  // The weight falls linearly from 1 at distance 0 to 0 at the radius; with radius 4, a level at
  // distance 1 weighs 0.75.
  SmoothOnce(levels, radius,
             [radius](FixedQ16 d) { return FixedQ16::One - FixedQ16::Div(d, radius); });
  // Comes last, so that the totals and limits apply to the smoothed values; smoothing afterwards
  // would shift them again.
  ApplyStageTotalsAndClamp(levels, stages_, true);
  return levels;
}

}  // namespace simulation
