#pragma once

// CampaignManager: the client of one online campaign game, shared with other users through the
// game's online service. One engine component for the life of the process (BehaviourSingleton).
// It opens a slot, loads the slot's saved game and the online state while the loading screen is
// up, rebuilds the running Campaign from that state, answers the campaign screen's questions
// about the fetched states, keeps a cache of user names, polls, and turns fetched states into
// what the player sees (outcomes, announcements) through the CampaignScreen seam. It is also the
// CampaignSession of the layers below (ManagerSession).
//
//   Ref<CampaignManager> manager = CampaignManager::Instance();
//   manager->StartGame(slot, basePath, selectedValue, names).Done();
//   manager->StartCampaignPolling();   // the screen of an online game
//   manager->CampaignRefreshDue().Subscribe([&] { manager->RefreshCampaign(campaign).Done(); });
//
// Requests: every request goes to base path + a path of OnlineServiceProtocol (formatted with the
// slot id and integer arguments) and starts with kAttempts attempts. A reply with status 491
// (the slot's base path moved) is retried after a 3-second real-time pause, once the new base
// path has been asked of the service (OnlineService::GetByIdQuiet); a new base path is taken only
// when it is https (http while HttpClient::PlainHttpAllowed) on the online service's own host.
// Any other failure rejects; in the menu scene it also reloads the menu on page 2. When the
// attempts are used up, or the failure is no request error, the promise rejects with it.
//
// Our rules beyond the service's own: server indices and positions are checked (a bad entry is
// skipped with a log line); members are matched by slot position, not by name; the queries over
// an empty list answer as documented at each; a failed start keeps the save folders.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_request_options.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/util/behaviour_singleton.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "simulation/model/recorded_command.h"

namespace simulation {
class Campaign;
struct CampaignLevelEntry;
}  // namespace simulation

namespace frontend {

class CampaignScreen;
struct SaveGame;

// The outcome of a round of an online campaign.
enum class OnlineRoundOutcome : int32_t {
  PlayerOut = 0,
  PlayerWon = 1,
  MemberFinished = 2,
  OtherWon = 3,
  EarlyDecision = 4,
};

// The level result posted after a finished level.
struct LevelResultUpload {
  int32_t LevelNumber = 0;
  std::string CommandLog;
  int32_t ResultFlag = 0;
  std::string ResultText;
  int32_t BuildNumber = 0;
  nlohmann::json ToJson() const;
};

class CampaignManager final : public BehaviourSingleton<CampaignManager> {
 public:
  ENGINE_COMPONENT(CampaignManager);

  using Json = nlohmann::json;
  using NameCache = std::map<int32_t, std::string>;

  static constexpr int32_t kAttempts = 5;
  static constexpr int64_t kMovedStatus = 491;
  static constexpr float kRetryPauseSeconds = 3.0f;
  static constexpr float kPollIntervalSeconds = 8.0f;
  static constexpr int32_t kNoMark = INT32_MIN;
  static constexpr int32_t kWinningShare = 50;
  // The page of the menu a failed request returns to.
  static constexpr int32_t kMenuPage = 2;
  // The error key of a level result the service has taken already: the level is done with.
  static constexpr std::string_view kResultTakenKey = "error.result_taken";

  // Makes the manager the CampaignSession of the layers below (the start-up sequence).
  static void InstallSession();

  // ---- Opening a slot ----
  // Stores the slot, loads its saved game, registers LoadSlotData with the loading screen and
  // either posts a finished level's result (then continues the campaign), resumes the level, or
  // continues the campaign. Rejects (logged) when a step throws; the save folders stay. A slot
  // other than the held one drops the held level records (they were that slot's).
  Promise<> StartGame(int32_t slot, std::string basePath, int32_t selectedValue, NameCache names);
  int32_t CurrentSlot() const { return slot_; }
  // Whether StartGame has opened a slot.
  bool IsSlotOpen() const { return slotOpen_; }
  void SetCurrentSlot(int32_t slot) { slot_ = slot; }
  // For what stands in for StartGame (a test's campaign held without its saved game).
  void SetSlotOpen(bool open) { slotOpen_ = open; }
  const std::string& BasePath() const { return basePath_; }
  void SetBasePath(std::string basePath) { basePath_ = std::move(basePath); }
  const std::string& RequestPrefix() const { return basePath_; }
  int32_t SelectedValue() const { return selectedValue_; }
  void SetSelectedValue(int32_t value) { selectedValue_ = value; }
  const NameCache& Names() const { return names_; }

  // The loading task: the slot entry's two cached files, the new running campaign, then the
  // level records, the campaign state and the member profiles, then ApplyLoadedState.
  Promise<> LoadSlotData();
  // Fetches the level state and every level record the running saved game lacks.
  Promise<> SyncLevelEntries();
  // Rebuilds the running campaign from the held campaign state; rejects without one.
  Promise<> ApplyLoadedState();
  // Copies the held campaign state into the campaign.
  void OnLevelFinished(simulation::Campaign& campaign);
  void UpdateOtherParticipants(simulation::Campaign& campaign);
  // The held state's final value as the campaign's value of its round (its final value on the
  // last level).
  void StoreRoundValue(simulation::Campaign& campaign) const;
  static Promise<> FetchMemberProfiles(const std::vector<int32_t>& userIds);

  // ---- Held states ----
  const std::optional<OnlineCampaignState>& CampaignState() const { return campaignState_; }
  const std::optional<OnlineLevelState>& LevelState() const { return levelState_; }
  // Members reordered: the player first, then by slot position.
  void StoreCampaignState(OnlineCampaignState state);
  void StoreLevelState(OnlineLevelState state);
  // The results of the online campaign's finished levels, in the order they arrived.
  const std::vector<OnlineLevelRecord>& LevelRecords() const { return levelRecords_; }
  std::vector<OnlineLevelRecord>& MutableLevelRecords() { return levelRecords_; }
  // The level members of the held level state (empty without one).
  const std::vector<OnlineLevelMember>& LevelMembers() const;
  // The signed-in user's id (OnlineService::UserId).
  static int32_t PlayerUserId();

  // ---- Queries ----
  // The player's record; null without the state or the record.
  const OnlineLevelMember* GetCurrentLevelRecord() const;
  const OnlineCampaignMember* GetCurrentCampaignRecord() const;
  // False without the player's level record.
  bool HasFinishedLevel() const;
  // Members without an exit round (0 without a state).
  int32_t GetCampaignState() const;
  // Some member other than the player holds more than 50.
  bool AnyCampaignMatches() const;
  bool IsLevelAboveThreshold() const;
  bool IsCampaignAvailable() const;
  // The level members still playing.
  std::vector<OnlineLevelMember> FindLevelRecord() const;
  // How many of them there are, without copying them (asked every frame).
  std::size_t PlayingMemberCount() const;
  // The player's round; when the player has finished, the highest round of those still playing
  // plus 1, or the player's round + 1 when nobody plays any more. 0 without the player's record.
  int32_t GetCurrentLevelNumber() const;
  bool IsLastLevel() const;
  // Over the members still playing: min(lowest C, min(lowest A, lowest B) - 1); 0 when nobody
  // plays any more.
  static int32_t GetOnlineRound(const std::vector<OnlineLevelMember>& members);
  // Over the members still playing: lowest A - 1; 0 when nobody plays any more.
  int32_t CountPlayedRounds() const;
  bool IsAvailableByPeriod() const;
  bool IsUnlockedByPeriod() const;
  static bool IsMemberAnnounced(int32_t slotPosition);

  // ---- Names ----
  // The cached name; else starts fetching it and answers "".
  std::string GetName(int32_t userId);
  std::string GetNameOf(const OnlineCampaignMember& member) { return GetName(member.UserId); }
  // The name to show: a computer member's localised name; else the cached name, or the member's
  // own until the cache has one (its fetch starts here).
  std::string DisplayName(const OnlineCampaignMember& member);
  bool HasName(int32_t userId) const { return names_.count(userId) != 0; }
  // Keeps a name the caller already has (a benchmark, or a list that came with names).
  void CacheName(int32_t userId, std::string name) { names_[userId] = std::move(name); }
  Promise<std::string> FetchName(int32_t userId);

  // ---- Polling ----
  void StartCampaignPolling();
  void StopCampaignPolling();
  void StartLevelStatePolling();
  void StopLevelStatePolling();
  bool IsCampaignPolling() const { return static_cast<bool>(campaignPoll_); }
  base::Event<>& CampaignRefreshDue() { return campaignRefreshDue_; }
  base::Event<>& LevelStateRefreshDue() { return levelStateRefreshDue_; }

  // ---- Outcomes and announcements ----
  // SyncLevelEntries, then announcements, the outcome, the other participants and the round.
  Promise<> RefreshCampaign(simulation::Campaign& campaign);
  // True when an outcome was decided and its display started.
  bool EvaluateRound(CampaignScreen* screen, const std::vector<OnlineLevelMember>& levelMembers,
                     const OnlineCampaignState& state);
  void AnnounceMemberEvents();
  void AnnounceCampaignEnd();
  // Per participant (campaign order): the entry index its last entry change touched, or -1.
  const std::vector<int32_t>& LastChangedEntries() const { return lastChangedEntries_; }

  // ---- Requests ----
  Promise<HttpResponse> CreateLevelResult(int32_t levelNumber,
                                          const std::vector<simulation::RecordedCommand>& commands,
                                          int32_t resultFlag, std::string resultText);
  Promise<OnlineLevelState> FetchLevelState();
  Promise<OnlineCampaignState> RequestById(int32_t campaignId);
  Promise<HttpResponse> PostUpgradePurchase(const std::string& upgradeKey);
  Promise<HttpResponse> PostLoanTake(int32_t units);
  Promise<HttpResponse> PostLoanRepay(int32_t units);
  Promise<HttpResponse> PostUnitSale();
  Promise<HttpResponse> PostRoundItemPurchase(int32_t itemId);
  Promise<HttpResponse> FetchSlotData();
  Promise<Json> FetchSlotDataWithArg(int32_t n);
  Promise<Json> FetchSlotList();
  static Promise<Json> FetchGlobalList();
  // The round's card game as the service holds it (CardGameJson's state record).
  Promise<Json> FetchCardGame();
  // A start entry of the round: (entry id, value, seat).
  struct StartEntry {
    int32_t EntryId = 0;
    int32_t Value = 0;
    int32_t Seat = 0;
  };
  Promise<Json> PostSlotRecord(const std::vector<StartEntry>& entries);
  // A resolved round's stage auction (kStageBidsPath). The record is the service's and does not
  // change once resolved: the manager keeps what arrived for the rest of the session (the saved
  // game does not carry it), so a second review of the round asks nothing.
  Promise<OnlineStageBidRound> FetchStageBids(int32_t round);
  // The kept record of the open slot's round, or null.
  const OnlineStageBidRound* StageBids(int32_t round) const;
  void KeepStageBids(OnlineStageBidRound record);
  // The player's level record stands at that round (after an accepted bid list); nothing
  // without the record.
  void SetCurrentLevelRound(int32_t round);
  // The service took the player's bid list of the open slot's round. The service's states do not
  // say so (the level record already stands at the round, and a round's bids are served only
  // once it is resolved), so the slot's saved game keeps it among its once-only keys
  // (kStageBidsSentKey and the round) and is saved at once: a restart does not offer the list
  // again. Only the latest round's key is kept. Without a running saved game nothing is noted.
  void NoteStageBidsSent(int32_t round);
  bool StageBidsSent(int32_t round) const;
  static constexpr std::string_view kStageBidsSentKey = "stage.bids_sent.";
  static std::string StageBidsSentKey(int32_t round);
  Promise<Json> FetchLevelEntry();
  static Promise<OnlineLevelRecord> FetchLevelEntryAt(int32_t slot, int32_t levelNumber);
  Promise<Json> FetchSlotEntries();
  Promise<Json> FetchSlotItem(int32_t n);
  Promise<Json> FetchSlotRecords();
  static Promise<Json> FetchById(int32_t id);
  static Promise<Json> FetchByIdAlt(int32_t id);
  static Promise<Json> FetchByTextAndId(const std::string& text, int32_t id);
  static Promise<Json> RequestWithParams(int32_t id, int32_t a, int32_t b);
  Promise<Json> FetchLevelTable(int32_t n);
  Promise<Json> FetchLevelTable(int32_t n, int32_t m);
  Promise<Json> FetchLevelTable(int32_t n, int32_t m, int32_t k);

  // ---- The fetch helpers and their shared error policy ----
  template <typename T>
  static Promise<T> FetchList(std::string path, Promise<T> target, int32_t attempts);
  template <typename T>
  static Promise<T> FetchListWithArgument(std::string path, Json body, Promise<T> target,
                                          int32_t attempts);
  template <typename T>
  static Promise<T> FetchWithOptions(HttpClient::Options options, Promise<T> target,
                                     int32_t attempts);
  // Sends into the target (a new promise when it is empty); a failure goes to the error policy,
  // whose retry sends again into the same target with one attempt less.
  template <typename T>
  static Promise<T> Retrying(std::function<Promise<T>()> send, Promise<T> target, int32_t attempts);
  // The error policy: reject(error) settles the caller's promise.
  static void HandleFetchError(std::exception_ptr error,
                               std::function<void(std::exception_ptr)> reject, int32_t attemptsLeft,
                               std::function<void()> retry);
  template <typename T>
  static void HandleFetchError(std::exception_ptr error, Promise<T> target, int32_t attemptsLeft,
                               std::function<void()> retry) {
    HandleFetchError(
        std::move(error), [target](std::exception_ptr e) { target.Reject(std::move(e)); },
        attemptsLeft, std::move(retry));
  }
  // Whether a base path the service reports may replace the held one.
  static bool IsAcceptableBasePath(std::string_view basePath);
  // The held base path (empty without a manager, while the application quits).
  static std::string CurrentBasePath();

 protected:
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator PollLoop(base::Event<>* due);
  void StartPolling(platform::engine::Coroutine& handle, base::Event<>& due,
                    std::string_view warning);
  void StopPolling(platform::engine::Coroutine& handle);
  void ShowOutcome(OnlineRoundOutcome kind, int32_t b, std::optional<OnlineCampaignMember> chosen,
                   std::optional<OnlineCampaignMember> second);
  // The rounds the members have played so far: CountPlayedRounds on the last level, else
  // GetOnlineRound of the level members.
  int32_t RoundsSoFar() const;
  // The campaign state's round becomes the player's own level record's, when both are held.
  void TakeOwnLevelRound();
  // True when the failure still ends the level well (the service had taken the result).
  bool ResultFailure(std::exception_ptr error);

  // Moved once the outcome of that mark has been shown: a failed re-request leaves it, so the
  // next poll acts on the outcome again.
  int32_t lastEvaluatedMark_ = kNoMark;
  // The mark whose outcome is being fetched for its display: it acts once meanwhile.
  int32_t evaluatingMark_ = kNoMark;
  int32_t highestAnnouncedMark_ = kNoMark;
  std::optional<OnlineCampaignState> campaignState_;
  std::optional<OnlineLevelState> levelState_;
  std::vector<OnlineLevelRecord> levelRecords_;
  std::vector<int32_t> lastChangedEntries_;
  // By slot and round.
  std::map<std::pair<int32_t, int32_t>, OnlineStageBidRound> stageBids_;
  base::Event<> campaignRefreshDue_;
  base::Event<> levelStateRefreshDue_;
  int32_t slot_ = 0;
  std::string basePath_;
  NameCache names_;
  int32_t selectedValue_ = 0;
  platform::engine::Coroutine campaignPoll_;
  platform::engine::Coroutine levelStatePoll_;
  bool endAnnounced_ = false;
  bool slotOpen_ = false;
};

// ---- Fetch helpers ----

template <typename T>
Promise<T> CampaignManager::Retrying(std::function<Promise<T>()> send, Promise<T> target,
                                     int32_t attempts) {
  if (!target) target = Promise<T>();
  send().Then([target](const T& value) { target.Resolve(value); },
              [send, target, attempts](std::exception_ptr error) {
                HandleFetchError(std::move(error), target, attempts, [send, target, attempts] {
                  Retrying<T>(send, target, attempts - 1);
                });
              });
  return target;
}

template <typename T>
Promise<T> CampaignManager::FetchList(std::string path, Promise<T> target, int32_t attempts) {
  return Retrying<T>([path] { return HttpClient::GetUrl<T>(CurrentBasePath() + path); },
                     std::move(target), attempts);
}

template <typename T>
Promise<T> CampaignManager::FetchListWithArgument(std::string path, Json body, Promise<T> target,
                                                  int32_t attempts) {
  return Retrying<T>(
      [path, body] { return HttpClient::PostBody<T>(CurrentBasePath() + path, body); },
      std::move(target), attempts);
}

template <typename T>
Promise<T> CampaignManager::FetchWithOptions(HttpClient::Options options, Promise<T> target,
                                             int32_t attempts) {
  return Retrying<T>(
      [options] {
        // The options keep their relative address, so that each retry prefixes it afresh.
        const std::string relative = options->Uri.value_or(std::string());
        options->Uri = CurrentBasePath() + relative;
        Promise<T> sent = HttpClient::Get<T>(options);
        options->Uri = relative;
        return sent;
      },
      std::move(target), attempts);
}

}  // namespace frontend
