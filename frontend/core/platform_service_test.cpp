/*
 * Checks that the engine hands out one stable null service, and that both name lookups give the
 * right code and log an error exactly for unknown names. Every name goes through both lookups, so
 * a campaign name also serves as an unknown background and the reverse.
 */
#include "frontend/core/platform_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;

using PlatformServiceTest = EngineFixture;

TEST_F(PlatformServiceTest, TheInstanceIsTheNullOneAndNamesMapToCodesByTable) {
  IPlatformService& service = PlatformService::Instance();
  EXPECT_NE(dynamic_cast<NullPlatformService*>(&service), nullptr);
  // The same address shows that the second call reuses the stored object.
  EXPECT_EQ(&PlatformService::Instance(), &service);
  service.OnMainMenuEntered();
  service.SetActivity(PlatformActivity::RoundEvaluated);
  service.SetSeed(UINT64_MAX);
  service.SetUserName("");
  service.SetYear(1900 + 1);

  struct Case {
    std::string_view name;
    int32_t campaign, background;
    // The flags are needed because 0 is ambiguous: "campaign_a" and "CampaignA" both give campaign
    // code 0, but just the second logs an error.
    bool campaignKnown, backgroundKnown;
  };
  const Case cases[] = {
      {"campaign_a", 0, 0, true, false},
      {"campaign_b", 1, 0, true, false},
      {"campaign_a_variant", 2, 0, true, false},
      {"campaign_b_variant", 3, 0, true, false},
      {"CampaignA", 0, 0, false, false},  // the names hold no other spelling
      {"standard", 0, 0, false, true},
      {"large", 0, 2, false, true},
      {"snow", 0, 4, false, true},
      {"glacier", 0, 4, false, true},
      {"coast", 0, 5, false, true},
      {"", 0, 0, false, false},
      {"Snow", 0, 0, false, false},  // exact text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    logs().Clear();
    EXPECT_EQ(PlatformService::GetCampaignCode(c.name), c.campaign);
    EXPECT_EQ(logs().Count(LogType::Error), c.campaignKnown ? 0u : 1u);
    // Without this second clearing, the campaign lookup's error for "standard" would be counted
    // against the background lookup.
    logs().Clear();
    EXPECT_EQ(PlatformService::GetBackgroundCode(c.name), c.background);
    EXPECT_EQ(logs().Count(LogType::Error), c.backgroundKnown ? 0u : 1u);
    EXPECT_EQ(logs().Count(LogType::Log), 1u) << "the name is logged first";
  }
}

}  // namespace
}  // namespace frontend
