/*
 * Builds a campaign's levels from a seed by giving values to a shared list of control points and
 * carrying them over to level positions. Each stage redraws part of the points' values and makes
 * its levels at once, before the next stage overwrites them. Pulling, smoothing and clamping then
 * work on the finished stage levels, and the intro levels are appended last. All draws come from
 * one random stream, so their order is part of what a seed means.
 */
#include "simulation/campaign/shared_points_level_generator.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "simulation/campaign/level_map_steps.h"
#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"

namespace simulation {

namespace {

const std::vector<Stage>& CheckedStages(const std::vector<Stage>* stages) {
  if (stages == nullptr) throw std::invalid_argument("stages: the stage list is null");
  return *stages;
}

const GeneratorSettings& CheckedSettings(const CampaignDefinition& definition) {
  if (!definition.GeneratorSettings.has_value()) {
    throw std::invalid_argument("stages: the definition has no GeneratorSettings");
  }
  return *definition.GeneratorSettings;
}

const IntroSettings& CheckedIntro(const GeneratorSettings& settings) {
  if (!settings.Intro.has_value()) {
    throw std::invalid_argument("stages: the generator settings have no Intro");
  }
  const IntroSettings& intro = *settings.Intro;
  if (intro.Points.empty()) throw std::invalid_argument("stages: Intro.Points is empty");
  if (!intro.LevelPositions.has_value()) {
    throw std::invalid_argument("stages: Intro.LevelPositions is missing");
  }
  if (intro.LevelPositions->empty()) {
    throw std::invalid_argument("stages: Intro.LevelPositions is empty");
  }
  return intro;
}

}  // namespace

// The checks run inside the initialiser list, since a reference member must be bound to something
// that exists. intro_ is read through settings_, so settings_ has to stay declared before it.
SharedPointsLevelGenerator::SharedPointsLevelGenerator(const CampaignDefinition& definition,
                                                       const std::vector<Stage>* stages)
    : definition_(definition),
      stages_(CheckedStages(stages)),
      settings_(CheckedSettings(definition)),
      intro_(CheckedIntro(settings_)) {}

FixedQ16 SharedPointsLevelGenerator::SmoothingWeight(FixedQ16 distance, FixedQ16 radius,
                                                     FixedQ16 falloff) {
  // The falloff is the share of the radius at which the weight reaches 0. Distance 1, radius 4 and
  // falloff 0.5 give 1 - 0.25 / 0.5 = 0.5; at distance 3 the raw result is -0.5, which the clamp
  // makes 0.
  return FixedQ16::Clamp(FixedQ16::One - FixedQ16::Div(FixedQ16::Div(distance, radius), falloff),
                         FixedQ16::Zero, FixedQ16::One);
}

std::vector<CampaignLevel> SharedPointsLevelGenerator::Generate(uint64_t seed) const {
  using namespace level_map_steps;
  LcgRandom random = LcgRandom::Create(seed);
  std::vector<CampaignLevel> levels;

  // The run's own copy of the shared points.
  std::vector<ControlPoint> points = intro_.Points;
  const auto n = static_cast<int32_t>(points.size());
  // Drawn before the stage loop, so a point used by several stages keeps the same ValueA in all of
  // them.
  const std::vector<FixedQ32> a = random.RandomSpread64(intro_.ValueALow, intro_.ValueAMean, n);
  for (std::size_t i = 0; i < points.size(); ++i) points[i].ValueA = a[i];

  int32_t number = 0;
  for (std::size_t s = 0; s < stages_.size(); ++s) {
    const Stage& stage = stages_[s];
    const std::vector<int32_t>& triangles = stage.Triangles;

    // The stage's own points, in shared-list order; every shared point's marks start at 0.
    std::vector<ControlPoint*> own;
    for (std::size_t j = 0; j < points.size(); ++j) {
      points[j].Marks = FixedQ16::Zero;
      // Testing each point for membership, not walking the triangles, adds a point once even if
      // several triangles name it. The pointers stay valid because the points vector is not
      // resized.
      if (std::find(triangles.begin(), triangles.end(), static_cast<int32_t>(j)) !=
          triangles.end()) {
        own.push_back(&points[j]);
      }
    }
    const auto m = static_cast<int32_t>(own.size());
    const std::vector<FixedQ32> b = random.RandomSpread64(stage.ValueBLow, stage.ValueBMean, m);
    const std::vector<FixedQ16> c = random.RandomSpread(stage.ValueCLow, stage.ValueCMean, m);
    for (std::size_t i = 0; i < own.size(); ++i) {
      own[i]->ValueB = b[i];
      own[i]->ValueC = c[i];
    }

    // The count is compared as a FixedQ16 whole number, so it stops where those end (a
    // larger count would wrap negative and never end the loop).
    const FixedQ16 markLimit = stage.MarkFraction * m;
    for (int32_t i = 0; i < MaxMarksPerStage && FixedQ16::FromInt(i) < markLimit; ++i) {
      // Picks may repeat, so one point can collect several marks.
      const int32_t picked = Random::PickIndexFromSequence(random, own.size());
      own[static_cast<std::size_t>(picked)]->Marks += FixedQ16::One;
    }

    const std::vector<const ControlPoint*> nearest(own.begin(), own.end());
    for (const FixedVector2 position : stage.LevelPositions) {
      // The number runs on across stages, so it is unique in the map; the means below rely on 0
      // and 1 being the first two levels.
      CampaignLevel& level =
          MakeLevel(levels, random, position, number++, static_cast<int32_t>(s), stage.Key);
      level.IsIntro = false;
      // A position that no triangle covers takes its values from the nearest of the stage's own
      // points instead.
      if (!InterpolateInTriangle(level, points, triangles, false, stage.Key)) {
        CopyNearestPoint(level, nearest, true, false, stage.Key);
      }
    }
    if (stage.BonusMultipliers.has_value()) {
      ApplyBonusMultipliers(levels, static_cast<int32_t>(s), *stage.BonusMultipliers, random,
                            stage.Key);
    }
  }

  PullTowardTargets(levels, stages_);
  const FixedQ16 radius = SmoothingRadius(
      definition_, FixedQ16::FromDouble(static_cast<double>(settings_.SmoothingRadius)));
  const FixedQ16 falloff = FixedQ16::FromDouble(static_cast<double>(settings_.SmoothingFalloff));
  for (int32_t pass = 0; pass < settings_.SmoothingPasses; ++pass) {
    SmoothOnce(levels, radius,
               [radius, falloff](FixedQ16 d) { return SmoothingWeight(d, radius, falloff); });
  }
  ApplyStageTotalsAndClamp(levels, stages_, false);

  // The intro levels take the means of the first two levels made.
  FixedQ32 sumA;
  FixedQ32 sumB;
  double sumC = 0.0;
  double sumD = 0.0;
  float sumFlags = 0.0f;
  int32_t count = 0;
  for (const CampaignLevel& level : levels) {
    // The two levels may lie in different stages. If the map has just one, the count is 1 and its
    // values are taken as they are.
    if (level.Number != 0 && level.Number != 1) continue;
    sumA += FixedQ32::FromInt(level.ValueA);
    sumB += FixedQ32::FromInt(level.ValueB);
    sumC += level.ValueC;
    sumD += level.ValueD;
    sumFlags += level.Flag ? 1.0f : 0.0f;
    ++count;
  }
  if (count == 0) {
    throw std::invalid_argument(
        "stages: no stage has a level, so the intro levels have none "
        "to take their values from");
  }
  // The FixedQ32 sums wrap, as every raw sum does; the quotient truncates.
  const int32_t introA = (sumA / count).FloorToInt();
  const int32_t introB = (sumB / count).FloorToInt();
  // Means of two ints lie in the int range.
  const int32_t introC = intro_.FixedValueC.has_value()
                             ? intro_.FixedValueC->FloorToInt()
                             : static_cast<int32_t>(sumC / static_cast<double>(count));
  const auto introD = static_cast<int32_t>(sumD / static_cast<double>(count));
  // True as soon as one of the counted levels has the flag.
  const bool introFlag = sumFlags / static_cast<float>(count) > 0.0f;

  const std::vector<FixedVector2>& positions = *intro_.LevelPositions;
  // Numbering goes on after the stage levels: with 7 of those, numbered 0 to 6, the first intro
  // level is 7. Being added this late, the intro levels take no part in the smoothing or clamping
  // above.
  for (std::size_t j = 0; j < positions.size(); ++j) {
    CampaignLevel& level =
        MakeLevel(levels, random, positions[j], number + static_cast<int32_t>(j), 0, intro_.Key);
    level.ValueA = introA;
    level.ValueB = introB;
    level.ValueC = introC;
    level.ValueD = introD;
    level.Flag = introFlag;
    level.IsIntro = true;
  }
  return levels;
}

}  // namespace simulation
