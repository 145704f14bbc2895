/*
 * Carries out the player's actions on an online campaign's screen by asking the service first and
 * changing the local simulation::Campaign in the reply. The loan, sale and purchase handlers check
 * what they can locally, post through CampaignManager and give Answer two callbacks: one that
 * changes the campaign and the requester's completion. Screen events and manager ticks arrive
 * through the subscriptions the constructor sets up; replies come later, so they hold alive_
 * weakly and stop once Unsubscribe has reset it. OnScreenStarted also hangs two callbacks on the
 * hub panel, which add the next-round and level-info entries when the hub runs its clearCallbacks.
 * lastWarnedRound_ and LaunchState::LevelEnded keep the majority warning and the stage notice from
 * repeating as state changes come in.
 */
#include "frontend/campaign/online_campaign_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_level_records.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_screen_controller.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/card_game.h"
#include "frontend/campaign/card_game_panel.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/analytics.h"
#include "frontend/core/level_progress.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/save_profile.h"
#include "platform/engine/core/random.h"

namespace frontend {

namespace {

std::shared_ptr<spdlog::logger> ControllerLogger() {
  return base::GetLogger("OnlineCampaignController");
}

// Null while the application quits, so callers test the result. Callbacks that run later call this
// again instead of keeping the Ref from when the request was sent.
platform::engine::Ref<CampaignManager> Manager() {
  if (CampaignManager::IsQuitting()) return nullptr;
  return CampaignManager::Instance();
}

// An empty completion is allowed; calling an empty std::function would throw
// std::bad_function_call.
void Complete(const std::function<void(bool)>& done, bool result) {
  if (done) done(result);
}

// The index of the item in the definition's shop list: the id the service knows round items by.
int32_t ShopIndex(const simulation::Campaign& campaign, const simulation::ShopItem& item) {
  const auto& shop = campaign.Def().ShopItems;
  // The position is the id, so the order of ShopItems has to match the service's list. With two
  // items of the same Id the first one's index is returned.
  for (std::size_t i = 0; i < shop.size(); ++i) {
    if (shop[i].Id == item.Id) return static_cast<int32_t>(i);
  }
  // Callers treat a negative index as "not in the shop" and send no request.
  return -1;
}

}  // namespace

// alive_ must be set before Subscribe runs, because Subscribe copies it into the weak pointer that
// the card-game provider holds. Members are initialised in declaration order, so alive_ has to
// stay among them and not move behind the call.
OnlineCampaignController::OnlineCampaignController(std::shared_ptr<simulation::Campaign> campaign,
                                                   CampaignUI& screen)
    : campaign_(std::move(campaign)),
      screen_(screen),
      alive_(std::make_shared<OnlineCampaignController*>(this)) {
  Subscribe();
}

// Writes to the screen through Unsubscribe, so the screen must still exist when the controller is
// destroyed.
OnlineCampaignController::~OnlineCampaignController() { Unsubscribe(); }

void OnlineCampaignController::Unsubscribe() {
  subscriptions_.clear();
  // Expires the weak pointers held by pending replies and by the hub's callbacks. They are not in
  // subscriptions_, so clearing that list alone would leave them running against a destroyed
  // controller.
  alive_.reset();
  screen_.cardGameProvider = nullptr;
}

void OnlineCampaignController::ProvideCardGame(
    CardGamePanel& panel, std::function<void(std::shared_ptr<ICardGame>)> bind) {
  const auto manager = Manager();
  if (!manager) return;
  // The reply can come after the controller or the panel is gone: weak tells about the first,
  // target about the second. Size, prize and stake are read now, so the reply does not need the
  // panel for them.
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  const platform::engine::Ref<CardGamePanel> target(&panel);
  // A panel without a participant of its own plays for the campaign's player.
  simulation::Participant* player = panel.Player != nullptr ? panel.Player : &campaign_->Player();
  const int32_t size = panel.CardCount;
  const int32_t prize = panel.Prize;
  const int32_t stake = panel.Stake;
  // Higher and lower each have their own request; the reply brings the next card.
  const OnlineCardGame::Request guess = [](int32_t g) -> Promise<nlohmann::json> {
    if (g != CardGuess::Higher) return CampaignManager::FetchGlobalList();
    const auto current = Manager();
    if (!current) {
      // A guess has to yield a promise even without a manager, so the failure is handed over as a
      // rejection and takes the same path as a failed request.
      return Promise<nlohmann::json>::Rejected(
          std::make_exception_ptr(std::runtime_error("no online campaign")));
    }
    return current->FetchSlotList();
  };
  manager->FetchCardGame().Then(
      [weak, target, player, size, prize, stake, guess,
       bind = std::move(bind)](const nlohmann::json& state) {
        // The panel or the screen went meanwhile: the next opening asks again.
        if (weak.expired() || !target) return;
        std::shared_ptr<OnlineCardGame> game =
            OnlineCardGame::FromState(player, state, size, prize, stake, guess);
        // Without a readable state bind is not called, so the panel keeps the game it had before.
        if (!game) {
          ControllerLogger()->warn("the service's card game is no game");
          return;
        }
        bind(std::move(game));
      },
      [weak](std::exception_ptr error) {
        // ShowForException returns true when it has shown the error itself; the log is for the
        // errors it leaves.
        if (weak.expired() || ErrorPopups::ShowForException(error)) return;
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          ControllerLogger()->warn("the card game could not be fetched: {}", e.what());
        } catch (...) {
          ControllerLogger()->warn("the card game could not be fetched");
        }
      });
}

void OnlineCampaignController::Subscribe() {
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  // Builds a handler that logs and answers false. The inner lambda is generic, so one helper fits
  // events with different argument types as long as they have a Done member.
  const auto refuse = [](const char* what) {
    return [what](const auto& request) {
      ControllerLogger()->warn("{} are not offered in an online campaign", what);
      Complete(request.Done, false);
    };
  };
  // The provider is stored in the screen and not in subscriptions_, so it goes through the weak
  // pointer where the handlers below can capture this: those are dropped with their subscriptions
  // before the controller dies.
  screen_.cardGameProvider = [weak](CardGamePanel& panel,
                                    std::function<void(std::shared_ptr<ICardGame>)> bind) {
    if (const auto self = weak.lock()) (*self)->ProvideCardGame(panel, std::move(bind));
  };
  auto& s = subscriptions_;
  s.push_back(
      screen_.UpgradePurchaseRequested.Subscribe([this](const ItemRequest& r) { BuyUpgrade(r); }));
  s.push_back(screen_.TimedOfferRequested.Subscribe(refuse("timed offers")));
  // The service takes no offer purchases: the round's offers are shown, not sold.
  s.push_back(screen_.OfferPurchaseRequested.Subscribe(refuse("round offers")));
  s.push_back(screen_.ItemSaleRequested.Subscribe(refuse("item sales")));
  // The service trades no artifacts: the panel gets no offers, so it shows none to take.
  s.push_back(screen_.ArtifactOffersRequested.Subscribe([](const OfferListRequestArgs& r) {
    ControllerLogger()->warn("artifact offers are not offered in an online campaign");
    // An empty list is still an answer: the requester's callback runs and does not wait for offers
    // that will not come.
    if (r.Callback) r.Callback({});
  }));
  // Only logs, with no completion to answer, so the artifact buy and sell events can share it.
  const auto refuseTrade = [](const ArtifactTradeArgs&) {
    ControllerLogger()->warn("artifact trades are not offered in an online campaign");
  };
  s.push_back(screen_.ArtifactBuyRequested.Subscribe(refuseTrade));
  s.push_back(screen_.ArtifactSellRequested.Subscribe(refuseTrade));
  s.push_back(screen_.LoanTakeRequested.Subscribe([this](const UnitsRequest& r) { TakeLoan(r); }));
  s.push_back(
      screen_.LoanRepayRequested.Subscribe([this](const UnitsRequest& r) { RepayLoan(r); }));
  s.push_back(
      screen_.PurchaseRequested.Subscribe([this](const ItemRequest& r) { BuyRoundItem(r); }));
  // The event's number is ignored: which level starts is decided by the service's level entry,
  // fetched in StartLevel.
  s.push_back(screen_.LevelLaunchRequested.Subscribe([this](int32_t) { StartLevel(); }));
  s.push_back(screen_.UnitSaleRequested.Subscribe([this](const ScreenRequest& r) { SellUnit(r); }));
  s.push_back(screen_.RoundBegun.Subscribe([this](const ScreenEventArgs&) { ShowStageNotices(); }));
  s.push_back(screen_.RoundNewsShown.Subscribe([this](int32_t) { OnRoundReset(); }));
  s.push_back(
      screen_.StateChanged.Subscribe([this](const ScreenEventArgs&) { OnScreenStateChanged(); }));
  s.push_back(screen_.ScreenReady.Subscribe([this](const ScreenEventArgs&) { OnScreenStarted(); }));
  // Without a manager at construction the two polls are not subscribed, and this is not tried
  // again later. The screen's own events work regardless.
  if (const auto manager = Manager()) {
    s.push_back(manager->CampaignRefreshDue().Subscribe([this] { OnRefreshTick(); }));
    s.push_back(manager->LevelStateRefreshDue().Subscribe([this] { OnLevelStateTick(); }));
  }
}

// Common end of the loan, sale and purchase requests. `apply` runs in the reply, possibly many
// frames after the request, so it must own what it uses: callers capture the campaign's shared_ptr
// and copies of the request's values, not references. `what` is kept as a bare pointer and needs
// to be a string literal or live as long.
void OnlineCampaignController::Answer(Promise<> reply, std::function<bool()> apply,
                                      std::function<void(bool)> done, const char* what) {
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  reply.Then(
      [weak, apply, done] {
        // The screen went meanwhile: the next load brings the service's state.
        if (weak.expired()) return;
        // The requester gets apply's own result, so an accepted request can still answer false,
        // for example when TryBuyItem fails locally after the service agreed.
        Complete(done, apply());
      },
      [weak, done, what](std::exception_ptr error) {
        // Once the controller is gone the completion is not called at all, neither with true nor
        // with false, so nothing may depend on it to clean up.
        if (weak.expired()) return;
        // The requester is answered before the error is shown or logged, so it gets its false
        // whichever kind of error this was.
        Complete(done, false);
        if (ErrorPopups::ShowForException(error)) return;
        try {
          // Rethrowing is how the text is read out of an exception_ptr; the catch-all below covers
          // objects not derived from std::exception.
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          ControllerLogger()->warn("the service refused {}: {}", what, e.what());
        } catch (...) {
          ControllerLogger()->warn("the service refused {}", what);
        }
      });
}

void OnlineCampaignController::TakeLoan(const UnitsRequest& request) {
  const auto manager = Manager();
  // Zero or negative units are refused here without a request.
  if (!manager || request.Units <= 0) return Complete(request.Done, false);
  const int32_t units = request.Units;
  auto campaign = campaign_;
  Answer(
      manager->PostLoanTake(units).Then([](const HttpResponse&) {}),
      [campaign, units] { return CampaignScreenController::TakeLoan(*campaign, units); },
      request.Done, "a loan");
}

void OnlineCampaignController::RepayLoan(const UnitsRequest& request) {
  const auto manager = Manager();
  const simulation::Participant& player = campaign_->Player();
  // Never more than the loans held: the count cannot go below zero.
  const int32_t units = std::min(request.Units, player.LoanUnits);
  // Checked before asking, so a repayment the player cannot make costs no request. With 2 loans
  // held and 5 asked, units is 2, and 2 is both posted and repaid; with none held units is 0 and
  // the answer is false.
  if (!manager || units <= 0 || !CampaignScreenController::CanRepayLoan(*campaign_, units)) {
    return Complete(request.Done, false);
  }
  auto campaign = campaign_;
  Answer(
      manager->PostLoanRepay(units).Then([](const HttpResponse&) {}),
      [campaign, units] { return CampaignScreenController::RepayLoan(*campaign, units); },
      request.Done, "a repayment");
}

void OnlineCampaignController::SellUnit(const ScreenRequest& request) {
  const auto manager = Manager();
  // ExtraValue must be above zero for there to be something to sell.
  if (!manager || campaign_->Player().ExtraValue <= 0) return Complete(request.Done, false);
  auto campaign = campaign_;
  Answer(
      manager->PostUnitSale().Then([](const HttpResponse&) {}),
      [campaign] { return CampaignScreenController::CashIn(*campaign); }, request.Done,
      "a unit sale");
}

namespace {

// The player's card shows the item once the screen is free again (the purchase's answer may come
// after the screen has gone).
void ShowPurchaseOnCard(simulation::Campaign& campaign, const simulation::ShopItem& item) {
  // Compares the campaign and not just the screen: a different campaign may be open by the time
  // the reply comes, and its cards must not show this purchase.
  CampaignUI* screen = CampaignUI::Instance();
  if (screen != nullptr && CampaignUI::GetCampaign().get() == &campaign) {
    RevealPurchase(*screen, campaign.Player(), item.Id);
  }
}

}  // namespace

void OnlineCampaignController::BuyRoundItem(const ItemRequest& request) {
  const auto manager = Manager();
  if (!manager || request.Item == nullptr) return Complete(request.Done, false);
  // Copied because request.Item is a pointer owned by the requester, and the reply needs the item
  // after this call has returned.
  const simulation::ShopItem item = *request.Item;
  const int32_t index = ShopIndex(*campaign_, item);
  simulation::Participant& player = campaign_->Player();
  // An unknown item, one not available to the player or one above the player's money is refused
  // before posting. With 800 of money, an item priced 5000 sends nothing.
  if (index < 0 || !campaign_->IsItemAvailable(item, player) || player.Money() < item.Price) {
    return Complete(request.Done, false);
  }
  auto campaign = campaign_;
  Answer(
      manager->PostRoundItemPurchase(index).Then([](const HttpResponse&) {}),
      [campaign, item] {
        // Checks and books the purchase on the campaign as it is now, which may differ from when
        // the request was sent. If it fails, the card shows nothing and the requester gets false.
        if (!campaign->TryBuyItem(campaign->Player(), item)) return false;
        ShowPurchaseOnCard(*campaign, item);
        return true;
      },
      request.Done, "a purchase");
}

// Unlike a round item, an upgrade is posted by its own Id and not by its shop index, and price and
// availability are left to the service and to TryBuyItem in the reply.
void OnlineCampaignController::BuyUpgrade(const ItemRequest& request) {
  const auto manager = Manager();
  if (!manager || request.Item == nullptr) return Complete(request.Done, false);
  const simulation::ShopItem item = *request.Item;
  auto campaign = campaign_;
  Answer(
      manager->PostUpgradePurchase(item.Id).Then([](const HttpResponse&) {}),
      [campaign, item] {
        if (!campaign->TryBuyItem(campaign->Player(), item)) return false;
        // The profile is marked only after the campaign took the item, so a refused upgrade leaves
        // no flag behind.
        SaveProfile::Current().AddUniqueFlag(item.GetTitleKey());
        ShowPurchaseOnCard(*campaign, item);
        return true;
      },
      request.Done, "an upgrade");
}

void OnlineCampaignController::StartLevel() {
  const auto manager = Manager();
  if (!manager) return;
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  auto campaign = campaign_;
  manager->FetchLevelEntry()
      .Then([weak, campaign](const nlohmann::json& reply) {
        if (weak.expired()) return;
        // Read before anything is saved or launched: if the reply cannot be parsed, the exception
        // leaves the saved progress and the scene as they were.
        DownloadedLevelRecord record = DownloadedLevelRecord::FromJson(reply);
        GameSession::SaveCampaignProgress(false);
        // The service's round wins when it is above 0; otherwise the running campaign's round is
        // used. A record with round 0 in a campaign at round 4 launches round 4.
        SceneLoader::LaunchCampaignLevel(record.Entry.ToLevelSetup(campaign->Def()),
                                         record.Round > 0 ? record.Round : campaign->Round);
      })
      .Catch([](std::exception_ptr error) {
        // An error the popup does not handle is rethrown, so it stays an error of the promise
        // chain and is not swallowed here.
        if (!ErrorPopups::ShowForException(error)) std::rethrow_exception(error);
      })
      .Done();
}

void OnlineCampaignController::OnRefreshTick() {
  const auto manager = Manager();
  if (refreshPending_ || !manager) return;
  // Set before the request goes out, so that a second tick arriving before the reply returns at
  // the check above.
  refreshPending_ = true;
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  manager->RefreshCampaign(*campaign_)
      .Then([weak] {
        // The refresh may have changed the members' shares, so the majority is checked again with
        // the new state.
        if (const auto self = weak.lock()) (*self)->CheckMajorityWarning();
      })
      .Finally([weak] {
        if (const auto self = weak.lock()) (*self)->refreshPending_ = false;
      })
      .Done();
}

void OnlineCampaignController::OnLevelStateTick() {
  const auto manager = Manager();
  if (levelStatePending_ || !manager) return;
  levelStatePending_ = true;
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  auto campaign = campaign_;
  manager->RequestById(manager->CurrentSlot())
      .Then([weak, campaign](const OnlineCampaignState&) {
        if (weak.expired()) return;
        // The requested state is not used directly here: its arrival is the signal to let the
        // manager act on the campaign. The captured shared_ptr keeps the campaign alive until
        // then.
        if (const auto m = Manager()) m->OnLevelFinished(*campaign);
      })
      .Finally([weak] {
        if (const auto self = weak.lock()) (*self)->levelStatePending_ = false;
      })
      .Done();
}

void OnlineCampaignController::OnScreenStarted() {
  // (The screen builds its rows before it announces that it is ready.)
  if (screen_.rows.empty()) screen_.BuildParticipantRows();
  SaveProfile& profile = SaveProfile::Current();
  const int32_t stage = campaign_->GetCurrentStageIndex();
  // ProgressC only rises, and the profile is written only when it does. A stored 1 at stage 2
  // becomes 2 and is saved; a stored 3 stays 3 and nothing is written.
  if (profile.ProgressC < stage) {
    profile.ProgressC = stage;
    SaveManager::SaveProfileRecord(profile);
  }
  screen_.ApplyPendingChanges();
  // Both hooks append to the hub's clearCallbacks without looking for an earlier one, so this
  // method is meant to run once per screen; a second run would add the entries twice.
  HookRoundMessage();
  HookLevelInfoPrompt();
  CheckMajorityWarning();
}

void OnlineCampaignController::OnScreenStateChanged() {
  CheckMajorityWarning();
  // CampaignState can be empty, for instance before a state was loaded, and is dereferenced in the
  // call, hence the check.
  if (const auto manager = Manager(); manager && manager->CampaignState()) {
    manager->EvaluateRound(&screen_, manager->LevelMembers(), *manager->CampaignState());
  }
  ShowStageNotices();
  ReportToPlatform();
}

// Changes the local count only and sends no request.
void OnlineCampaignController::OnRoundReset() { campaign_->Player().LoanUnits = 0; }

std::string OnlineCampaignController::DisplayName(CampaignManager& manager,
                                                  const OnlineCampaignMember& member) {
  std::string name;
  if (member.IsComputer()) {
    const std::string key = std::string(ParticipantRow::kNameKeyPrefix) + member.Name;
    // A computer member's name is a localization key suffix; if the texts are not loaded or have
    // no such key, the raw name is shown.
    name = Localization::IsLoaded() && Localization::HasKey(key) ? Localization::Get(key)
                                                                 : member.Name;
  } else {
    name = manager.GetNameOf(member);
  }
  // Applied to both kinds of name, since the result is put into hint texts where markup characters
  // would otherwise be read as formatting.
  return RoundSummaryCard::EscapeMarkup(name);
}

void OnlineCampaignController::CheckMajorityWarning() {
  const auto manager = Manager();
  if (!manager || !manager->CampaignState()) return;
  if (manager->GetCampaignState() == 2 && manager->IsLastLevel()) return;
  const OnlineLevelMember* ownLevel = manager->GetCurrentLevelRecord();
  const OnlineCampaignMember* own = manager->GetCurrentCampaignRecord();
  if (ownLevel == nullptr || own == nullptr) return;
  // Compares with the round of the player's level record, not campaign_->Round. The initial 0 lets
  // round 1 warn.
  if (lastWarnedRound_ >= ownLevel->Round) return;
  // No warning for a player who is out, nor for one who already holds a majority.
  if (own->ExitRound || own->Share > CampaignManager::kWinningShare) return;
  PrefabPanel* hub = dynamic_cast<PrefabPanel*>(screen_.Panel(CampaignUI::Kind::Hub));
  if (hub == nullptr || !PrefabPanel::CanViewResults()) return;
  const int64_t value = campaign_->GetCurrentRoundValue();
  std::vector<const OnlineCampaignMember*> able;
  able.reserve(2);
  for (const OnlineCampaignMember& member : manager->CampaignState()->Members) {
    // Strictly above the limit: with a limit of 50 and a round worth 1, a share of 50 reaches 51
    // and counts, while 49 reaches 50 and does not. The player is tested like the others.
    if (member.Share + value > CampaignManager::kWinningShare) able.push_back(&member);
  }
  if (able.empty()) return;
  // Set only once there is something to warn about, so a check that found nobody can still warn
  // later in the same round, after shares have changed.
  lastWarnedRound_ = ownLevel->Round;
  const int32_t me = CampaignManager::PlayerUserId();
  int32_t ownIndex = -1;
  for (std::size_t i = 0; i < able.size(); ++i) {
    if (able[i]->UserId == me) ownIndex = static_cast<int32_t>(i);
  }
  std::string text;
  // Four wordings: one rival, the player alone, two rivals, or the player with a rival. With three
  // or more able members the text still names at most two, taken from the front of the list.
  if (able.size() == 1) {
    text = ownIndex < 0 ? CampaignText(kOneRivalKey, {kNameValue, DisplayName(*manager, *able[0])})
                        : CampaignText(kSelfKey);
  } else if (ownIndex < 0) {
    text = CampaignText(kTwoRivalsKey, {kFirstNameValue, DisplayName(*manager, *able[0]),
                                        kSecondNameValue, DisplayName(*manager, *able[1])});
  } else {
    text = CampaignText(
        kSelfAndRivalKey,
        {kNameValue,
         DisplayName(*manager, *able[static_cast<std::size_t>(1 - std::min(ownIndex, 1))])});
  }
  screen_.ShowHint(*hub, text, {});
}

void OnlineCampaignController::ShowStageNotices() {
  LaunchState& launch = SceneLoader::State();
  if (!launch.LevelEnded) return;
  // Used up before the other checks, so a notice that is not due now will not appear on a later
  // state change without another level played.
  launch.LevelEnded = false;
  const auto manager = Manager();
  if (!manager || !manager->CampaignState()) return;
  const auto& members = manager->CampaignState()->Members;
  // No stage notice once some member holds a majority.
  if (std::any_of(members.begin(), members.end(), [](const OnlineCampaignMember& m) {
        return m.Share > CampaignManager::kWinningShare;
      })) {
    return;
  }
  if (manager->PlayingMemberCount() < 2) return;
  const OnlineLevelMember* own = manager->GetCurrentLevelRecord();
  if (own == nullptr || own->FinishedCount != 0 || own->MarkB >= own->Round) return;
  if (campaign_->Player().HasLevel()) return;
  class CampaignPanel* hub = screen_.Panel(CampaignUI::Kind::Hub);
  if (hub == nullptr) return;
  for (int32_t k = 0; k < 3; ++k) {
    // The first boundary equal to the current round wins and the method returns, so two boundaries
    // on the same round give one notice.
    if (campaign_->Round != campaign_->GetRoundsUntil(k)) continue;
    HintCallbacks callbacks;
    CampaignUI* screen = &screen_;
    // The hub is looked up when the button is pressed, not when the hint is queued, so a hub that
    // has gone by then is simply skipped.
    callbacks.ButtonAction = [screen] {
      if (PrefabPanel* panel = screen->Hub()) panel->Show().ThenOrReport();
    };
    screen_.ShowHint(*hub, CampaignText(kStageNoticeKeyPrefix + std::to_string(k)),
                     std::move(callbacks));
    return;
  }
}

void OnlineCampaignController::ReportToPlatform() {
  const auto manager = Manager();
  IPlatformService& platform = PlatformService::Instance();
  platform.OnRoundEvaluated();
  platform.SetActivity(kOnlineActivity);
  platform.SetPlayerShare(campaign_->Player().Share);
  platform.SetYear(PrefabPanel::YearOfRound(campaign_->Round));
  // What comes from the campaign is reported without a manager too; the slot and the member count
  // need one.
  if (!manager) return;
  platform.SetSlotText(std::to_string(manager->CurrentSlot()));
  int32_t unseated = 0;
  if (manager->CampaignState()) {
    for (const OnlineCampaignMember& m : manager->CampaignState()->Members) {
      if (!m.Seated) ++unseated;
    }
  }
  // The number passed is the count of members whose Seated is false, and 0 while there is no
  // campaign state.
  platform.SetRecordCount(unseated);
}

// Returns a reference to one shared function, so assigning to the result replaces the draw for the
// whole process until it is set back.
std::function<float()>& OnlineCampaignController::RareRoundRoll() {
  static std::function<float()> roll = [] {
    // The engine's value is in [0, 1]; the draw is below 1.
    return std::min(platform::engine::Random::value(), 0.9999999f);
  };
  return roll;
}

bool OnlineCampaignController::IsRareRound(const std::string& languageName, float roll) {
  // Strict, so a draw of exactly 0.001 is not rare. Written as a negation, it also turns away NaN.
  if (!(roll < kRareRoundChance)) return false;
  for (const char* text : kRareRoundLanguages) {
    // Searches within the name, so a path such as "localization/de" matches through "de". An empty
    // name matches none.
    if (languageName.find(text) != std::string::npos) return true;
  }
  return false;
}

void OnlineCampaignController::HookRoundMessage() {
  auto* hub = dynamic_cast<PrefabPanel*>(screen_.Panel(CampaignUI::Kind::Hub));
  if (hub == nullptr) return;
  const platform::engine::Ref<PrefabPanel> panel(hub);
  CampaignUI* screen = &screen_;
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  // The callback belongs to the hub and can outlive the controller, hence the weak pointer. The
  // entry is built anew on each run, from the manager's state at that time.
  hub->clearCallbacks.push_back([weak, panel, screen] {
    const auto manager = Manager();
    const auto campaign = CampaignUI::GetCampaign();
    if (weak.expired() || !manager || !panel || !campaign || !manager->CampaignState()) return;
    // The rare message's decoration goes with the entries it stood by.
    if (panel->rareDecoration) panel->rareDecoration->SetActive(false);
    const int32_t reached = manager->IsLastLevel()
                                ? manager->CountPlayedRounds()
                                : CampaignManager::GetOnlineRound(manager->LevelMembers());
    if (reached <= 0) return;
    const OnlineCampaignMember* own = manager->GetCurrentCampaignRecord();
    const int32_t rounds = manager->CampaignState()->Round;
    // Normally the entry appears only while the members' reached round is behind the service's:
    // reached 2 with round 3 adds it, reached 3 with round 3 does not. A player who has left the
    // campaign gets it in both cases.
    if (reached >= rounds && (own == nullptr || !own->ExitRound)) return;
    std::function<void()> next;
    // Past the definition's last round the round is shown directly, with no analytics event: with
    // 4 defined rounds this happens from reached 5 on.
    if (campaign->Def().RoundCount() < reached) {
      next = [screen, reached] {
        screen->ShowPanel(CampaignUI::Kind::None);
        screen->ShowRound(reached, true, true, true);
      };
    } else {
      next = [screen, reached, rounds] {
        Analytics::Instance().LogEvent(
            kLastRoundEvent, EventParameters{{kLastRoundParameter, std::to_string(rounds)}});
        screen->ShowPanel(CampaignUI::Kind::None);
        // As a poll would: the round just over shows its auction review first, when it has one.
        screen->EnterReachedRound(reached, true);
      };
    }
    std::string textKey = kRoundTextKey;
    const auto language = Localization::CurrentLanguage();
    // The draw comes last, so it is made only when a language is set. Each rebuild of the hub's
    // entries draws again.
    if (language && IsRareRound(language->name(), RareRoundRoll()())) {
      textKey += kRareRoundSuffix;
    }
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.ConditionKey = kRoundEntryCondition;
    details.Id = kRoundEntryId;
    details.Label = CampaignText(kRoundTitleKey);
    details.SelectedTitle = CampaignText(textKey);
    // The last icon of the list, so the hub's icons must not be empty.
    details.Icon = panel->icons[std::size(panel->icons) - 1];
    const bool rare = textKey != kRoundTextKey;
    if (rare) {
      if (panel->rareDecoration) panel->rareDecoration->SetActive(true);
      // Wraps the chosen action: the old function is moved into the new lambda before next is
      // overwritten. The panel is tested again because the press comes later.
      next = [panel, next = std::move(next)] {
        if (panel && panel->rareDecoration) panel->rareDecoration->SetActive(false);
        next();
      };
    }
    details.ConfirmAction = std::move(next);
    panel->AddEntry(std::move(details));
  });
}

void OnlineCampaignController::HookLevelInfoPrompt() {
  auto* hub = dynamic_cast<PrefabPanel*>(screen_.Panel(CampaignUI::Kind::Hub));
  if (hub == nullptr) return;
  const platform::engine::Ref<PrefabPanel> panel(hub);
  CampaignUI* screen = &screen_;
  const std::weak_ptr<OnlineCampaignController*> weak = alive_;
  hub->clearCallbacks.push_back([weak, panel, screen] {
    const auto& progress = GameSession::GetLevelProgress();
    // Offered only when the saved level progress has sections to show; a missing progress counts
    // as none.
    if (weak.expired() || !panel || !progress || progress->LevelSections.empty()) return;
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.ConditionKey = kLevelInfoEntryCondition;
    details.Id = kLevelInfoEntryId;
    details.Label = CampaignText(kLevelInfoTitleKey);
    details.SelectedTitle = CampaignText(kLevelInfoTextKey);
    details.Icon = panel->icons[std::size(panel->icons) - 1];
    details.ConfirmAction = [screen] { screen->ShowLevelInfo(); };
    panel->AddEntry(std::move(details));
  });
}

}  // namespace frontend
