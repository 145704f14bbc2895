#include "testing/online_service_server/online_campaign_script.h"

#include <cctype>

#include "frontend/app/online_service_protocol.h"

namespace testing_support {
namespace {

using P = frontend::OnlineServiceProtocol;
using C = frontend::OnlineServiceProtocol::Campaign;

// The base paths of the slot: kPrefix + generation.
constexpr std::string_view kPrefix = "/oc";
// The online service's second base URL in tests: the server's + kSecondBase.
constexpr std::string_view kSecondBase = "/b";

ScriptedReply Json(const nlohmann::json& value) { return ScriptedReply::Status(200, value.dump()); }
ScriptedReply NotFound() { return ScriptedReply::Status(404, R"({"error":"not_found"})"); }

// The path's segments ("/a/b" -> {"a", "b"}).
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t end = path.find('/', i);
    out.push_back(path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return out;
}

}  // namespace

OnlineCampaignScript::OnlineCampaignScript(OnlineServiceServer& server, int32_t slot)
    : server_(server), slot_(slot) {
  state_ = {{P::CampaignJson::kId, slot},
            {P::CampaignJson::kRound, 1},
            {P::CampaignJson::kMembers, nlohmann::json::array()}};
  levelState_ = {{P::CampaignJson::kMembers, nlohmann::json::array()}};
  slotEntry_ = nlohmann::json::object();
}

std::string OnlineCampaignScript::BasePath() const {
  std::lock_guard lock(mutex_);
  return server_.BaseUrl() + std::string(kPrefix) + std::to_string(generation_);
}

nlohmann::json OnlineCampaignScript::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}
void OnlineCampaignScript::SetState(nlohmann::json state) {
  std::lock_guard lock(mutex_);
  state_ = std::move(state);
}
nlohmann::json OnlineCampaignScript::LevelState() const {
  std::lock_guard lock(mutex_);
  return levelState_;
}
void OnlineCampaignScript::SetLevelState(nlohmann::json state) {
  std::lock_guard lock(mutex_);
  levelState_ = std::move(state);
}
void OnlineCampaignScript::AddLevelRecord(nlohmann::json record) {
  std::lock_guard lock(mutex_);
  const int32_t level = record.value(std::string(P::CampaignJson::kLevelNumber), 0);
  levelRecords_[level] = std::move(record);
}
void OnlineCampaignScript::SetLevelEntry(nlohmann::json entry) {
  std::lock_guard lock(mutex_);
  levelEntry_ = std::move(entry);
}
void OnlineCampaignScript::SetSlotEntry(nlohmann::json entry) {
  std::lock_guard lock(mutex_);
  slotEntry_ = std::move(entry);
  slotEntry_[P::CampaignJson::kId] = slot_;
}
void OnlineCampaignScript::SetServiceFile(const std::string& name, int32_t version,
                                          std::string text) {
  {
    std::lock_guard lock(mutex_);
    serviceFiles_[{name, version}] = text;
  }
  server_.SetReply("GET",
                   std::string(kSecondBase) + P::FormatPath(P::kByTextAndIdPath, name, version),
                   Json({{P::Json::kText, text}}));
}
void OnlineCampaignScript::SetCampaignFile(const std::string& name, int32_t version,
                                           std::string text) {
  std::lock_guard lock(mutex_);
  campaignFiles_[{name, version}] = std::move(text);
}
void OnlineCampaignScript::MoveBasePath(int32_t count) {
  std::lock_guard lock(mutex_);
  pendingMoves_ = count;
}
void OnlineCampaignScript::SetPostReply(ScriptedReply reply) {
  std::lock_guard lock(mutex_);
  postReply_ = std::move(reply);
}

void OnlineCampaignScript::Install() {
  server_.SetPrefixHandler(std::string(kPrefix),
                           [this](const RecordedRequest& request) { return Answer(request); });
  server_.SetHandler(
      "GET", std::string(kSecondBase) + std::string(P::kByIdQuietPrefix) + std::to_string(slot_),
      [this](const RecordedRequest&) {
        return Json({{P::Json::kSlotDefinition, BasePath()}});
      });
  // The members' profile items (OnlineDataCache::GetById): none chosen.
  server_.SetReply("GET", std::string(P::kRequestWithIntParamPath), Json(nlohmann::json::array()));
  server_.SetHandler("GET", std::string(kSecondBase) + std::string(P::kListCPath),
                     [this](const RecordedRequest&) {
                       std::lock_guard lock(mutex_);
                       return Json(nlohmann::json::array({slotEntry_}));
                     });
}

std::string OnlineCampaignScript::Relative(const std::string& path) const {
  if (path.rfind(kPrefix, 0) != 0) return {};
  std::size_t i = kPrefix.size();
  if (i >= path.size() || !std::isdigit(static_cast<unsigned char>(path[i]))) return {};
  while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i]))) ++i;
  return path.substr(i);
}

bool OnlineCampaignScript::Matches(std::string_view format, std::string_view path, int32_t slot) {
  // The versioned files' path holds no slot.
  const std::string filled =
      format == C::kByTextAndIdPath ? std::string(format) : P::FormatPath(format, slot);
  const auto want = Segments(filled);
  const auto got = Segments(path);
  if (want.size() != got.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != "{}" && want[i] != got[i]) return false;
  }
  return true;
}

ScriptedReply OnlineCampaignScript::Answer(const RecordedRequest& request) {
  const std::string rel = Relative(request.path);
  std::lock_guard lock(mutex_);
  if (pendingMoves_ > 0) {
    --pendingMoves_;
    ++generation_;
    return ScriptedReply::Status(491, "{}");
  }
  if (request.method == "POST") return postReply_;
  if (Matches(C::kLevelStatePath, rel, slot_)) return Json(levelState_);
  if (Matches(C::kStatePath, rel, slot_)) return Json(state_);
  if (Matches(C::kLevelEntryPath, rel, slot_)) {
    return levelEntry_.is_null() ? NotFound() : Json(levelEntry_);
  }
  if (Matches(C::kLevelRecordPath, rel, slot_)) {
    const auto segments = Segments(rel);
    const std::string level(segments.back());
    const auto it = levelRecords_.find(std::atoi(level.c_str()));
    return it == levelRecords_.end() ? NotFound() : Json(it->second);
  }
  if (Matches(C::kByTextAndIdPath, rel, slot_)) {
    const auto segments = Segments(rel);
    const std::string name(segments[segments.size() - 2]);
    const int32_t version = std::atoi(std::string(segments.back()).c_str());
    const auto it = campaignFiles_.find({name, version});
    return it == campaignFiles_.end() ? NotFound() : Json({{P::Json::kText, it->second}});
  }
  return NotFound();
}

std::vector<RecordedRequest> OnlineCampaignScript::Requests(std::string_view pathFormat) const {
  std::vector<RecordedRequest> out;
  for (RecordedRequest& r : server_.Requests()) {
    const std::string rel = Relative(r.path);
    if (!rel.empty() && Matches(pathFormat, rel, slot_)) out.push_back(std::move(r));
  }
  return out;
}

std::vector<RecordedRequest> OnlineCampaignScript::Posts(std::string_view pathFormat) const {
  std::vector<RecordedRequest> out;
  for (RecordedRequest& r : Requests(pathFormat)) {
    if (r.method == "POST") out.push_back(std::move(r));
  }
  return out;
}

}  // namespace testing_support
