// CampaignManager: the requests and their error policy, the held states and their queries, the
// name cache and the polling. Opening a slot and rebuilding the campaign are in
// campaign_manager_load.cpp, outcomes and announcements in campaign_manager_outcome.cpp.

#include "frontend/app/campaign_manager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "frontend/app/build_config.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/retrying_post.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/wait_cache.h"
#include "frontend/util/wait_timer.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/model/binary_record_io.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::Ref;
using P = OnlineServiceProtocol;
using C = OnlineServiceProtocol::Campaign;
using J = OnlineServiceProtocol::CampaignJson;

// Sends the requests of one campaign slot and holds the latest replies for the screens to query.
// Requests leave through RetryingPost or through the header's fetch templates, whose failures
// arrive in HandleFetchError; it may replace the base path and send again into the same promise.
// Replies stored by StoreCampaignState and StoreLevelState are what the member queries read, so
// these describe the last fetch and give neutral answers before the first. The polling loops fetch
// nothing themselves: they raise events, and the subscribers do the refreshing.
constexpr std::string_view kMovedLine = "CampaignManager: the slot's base path moved; asking again";
constexpr std::string_view kRefusedBasePathLine =
    "CampaignManager: refused a base path outside the online service's host";
constexpr std::string_view kCampaignPollWarning =
    "CampaignManager: the campaign polling runs already";
constexpr std::string_view kLevelStatePollWarning =
    "CampaignManager: the level-state polling runs already";

// Static lifetime lets LevelMembers return a reference even when no level state is held.
const std::vector<OnlineLevelMember> kNoLevelMembers;

bool Playing(const OnlineLevelMember& m) { return m.FinishedCount < 1; }

// The scheme and host of a URL ("https://host:port"), lower-cased scheme; empty when none.
std::string OriginOf(std::string_view url) {
  const std::optional<std::string> origin = HttpClient::OriginOf(url);
  return origin ? *origin : std::string();
}

}  // namespace

nlohmann::json LevelResultUpload::ToJson() const {
  nlohmann::json j;
  j[J::kLevelNumber] = LevelNumber;
  j[J::kCommands] = CommandLog;
  j[J::kResultFlag] = ResultFlag;
  j[J::kResultText] = ResultText;
  j[J::kBuildNumber] = BuildNumber;
  return j;
}

// ---- Error policy ----

std::string CampaignManager::CurrentBasePath() {
  // Quitting is tested before the singleton is asked for. With an empty answer the fetch templates
  // send the bare relative path.
  if (IsQuitting()) return {};
  const Ref<CampaignManager> manager = Instance();
  return manager ? manager->basePath_ : std::string();
}

// Accepts a path only if its whole origin equals that of one of the two configured addresses. The
// part after the host is free, but the same host under another scheme or port is refused.
bool CampaignManager::IsAcceptableBasePath(std::string_view basePath) {
  if (!OnlineService::IsValidServerUrl(basePath)) return false;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Whatever does not begin exactly so falls under the plain-http rule.
  const bool https = basePath.rfind("https://", 0) == 0;
  if (!https && !HttpClient::PlainHttpAllowed()) return false;
  const std::string origin = OriginOf(basePath);
  // OriginOf answers an empty string for an address it can't split. Without this check such a path
  // would equal a configured address that can't be split either.
  if (origin.empty()) return false;
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return false;
  for (const std::string* configured : {&service->BaseUrl, &service->SecondBaseUrl}) {
    if (!configured->empty() && OriginOf(*configured) == origin) return true;
  }
  return false;
}

// Ends in either a rejection or one retry. Retrying lowers attemptsLeft by one per send, so with
// kAttempts at 5 a path that keeps moving is sent with 5, 4, 3, 2, 1 and 0 left: six sends, five
// of them retries. The failure at 0 rejects.
void CampaignManager::HandleFetchError(std::exception_ptr error,
                                       std::function<void(std::exception_ptr)> reject,
                                       int32_t attemptsLeft, std::function<void()> retry) {
  // What the policy needs of a request failure, copied inside the handler: the object caught
  // may be a copy that dies with the catch block.
  bool isRequest = false;
  bool moved = false;
  // An exception_ptr shows its type only when rethrown. The catch-all leaves both flags false and
  // loses nothing, because the error is still held and goes to reject below.
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    isRequest = true;
    moved = e.IsHttpError && e.StatusCode == kMovedStatus;
  } catch (...) {
  }
  // Used up, or no request failure: the caller's promise still ends, rejected with it.
  if (attemptsLeft <= 0 || !isRequest) {
    // This calls reject directly and not the failed handler below, so used-up attempts and
    // non-request errors never reload the menu.
    reject(std::move(error));
    return;
  }
  // The scene rule: a failure in the menu reloads the menu on its page.
  const auto failed = [reject](std::exception_ptr e) {
    // The caller's promise is settled before the menu reloads. The active scene is read at the
    // moment of failure, which after the retry pause may differ from the scene the request started
    // in.
    reject(std::move(e));
    if (platform::engine::SceneManager::GetActiveScene().name() == SceneLoader::kMenuScene) {
      SceneLoader::ReturnToMenu(kMenuPage);
    }
  };
  if (!moved) {
    failed(std::move(error));
    return;
  }
  Debug::Log(kMovedLine);
  PromiseTimer::Create()
      ->WaitFor(kRetryPauseSeconds)
      .Then([failed, retry] {
        const Ref<OnlineService> service = OnlineService::Instance();
        const Ref<CampaignManager> manager = Instance();
        // Service and manager are looked up again after the pause because either may have gone in
        // those seconds. Nothing here captures the manager, and the promise still ends with a
        // rejection.
        if (!service || !manager) {
          failed(std::make_exception_ptr(std::runtime_error("CampaignManager: no service")));
          return;
        }
        service->GetByIdQuiet(manager->CurrentSlot())
            .Then([retry](const nlohmann::json& reply) {
              const Ref<CampaignManager> current = Instance();
              // A reply that is no object maps straight to end(), so an array or plain value takes
              // the same path as a missing key.
              const auto it =
                  reply.is_object() ? reply.find(P::Json::kSlotDefinition) : reply.end();
              if (it == reply.end() || !it->is_string()) {
                // Throwing inside this handler leads to the Catch below, which passes the error to
                // failed; that is how a bad reply still settles the caller's promise.
                throw std::runtime_error("CampaignManager: the slot reply holds no base path");
              }
              const std::string basePath = it->get<std::string>();
              if (!IsAcceptableBasePath(basePath)) {
                Debug::LogWarning(kRefusedBasePathLine);
                throw std::runtime_error(std::string(kRefusedBasePathLine));
              }
              // The new path must be stored before retry runs, because each send reads
              // CurrentBasePath at the moment it goes out. The other way round, the retry would
              // hit the old address again.
              if (current) current->SetBasePath(basePath);
              retry();
            })
            .Catch([failed](const std::exception_ptr& e) { failed(e); })
            .Done();
      })
      .Done();
}

// ---- Requests ----

Promise<HttpResponse> CampaignManager::CreateLevelResult(
    int32_t levelNumber, const std::vector<simulation::RecordedCommand>& commands,
    int32_t resultFlag, std::string resultText) {
  LevelResultUpload upload;
  upload.LevelNumber = levelNumber;
  // The commands travel as one encoded string and not as a JSON list, so the encoder's format is
  // part of what the service receives.
  upload.CommandLog = simulation::BinaryRecordIO::EncodeCommandLog(commands);
  upload.ResultFlag = resultFlag;
  upload.ResultText = std::move(resultText);
  upload.BuildNumber = BuildConfig::BuildNumber();
  return RetryingPost::Send(P::FormatPath(C::kLevelResultPath, slot_), upload.ToJson(), nullptr,
                            kAttempts);
}

Promise<OnlineLevelState> CampaignManager::FetchLevelState() {
  HttpClient::Options options = std::make_shared<HttpRequestOptions>();
  options->Uri = P::FormatPath(C::kLevelStatePath, slot_);
  options->BlocksInput = false;
  // The address stays relative here, since FetchWithOptions puts the current base path in front
  // for each attempt. The state is stored before the caller's own handlers run, so they can
  // already use the queries.
  return FetchWithOptions<OnlineLevelState>(options, nullptr, kAttempts)
      .ThenConvert([](const OnlineLevelState& state) {
        if (const Ref<CampaignManager> manager = Instance()) manager->StoreLevelState(state);
        return state;
      });
}

// The reply replaces the held campaign state whatever id was asked for, as the state is not kept
// per id. Ask only for the campaign whose state the queries should describe.
Promise<OnlineCampaignState> CampaignManager::RequestById(int32_t campaignId) {
  HttpClient::Options options = std::make_shared<HttpRequestOptions>();
  options->Uri = P::FormatPath(C::kStatePath, campaignId);
  options->BlocksInput = false;
  return FetchWithOptions<OnlineCampaignState>(options, nullptr, kAttempts)
      .ThenConvert([](const OnlineCampaignState& state) {
        const Ref<CampaignManager> manager = Instance();
        if (!manager) return state;
        manager->StoreCampaignState(state);
        // Hands on the stored copy and not the reply, because storing reorders the members: with
        // user 7 signed in, members 3, 7, 9 reach the caller with 7 first. Without a manager the
        // caller gets the service's order.
        return *manager->campaignState_;
      });
}

// Like the loan, sale and item posts below, this leaves the held states alone. The effect of a
// purchase shows in the queries only after the next state fetch.
Promise<HttpResponse> CampaignManager::PostUpgradePurchase(const std::string& upgradeKey) {
  return RetryingPost::Send(P::FormatPath(C::kUpgradePath, slot_), Json(upgradeKey), nullptr,
                            kAttempts);
}
// The amount goes into the path next to the slot; the body carries nothing of it.
Promise<HttpResponse> CampaignManager::PostLoanTake(int32_t units) {
  return RetryingPost::Send(P::FormatPath(C::kLoanTakePath, slot_, units), Json(""), nullptr,
                            kAttempts);
}
Promise<HttpResponse> CampaignManager::PostLoanRepay(int32_t units) {
  return RetryingPost::Send(P::FormatPath(C::kLoanRepayPath, slot_, units), Json(""), nullptr,
                            kAttempts);
}
Promise<HttpResponse> CampaignManager::PostUnitSale() {
  return RetryingPost::Send(P::FormatPath(C::kUnitSalePath, slot_), Json(""), nullptr, kAttempts);
}
Promise<HttpResponse> CampaignManager::PostRoundItemPurchase(int32_t itemId) {
  return RetryingPost::Send(P::FormatPath(C::kRoundItemPath, slot_, itemId), Json(""), nullptr,
                            kAttempts);
}
Promise<HttpResponse> CampaignManager::FetchSlotData() {
  return RetryingPost::Send(P::FormatPath(C::kSlotDataPath, slot_), Json(""), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchSlotDataWithArg(int32_t n) {
  return FetchListWithArgument<Json>(P::FormatPath(C::kSlotDataWithArgPath, slot_), Json(n),
                                     nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchSlotList() {
  return FetchListWithArgument<Json>(P::FormatPath(C::kSlotListPath, slot_), Json(""), nullptr,
                                     kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchGlobalList() {
  return FetchListWithArgument<Json>(std::string(C::kGlobalListPath), Json(""), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchCardGame() {
  return FetchList<Json>(P::FormatPath(C::kCardGamePath, slot_), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::PostSlotRecord(const std::vector<StartEntry>& entries) {
  // Starting from an array makes an empty entry list go out as [], where a default-constructed
  // Json would be null.
  Json list = Json::array();
  for (const StartEntry& e : entries) {
    list.push_back({{J::kEntryId, e.EntryId}, {J::kValue, e.Value}, {J::kSeat, e.Seat}});
  }
  return FetchListWithArgument<Json>(P::FormatPath(C::kSlotRecordPath, slot_), std::move(list),
                                     nullptr, kAttempts);
}
Promise<OnlineStageBidRound> CampaignManager::FetchStageBids(int32_t round) {
  // A kept record is copied into a promise that is already resolved, so no request goes out.
  if (const OnlineStageBidRound* kept = StageBids(round)) {
    return Promise<OnlineStageBidRound>::Resolved(*kept);
  }
  // The handle tests false if the component has been destroyed by the time the reply arrives.
  const Ref<CampaignManager> self(this);
  Promise<OnlineStageBidRound> fetched = FetchList<OnlineStageBidRound>(
      P::FormatPath(C::kStageBidsPath, slot_, round), nullptr, kAttempts);
  // KeepStageBids files under the slot held at that time, so the slot asked for is remembered. If
  // the player moves from slot 4 to slot 9 meanwhile, the reply would otherwise be kept as slot
  // 9's record. The caller receives it in either case.
  const int32_t slot = slot_;
  return fetched.Then([self, slot, round](const OnlineStageBidRound& record) {
    // A record of another round (or one that came after the slot changed) is not kept.
    if (self && record.Round == round && self->slot_ == slot) self->KeepStageBids(record);
    return Promise<OnlineStageBidRound>::Resolved(record);
  });
}
// The pointer refers into the map. Adding other rounds leaves it valid, as map nodes do not move,
// but keeping the same slot and round again overwrites what it points to.
const OnlineStageBidRound* CampaignManager::StageBids(int32_t round) const {
  const auto kept = stageBids_.find({slot_, round});
  return kept == stageBids_.end() ? nullptr : &kept->second;
}
void CampaignManager::KeepStageBids(OnlineStageBidRound record) {
  const std::pair<int32_t, int32_t> key{slot_, record.Round};
  stageBids_.insert_or_assign(key, std::move(record));
}
// Round 3 gives "stage.bids_sent.3". The shared prefix is what lets NoteStageBidsSent find the
// keys of other rounds.
std::string CampaignManager::StageBidsSentKey(int32_t round) {
  return std::string(kStageBidsSentKey) + std::to_string(round);
}
// The list also holds keys of other kinds, so only those with the stage-bid prefix are dropped.
// Noting round 4 replaces "stage.bids_sent.3" and leaves the rest in place.
void CampaignManager::NoteStageBidsSent(int32_t round) {
  const std::shared_ptr<SaveGame>& save = GameSession::RunningSaveGame();
  if (!save) return;
  std::vector<std::string>& keys = save->stringListA;
  const std::string key = StageBidsSentKey(round);
  // A round noted before returns here, so repeating the call does not write the save again.
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
  // A list is due only in the current round: the keys of earlier rounds say nothing any more.
  std::erase_if(keys, [](const std::string& k) { return k.starts_with(kStageBidsSentKey); });
  keys.push_back(key);
  // The next save would upload it; this one only has to outlive a restart.
  SaveManager::SaveSlot(*save, slot_, false).Done();
}
// Only the key of exactly this round counts. Without a running saved game the answer is false, the
// same as for a list never sent.
bool CampaignManager::StageBidsSent(int32_t round) const {
  const std::shared_ptr<SaveGame>& save = GameSession::RunningSaveGame();
  if (!save) return false;
  const std::vector<std::string>& keys = save->stringListA;
  return std::find(keys.begin(), keys.end(), StageBidsSentKey(round)) != keys.end();
}
// Changes only the held copy, so that GetCurrentLevelNumber follows at once without a fetch. The
// next StoreLevelState replaces it with what the service says.
void CampaignManager::SetCurrentLevelRound(int32_t round) {
  if (!levelState_) return;
  const int32_t me = PlayerUserId();
  for (OnlineLevelMember& m : levelState_->Members) {
    if (m.UserId == me) {
      m.Round = round;
      return;
    }
  }
}
Promise<nlohmann::json> CampaignManager::FetchLevelEntry() {
  return FetchList<Json>(P::FormatPath(C::kLevelEntryPath, slot_), nullptr, kAttempts);
}
// The slot comes from the caller and may differ from the held one, but the base path is still the
// manager's current one.
Promise<OnlineLevelRecord> CampaignManager::FetchLevelEntryAt(int32_t slot, int32_t levelNumber) {
  return FetchList<OnlineLevelRecord>(P::FormatPath(C::kLevelRecordPath, slot, levelNumber),
                                      nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchSlotEntries() {
  return FetchList<Json>(P::FormatPath(C::kSlotEntriesPath, slot_), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchSlotItem(int32_t n) {
  return FetchList<Json>(P::FormatPath(C::kSlotItemPath, slot_, n), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchSlotRecords() {
  return FetchList<Json>(P::FormatPath(C::kSlotRecordsPath, slot_), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchById(int32_t id) {
  return FetchList<Json>(P::FormatPath(C::kByIdPath, id), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchByIdAlt(int32_t id) {
  return FetchList<Json>(P::FormatPath(C::kByIdAltPath, id), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchByTextAndId(const std::string& text, int32_t id) {
  // The text becomes part of the path, so it is escaped; a slash or question mark in it would
  // otherwise change the address.
  return FetchList<Json>(P::FormatPath(C::kByTextAndIdPath, HttpClient::EscapeParam(text), id),
                         nullptr, kAttempts);
}
// The two values go out crossed: b under the first parameter name and a under the second. A call
// with a = 1 and b = 2 sends 2 first, then 1, so keep the order when adding callers.
Promise<nlohmann::json> CampaignManager::RequestWithParams(int32_t id, int32_t a, int32_t b) {
  HttpClient::Options options = std::make_shared<HttpRequestOptions>();
  options->Uri = P::FormatPath(C::kWithParamsPath, id);
  options->Params().Set(std::string(C::kWithParamsFirstParam), std::to_string(b));
  options->Params().Set(std::string(C::kWithParamsSecondParam), std::to_string(a));
  return FetchWithOptions<Json>(options, nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchLevelTable(int32_t n) {
  return FetchList<Json>(P::FormatPath(C::kLevelTable1Path, slot_, n), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchLevelTable(int32_t n, int32_t m) {
  return FetchList<Json>(P::FormatPath(C::kLevelTable2Path, slot_, n, m), nullptr, kAttempts);
}
Promise<nlohmann::json> CampaignManager::FetchLevelTable(int32_t n, int32_t m, int32_t k) {
  return FetchList<Json>(P::FormatPath(C::kLevelTable3Path, slot_, n, m, k), nullptr, kAttempts);
}

// ---- Held states ----

void CampaignManager::StoreCampaignState(OnlineCampaignState state) {
  // The members are ordered once, for the user signed in at this moment. A later change of user
  // shows in the order only after the next store.
  OnlineCampaignState::OrderMembers(state.Members, PlayerUserId());
  // Replacing the state invalidates pointers handed out by GetCurrentCampaignRecord, so callers
  // must not hold one across a fetch.
  campaignState_ = std::move(state);
}

// Pointers from GetCurrentLevelRecord end here in the same way.
void CampaignManager::StoreLevelState(OnlineLevelState state) { levelState_ = std::move(state); }

const std::vector<OnlineLevelMember>& CampaignManager::LevelMembers() const {
  return levelState_ ? levelState_->Members : kNoLevelMembers;
}

// Answers 0 while quitting or without a service, so callers need no null check of their own.
int32_t CampaignManager::PlayerUserId() {
  if (OnlineService::IsQuitting()) return 0;
  const Ref<OnlineService> service = OnlineService::Instance();
  return service ? service->UserId() : 0;
}

// ---- Queries ----

const OnlineLevelMember* CampaignManager::GetCurrentLevelRecord() const {
  if (!levelState_) return nullptr;
  const int32_t me = PlayerUserId();
  for (const OnlineLevelMember& m : levelState_->Members) {
    if (m.UserId == me) return &m;
  }
  return nullptr;
}

const OnlineCampaignMember* CampaignManager::GetCurrentCampaignRecord() const {
  if (!campaignState_) return nullptr;
  const int32_t me = PlayerUserId();
  for (const OnlineCampaignMember& m : campaignState_->Members) {
    if (m.UserId == me) return &m;
  }
  return nullptr;
}

bool CampaignManager::HasFinishedLevel() const {
  const OnlineLevelMember* me = GetCurrentLevelRecord();
  return me != nullptr && me->FinishedCount > 0;
}

// The result is a count of members and not a state code: of three members with one exit round set,
// it answers 2. Only the presence of the exit round is tested, so an exit in round 0 counts as
// well.
int32_t CampaignManager::GetCampaignState() const {
  if (!campaignState_) return 0;
  return static_cast<int32_t>(
      std::count_if(campaignState_->Members.begin(), campaignState_->Members.end(),
                    [](const OnlineCampaignMember& m) { return !m.ExitRound.has_value(); }));
}

// The comparison is strict: a share of 50 does not match and 51 does. The player is left out here;
// IsLevelAboveThreshold looks at the player's own share.
bool CampaignManager::AnyCampaignMatches() const {
  if (!campaignState_) return false;
  const int32_t me = PlayerUserId();
  return std::any_of(
      campaignState_->Members.begin(), campaignState_->Members.end(),
      [me](const OnlineCampaignMember& m) { return m.UserId != me && m.Share > kWinningShare; });
}

bool CampaignManager::IsLevelAboveThreshold() const {
  const OnlineCampaignMember* me = GetCurrentCampaignRecord();
  if (me == nullptr) return false;
  if (me->Share > kWinningShare) return true;
  // Reached with a share of 50 or less. With a single member left without an exit round, the
  // answer then depends on whether the player has finished.
  if (GetCampaignState() == 1) return !HasFinishedLevel();
  return false;
}

bool CampaignManager::IsCampaignAvailable() const {
  return HasFinishedLevel() || AnyCampaignMatches();
}

std::vector<OnlineLevelMember> CampaignManager::FindLevelRecord() const {
  std::vector<OnlineLevelMember> out;
  for (const OnlineLevelMember& m : LevelMembers()) {
    if (Playing(m)) out.push_back(m);
  }
  return out;
}

std::size_t CampaignManager::PlayingMemberCount() const {
  const std::vector<OnlineLevelMember>& members = LevelMembers();
  return static_cast<std::size_t>(std::count_if(members.begin(), members.end(), Playing));
}

// A player still playing in round 4 gets 4. Once finished, with others playing in rounds 5 and 6,
// the answer is 7; with nobody playing it is 5.
int32_t CampaignManager::GetCurrentLevelNumber() const {
  const OnlineLevelMember* me = GetCurrentLevelRecord();
  if (me == nullptr) return 0;
  int32_t n = me->Round;
  if (me->FinishedCount >= 1) {
    // The flag is needed because the starting value of highest is no real round: without it, an
    // empty search would pass that minimum on as the base.
    bool any = false;
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (const OnlineLevelMember& m : LevelMembers()) {
      if (m.FinishedCount == 0) {
        any = true;
        highest = std::max(highest, m.Round);
      }
    }
    // Nobody plays any more: the player's round is over, so the next one.
    const int32_t base = any ? highest : me->Round;
    // At the largest int32_t the value stays as it is, since adding 1 would overflow.
    n = base < std::numeric_limits<int32_t>::max() ? base + 1 : base;
  }
  return n;
}

bool CampaignManager::IsLastLevel() const {
  const std::shared_ptr<const simulation::CampaignDefinition> definition =
      GameSession::CampaignDefinition();
  if (!definition) return false;
  // The last level lies one past the campaign's rounds: with a RoundCount of 10 this turns true at
  // level 11.
  return GetCurrentLevelNumber() >= definition->RoundCount() + 1;
}

// Finished members are skipped, so they do not hold the round back. Two playing members with A 5
// and 7, B 6 and 8, C 9 and 6 give min(6, 5 - 1) = 4; if the lowest C were 3, the answer would be
// 3.
int32_t CampaignManager::GetOnlineRound(const std::vector<OnlineLevelMember>& members) {
  bool any = false;
  int32_t lowestA = std::numeric_limits<int32_t>::max();
  int32_t lowestB = std::numeric_limits<int32_t>::max();
  int32_t lowestC = std::numeric_limits<int32_t>::max();
  for (const OnlineLevelMember& m : members) {
    if (!Playing(m)) continue;
    any = true;
    lowestA = std::min(lowestA, m.MarkA);
    lowestB = std::min(lowestB, m.MarkB);
    lowestC = std::min(lowestC, m.MarkC);
  }
  if (!any) return 0;
  const int32_t ab = std::min(lowestA, lowestB);
  // The smallest int32_t is kept as it is, because subtracting 1 from it would overflow.
  const int32_t abLess = ab > std::numeric_limits<int32_t>::min() ? ab - 1 : ab;
  return std::min(lowestC, abLess);
}

// Looks at MarkA alone. Playing members with A 5 and 7 give 4 even when a low B or C would make
// GetOnlineRound answer less.
int32_t CampaignManager::CountPlayedRounds() const {
  bool any = false;
  int32_t lowestA = std::numeric_limits<int32_t>::max();
  for (const OnlineLevelMember& m : LevelMembers()) {
    if (!Playing(m)) continue;
    any = true;
    lowestA = std::min(lowestA, m.MarkA);
  }
  if (!any) return 0;
  return lowestA > std::numeric_limits<int32_t>::min() ? lowestA - 1 : lowestA;
}

// On the last level only MarkA counts; before it, the B and C marks can hold the number back too.
int32_t CampaignManager::RoundsSoFar() const {
  return IsLastLevel() ? CountPlayedRounds() : GetOnlineRound(LevelMembers());
}

// Compares the player's mark in the held level state with the round of the running campaign, so
// both must be present. In round 6 a MarkA of 6 is enough and 5 is not. IsUnlockedByPeriod applies
// the same rule to MarkB.
bool CampaignManager::IsAvailableByPeriod() const {
  const OnlineLevelMember* me = GetCurrentLevelRecord();
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  return me != nullptr && campaign && me->MarkA >= campaign->Round;
}

bool CampaignManager::IsUnlockedByPeriod() const {
  const OnlineLevelMember* me = GetCurrentLevelRecord();
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  return me != nullptr && campaign && me->MarkB >= campaign->Round;
}

// The list holds slot positions, so a user id must not be passed here.
bool CampaignManager::IsMemberAnnounced(int32_t slotPosition) {
  const std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
  if (!progress) return false;
  return std::find(progress->IdListA.begin(), progress->IdListA.end(), slotPosition) !=
         progress->IdListA.end();
}

// ---- Names ----

std::string CampaignManager::GetName(int32_t userId) {
  const auto it = names_.find(userId);
  // An empty cached name counts as an answer too, so a user whose reply held no name is not asked
  // for again.
  if (it != names_.end()) return it->second;
  // The fetched name is not used here: FetchName puts it into the cache, where a later call finds
  // it.
  FetchName(userId).ThenOrReport();
  return {};
}

Promise<std::string> CampaignManager::FetchName(int32_t userId) {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service) {
    return Promise<std::string>::Rejected(
        std::make_exception_ptr(std::runtime_error("CampaignManager: no online service")));
  }
  // The handler captures the user id and not the manager, which it looks up again when the reply
  // comes. If the manager has gone, the caller still gets the name and only the caching is
  // skipped.
  return service->GetById(userId).ThenConvert([userId](const nlohmann::json& reply) {
    std::string name;
    if (reply.is_object()) {
      const auto it = reply.find(P::Json::kName);
      if (it != reply.end() && it->is_string()) name = it->get<std::string>();
    }
    // Runs for an empty name as well. A failed request never gets here, so that user stays
    // uncached and the next GetName tries again.
    if (const Ref<CampaignManager> manager = Instance()) manager->names_[userId] = name;
    return name;
  });
}

// ---- Polling ----

platform::engine::IEnumerator CampaignManager::PollLoop(base::Event<>* due) {
  // The loop has no end of its own and runs until StopPolling. It raises through a pointer, so the
  // event must outlive the coroutine.
  for (;;) {
    // The wait comes before the raise, so the first refresh is due 8 seconds after the start; a
    // screen that needs data at once must fetch it itself.
    co_await *WaitCache::ForSeconds(kPollIntervalSeconds);
    due->Raise();
  }
}

void CampaignManager::StartPolling(platform::engine::Coroutine& handle, base::Event<>& due,
                                   std::string_view warning) {
  // A second start keeps the running loop, so one event never has two loops raising it. A handle
  // whose coroutine has ended does not block a new start.
  if (handle && handle.isRunning()) {
    Debug::LogWarning(warning);
    return;
  }
  handle = StartCoroutine(PollLoop(&due));
}

void CampaignManager::StopPolling(platform::engine::Coroutine& handle) {
  if (handle) StopCoroutine(handle);
  // Clearing the handle makes IsCampaignPolling answer false, as it tests the handle alone. A
  // second stop then finds it empty and does nothing.
  handle = platform::engine::Coroutine();
}

void CampaignManager::StartCampaignPolling() {
  StartPolling(campaignPoll_, campaignRefreshDue_, kCampaignPollWarning);
}
void CampaignManager::StopCampaignPolling() { StopPolling(campaignPoll_); }
void CampaignManager::StartLevelStatePolling() {
  StartPolling(levelStatePoll_, levelStateRefreshDue_, kLevelStatePollWarning);
}
void CampaignManager::StopLevelStatePolling() { StopPolling(levelStatePoll_); }

// Both loops hold pointers to events that are members of this component, so they are stopped
// before those members go.
void CampaignManager::OnDestroy() {
  StopCampaignPolling();
  StopLevelStatePolling();
}

}  // namespace frontend
