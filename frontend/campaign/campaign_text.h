#pragma once

// The campaign screen's texts: the localised text of a key, with named values ("{name}" in the
// text, given as name, value pairs). Without a language loaded (tools, tests) the key itself.
//
//   CampaignText("campaign.level.title", {"round", "2", "year", "1902"});

#include <string>
#include <vector>

namespace frontend {

std::string CampaignText(const std::string& key, const std::vector<std::string>& pairs = {});

}  // namespace frontend
