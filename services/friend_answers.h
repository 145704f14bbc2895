#pragma once

// Friends on the local services: a player asks another to be friends (by the name the game
// shows, or from a search), the other accepts or declines, either may cancel what they asked or
// end the friendship, and the account screen's three lists show the friends, the requests to the
// player and the player's own requests. Every answer is of the signed-in account, over the
// store's friends and friend_requests tables.
//
//   FriendAnswers friends(store);
//   if (auto reply = friends.Answer(request, account)) return *reply;   // else not its path
//
// The rules, which the game's screens expect:
// - a request goes to a known account other than the player; asking a friend again changes
//   nothing, and asking one who has already asked the player makes them friends;
// - only a request made to the player can be accepted (else 404); declining, cancelling and
//   ending a friendship that is not there change nothing;
// - the search finds up to kSearchLimit accounts whose shown name holds the text in any letter
//   case: names players chose only (a phone account's number or a guest's made-up name, which
//   the game shows while no other is chosen, is never offered to a search).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "services/service_exchange.h"
#include "services/service_store.h"

namespace services {

class FriendAnswers {
 public:
  static constexpr int32_t kSearchLimit = 20;

  explicit FriendAnswers(ServiceStore& store) : store_(store) {}

  // The reply to a request of the signed-in account, or nothing when the path is not a
  // friends' one.
  std::optional<ServiceReply> Answer(const ServiceRequest& request, int64_t account);

 private:
  // Files the request (or makes them friends when the other asked first).
  void Ask(int64_t from, int64_t to);
  ServiceReply UserList(const std::vector<int64_t>& ids);

  ServiceStore& store_;
};

}  // namespace services
