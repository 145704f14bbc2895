#pragma once

// The campaign screen's texts: the localised text of a key, with named values ("{name}" in the
// text, given as name, value pairs). Without a language loaded (tools, tests) the key itself.
//
//   CampaignText("campaign.level.title", {"round", "2", "year", "1902"});
//   Logger()->warn("not posted: {}", FailureText(error));   // a rejection, for the log

#include <exception>
#include <string>
#include <vector>

namespace frontend {

std::string CampaignText(const std::string& key, const std::vector<std::string>& pairs = {});
// What a rejection says: its exception's message, or a fixed text for anything else.
std::string FailureText(const std::exception_ptr& error);

}  // namespace frontend
