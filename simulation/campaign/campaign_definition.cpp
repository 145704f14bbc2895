/*
 * Derives rounds, stages, map extent, round values and loan terms from a campaign definition's
 * plain fields. Levels are counted as slots, one per participant and round, so round and stage
 * numbers come from dividing or adding up level positions. Costlier results are kept in a cache
 * that const methods fill on first use. Nothing refreshes them when a field changes later, so the
 * fields must be settled before the first query. The random draws depend only on the seed, the
 * fields and the order of the calls to the generator.
 */
#include "simulation/campaign/campaign_definition.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/campaign/level_map_generator.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/math_util.h"

namespace simulation {

using campaign_conversions::SaturateToInt;
using campaign_conversions::TruncateToInt;

// Results derived from the definition's fields, each empty until first asked for. A build that
// throws leaves its entry empty, so the next call tries again.
struct CampaignDefinition::Caches {
  std::optional<int32_t> roundCount;
  std::optional<std::vector<std::string>> stageKeys;
  // Width and height together, since one pass over the positions yields both.
  std::optional<std::pair<int32_t, int32_t>> mapExtent;
  std::unique_ptr<RoundValueRule> roundValueRule;
  std::unique_ptr<LevelMapGenerator> levelGenerator;
  std::optional<LevelConfig> levelConfig;
};

// These members are defined here because Caches is a complete type only in this file, and creating
// or destroying one needs that.
CampaignDefinition::CacheSlot::CacheSlot() = default;
CampaignDefinition::CacheSlot::~CacheSlot() = default;
// A copy starts empty: it derives everything from its own fields and never shares a generator or
// rule built for another definition.
CampaignDefinition::CacheSlot::CacheSlot(const CacheSlot&) {}
CampaignDefinition::CacheSlot& CampaignDefinition::CacheSlot::operator=(const CacheSlot& other) {
  // Assignment replaces the fields these results came from, so they are dropped. Self-assignment
  // changes no field and keeps them.
  if (this != &other) caches_.reset();
  return *this;
}
CampaignDefinition::CacheSlot::CacheSlot(CacheSlot&&) noexcept {}
CampaignDefinition::CacheSlot& CampaignDefinition::CacheSlot::operator=(CacheSlot&&) noexcept {
  caches_.reset();
  return *this;
}

// The cache is created once and stays put until an assignment drops it, so a method may hold this
// reference while calling another that also uses the cache, as GetRoundValueRule does with
// RoundCount.
CampaignDefinition::Caches& CampaignDefinition::CacheSlot::Get() {
  if (!caches_) caches_ = std::make_unique<Caches>();
  return *caches_;
}

namespace {

constexpr std::string_view kDefinitionLoggerName = "CampaignDefinition";

// Signed, so that sums and comparisons with a negative number of played slots do not turn
// unsigned.
int64_t PositionCount(const Stage& stage) {
  return static_cast<int64_t>(stage.LevelPositions.size());
}

}  // namespace

std::string ControlPoint::ToString() const { return Position.ToString(); }

std::string ShopItem::GetTitleKey() const { return "shop." + Id + ".title"; }
std::string ShopItem::GetDescriptionKey() const { return "shop." + Id + ".description"; }
std::string ShopItem::GetTextKeyC() const { return "shop." + Id + ".note"; }

std::string TextKeyRecord::GetTextKeyA() const { return "campaign." + Id + ".title"; }
std::string TextKeyRecord::GetTextKeyB() const { return "campaign." + Id + ".text"; }
std::string TextKeyRecord::GetTextKeyC() const { return "campaign." + Id + ".hint"; }
std::string TextKeyRecord::GetTextKey() const { return "campaign." + Id; }
// The three outcome keys extend the key of GetTextKeyB: Id "start" gives
// "campaign.start.text.won".
std::string TextKeyRecord::GetTextKeyTwoArgA() const { return GetTextKeyB() + ".won"; }
std::string TextKeyRecord::GetTextKeyTwoArgB() const { return GetTextKeyB() + ".lost"; }
std::string TextKeyRecord::GetTextKeyTwoArgC() const { return GetTextKeyB() + ".open"; }
std::string HeaderKeyRecord::GetTextKey() const { return "campaign.header." + Id; }

// --- round values ---

RandomRoundValues::RandomRoundValues(int32_t rounds, int32_t zeroRounds)
    : Rounds(rounds), ZeroRounds(zeroRounds) {
  // At least one round must be non-zero. Generate relies on this: its clamp needs ZeroRounds <=
  // Rounds - 1, and its list needs a positive size. A definition with no rounds therefore throws
  // here.
  if (zeroRounds < 0 || zeroRounds >= rounds) {
    throw std::invalid_argument("RandomRoundValues: ZeroRounds " + std::to_string(zeroRounds) +
                                " must lie in 0.." + std::to_string(rounds - 1) + " for " +
                                std::to_string(rounds) + " rounds");
  }
}

// Shares 100 points among the rounds after the first ZeroRounds, each of which gets at least 1.
// With 10 rounds and 2 zero rounds, 8 points are given at the start, 46 are spread evenly and 46
// lean to later rounds. With more than 100 non-zero rounds nothing is left to share, and the sum
// exceeds 100.
std::vector<int32_t> RandomRoundValues::Generate(uint64_t seed) const {
  LcgRandom g = LcgRandom::Create(seed);
  std::vector<int32_t> list(static_cast<std::size_t>(Rounds), 1);
  std::fill_n(list.begin(), ZeroRounds, 0);
  const float low = static_cast<float>(ZeroRounds);
  const float high = static_cast<float>(Rounds - 1);
  // A float draw of a large range could round up to one past its end; never index past it.
  const auto at = [&](int32_t index) -> int32_t& {
    return list[static_cast<std::size_t>(std::clamp(index, ZeroRounds, Rounds - 1))];
  };
  int64_t remaining = 100 - static_cast<int64_t>(Rounds - ZeroRounds);
  // A single remaining point skips the even half and goes straight to the loop below. An odd
  // remainder leaves its extra point there too: 91 splits into 45 and 46.
  if (remaining > 1) {
    const int64_t half = remaining / 2;
    for (int64_t k = 0; k < half; ++k) ++at(g.NextInt(low, high));
    remaining -= half;
  }
  while (remaining >= 1) {
    // The second draw starts at the result of the first, which shifts points toward the last
    // rounds. Both draws are needed in this order for a seed to keep its values.
    const int32_t a = g.NextInt(low, high);
    ++at(g.NextInt(static_cast<float>(a), high));
    --remaining;
  }
  return list;
}

FixedRoundValues::FixedRoundValues(std::vector<int32_t> counts, std::vector<int32_t> values)
    : Counts(std::move(counts)), Values(std::move(values)) {
  // Surplus values are allowed and ignored; a count without a value would make Generate read past
  // the end of Values.
  if (Values.size() < Counts.size()) {
    throw std::invalid_argument("FixedRoundValues: " + std::to_string(Values.size()) +
                                " values for " + std::to_string(Counts.size()) + " counts");
  }
  for (const int32_t count : Counts) {
    // Generate casts counts to an unsigned size, where a negative one would become huge.
    if (count < 0) throw std::invalid_argument("FixedRoundValues: a count is negative");
  }
}

// Expands runs and ignores the seed: counts 2, 3 with values 0, 20 give 0, 0, 20, 20, 20. A count
// of 0 adds nothing.
std::vector<int32_t> FixedRoundValues::Generate(uint64_t) const {
  std::vector<int32_t> list;
  for (std::size_t i = 0; i < Counts.size(); ++i) {
    list.insert(list.end(), static_cast<std::size_t>(Counts[i]), Values[i]);
  }
  return list;
}

// --- rounds and stages ---

int32_t CampaignDefinition::IntroLevelCount() const {
  if (!GeneratorSettings || !GeneratorSettings->Intro ||
      !GeneratorSettings->Intro->LevelPositions) {
    return 0;
  }
  return static_cast<int32_t>(GeneratorSettings->Intro->LevelPositions->size());
}

// Slots that do not fill a whole round are dropped: 4 intro levels plus stages of 10 and 7 make 21
// slots, which is 5 rounds for 4 participants.
int32_t CampaignDefinition::RoundCount() const {
  Caches& caches = caches_.Get();
  if (!caches.roundCount) {
    const int64_t participants = static_cast<int64_t>(ParticipantTemplates.size());
    int64_t slots = IntroLevelCount();
    for (const Stage& stage : Stages) slots += PositionCount(stage);
    caches.roundCount = participants == 0 ? 0 : SaturateToInt(slots / participants);
  }
  return *caches.roundCount;
}

// Finds the first stage whose running total of slots exceeds those used before the round. The
// intro's slots count toward stage 0. With 4 participants, 4 intro levels and 8 positions in stage
// 0, round 3 has 8 slots before it and 12 > 8 gives 0; round 4 has 12 and moves on to stage 1.
// Past the last stage the result is -1.
int32_t CampaignDefinition::GetStageIndexOfRound(int32_t round) const {
  const int64_t played =
      (static_cast<int64_t>(round) - 1) * static_cast<int64_t>(ParticipantTemplates.size());
  int64_t sum = IntroLevelCount();
  for (std::size_t i = 0; i < Stages.size(); ++i) {
    sum += PositionCount(Stages[i]);
    if (sum > played) return static_cast<int32_t>(i);
  }
  return -1;
}

std::optional<std::string> CampaignDefinition::GetStageOfRound(int32_t round) const {
  // The index lookup would name stage 0 for round 1, so the intro's own key has to be chosen
  // first.
  if (round == 1 && GeneratorSettings && GeneratorSettings->Intro &&
      GeneratorSettings->Intro->LevelPositions) {
    return GeneratorSettings->Intro->Key;
  }
  const int32_t index = GetStageIndexOfRound(round);
  if (index < 0) return std::nullopt;
  return Stages[static_cast<std::size_t>(index)].Key;
}

// Adds up the whole rounds of the stages before this one: with 4 participants and stages of 8 and
// 12 positions, stage 2 starts at round 1 + 2 + 3 = 6. An index beyond the last stage counts them
// all, and without participants the result is 1.
int32_t CampaignDefinition::GetFirstRoundOfStage(int32_t stageIndex) const {
  if (stageIndex < 1) return 1;
  const int64_t participants = static_cast<int64_t>(ParticipantTemplates.size());
  int64_t round = 1;
  const std::size_t end = std::min(static_cast<std::size_t>(stageIndex), Stages.size());
  for (std::size_t i = 0; i < end && participants > 0; ++i) {
    round += PositionCount(Stages[i]) / participants;
  }
  return SaturateToInt(round);
}

namespace {

const std::vector<std::string>& StageKeys(const std::vector<Stage>& stages,
                                          std::optional<std::vector<std::string>>& cache) {
  if (!cache) {
    cache.emplace();
    cache->reserve(stages.size());
    for (const Stage& stage : stages) cache->push_back(stage.Key);
  }
  return *cache;
}

}  // namespace

// With duplicate keys the first stage wins; an unknown key gives -1.
int32_t CampaignDefinition::IndexOfStageKey(std::string_view key) const {
  const std::vector<std::string>& keys = StageKeys(Stages, caches_.Get().stageKeys);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CampaignDefinition::StageKeyCount() const {
  return static_cast<int32_t>(StageKeys(Stages, caches_.Get().stageKeys).size());
}

const std::string& CampaignDefinition::GetStageKey(int32_t index) const {
  const std::vector<std::string>& keys = StageKeys(Stages, caches_.Get().stageKeys);
  if (keys.empty()) throw std::out_of_range("CampaignDefinition: there is no stage");
  // An index outside the list on either side, including the -1 of a failed lookup, yields the last
  // key. The reference points into the cache and ends with it.
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return keys.back();
  return keys[static_cast<std::size_t>(index)];
}

namespace {

std::pair<int32_t, int32_t> ComputeMapExtent(const std::vector<Stage>& stages) {
  FixedQ16 minX = FixedQ16::MaxValue;
  FixedQ16 minY = FixedQ16::MaxValue;
  FixedQ16 maxX = FixedQ16::MinValue;
  FixedQ16 maxY = FixedQ16::MinValue;
  for (const Stage& stage : stages) {
    for (const FixedVector2& p : stage.LevelPositions) {
      // Minimum and maximum are tested independently, without else, because the first point has to
      // replace both starting values.
      if (p.X < minX) minX = p.X;
      if (p.X > maxX) maxX = p.X;
      if (p.Y < minY) minY = p.Y;
      if (p.Y > maxY) maxY = p.Y;
    }
  }
  // The extents are raw fixed-point numbers, not whole map units.
  return {(maxX - minX).raw, (maxY - minY).raw};
}

}  // namespace

int32_t CampaignDefinition::MapWidth() const {
  Caches& caches = caches_.Get();
  if (!caches.mapExtent) caches.mapExtent = ComputeMapExtent(Stages);
  return caches.mapExtent->first;
}

int32_t CampaignDefinition::MapHeight() const {
  Caches& caches = caches_.Get();
  if (!caches.mapExtent) caches.mapExtent = ComputeMapExtent(Stages);
  return caches.mapExtent->second;
}

// --- rules chosen by kind ---

const RoundValueRule& CampaignDefinition::GetRoundValueRule() const {
  Caches& caches = caches_.Get();
  if (!caches.roundValueRule) {
    if (!RoundValueSettings) {
      throw CampaignDefinitionException("CampaignDefinition.RoundValueSettings: absent");
    }
    if (RoundValueSettings->Kind == RoundValueSettings::RandomKind) {
      // The rule keeps the round count it is built with, so the stages and participants must be
      // set by now.
      caches.roundValueRule =
          std::make_unique<RandomRoundValues>(RoundCount(), RoundValueSettings->ZeroRounds);
    } else if (RoundValueSettings->Kind == RoundValueSettings::FixedKind) {
      caches.roundValueRule = std::make_unique<FixedRoundValues>(RoundValueSettings->Counts,
                                                                 RoundValueSettings->Values);
    } else {
      throw CampaignDefinitionException("CampaignDefinition.RoundValueSettings.Kind: \"" +
                                        RoundValueSettings->Kind + "\" names no rule");
    }
  }
  return *caches.roundValueRule;
}

const LevelMapGenerator& CampaignDefinition::GetLevelGenerator() const {
  Caches& caches = caches_.Get();
  if (!caches.levelGenerator) {
    if (!GeneratorSettings) {
      throw CampaignDefinitionException("CampaignDefinition.GeneratorSettings: absent");
    }
    LevelGeneratorKind kind;
    if (GeneratorSettings->Kind == GeneratorSettings::StagePointsKind) {
      kind = LevelGeneratorKind::StagePoints;
    } else if (GeneratorSettings->Kind == GeneratorSettings::SharedPointsKind) {
      kind = LevelGeneratorKind::SharedPoints;
    } else {
      throw CampaignDefinitionException("CampaignDefinition.GeneratorSettings.Kind: \"" +
                                        GeneratorSettings->Kind + "\" names no generator");
    }
    // The generator is made from this very object, which is why copies of the definition build
    // their own.
    caches.levelGenerator = CreateLevelMapGenerator(kind, *this);
  }
  return *caches.levelGenerator;
}

// Picks a row of the minimum and maximum lists and a point between its two ends, then rounds up to
// a step of 1 / DrawGranularity. Without weights there is no draw and the result is -1.
int32_t CampaignDefinition::DrawRoundValue(uint64_t seed) const {
  if (!DrawWeights) return -1;
  LcgRandom g = LcgRandom::Create(seed);
  float t = 0.0f;
  // Adding several draws favours middle values: weights 0.5 and 0.5 give a t between 0 and 1 that
  // is most often near 0.5.
  for (const float w : *DrawWeights) t = t + g.Range(0.0f, w);
  const int32_t i =
      g.NextInt(0.0f, static_cast<float>(static_cast<int64_t>(DrawMinimums.size()) - 1));
  const std::size_t row = static_cast<std::size_t>(i);
  // The checked access throws if there are no rows or if the maximums are fewer than the drawn row
  // needs.
  const float v = MathUtil::LerpFloat(static_cast<float>(DrawMinimums.at(row)),
                                      static_cast<float>(DrawMaximums.at(row)), t);
  // For v = 42 and a granularity of 0.25 this gives 10.5, rounded up to 11, and then 11 / 0.25 =
  // 44. A granularity of 0 ends in 0 / 0, which TruncateToInt turns into 0.
  const float up = std::ceil(v * DrawGranularity);
  return TruncateToInt(static_cast<double>(up) / static_cast<double>(DrawGranularity));
}

// --- loans ---

LoanInterest CampaignDefinition::GetLoanInterest(std::span<const PricedOffer* const> offers,
                                                 int32_t units) const {
  // Factors of all loan offers multiply, starting from 1, so without such offers the nominal rate
  // applies unchanged.
  float f = 1.0f;
  for (const PricedOffer* offer : offers) {
    if (offer == nullptr || offer->TemplateId.find(LoanOfferMarker) == std::string::npos) continue;
    const OfferTemplate* offerTemplate = FindOfferTemplate(offer->TemplateId);
    if (offerTemplate == nullptr) {
      base::GetLogger(kDefinitionLoggerName)
          ->warn("loan offer {} has no template {}", offer->Number, offer->TemplateId);
      // An offer without a template counts as a factor of 1 instead of failing the whole
      // calculation.
      continue;
    }
    const std::size_t variant = static_cast<std::size_t>(offer->Variant);
    for (std::size_t j = 0; j < offerTemplate->Effects.size(); ++j) {
      const OfferEffect& effect = offerTemplate->Effects[j];
      // Variant selects the column of each effect's range, and the offer must carry one draw per
      // effect; a missing entry throws.
      f = f * MathUtil::Lerp(effect.Minimums.at(variant), effect.Maximums.at(variant),
                             offer->EffectDraws.at(j))
                  .ToFloat();
    }
  }
  const float fUnits = static_cast<float>(units);
  const float nominal = LoanBaseRate + LoanRatePerUnit * fUnits;
  // The clamp lets offers lower the rate, down to nothing, but not raise it. With base rate 0.05,
  // 0.01 per unit and 5 units the nominal rate is 0.10; factors 0.5 and 0.8 make 0.4 and an
  // effective rate of 0.04.
  return LoanInterest{MathUtil::ClampFloat(f, 0.0f, 1.0f) * nominal, nominal,
                      LoanRatePerUnit * fUnits, fUnits};
}

int32_t CampaignDefinition::GetLoanRepayment(std::span<const PricedOffer* const> offers,
                                             int32_t units) const {
  const float rate = GetLoanInterest(offers, units).EffectiveRate;
  // The principal in 64 bits: the int product of a large loan must not wrap.
  const int64_t principal = static_cast<int64_t>(LoanUnitAmount) * units;
  // Fractions round up: a principal of 10 at an effective rate of 0.25 is 12.5 and costs 13.
  return MathUtil::CeilToInt((rate + 1.0f) * static_cast<float>(principal));
}

const LevelConfig& CampaignDefinition::ParsedLevelConfig() const {
  Caches& caches = caches_.Get();
  if (!caches.levelConfig) caches.levelConfig = LevelConfig::FromJson(LevelConfigJson);
  return *caches.levelConfig;
}

// Returns the first match or null. The pointer refers into OfferTemplates and is valid only while
// that list is unchanged.
const OfferTemplate* CampaignDefinition::FindOfferTemplate(std::string_view id) const {
  for (const OfferTemplate& t : OfferTemplates) {
    if (t.Id == id) return &t;
  }
  return nullptr;
}

const ShopItem* CampaignDefinition::FindShopItem(std::string_view id) const {
  for (const ShopItem& item : ShopItems) {
    if (item.Id == id) return &item;
  }
  return nullptr;
}

}  // namespace simulation
