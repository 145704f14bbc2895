/*
 * Answers the friends requests of one signed-in account by matching method and path in turn: the
 * three lists, the search, a request by name, then the actions on another account's id. The store
 * holds all the state, and each reply is JSON. No result means that the path belongs to someone
 * else, whereas a friends path that fails gets a 404 with an error key.
 */
#include "services/friend_answers.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/online_service_protocol.h"

namespace services {
namespace {

using Json = nlohmann::json;
using P = frontend::OnlineServiceProtocol;
using L = frontend::OnlineServiceProtocol::Json::Lists;

// The search reply's members (the friends screen's result record).
constexpr const char* kSearchEntries = "entries";
constexpr const char* kSearchLimitKey = "limit";
// A searched text longer than this finds nobody (names are at most 12 UTF-16 units).
constexpr std::size_t kMaxSearchText = 64;

ServiceReply FriendReply(const Json& body) { return ServiceReply::Json(200, body.dump()); }
ServiceReply FriendMissing(const char* key) {
  return ServiceReply::Json(404, Json{{"error", key}}.dump());
}

// Reads a whole decimal id. The parse must end exactly at the text's end, so "12x" gives nothing,
// as do an empty text and a number beyond 64 bits.
std::optional<int64_t> IdOf(std::string_view text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ServiceReply> FriendAnswers::Answer(const ServiceRequest& r, int64_t account) {
  const bool get = r.method == "GET";
  const std::string& path = r.path;
  if (get && path == P::kListAPath) return UserList(store_.FriendsOf(account));
  if (get && path == P::kListBPath) return UserList(store_.FriendRequestsTo(account));
  if (get && path == P::kStatusPath) return UserList(store_.FriendRequestsFrom(account));
  if (get && path.starts_with(P::kByTextBPath)) {
    const std::string text = path.substr(P::kByTextBPath.size());
    std::vector<int64_t> found;
    if (!text.empty() && text.size() <= kMaxSearchText) {
      found = store_.SearchChosenNames(text, account, kSearchLimit);
    }
    // The list comes back as a finished reply, so its body is parsed again to nest as an array and
    // not as a quoted string.
    Json entries = Json::parse(UserList(found).body);
    return FriendReply({{kSearchEntries, entries}, {kSearchLimitKey, kSearchLimit}});
  }
  // A request by the name the game shows: the user found, asked.
  if (get && path == P::kUserPath && !r.Param(P::kUserQueryParam).empty()) {
    const std::optional<int64_t> found = store_.AccountByOnlineName(r.Param(P::kUserQueryParam));
    // One's own name gets the same answer as an unknown one.
    if (!found || *found == account) return FriendMissing("error.user_not_found");
    Ask(account, *found);
    return FriendReply({{std::string(L::kId), *found},
                        {std::string(L::kName), store_.OnlineName(*found).value_or("")}});
  }
  // /actions/{a..e}/{id}: end a friendship, ask, accept, decline, cancel.
  constexpr std::string_view kActions = "/actions/";
  // The 3 stands for the action letter, a slash and at least one character of id: "/actions/b/7"
  // is just long enough.
  if (r.method != "POST" || !path.starts_with(kActions) || path.size() < kActions.size() + 3 ||
      path[kActions.size() + 1] != '/') {
    return std::nullopt;
  }
  const char action = path[kActions.size()];
  const std::optional<int64_t> other = IdOf(std::string_view(path).substr(kActions.size() + 2));
  // Checked before the switch, so no action touches the store for an account that has no name
  // there or for the player's own.
  if (!other || *other == account || !store_.OnlineName(*other)) {
    return FriendMissing("error.user_not_found");
  }
  switch (action) {
    case 'a':
      store_.RemoveFriends(account, *other);
      break;
    case 'b':
      Ask(account, *other);
      break;
    case 'c':
      // The direction matters: the request must run from the other player to this one. Removing it
      // also proves that it existed, so nobody can befriend a player who never asked.
      if (!store_.RemoveFriendRequest(*other, account)) return FriendMissing("error.no_request");
      store_.AddFriends(account, *other);
      break;
    case 'd':
      store_.RemoveFriendRequest(*other, account);
      break;
    case 'e':
      // The reverse of declining: here the player's own request is withdrawn. In both cases a
      // request that is not there still answers 200.
      store_.RemoveFriendRequest(account, *other);
      break;
    default:
      return FriendMissing("not_found");
  }
  return FriendReply(Json::object());
}

// Friends are checked first, so no request is filed between them. If the other has already asked,
// that request is used up and the friendship made, which leaves none pending either way.
void FriendAnswers::Ask(int64_t from, int64_t to) {
  if (store_.AreFriends(from, to)) return;
  if (store_.RemoveFriendRequest(to, from)) {
    store_.AddFriends(from, to);
    return;
  }
  store_.AddFriendRequest(from, to);
}

ServiceReply FriendAnswers::UserList(const std::vector<int64_t>& ids) {
  Json list = Json::array();
  for (const int64_t id : ids) {
    list.push_back(
        {{std::string(L::kId), id}, {std::string(L::kName), store_.OnlineName(id).value_or("")}});
  }
  return FriendReply(list);
}

}  // namespace services
