// The game's readers of the online service's replies over arbitrary bytes: the records of the
// online campaigns, challenges, rankings and levels, the stored replay and the error key of a
// refused request take any JSON value and either read it or refuse with the exception their
// headers name, never a crash; the session token's claims are read from any token text, the
// bytes as they come and as a token's Base64url payload, and an accepted expiry is one the
// login record can hold.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_challenge_records.h"
#include "frontend/app/online_level_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/reply_reader.h"
#include "simulation/core/base64.h"

namespace {

using namespace frontend;

// Runs one reader; the refusals its header names are the only exceptions allowed out.
template <typename Read>
void Refusable(Read read) {
  try {
    read();
  } catch (const std::invalid_argument&) {
  } catch (const LaunchInputException&) {
  }
}

void ReadEveryRecord(const nlohmann::json& reply) {
  Refusable([&] {
    OnlineCampaignState state = OnlineCampaignState::FromJson(reply);
    OnlineCampaignState::OrderMembers(state.Members, 7);
  });
  Refusable([&] { (void)OnlineLevelState::FromJson(reply); });
  Refusable([&] { (void)OnlineLevelRecord::FromJson(reply); });
  Refusable([&] { (void)OnlineStageBidRound::FromJson(reply); });
  Refusable([&] { (void)OnlineChallenge::FromJson(reply); });
  Refusable([&] { (void)OwnChallengeResult::FromJson(reply); });
  Refusable([&] { (void)RankingRow::FromJson(reply); });
  Refusable([&] { (void)RankingPage::FromJson(reply); });
  Refusable([&] { (void)RankingCountFromJson(reply); });
  Refusable([&] { (void)LevelResult::ListFromJson(reply); });
  Refusable([&] { (void)OnlineLevelMenuEntry::FromJson(reply); });
  Refusable([&] { (void)DownloadedLevelRecord::FromJson(reply); });
  Refusable([&] { (void)ReadStoredReplay(reply); });
  if (reply.is_array()) {
    const std::vector<nlohmann::json> list(reply.begin(), reply.end());
    Refusable([&] { (void)OnlineChallenge::ListFromJson(list); });
    Refusable([&] { (void)RankingRow::ListFromJson(list); });
  }
}

void ReadToken(std::string_view token) {
  try {
    const OnlineService::TokenClaims claims = OnlineService::DecodeTokenPayload(token);
    if (claims.expiry < 0 || claims.expiry > 253'402'300'799) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

// The readers log what they skip: a line for nearly every input would slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
  if (!reply.is_discarded()) ReadEveryRecord(reply);
  (void)HttpRequestException("refused", true, false, 400, std::string(text), "/").ErrorKey();

  ReadToken(text);
  std::string payload = simulation::Base64::Encode(std::span(data, size));
  for (char& c : payload) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!payload.empty() && payload.back() == '=') payload.pop_back();
  ReadToken("header." + payload + ".signature");
  return 0;
}
