#include "testing/online_service_server/social_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "frontend/app/online_service_protocol.h"

namespace testing_support {

using P = frontend::OnlineServiceProtocol;
using SocialLists = P::Json::Lists;

namespace {

ScriptedReply SocialJsonReply(const nlohmann::json& value) {
  return ScriptedReply::Status(200, value.dump());
}
ScriptedReply SocialNotFound() { return ScriptedReply::Status(404, R"({"error":"not_found"})"); }
ScriptedReply Refused(std::string_view key) {
  return ScriptedReply::Status(400, nlohmann::json{{P::Json::kErrorKey, key}}.dump());
}

// The id at the end of a path ("/actions/a/7" -> 7); -1 when there is none.
int32_t TrailingId(std::string_view path) {
  std::size_t start = path.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
  int32_t id = -1;
  std::from_chars(path.data() + start, path.data() + path.size(), id);
  return id;
}

std::string SocialLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

SocialScript::SocialScript(OnlineServiceServer& server, int32_t me)
    : server_(server), shared_(std::make_shared<Shared>()) {
  shared_->me = me;
}

nlohmann::json SocialScript::Shared::UserList(const std::set<int32_t>& ids) const {
  nlohmann::json list = nlohmann::json::array();
  for (const int32_t id : ids) {
    const auto it = users.find(id);
    list.push_back({{SocialLists::kId, id},
                    {SocialLists::kName, it == users.end() ? std::string() : it->second}});
  }
  return list;
}

std::set<int32_t> SocialScript::Shared::FriendsOf(int32_t id) const {
  std::set<int32_t> ids;
  for (const auto& [a, b] : friends) {
    if (a == id) ids.insert(b);
    if (b == id) ids.insert(a);
  }
  return ids;
}

int32_t SocialScript::Shared::IdOf(std::string_view name) const {
  for (const auto& [id, user] : users) {
    if (user == name) return id;
  }
  return -1;
}

void SocialScript::AddUser(int32_t id, std::string name) {
  std::lock_guard lock(shared_->mutex);
  shared_->users[id] = std::move(name);
}
void SocialScript::AddFriend(int32_t id) {
  std::lock_guard lock(shared_->mutex);
  shared_->friends.insert({std::min(shared_->me, id), std::max(shared_->me, id)});
}
void SocialScript::AddFriendRequest(int32_t from) {
  std::lock_guard lock(shared_->mutex);
  shared_->friendRequests.insert({from, shared_->me});
}
bool SocialScript::AreFriends(int32_t a, int32_t b) const {
  std::lock_guard lock(shared_->mutex);
  return shared_->friends.contains({std::min(a, b), std::max(a, b)});
}
std::set<int32_t> SocialScript::SentRequests() const {
  std::lock_guard lock(shared_->mutex);
  std::set<int32_t> ids;
  for (const auto& [from, to] : shared_->friendRequests) {
    if (from == shared_->me) ids.insert(to);
  }
  return ids;
}

void SocialScript::SetCampaignRequests(nlohmann::json first, nlohmann::json second) {
  std::lock_guard lock(shared_->mutex);
  shared_->firstRequests = std::move(first);
  shared_->secondRequests = std::move(second);
}
void SocialScript::AddNotice(nlohmann::json notice) {
  std::lock_guard lock(shared_->mutex);
  shared_->notices.push_back(std::move(notice));
}
void SocialScript::AddCampaign(nlohmann::json campaign) {
  std::lock_guard lock(shared_->mutex);
  shared_->campaigns.push_back(std::move(campaign));
}
void SocialScript::SetCampaignSettings(const std::string& name, int32_t id,
                                       nlohmann::json settings) {
  std::lock_guard lock(shared_->mutex);
  shared_->settings[{name, id}] = std::move(settings);
}
void SocialScript::SetStatistics(int32_t id, nlohmann::json statistics) {
  std::lock_guard lock(shared_->mutex);
  shared_->statistics[id] = std::move(statistics);
}
void SocialScript::SetServiceFile(const std::string& name, int32_t version, std::string text) {
  server_.SetReply("GET",
                   std::string(kSecondBase) + P::FormatPath(P::kByTextAndIdPath, name, version),
                   SocialJsonReply({{P::Json::kText, std::move(text)}}));
}
std::vector<std::pair<std::string, int32_t>> SocialScript::Answers() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->answers;
}
void SocialScript::SetChosenItems(int32_t userId, std::vector<int32_t> items) {
  std::lock_guard lock(shared_->mutex);
  shared_->chosenItems[userId] = std::move(items);
}
std::vector<std::string> SocialScript::Registrations() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->registrations;
}
std::vector<nlohmann::json> SocialScript::CreatedCampaigns() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->created;
}
std::vector<nlohmann::json> SocialScript::CreatedSeedCampaigns() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->createdSeed;
}

void SocialScript::Install() {
  const std::shared_ptr<Shared> s = shared_;
  const std::string b(kSecondBase);

  // ---- Account lists (base B) ----
  server_.SetHandler("GET", b + std::string(P::kPathW), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    return SocialJsonReply({{SocialLists::kFirstList, s->firstRequests},
                            {SocialLists::kSecondList, s->secondRequests}});
  });
  server_.SetHandler("GET", b + std::string(P::kListB2Path), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    return SocialJsonReply(s->notices);
  });
  server_.SetHandler("GET", b + std::string(P::kListCPath), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    return SocialJsonReply(s->campaigns);
  });
  // Answers (/games/<id>/b1 ... b4) and statistics (/games/<id>/b).
  server_.SetPrefixHandler(b + "/games/", [s](const RecordedRequest& request) {
    const std::string& path = request.path;
    const std::size_t slash = path.find_last_of('/');
    const std::string action = path.substr(slash + 1);
    const int32_t id = TrailingId(path.substr(0, slash));
    std::lock_guard lock(s->mutex);
    if (request.method == "POST" && action.size() == 2 && action[0] == 'b') {
      s->answers.emplace_back(action, id);
      for (nlohmann::json* list : {&s->firstRequests, &s->secondRequests}) {
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& r : *list) {
          if (r.value(std::string(SocialLists::kId), -1) != id) kept.push_back(r);
        }
        *list = std::move(kept);
      }
      return SocialJsonReply(nlohmann::json::object());
    }
    if (request.method == "GET" && action == "b") {
      const auto it = s->statistics.find(id);
      return it == s->statistics.end() ? SocialNotFound() : SocialJsonReply(it->second);
    }
    return SocialNotFound();
  });
  // Campaign settings (/items/<name>/<id>, base A).
  server_.SetPrefixHandler("/items/", [s](const RecordedRequest& request) {
    const std::string rest = request.path.substr(std::string("/items/").size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return SocialNotFound();
    const std::string name = rest.substr(0, slash);
    const int32_t id = TrailingId(rest);
    std::lock_guard lock(s->mutex);
    const auto it = s->settings.find({name, id});
    return it == s->settings.end() ? SocialNotFound() : SocialJsonReply(it->second);
  });

  // ---- Friends (base A) ----
  server_.SetHandler("GET", std::string(P::kListAPath), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    return SocialJsonReply(s->UserList(s->FriendsOf(s->me)));
  });
  server_.SetHandler("GET", std::string(P::kListBPath), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    std::set<int32_t> from;
    for (const auto& [a, to] : s->friendRequests) {
      if (to == s->me) from.insert(a);
    }
    return SocialJsonReply(s->UserList(from));
  });
  server_.SetHandler("GET", std::string(P::kStatusPath), [s](const RecordedRequest&) {
    std::lock_guard lock(s->mutex);
    std::set<int32_t> to;
    for (const auto& [from, b2] : s->friendRequests) {
      if (from == s->me) to.insert(b2);
    }
    return SocialJsonReply(s->UserList(to));
  });
  // Search by name: every user whose name holds the text, in any letter case.
  server_.SetPrefixHandler(std::string(P::kByTextBPath), [s](const RecordedRequest& request) {
    const std::string text = SocialLower(request.path.substr(P::kByTextBPath.size()));
    std::lock_guard lock(s->mutex);
    std::set<int32_t> found;
    for (const auto& [id, name] : s->users) {
      if (id != s->me && SocialLower(name).find(text) != std::string::npos) found.insert(id);
    }
    nlohmann::json entries = s->UserList(found);
    if (entries.size() > static_cast<std::size_t>(kSearchLimit)) entries.erase(kSearchLimit);
    return SocialJsonReply({{"entries", entries}, {"limit", kSearchLimit}});
  });
  // The user of a name (GetUserQuery: the user found, taken as a friend request), and the
  // password salt of a registered name.
  server_.SetHandler("GET", std::string(P::kUserPath), [s](const RecordedRequest& request) {
    std::lock_guard lock(s->mutex);
    if (request.HasParam(P::kUserQueryParam)) {
      const int32_t id = s->IdOf(request.Param(P::kUserQueryParam));
      if (id < 0 || id == s->me) return Refused("error.user_not_found");
      s->friendRequests.insert({s->me, id});
      return SocialJsonReply({{SocialLists::kId, id}, {SocialLists::kName, s->users.at(id)}});
    }
    return SocialJsonReply({{P::Json::kSalt, ""}});
  });
  // Friend actions: remove (a), ask (b), accept (c), decline (d), cancel (e).
  server_.SetPrefixHandler("/actions/", [s](const RecordedRequest& request) {
    if (request.method != "POST") return SocialNotFound();
    const int32_t id = TrailingId(request.path);
    const char action = request.path.size() > 9 ? request.path[9] : '?';
    std::lock_guard lock(s->mutex);
    const std::pair<int32_t, int32_t> pair{std::min(s->me, id), std::max(s->me, id)};
    switch (action) {
      case 'a':
        s->friends.erase(pair);
        break;
      case 'b':
        s->friendRequests.insert({s->me, id});
        break;
      case 'c':
        if (s->friendRequests.erase({id, s->me}) == 0) return SocialNotFound();
        s->friends.insert(pair);
        break;
      case 'd':
        s->friendRequests.erase({id, s->me});
        break;
      case 'e':
        s->friendRequests.erase({s->me, id});
        break;
      default:
        return SocialNotFound();
    }
    return SocialJsonReply(nlohmann::json::object());
  });
  // Chosen profile items (OnlineDataCache::GetById): none unless set.
  server_.SetHandler(
      "GET", std::string(P::kRequestWithIntParamPath), [s](const RecordedRequest& request) {
        std::lock_guard lock(s->mutex);
        int32_t id = -1;
        const std::string n = request.Param(P::kIntParam);
        std::from_chars(n.data(), n.data() + n.size(), id);
        const auto it = s->chosenItems.find(id);
        return SocialJsonReply(it == s->chosenItems.end() ? nlohmann::json::array()
                                                          : nlohmann::json(it->second));
      });

  // ---- Registration (base A) and campaign creation (base B) ----
  server_.SetHandler("POST", std::string(P::kRegisterPath), [s](const RecordedRequest& request) {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    const std::string name =
        body.is_object() ? body.value(std::string(P::Json::kName), std::string()) : std::string();
    std::lock_guard lock(s->mutex);
    if (name.empty()) return Refused("error.name_length");
    if (s->IdOf(name) >= 0) return Refused("error.name_taken");
    s->registrations.push_back(name);
    // The first registration is the player's own account.
    const int32_t id =
        !s->users.contains(s->me) ? s->me : (s->users.empty() ? 1 : s->users.rbegin()->first + 1);
    s->users[id] = name;
    return SocialJsonReply(nlohmann::json::object());
  });
  server_.SetHandler("POST", b + std::string(P::kPathW), [s](const RecordedRequest& request) {
    std::lock_guard lock(s->mutex);
    s->created.push_back(nlohmann::json::parse(request.body, nullptr, false));
    return SocialJsonReply(nlohmann::json::object());
  });
  server_.SetHandler("POST", b + std::string(P::kPathW2), [s](const RecordedRequest& request) {
    std::lock_guard lock(s->mutex);
    s->createdSeed.push_back(nlohmann::json::parse(request.body, nullptr, false));
    return SocialJsonReply(nlohmann::json::object());
  });
}

}  // namespace testing_support
