#pragma once

// The game's online service on the local services: the version check, the sign-in of an
// account the account service knows (the SDK's user id is its account number, proved by the
// login token the account service issued to it and still holds), the game's own
// name-and-password accounts (registration, the salt, the sign-in by digest), the session
// check, the cloud copy of the profile, the player's name, event reports and the online
// challenges with their rankings (ChallengeAnswers), over the store and
// the paths and member names of the game's own protocol (frontend/app/online_service_protocol.h).
// A session token is header.payload.signature, each part unpadded base64url, the payload holding
// the expiry and role claims the game reads, the signature random; the store keeps its digest.
// Friends are FriendAnswers'. The online campaigns are CampaignAnswers', on the same host: the
// service's second endpoint family and the campaigns' base path are its own address too.
//
//   OnlineAnswers online(store, ChallengeLevel::Read(dataRoot),
//                        CampaignDefinitionFiles::Read(dataRoot));
//   online.SetBaseUrl("https://localhost:47615");
//   online.SetDataVersion(OnlineAnswers::ReadDataVersion(dataRoot));
//   ServiceReply reply = online.Answer(request);   // inside the request's transaction

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "services/campaign_answers.h"
#include "services/challenge_answers.h"
#include "services/friend_answers.h"
#include "services/service_exchange.h"
#include "services/service_store.h"

namespace services {

class OnlineAnswers {
 public:
  static constexpr int64_t kSessionSeconds = 24 * 3600;
  // Names the game accepts: 3 to 12 UTF-16 units.
  static constexpr std::size_t kMinName = 3;
  static constexpr std::size_t kMaxName = 12;
  // The game's own accounts send a SHA-512 digest in upper-case hexadecimal.
  static constexpr std::size_t kDigestDigits = 128;

  OnlineAnswers(ServiceStore& store, std::optional<ChallengeLevel> challengeLevel,
                std::optional<CampaignDefinitionFiles> campaign = std::nullopt);

  // The service's own address, which the campaigns' slot replies name as their base path.
  void SetBaseUrl(std::string url) { campaigns_.SetBaseUrl(std::move(url)); }
  // The data version the version check reports: the game compares it with its own and tells
  // the player to update when they differ, so it is the version of the data served.
  void SetDataVersion(int32_t version) { dataVersion_ = version; }
  // The DataVersion of <data>/Build/BuildConfig.asset.json; 0 when it is missing or does not read.
  static int32_t ReadDataVersion(const std::filesystem::path& dataRoot);

  ServiceReply Answer(const ServiceRequest& request);

 private:
  // The signed-in account of the request's bearer token.
  std::optional<int64_t> Session(const ServiceRequest& request);
  ServiceReply SignIn(const ServiceRequest& request);
  // The game's own name-and-password accounts: registration and the sign-in by digest.
  ServiceReply RegisterGameAccount(const ServiceRequest& request);
  ServiceReply GameAccountSignIn(const ServiceRequest& request);
  // A new session of the account: its token and the name the game shows.
  ServiceReply OpenSession(const Account& account);
  ServiceReply Name(const ServiceRequest& request, int64_t account);

  ServiceStore& store_;
  ChallengeAnswers challenges_;
  FriendAnswers friends_;
  CampaignAnswers campaigns_;
  int32_t dataVersion_ = 0;
};

}  // namespace services
