#pragma once

// The records of online levels that the online service sends: a level entry of the online-level
// menu (also the reply of the level-data request) and a downloaded level record of a player's
// campaign level. Both are outside input: the readers take JSON objects and refuse, with
// LaunchInputException naming the member, anything of the wrong type or out of its range, texts
// longer than their caps and lists longer than theirs. The configuration and the command log stay
// texts here; the launches read them with LaunchInputs.
//
//   OnlineLevelMenuEntry entry = OnlineLevelMenuEntry::FromJson(reply);
//   DownloadedLevelRecord record = DownloadedLevelRecord::FromJson(reply);

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_level_entry.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/model/service_records.h"

namespace frontend {

struct OnlineLevelMenuEntry {
  int32_t Id = 0;
  // Opening the entry only returns to the menu's online page.
  bool ReturnToMenu = false;
  // There is nothing to open.
  bool NothingToOpen = false;
  // Where the level's result is posted (a path on the online service, or a URL of its origin).
  std::string BasePath;
  int32_t LaunchValue = 0;
  // The challenge definition's upgrade ids that apply, comma-separated.
  std::string Overrides;
  // The level's set-up values and its configuration text.
  simulation::OnlineLevelEntry Level;

  static OnlineLevelMenuEntry FromJson(const nlohmann::json& value);
};

struct DownloadedLevelRecord {
  struct Offer {
    std::string TemplateId;
    int32_t Index = 0;
    // Raw FixedQ16.
    int32_t Value = 0;
    // Raw FixedQ16, one per effect of the template.
    std::vector<int32_t> Params;
  };

  simulation::CampaignLevelEntry Entry;
  std::string CommandLog;
  std::vector<std::string> ItemIds;
  std::vector<Offer> Offers;
  int32_t Round = 0;
  int32_t Profit = 0;

  static DownloadedLevelRecord FromJson(const nlohmann::json& value);
  // The record's offers as the campaign's priced offers (number and variant: the index).
  std::vector<simulation::PricedOffer> PricedOffers() const;
};

// The caps of the readers.
struct OnlineLevelLimits {
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxListLength = 4096;
  static constexpr std::size_t kMaxParams = 256;
};

}  // namespace frontend
