/*
 * Answers the online challenge requests from computed data: Install binds paths to handlers, the
 * handlers pull ids out of the path, and the JSON builders derive names, times and ids from the
 * list index, challenge id and rank. Rows are therefore the same on each request, while the
 * current challenge's times follow the clock. Only the table of own results changes after
 * construction; the mutex guards it, so SetOwnResult may be called before or after Install.
 */
#include "testing/online_service_server/challenge_fixture.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string_view>
#include <vector>

#include "frontend/app/online_service_protocol.h"

namespace testing_support {
namespace {

using P = frontend::OnlineServiceProtocol;
using C = P::Json::Challenge;

// A tick is 100 nanoseconds, and the epoch value is the tick count at 1970-01-01, so
// TicksOfUnix(0) gives exactly that value and TicksOfUnix(1) ten million more.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
// The older challenges' fixed start: 2026-01-05 00:00 UTC.
constexpr int64_t kFirstStartUnix = 1'767'571'200;

int64_t TicksOfUnix(int64_t seconds) { return kUnixEpochTicks + seconds * kTicksPerSecond; }

int64_t NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ScriptedReply Json(const nlohmann::json& body) { return ScriptedReply::Status(200, body.dump()); }
ScriptedReply NotFound() { return ScriptedReply::Status(404, R"({"error":"not_found"})"); }

// The whole numbers of a path's segments after a prefix ("/pair/25/25112" -> 25, 25112); a
// segment that is not a number ends the list.
std::vector<int64_t> Numbers(std::string_view path, std::string_view prefix) {
  std::vector<int64_t> numbers;
  // Drops as many characters as the prefix has without comparing them; the min keeps a path
  // shorter than the prefix from being cut past its end, which is undefined.
  path.remove_prefix(std::min(prefix.size(), path.size()));
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must fill the whole segment: 25x ends the list, and so does an empty segment. For
    // /stores/25/page the result is just 25, as page is no number.
    if (ec != std::errc() || end != part.data() + part.size()) break;
    numbers.push_back(value);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return numbers;
}

// The whole text must be a number that fits: an empty text, 10x or a value beyond 32 bits gives
// the fallback, while -1 is read as a number, which Store relies on.
int32_t IntParam(const RecordedRequest& request, std::string_view name, int32_t fallback) {
  const std::string text = request.Param(name);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool IsChallenge(int64_t id) { return id >= 1 && id <= ChallengeFixture::kChallengeCount; }

}  // namespace

ChallengeFixture::ChallengeFixture(OnlineServiceServer& server, Options options)
    : server_(server), options_(std::move(options)) {}

// An entry holding nullopt is not the same as no entry: the first makes OwnResult answer 404, the
// second leaves it to its default. A second call for the same challenge replaces the first.
void ChallengeFixture::SetOwnResult(int32_t challengeId, std::optional<nlohmann::json> result) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ownResults_[challengeId] = std::move(result);
}

nlohmann::json ChallengeFixture::ChallengeJson(int32_t index) const {
  nlohmann::json challenge = nlohmann::json::object();
  challenge[C::kId] = IdAt(index);
  int64_t start = 0;
  int64_t end = 0;
  // Worked out from the clock on each call, so the current challenge began a day ago and has six
  // days left whenever the test runs.
  if (index == 0) {
    start = NowUnix() - kDay;
    end = start + 7 * kDay;
  } else {
    // Older challenges start a week apart: index 24 starts one week after the fixed start, index 1
    // twenty-four weeks after it.
    start = kFirstStartUnix + (kChallengeCount - index) * 7 * kDay;
    end = start + (index % 2 == 1 ? 24 : 25) * kHour;
  }
  challenge[C::kStart] = TicksOfUnix(start);
  challenge[C::kEnd] = TicksOfUnix(end);
  challenge[C::kImage] = index % 2 == 1 ? "single" : "multi";
  return challenge;
}

// The mode goes only into the entry id, so the three rankings of a challenge share names, users
// and profits. Rank 3 of ranking 1 in challenge 25 gets entry id 25103 and profit 97000.
nlohmann::json ChallengeFixture::RankingRow(int32_t challengeId, int32_t mode, int32_t rank) const {
  nlohmann::json row = nlohmann::json::object();
  const bool own = rank == kOwnRank;
  row[C::kName] = own ? std::string("Me") : "Player " + std::to_string(rank);
  row[C::kProfit] = 100000 - rank * 1000;
  row[C::kUserId] = own ? options_.userId : 1000 + rank;
  row[C::kBuild] = rank == kNewerBuildRow ? options_.buildNumber + 1 : options_.buildNumber;
  row[C::kEntryId] = EntryId(challengeId, mode, rank);
  return row;
}

nlohmann::json ChallengeFixture::Entry(int32_t challengeId) const {
  // Turns the id back into the list index, so that the background follows the same odd and even
  // split as the image key: id 24 is index 1, desert and single.
  const int32_t index = kChallengeCount - challengeId;
  return {{"Slot", challengeId},
          {"Config", options_.configText},
          {"SeedRecord", ""},
          {"Level",
           {{"Seed", 1000 + challengeId},
            {"BackgroundName", index % 2 == 1 ? "desert" : "meadow"},
            {"FirstStoreAmount", 2},
            {"SecondStoreAmount", 1},
            {"RockClusterCount", 3},
            {"LavaWellCount", 1},
            {"StartMoney", 50000}}}};
}

ScriptedReply ChallengeFixture::Current() const {
  nlohmann::json challenge = ChallengeJson(0);
  nlohmann::json entries = nlohmann::json::array();
  for (int32_t i = 0; i < kCurrentEntries; ++i) {
    entries.push_back({{C::kName, i == 0 ? "Sixteen-Letters!" : "Best " + std::to_string(i + 1)},
                       {C::kProfit, 90000 - i * 5000},
                       {C::kEntryId, EntryId(IdAt(0), 1, i + 1)},
                       {C::kBuild, i == 2 ? options_.buildNumber + 1 : options_.buildNumber}});
  }
  challenge[C::kEntries] = std::move(entries);
  return Json(challenge);
}

ScriptedReply ChallengeFixture::Page(const RecordedRequest& request) const {
  // Parsing without exceptions turns a broken body into a discarded value, which is not an object
  // and so gets the 400 below.
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains(P::kOffsetField) || !body.contains(P::kCountField) ||
      !body[P::kOffsetField].is_number_integer() || !body[P::kCountField].is_number_integer()) {
    return ScriptedReply::Status(400, R"({"error":"error.bad_request"})");
  }
  const int64_t offset = std::max<int64_t>(0, body[P::kOffsetField].get<int64_t>());
  const int64_t count = std::max<int64_t>(0, body[P::kCountField].get<int64_t>());
  nlohmann::json page = nlohmann::json::array();
  // Offset 20 with count 10 gives indices 20 to 24, ids 5 down to 1; an offset past the end gives
  // an empty array, not an error.
  for (int64_t i = offset; i < kChallengeCount && i < offset + count; ++i) {
    page.push_back(ChallengeJson(static_cast<int32_t>(i)));
  }
  return Json(page);
}

ScriptedReply ChallengeFixture::OwnResult(const RecordedRequest& request) const {
  const std::vector<int64_t> ids = Numbers(request.path, "/e/");
  if (ids.size() != 2 || ids[0] != options_.userId || !IsChallenge(ids[1])) return NotFound();
  const int32_t challengeId = static_cast<int32_t>(ids[1]);
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto set = ownResults_.find(challengeId);
  // A result set by the test comes before the defaults, also for the current challenge, which
  // otherwise answers 404.
  if (set != ownResults_.end()) return set->second ? Json(*set->second) : NotFound();
  if (challengeId == IdAt(0)) return NotFound();
  return Json({{C::kProfit, 88000}, {C::kRank, 2}});
}

ScriptedReply ChallengeFixture::Definition(const RecordedRequest& request) const {
  const std::vector<int64_t> ids = Numbers(request.path, "/f/");
  if (ids.size() != 1 || !IsChallenge(ids[0])) return NotFound();
  return Json({{C::kBuild, options_.buildNumber},
               {C::kDefinitionEntry, Entry(static_cast<int32_t>(ids[0]))}});
}

ScriptedReply ChallengeFixture::Replay(const RecordedRequest& request) const {
  const std::vector<int64_t> ids = Numbers(request.path, "/pair/");
  if (ids.size() != 2) return NotFound();
  // A ranked entry (challenge, entry id) or a level's result (result id, level id).
  const int64_t owner = IsChallenge(ids[0]) ? ids[0] : ids[1];
  // The path /pair/25/25112 belongs to 25, its first id; in /pair/250/25 the first id is no
  // challenge, so the second one, 25, is taken.
  if (!IsChallenge(owner)) return NotFound();
  return Json({{"CommandLog", options_.commandLog}, {"Entry", Entry(static_cast<int32_t>(owner))}});
}

ScriptedReply ChallengeFixture::Store(const RecordedRequest& request) const {
  const std::vector<int64_t> ids = Numbers(request.path, "/stores/");
  if (ids.size() != 1 || !IsChallenge(ids[0])) return NotFound();
  const int32_t challengeId = static_cast<int32_t>(ids[0]);
  const std::string_view path = request.path;
  const std::string_view tail = path.substr(path.rfind('/') + 1);
  if (tail == "g" || tail == "h" || tail == "i") return Json({{C::kCount, kRankingSize}});
  const int32_t mode = tail == "page" ? 0 : tail == "list-a" ? 1 : tail == "list-b" ? 2 : -1;
  if (mode < 0) return NotFound();
  int32_t offset = IntParam(request, P::kPageParam, 0);
  const int32_t size = std::clamp(IntParam(request, P::kPageSizeParam, 10), 0, kRankingSize);
  // Integer division rounds down to the start of a page of ten: own rank 12 gives offset 10, so
  // with the default size rows 11 to 20 are sent.
  if (mode == 0 && offset < 0) offset = (kOwnRank - 1) / 10 * 10;
  nlohmann::json rows = nlohmann::json::array();
  for (int32_t r = std::max(offset, 0) + 1; r <= kRankingSize && r <= offset + size; ++r) {
    rows.push_back(RankingRow(challengeId, mode, r));
  }
  // Ranking 0 also reports its page, since a caller that asked with -1 cannot know which one it
  // got.
  if (mode != 0) return Json(rows);
  return Json({{C::kPage, std::max(offset, 0) / 10}, {C::kEntries, std::move(rows)}});
}

ScriptedReply ChallengeFixture::Level(const RecordedRequest& request) const {
  const std::vector<int64_t> ids = Numbers(request.path, "/levels/");
  if (ids.size() != 1 || !IsChallenge(ids[0]) || !request.path.ends_with("/summary")) {
    return NotFound();
  }
  return Json({{C::kSummaryCounts[0], 120.0},
               {C::kSummaryCounts[1], 80.4},
               {C::kSummaryCounts[2], 9.6},
               {C::kSummaryDetail, 99000},
               {C::kSummaryTotal, 150}});
}

void ChallengeFixture::Install() {
  // The handlers keep a pointer to this fixture, so it must outlive their use by the server.
  server_.SetHandler("GET", std::string(P::kDPath),
                     [this](const RecordedRequest&) { return Current(); });
  server_.SetHandler("POST", std::string(P::kChallengePagePath),
                     [this](const RecordedRequest& r) { return Page(r); });
  server_.SetPrefixHandler("/e/", [this](const RecordedRequest& r) { return OwnResult(r); });
  server_.SetPrefixHandler("/f/", [this](const RecordedRequest& r) { return Definition(r); });
  server_.SetPrefixHandler("/pair/", [this](const RecordedRequest& r) { return Replay(r); });
  server_.SetPrefixHandler("/stores/", [this](const RecordedRequest& r) { return Store(r); });
  server_.SetPrefixHandler("/levels/", [this](const RecordedRequest& r) { return Level(r); });
  // A level's results: the user-resource path with segment B and the second id 3.
  for (int32_t id = 1; id <= kChallengeCount; ++id) {
    const std::string path =
        std::string(P::kUserPath) + std::to_string(id) + std::string(P::kUserSegmentB) + "/3";
    server_.SetHandler("GET", path, [this, id](const RecordedRequest&) {
      nlohmann::json results = nlohmann::json::array();
      for (int32_t i = 0; i < 5; ++i) {
        const int64_t start = kFirstStartUnix + i * kDay;
        // Level 25 gets result ids 250 to 254. The fifth key is tested first because 4 is even and
        // would otherwise be gold.
        results.push_back({{C::kId, id * 10 + i},
                           {C::kKey, i == 4       ? "unknown"
                                     : i % 2 == 0 ? "gold"
                                                  : "silver"},
                           {C::kStart, TicksOfUnix(start)},
                           {C::kEnd, TicksOfUnix(start + (i % 2 == 0 ? 24 : 25) * kHour)},
                           {C::kMoney, 70000 - i * 1000},
                           {C::kValue, 10 - i}});
      }
      return Json({{C::kResults, std::move(results)}});
    });
  }
}

}  // namespace testing_support
