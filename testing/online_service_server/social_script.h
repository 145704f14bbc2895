#pragma once

// A stateful social world on the local online service, for the account screens: users, the
// signed-in player's friends and friend requests, campaign requests and notices with their
// times, online-campaign records with their counters, the settings of a campaign, the chosen
// profile items, registrations and created campaigns. The handlers answer the paths of
// frontend/app/online_service_protocol.h (base A on the server's root, base B under
// kSecondBase) and change the state as the service would; every request is recorded by the
// server with its body.
//
//   testing_support::OnlineServiceServer server;
//   testing_support::SocialScript social(server, /*me=*/1);
//   social.AddUser(2, "Bea");
//   social.AddFriendRequest(2);                 // Bea asks the player
//   social.Install();
//   ... the friends screen accepts ...
//   EXPECT_TRUE(social.AreFriends(1, 2));
//
// Thread-safe as the server is.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/online_service_server/online_service_server.h"

namespace testing_support {

class SocialScript {
 public:
  // The online service's second base URL in tests: the server's + kSecondBase.
  static constexpr std::string_view kSecondBase = "/b";
  // The largest search result.
  static constexpr int32_t kSearchLimit = 20;

  SocialScript(OnlineServiceServer& server, int32_t me);

  std::string SecondBaseUrl() const { return server_.BaseUrl() + std::string(kSecondBase); }

  // ---- Users and friends ----
  void AddUser(int32_t id, std::string name);
  void AddFriend(int32_t id);
  // A request from the user to the player (the player's second list).
  void AddFriendRequest(int32_t from);
  bool AreFriends(int32_t a, int32_t b) const;
  // The ids the player has asked to be friends with (the third list).
  std::set<int32_t> SentRequests() const;

  // ---- Account lists ----
  // The request lists' records (the protocol's Lists members) and the notices and campaigns.
  void SetCampaignRequests(nlohmann::json first, nlohmann::json second);
  void AddNotice(nlohmann::json notice);
  void AddCampaign(nlohmann::json campaign);
  // A campaign's settings record by its name and id; a notice's statistics by its id.
  void SetCampaignSettings(const std::string& name, int32_t id, nlohmann::json settings);
  void SetStatistics(int32_t id, nlohmann::json statistics);
  // The service files of campaign definitions (GetByTextAndId on base B).
  void SetServiceFile(const std::string& name, int32_t version, std::string text);
  // Answers of campaign requests (AnswerRequestA ... D): the path's action ("b1" ... "b4") and
  // the request id, in order.
  std::vector<std::pair<std::string, int32_t>> Answers() const;

  // ---- Profiles, registrations, created campaigns ----
  void SetChosenItems(int32_t userId, std::vector<int32_t> items);
  // The registrations received: the name of each.
  std::vector<std::string> Registrations() const;
  // The bodies of the campaign creations (PostToPathW) and seed creations (PostToPathW2).
  std::vector<nlohmann::json> CreatedCampaigns() const;
  std::vector<nlohmann::json> CreatedSeedCampaigns() const;

  // Registers the handlers with the server.
  void Install();

 private:
  struct Shared {
    int32_t me = 0;
    mutable std::mutex mutex;
    std::map<int32_t, std::string> users;
    std::set<std::pair<int32_t, int32_t>> friends;
    // (from, to)
    std::set<std::pair<int32_t, int32_t>> friendRequests;
    nlohmann::json firstRequests = nlohmann::json::array();
    nlohmann::json secondRequests = nlohmann::json::array();
    nlohmann::json notices = nlohmann::json::array();
    nlohmann::json campaigns = nlohmann::json::array();
    std::map<std::pair<std::string, int32_t>, nlohmann::json> settings;
    std::map<int32_t, nlohmann::json> statistics;
    std::map<std::pair<std::string, int32_t>, std::string> files;
    std::vector<std::pair<std::string, int32_t>> answers;
    std::map<int32_t, std::vector<int32_t>> chosenItems;
    std::vector<std::string> registrations;
    std::vector<nlohmann::json> created;
    std::vector<nlohmann::json> createdSeed;

    nlohmann::json UserList(const std::set<int32_t>& ids) const;
    std::set<int32_t> FriendsOf(int32_t id) const;
    int32_t IdOf(std::string_view name) const;
  };

  OnlineServiceServer& server_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace testing_support
