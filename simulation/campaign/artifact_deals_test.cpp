#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/artifact_deal.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"

namespace simulation {
namespace {

ArtifactDefinition PricedArtifact(std::string key, float held, float unheld, float step = 0.0f) {
  ArtifactDefinition artifact;
  artifact.Key = std::move(key);
  artifact.HeldPriceMin = held;
  artifact.HeldPriceMax = held;
  artifact.UnheldPriceMin = unheld;
  artifact.UnheldPriceMax = unheld;
  artifact.PriceStep = step;
  return artifact;
}

std::vector<const ArtifactDefinition*> Pointers(const std::vector<ArtifactDefinition>& artifacts) {
  std::vector<const ArtifactDefinition*> pointers;
  for (const ArtifactDefinition& artifact : artifacts) pointers.push_back(&artifact);
  return pointers;
}

const std::vector<std::string> kTraders = {"Marta", "Ivo"};

// Where every deal can be rejected, a repeat chance of 1.0 or more would redraw for ever: the
// only artifact is held exactly once (a risky sale), or there are fewer distinct deals than
// slots. The attempts end and the slots that found no deal stay empty.
TEST(ArtifactDealsTest, RedrawsEndWhenEveryDealIsRejected) {
  struct Case {
    const char* Name;
    std::map<std::string, int32_t> Counts;
    float Chance;
    size_t Deals;
  };
  const Case cases[] = {
      {"the only artifact held once", {{"lamp", 1}}, 1.0f, 0},
      {"a chance above 1", {{"lamp", 1}}, 2.5f, 0},
      {"one distinct deal for three slots", {}, 1.0f, 1},
      {"held twice: one distinct deal", {{"lamp", 2}}, 1.0f, 1},
      {"a chance of 0 rejects nothing", {{"lamp", 1}}, 0.0f, 3},
  };
  const std::vector<ArtifactDefinition> artifacts = {PricedArtifact("lamp", 800, 1200)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<ArtifactDeal> deals =
        Campaign::GenerateArtifactDeals(3, Pointers(artifacts), c.Counts, kTraders, 99, c.Chance);
    EXPECT_EQ(deals.size(), c.Deals);
    for (const ArtifactDeal& deal : deals) {
      EXPECT_EQ(deal.ArtifactKey, "lamp");
      EXPECT_FALSE(deal.Taken);
      const bool held = c.Counts.count("lamp") > 0;
      EXPECT_EQ(deal.Kind, held ? ArtifactDeal::TraderBuys : ArtifactDeal::TraderSells);
      EXPECT_EQ(deal.Price, held ? 800 : 1200);
      EXPECT_TRUE(deal.TraderName == "Marta" || deal.TraderName == "Ivo") << deal.TraderName;
    }
  }
}

TEST(ArtifactDealsTest, RepeatsAreRejectedOnlyAtTheirChance) {
  const std::vector<ArtifactDefinition> artifacts = {PricedArtifact("lamp", 800, 1200),
                                                     PricedArtifact("relic", 300, 500),
                                                     PricedArtifact("coin", 50, 90)};
  // With the chance 1.0 every kind-and-key pair appears once.
  const std::vector<ArtifactDeal> distinct =
      Campaign::GenerateArtifactDeals(3, Pointers(artifacts), {}, kTraders, 5, 1.0f);
  ASSERT_EQ(distinct.size(), 3u);
  EXPECT_NE(distinct[0].ArtifactKey, distinct[1].ArtifactKey);
  EXPECT_NE(distinct[0].ArtifactKey, distinct[2].ArtifactKey);
  EXPECT_NE(distinct[1].ArtifactKey, distinct[2].ArtifactKey);
  // Same seed, same deals.
  EXPECT_EQ(Campaign::GenerateArtifactDeals(3, Pointers(artifacts), {}, kTraders, 5, 1.0f),
            distinct);
  // Ten slots from three artifacts at chance 0: repeats are kept.
  EXPECT_EQ(Campaign::GenerateArtifactDeals(10, Pointers(artifacts), {}, kTraders, 5, 0.0f).size(),
            10u);
}

TEST(ArtifactDealsTest, PricesAreTruncatedThenRoundedToTheStep) {
  struct Case {
    float Price;
    float Step;
    int32_t Expected;
  };
  const Case cases[] = {
      {137.9f, 0.0f, 137},
      // 137 / 25 = 5.48, rounded 5.
      {137.9f, 25.0f, 125},
      // 62 / 25 = 2.48; 87 / 25 = 3.48; 62.5 is truncated to 62 first.
      {62.5f, 25.0f, 50},
      // 250 / 100 = 2.5 rounds to the even 2.
      {250.0f, 100.0f, 200},
      {-137.9f, 0.0f, -137},
      // Beyond the int range: the nearest limit, not an undefined conversion.
      {1e20f, 0.0f, std::numeric_limits<int32_t>::max()},
      {-1e20f, 0.0f, std::numeric_limits<int32_t>::min()},
      {3e9f, 1000.0f, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Price);
    const std::vector<ArtifactDefinition> artifacts = {PricedArtifact("lamp", 0, c.Price, c.Step)};
    const std::vector<ArtifactDeal> deals =
        Campaign::GenerateArtifactDeals(1, Pointers(artifacts), {}, kTraders, 3, 0.0f);
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].Price, c.Expected);
  }
}

TEST(ArtifactDealsTest, EdgesOfTheInputs) {
  const std::vector<ArtifactDefinition> artifacts = {PricedArtifact("lamp", 800, 1200)};
  EXPECT_THROW(Campaign::GenerateArtifactDeals(2, {}, {}, kTraders, 1, 0.5f),
               std::invalid_argument);
  EXPECT_TRUE(
      Campaign::GenerateArtifactDeals(0, Pointers(artifacts), {}, kTraders, 1, 0.5f).empty());
  const std::vector<ArtifactDeal> unnamed =
      Campaign::GenerateArtifactDeals(2, Pointers(artifacts), {}, {}, 1, 0.0f);
  ASSERT_EQ(unnamed.size(), 2u);
  EXPECT_EQ(unnamed[0].TraderName, "");
  // A count of 0 held is not held: the trader sells.
  EXPECT_EQ(
      Campaign::GenerateArtifactDeals(1, Pointers(artifacts), {{"lamp", 0}}, kTraders, 1, 1.0f)
          .front()
          .Kind,
      ArtifactDeal::TraderSells);
}

}  // namespace
}  // namespace simulation
