// ReadCampaignDefinitionJson over arbitrary bytes: every input is refused with
// CampaignDefinitionException or reads into a definition from which a campaign is created and
// runs through all of its rounds and the end of the campaign with computed results. Anything
// else (a crash, another exception, a leak, an unbounded allocation) is a fault: the reader's
// checks exist so that a definition never fails in the middle of a campaign.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/logging.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/simulation/sample_campaigns.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"Campaign", "CampaignDefinition", "AuctionBidders"}) {
    base::GetLogger(name)->set_level(spdlog::level::off);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace simulation;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const CampaignDefinition> definition;
  try {
    definition = std::make_shared<const CampaignDefinition>(ReadCampaignDefinitionJson(text));
  } catch (const CampaignDefinitionException&) {
    return 0;
  }
  const std::unique_ptr<Campaign> campaign = Campaign::Create(definition, size);
  // The rounds, then a few rounds of the end of the campaign; bounded for large maps.
  const int32_t rounds = std::min(definition->RoundCount(), 40) + 4;
  for (int32_t i = 0; i < rounds; ++i)
    simulation::testing_support::AdvanceRoundWithComputedResults(*campaign);
  return 0;
}
