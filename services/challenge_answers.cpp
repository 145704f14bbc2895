/*
 * Answers the HTTP requests of a weekly challenge: its schedule, level definition, posted results
 * and rankings. Challenge numbers come from the clock alone, one per week, while results live in
 * the shared store and level data is read once from files. A request without a session goes
 * through a narrow entry point that hands the account-free case to the main dispatcher. That
 * dispatcher returns an empty optional for paths belonging to someone else, and otherwise a reply.
 * Level data must be present before any definition is built, so the dispatcher checks it first.
 */
#include "services/challenge_answers.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "frontend/app/online_service_protocol.h"

namespace services {
namespace {

using Json = nlohmann::json;
using P = frontend::OnlineServiceProtocol;
using C = frontend::OnlineServiceProtocol::Json::Challenge;

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The data files a challenge is made of are small; larger ones are refused unread.
constexpr std::size_t kMaxDataBytes = 1 << 20;

// A tick is 100 ns, so Unix second 0 maps to kUnixEpochTicks and second 1 to 10,000,000 more.
int64_t Ticks(int64_t unixSeconds) { return kUnixEpochTicks + unixSeconds * kTicksPerSecond; }

ServiceReply Reply(const Json& body) { return ServiceReply::Json(200, body.dump()); }
ServiceReply NotFound() { return ServiceReply::Json(404, R"({"error":"not_found"})"); }

// The whole numbers of a path's segments after a prefix ("/e/3/25" -> 3, 25); a segment that
// is not a number ends the list.
std::vector<int64_t> Numbers(std::string_view path, std::string_view prefix) {
  std::vector<int64_t> numbers;
  // The min matters because removing more characters than a string_view holds is undefined.
  path.remove_prefix(std::min(prefix.size(), path.size()));
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // An empty segment or an overflowing number also ends the list. "/stores/7/page" gives just 7,
    // which lets callers read the word at the end themselves.
    if (ec != std::errc() || end != part.data() + part.size()) break;
    numbers.push_back(value);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return numbers;
}

int32_t IntParam(const ServiceRequest& r, std::string_view name, int32_t fallback) {
  const std::string text = r.Param(name);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text that is empty, out of range or only partly a number, such as "12x", yields the fallback.
  // Negative numbers pass, and the ranking page relies on that.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : fallback;
}

std::string Key(std::string_view key) { return std::string(key); }

Json ChallengeJson(int32_t id) {
  // Ids start at 1, so id 1 begins exactly at kFirstWeek and id 3 two weeks later. The end of one
  // challenge equals the start of the next.
  const int64_t start = ChallengeAnswers::kFirstWeek + (id - 1) * ChallengeAnswers::kWeekSeconds;
  return {{Key(C::kId), id},
          {Key(C::kStart), Ticks(start)},
          {Key(C::kEnd), Ticks(start + ChallengeAnswers::kWeekSeconds)},
          {Key(C::kImage), id % 2 == 1 ? "single" : "multi"}};
}

}  // namespace

// Gives nullopt unless all three files can be read, the setup is a JSON object and the build
// number is an integer. The config text is passed on unparsed.
std::optional<ChallengeLevel> ChallengeLevel::Read(const std::filesystem::path& dataRoot) {
  const auto config =
      base::ReadTextFileLimited(dataRoot / "levels" / "standard.json", kMaxDataBytes);
  const auto setup =
      base::ReadTextFileLimited(dataRoot / "levels" / "standard.setup.json", kMaxDataBytes);
  const auto build =
      base::ReadTextFileLimited(dataRoot / "Build" / "BuildConfig.asset.json", kMaxDataBytes);
  if (!config || !setup || !build) return std::nullopt;
  // With exceptions turned off, malformed text becomes a discarded value, which fails the
  // is_object test below.
  const Json setupJson = Json::parse(*setup, nullptr, false);
  const Json buildJson = Json::parse(*build, nullptr, false);
  if (!setupJson.is_object() || !buildJson.is_object() || !buildJson.contains("BuildNumber") ||
      !buildJson["BuildNumber"].is_number_integer()) {
    return std::nullopt;
  }
  return ChallengeLevel{*config, *setup, buildJson["BuildNumber"].get<int32_t>()};
}

ChallengeAnswers::ChallengeAnswers(ServiceStore& store, std::optional<ChallengeLevel> level)
    : store_(store), level_(std::move(level)) {}

int32_t ChallengeAnswers::CurrentId(int64_t now) {
  // Time before the first week is held at challenge 1. One and a half weeks after kFirstWeek, the
  // division gives 1 and the id is 2.
  return static_cast<int32_t>(std::max<int64_t>(0, (now - kFirstWeek) / kWeekSeconds) + 1);
}

// Requires level_ to hold a value; Answer checks this before calling.
ServiceReply ChallengeAnswers::Definition(int32_t id) const {
  const Json setup = Json::parse(level_->setupText);
  Json level = Json::object();
  for (const char* name : {"BackgroundName", "FirstStoreAmount", "SecondStoreAmount",
                           "RockClusterCount", "LavaWellCount", "StartMoney"}) {
    // Settings absent from the setup file are left out of the reply, not sent as null.
    if (setup.contains(name)) level[name] = setup[name];
  }
  // The seed depends only on the id, so challenge 3 has seed 1003 on every request.
  level["Seed"] = 1000 + id;
  return Reply(
      {{Key(C::kBuild), level_->build},
       {Key(C::kDefinitionEntry),
        {{"Slot", id}, {"Config", level_->configText}, {"SeedRecord", ""}, {"Level", level}}}});
}

std::optional<ServiceReply> ChallengeAnswers::AnswerWithoutSession(const ServiceRequest& r) {
  if (r.method != "GET") return std::nullopt;
  // The current challenge's reply names no account.
  if (r.path == P::kDPath) return Answer(r, 0);
  // These paths are matched against the caller's account, so without a session there is nothing to
  // find.
  if (r.path.starts_with("/e/")) return NotFound();
  return std::nullopt;
}

std::optional<ServiceReply> ChallengeAnswers::Answer(const ServiceRequest& r, int64_t account) {
  const std::string& path = r.path;
  const bool ours = path == P::kDPath || path == P::kChallengePagePath || path == P::kReplaysPath ||
                    path.starts_with("/e/") || path.starts_with("/f/") ||
                    path.starts_with("/stores/") || path.starts_with("/pair/");
  if (!ours) return std::nullopt;
  if (!level_) return NotFound();
  // Read once, so every id check in this request uses the same week even if the week turns
  // meanwhile.
  const int32_t current = CurrentId(ServiceStore::Now());
  // Ids that pass lie between 1 and current, so the later casts to int32_t lose nothing.
  const auto known = [current](int64_t id) { return id >= 1 && id <= current; };
  const auto row = [this](const ChallengeResult& result) {
    return Json{{Key(C::kName), result.name},
                {Key(C::kProfit), result.profit},
                {Key(C::kUserId), result.accountId},
                {Key(C::kBuild), level_->build},
                {Key(C::kEntryId), result.entryId}};
  };
  if (r.method == "GET" && path == P::kDPath) {
    Json challenge = ChallengeJson(current);
    Json entries = Json::array();
    for (const ChallengeResult& result : store_.Ranking(current, 0, kBestEntries)) {
      entries.push_back(row(result));
    }
    challenge[Key(C::kEntries)] = std::move(entries);
    return Reply(challenge);
  }
  if (r.method == "POST" && path == P::kChallengePagePath) {
    const Json body = Json::parse(r.body, nullptr, false);
    if (!body.is_object() || !body.contains(P::kOffsetField) || !body.contains(P::kCountField) ||
        !body[P::kOffsetField].is_number_integer() || !body[P::kCountField].is_number_integer()) {
      return ServiceReply::Json(400, R"({"error":"error.bad_request"})");
    }
    const int64_t offset = std::max<int64_t>(0, body[P::kOffsetField].get<int64_t>());
    const int64_t count = std::clamp<int64_t>(body[P::kCountField].get<int64_t>(), 0, 100);
    Json page = Json::array();
    // Newest first: with current 10, offset 2 and count 3 the page holds 8, 7 and 6. Testing i <
    // current first also means offset + count is not computed for a huge offset, where it could
    // overflow.
    for (int64_t i = offset; i < current && i < offset + count; ++i) {
      page.push_back(ChallengeJson(static_cast<int32_t>(current - i)));
    }
    return Reply(page);
  }
  if (r.method == "POST" && path == P::kReplaysPath) {
    using J = frontend::OnlineServiceProtocol::Json;
    const Json body = Json::parse(r.body, nullptr, false);
    // The is_object test must come first, since value() throws on other types. A missing field
    // becomes null and fails its type test.
    if (!body.is_object() || !body.value(Key(J::kScore), Json()).is_number_integer() ||
        !body.value(Key(J::kChallengeId), Json()).is_number_integer() ||
        !body.value(Key(J::kCommands), Json()).is_string()) {
      return ServiceReply::Json(400, R"({"error":"error.bad_request"})");
    }
    const int64_t challenge = body[Key(J::kChallengeId)].get<int64_t>();
    // Results count only for the current challenge, and only from the build it is played on.
    if (challenge != current) return ServiceReply::Json(400, R"({"error":"error.challenge_over"})");
    if (body.value(Key(J::kBuildNumber), Json()) != Json(level_->build)) {
      return ServiceReply::Json(400, R"({"error":"error.build"})");
    }
    ChallengeResult result;
    // The account comes from the caller, not from the posted body.
    result.accountId = account;
    result.challengeId = static_cast<int32_t>(challenge);
    result.profit = body[Key(J::kScore)].get<int64_t>();
    result.postedAt = ServiceStore::Now();
    result.commands = body[Key(J::kCommands)].get<std::string>();
    store_.PostResult(result);
    return ServiceReply::Json(200, "{}");
  }
  if (r.method == "GET" && path.starts_with("/e/")) {
    const std::vector<int64_t> ids = Numbers(path, "/e/");
    // The path holds account, then challenge; asking for another account's result gives the same
    // 404 as an unknown challenge.
    if (ids.size() != 2 || ids[0] != account || !known(ids[1])) return NotFound();
    int32_t rank = 0;
    const auto own = store_.OwnResult(static_cast<int32_t>(ids[1]), account, &rank);
    if (!own) return NotFound();
    return Reply({{Key(C::kProfit), own->profit}, {Key(C::kRank), rank}});
  }
  if (r.method == "GET" && path.starts_with("/f/")) {
    const std::vector<int64_t> ids = Numbers(path, "/f/");
    if (ids.size() != 1 || !known(ids[0])) return NotFound();
    return Definition(static_cast<int32_t>(ids[0]));
  }
  if (r.method == "GET" && path.starts_with("/pair/")) {
    const std::vector<int64_t> ids = Numbers(path, "/pair/");
    // Here the challenge comes first, and the second number is passed to the store unchecked.
    if (ids.size() != 2 || !known(ids[0])) return NotFound();
    const auto commands = store_.ResultCommands(static_cast<int32_t>(ids[0]), ids[1]);
    if (!commands) return NotFound();
    // Unpacks the definition reply to reuse its entry alone, without the build number beside it.
    const Json definition = Json::parse(Definition(static_cast<int32_t>(ids[0])).body);
    return Reply({{"CommandLog", *commands}, {"Entry", definition[Key(C::kDefinitionEntry)]}});
  }
  if (r.method == "GET" && path.starts_with("/stores/")) {
    const std::vector<int64_t> ids = Numbers(path, "/stores/");
    if (ids.size() != 1 || !known(ids[0])) return NotFound();
    const int32_t challenge = static_cast<int32_t>(ids[0]);
    // The word after the last slash picks the answer. A bare "/stores/4" has the tail "4" and ends
    // in a 404.
    const std::string_view tail = std::string_view(path).substr(path.rfind('/') + 1);
    if (tail == "g" || tail == "h" || tail == "i") {
      return Reply({{Key(C::kCount), store_.RankingSize(challenge)}});
    }
    if (tail != "page" && tail != "list-a" && tail != "list-b") return NotFound();
    // The offset counts rows, not pages. A negative one asks "page" for the player's own page,
    // while the lists treat it as 0.
    int32_t offset = IntParam(r, P::kPageParam, 0);
    const int32_t size = std::clamp(IntParam(r, P::kPageSizeParam, kPageRows), 0, 100);
    if (tail == "page" && offset < 0) {
      // The page that holds the player's own row.
      int32_t rank = 1;
      // Rounds down to the first row of a page: if kPageRows were 10, rank 23 would give offset
      // 20. A player without a result gets the first page.
      offset = store_.OwnResult(challenge, account, &rank) ? (rank - 1) / kPageRows * kPageRows : 0;
    }
    offset = std::max(offset, 0);
    Json rows = Json::array();
    for (const ChallengeResult& result : store_.Ranking(challenge, offset, size)) {
      rows.push_back(row(result));
    }
    if (tail != "page") return Reply(rows);
    // The page number is counted in kPageRows, whatever size was requested.
    return Reply({{Key(C::kPage), offset / kPageRows}, {Key(C::kEntries), std::move(rows)}});
  }
  // Reached when the path belongs here but the method does not fit, such as a POST to "/f/3".
  return NotFound();
}

}  // namespace services
