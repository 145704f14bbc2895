#pragma once

// OnlineCampaignController: answers the campaign screen's requests while the player is in an
// online campaign game, and reacts to the screen's lifecycle and to the campaign manager's
// polls. Every request goes to the online service through the campaign manager; its effect on
// the running campaign is applied only once the service accepted it, so the campaign never
// shows money or loans the service does not have. A refused request answers false through its
// completion; a network failure also shows the shared connection-error popup. Requests an
// online campaign does not support (timed offers, item sales, round offers) answer false at
// once. The round's card game is the service's: the controller is the screen's card-game
// provider while it lives.
//
//   controller = std::make_unique<OnlineCampaignController>(campaign, screen);  // in Start
//   controller.reset();   // in OnDestroy: every subscription goes, late replies are dropped
//
// The two polls are single-flight: a tick while its request is pending does nothing. Main
// thread only; it lives as long as the screen that made it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/util/promise.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

class CampaignUI;
class CampaignManager;
class CardGamePanel;
class ICardGame;
struct OnlineCampaignMember;
struct ItemRequest;
struct ScreenEventArgs;
struct ScreenRequest;
struct UnitsRequest;

class OnlineCampaignController {
 public:
  // Texts.
  static constexpr const char* kOneRivalKey = "campaign.online.majority.rival";
  static constexpr const char* kSelfKey = "campaign.online.majority.self";
  static constexpr const char* kTwoRivalsKey = "campaign.online.majority.rivals";
  static constexpr const char* kSelfAndRivalKey = "campaign.online.majority.self_and_rival";
  static constexpr const char* kNameValue = "name";
  static constexpr const char* kFirstNameValue = "first";
  static constexpr const char* kSecondNameValue = "second";
  // Notice k is this prefix and k (k = 0, 1, 2).
  static constexpr const char* kStageNoticeKeyPrefix = "campaign.online.stage_notice.";
  static constexpr const char* kRoundTitleKey = "campaign.online.round.title";
  static constexpr const char* kRoundTextKey = "campaign.online.round.text";
  // Now and then, in some languages, the round message has its other wording and the hub
  // shows its decoration: the text key gets this suffix.
  static constexpr const char* kRareRoundSuffix = ".rare";
  static constexpr float kRareRoundChance = 0.001f;
  static constexpr const char* kRareRoundLanguages[4] = {"en", "de", "nl", "pl"};
  static constexpr const char* kLevelInfoTitleKey = "campaign.online.level_info.title";
  static constexpr const char* kLevelInfoTextKey = "campaign.online.level_info.text";
  static constexpr const char* kRoundEntryCondition = "online.round";
  static constexpr const char* kLevelInfoEntryCondition = "online.level_info";
  static constexpr const char* kLastRoundEvent = "campaign_online_last_round";
  static constexpr const char* kLastRoundParameter = "rounds";
  // The hub's entry ids of the round message and the level-info prompt.
  static constexpr int32_t kRoundEntryId = 3;
  static constexpr int32_t kLevelInfoEntryId = 4;
  // The activity code reported to the platform.
  static constexpr int32_t kOnlineActivity = 7;

  OnlineCampaignController(std::shared_ptr<simulation::Campaign> campaign, CampaignUI& screen);
  ~OnlineCampaignController();
  OnlineCampaignController(const OnlineCampaignController&) = delete;
  OnlineCampaignController& operator=(const OnlineCampaignController&) = delete;

  // Drops every subscription and every reply still to come (the destructor does it too).
  void Unsubscribe();

  // ---- Requests (each also reachable through the screen's events) ----
  void TakeLoan(const UnitsRequest& request);
  // Repays at most the loans held; nothing to repay (or not the money for it) answers false.
  void RepayLoan(const UnitsRequest& request);
  void SellUnit(const ScreenRequest& request);
  void BuyRoundItem(const ItemRequest& request);
  void BuyUpgrade(const ItemRequest& request);
  // Fetches the slot's level entry and starts it.
  void StartLevel();
  // The screen's card-game provider: the round's game as the service holds it, bound to the
  // panel once it arrives; its guesses go to the service.
  void ProvideCardGame(CardGamePanel& panel, std::function<void(std::shared_ptr<ICardGame>)> bind);

  // ---- Polls ----
  void OnRefreshTick();
  void OnLevelStateTick();
  bool IsRefreshPending() const { return refreshPending_; }
  bool IsLevelStatePending() const { return levelStatePending_; }

  // ---- Screen steps ----
  void OnScreenStarted();
  void OnScreenStateChanged();
  void OnRoundReset();
  // Warns once per level-record round that some member can pass 50 this round.
  void CheckMajorityWarning();
  // After a played level, at most once: the notice of a stage boundary the round stands on.
  void ShowStageNotices();
  void ReportToPlatform();
  int32_t LastWarnedRound() const { return lastWarnedRound_; }

  // The draw in [0, 1) against kRareRoundChance (the engine's random generator unless set).
  static std::function<float()>& RareRoundRoll();
  // Whether the round message takes its rare wording in this language and for this draw.
  static bool IsRareRound(const std::string& languageName, float roll);

  // The name of a member as the screen shows it, escaped for rich text.
  static std::string DisplayName(CampaignManager& manager, const OnlineCampaignMember& member);

 private:
  void Subscribe();
  void HookRoundMessage();
  void HookLevelInfoPrompt();
  // The request's reply: on acceptance `apply` (its result answers the completion), else false;
  // a network failure shows the connection-error popup, any other is passed on (logged).
  void Answer(Promise<> reply, std::function<bool()> apply, std::function<void(bool)> done,
              const char* what);

  std::shared_ptr<simulation::Campaign> campaign_;
  CampaignUI& screen_;
  // Replies and callbacks hold it weakly: after Unsubscribe they do nothing.
  std::shared_ptr<OnlineCampaignController*> alive_;
  bool refreshPending_ = false;
  bool levelStatePending_ = false;
  int32_t lastWarnedRound_ = 0;
  std::vector<base::Subscription> subscriptions_;
};

}  // namespace frontend
