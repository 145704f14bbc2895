/*
 * Tests of the launch panel's text lines and of the challenge assets that lead to a launch. The
 * panel cases build LevelLaunchInfo values in memory and compare the finished lines, with short
 * templates standing for the localised ones. The challenge cases write JSON assets through the
 * fixture, load them with Resources and ask the loaded object for its validity and badge. Badge
 * results also depend on UnlockRecord's shared instance, so each badge case resets the list of
 * bests before it asks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/date_time.h"
#include "frontend/app/grandpump_challenge.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/core/unlock_record.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/resources.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using base::DateTime;
using platform::engine::Ref;
using platform::engine::Resources;

// The templates are registered after the base set-up and keep the placeholders of the real keys,
// so an expected line shows both which key was chosen and which values were filled in. The debt
// key has no template here.
class LaunchRecordsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    UseTestLanguage({{LevelLaunchInfo::kYearKey, "Year {year}"},
                     {LevelLaunchInfo::kOneDateKey, "From {start}"},
                     {LevelLaunchInfo::kTwoDatesKey, "From {start} to {end}"},
                     {LevelLaunchInfo::kTitleOnlyKey, "Open level"},
                     {LevelLaunchInfo::kTitleKey, "By {name}"}});
  }
};

// The two timed cases stand one minute either side of the limit: 24 * 60 + 59 = 1499 minutes gives
// one date, 25 * 60 = 1500 minutes is no longer under 25 hours and gives two.
TEST_F(LaunchRecordsTest, TheFirstLineShowsOneDateUnder25HoursAndTheYearFrom1900) {
  const DateTime start = DateTime::FromCivil(2026, 3, 1, 12, 0);
  // Works in ticks from the fixed start, so the cases depend on neither the clock nor a time zone.
  const auto later = [&](int64_t minutes) {
    return DateTime::FromTicks(start.Ticks() + minutes * 60 * DateTime::TicksPerSecond);
  };
  struct Case {
    LevelLaunchInfo info;
    std::string firstLine;
  };
  const Case cases[] = {
      {LevelLaunchInfo::CreateFree("Weekly", start, later(24 * 60 + 59)), "From 2026-03-01 12:00"},
      {LevelLaunchInfo::CreateFree("Weekly", start, later(25 * 60)),
       "From 2026-03-01 12:00 to 2026-03-02 13:00"},
      {LevelLaunchInfo::CreateCampaign("Ada", 0), "Year 1900"},
      {LevelLaunchInfo::CreateCampaign("Ada", 126), "Year 2026"},
      {LevelLaunchInfo::CreateMode2("Bram"), "Open level"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.info.FirstLineText(), c.firstLine) << c.info.title;
  }
  // The title line does not depend on the mode; the last two checks pin that mode 2 counts as a
  // campaign game but not as campaign mode.
  EXPECT_EQ(LevelLaunchInfo::CreateCampaign("Ada", 0).TitleText(), "By Ada");
  EXPECT_TRUE(LevelLaunchInfo::CreateMode2("x").IsCampaignGame());
  EXPECT_FALSE(LevelLaunchInfo::CreateMode2("x").IsCampaignMode());
}

// ---- Challenge assets ----

class ChallengeAssetTest : public LaunchFixture {
 protected:
  // Writes a challenge that is valid whenever its definition asset loads. The thresholds 100, 200
  // and 300 and the options 2 and 5 are what the badge cases count on, so a change here changes
  // their expected values.
  void WriteCampaignChallenge(const std::string& name, const std::string& definitionAsset) {
    WriteData("Challenges/" + name + ".asset.json",
              R"({"title": "t", "description": "d", "alwaysAvailable": true,
                  "badges": {"keys": [100, 200, 300],
                             "values": ["Badges/bronze", "Badges/silver", "Badges/gold"]},
                  "definitionAsset": ")" +
                  definitionAsset + R"(", "startArguments": "", "optionsFirst": 2,
                  "optionsSecond": 5})");
  }
};

// A best counts only when its campaign name and both options match the challenge, and a threshold
// must be passed, not just reached: 250 earns 200, while exactly 200 earns only 100.
TEST_F(ChallengeAssetTest, TheBadgeIsTheLargestThresholdStrictlyBelowTheBestOfTheSameVariant) {
  WriteCampaignChallenge("c", "campaigns/challenge");
  const Ref<GrandpumpCampaignChallenge> challenge =
      Resources::Load<GrandpumpCampaignChallenge>("Challenges/c");
  ASSERT_TRUE(challenge);
  ASSERT_TRUE(challenge->IsValid()) << challenge->InvalidReason();
  // Taken from the loaded definition, so the matching entries keep matching if the test campaign
  // is renamed.
  const std::string name = challenge->GetDefinition()->Name;
  struct Case {
    const char* what;
    std::optional<ChallengeBestEntry> entry;
    std::optional<int32_t> threshold;
  };
  // The options pair is ordered: {5, 2} is another variant than {2, 5}. An entry without options
  // matches no variant at all.
  const Case cases[] = {
      {"best 250", ChallengeBestEntry{name, ChallengeOptions{2, 5}, 250}, 200},
      {"best exactly 200", ChallengeBestEntry{name, ChallengeOptions{2, 5}, 200}, 100},
      {"best 100: no threshold below", ChallengeBestEntry{name, ChallengeOptions{2, 5}, 100},
       std::nullopt},
      {"other options", ChallengeBestEntry{name, ChallengeOptions{5, 2}, 250}, std::nullopt},
      {"no options", ChallengeBestEntry{name, std::nullopt, 250}, std::nullopt},
      {"other campaign", ChallengeBestEntry{"Other", ChallengeOptions{2, 5}, 250}, std::nullopt},
      {"no result", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The record is shared by the whole process, so a best left by the previous case would decide
    // this one.
    UnlockRecord::Instance().ChallengeBests.clear();
    if (c.entry) UnlockRecord::Instance().ChallengeBests.push_back(*c.entry);
    EXPECT_EQ(challenge->GetBadgeThreshold(), c.threshold) << c.what;
  }
}

// A challenge that cannot be used still loads as an object: it reports itself invalid and answers
// the other queries with false or no value, so a list of challenges can hold it beside the good
// ones.
TEST_F(ChallengeAssetTest, ABadAssetIsUnavailableAndLoggedAndTheOthersStillWork) {
  // Three different failures follow: a definition that is not JSON, a definition path for which no
  // text is written, and a seed with a trailing letter.
  WriteData("campaigns/broken.json", "{ not json");
  WriteCampaignChallenge("broken", "campaigns/broken");
  WriteCampaignChallenge("missing", "campaigns/none");
  WriteData("Challenges/seed.asset.json",
            R"({"title": "t", "description": "d", "alwaysAvailable": true,
                "badges": {"keys": [], "values": []}, "seedText": "12x", "preset": ""})");
  WriteCampaignChallenge("good", "campaigns/challenge");

  const Ref<GrandpumpCampaignChallenge> broken =
      Resources::Load<GrandpumpCampaignChallenge>("Challenges/broken");
  const Ref<GrandpumpCampaignChallenge> missing =
      Resources::Load<GrandpumpCampaignChallenge>("Challenges/missing");
  const Ref<GrandpumpSeedChallenge> seed =
      Resources::Load<GrandpumpSeedChallenge>("Challenges/seed");
  const Ref<GrandpumpCampaignChallenge> good =
      Resources::Load<GrandpumpCampaignChallenge>("Challenges/good");
  // The casts give the list one element type; the Refs above keep the objects alive while the raw
  // pointers are used.
  for (const GrandpumpChallenge* bad : {static_cast<GrandpumpChallenge*>(broken.get()),
                                        static_cast<GrandpumpChallenge*>(missing.get()),
                                        static_cast<GrandpumpChallenge*>(seed.get())}) {
    // Fatal, because the checks below dereference the pointer.
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->IsValid());
    EXPECT_FALSE(bad->IsAvailable());
    EXPECT_FALSE(bad->CanContinue());
    EXPECT_FALSE(bad->GetBadgeThreshold());
  }
  EXPECT_TRUE(logs().Contains(platform::engine::LogType::Error, "12x"));
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->IsValid());
  EXPECT_TRUE(good->IsAvailable());
}

// Spaces around the number and one leading plus are accepted, a space inside it is not.
TEST_F(ChallengeAssetTest, SeedTextsAreUnsignedDecimalsWithOptionalSpaceAndPlus) {
  struct Case {
    const char* text;
    std::optional<uint64_t> seed;
  };
  // 18446744073709551615 is the largest 64-bit value; one more must give no seed instead of
  // wrapping round to 0.
  const Case cases[] = {
      {"42", 42u},
      {"  +7 ", 7u},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GrandpumpSeedChallenge::ParseSeed(c.text), c.seed) << c.text;
  }
}

}  // namespace
}  // namespace frontend
