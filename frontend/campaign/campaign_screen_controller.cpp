/*
 * Carries out the player's requests from the campaign screen on the campaign model and turns the
 * model's pending events into hints. The constructor subscribes to the screen's events; the trade
 * and loan handlers check a request first and then change the campaign in place through Player().
 * A change of the screen's state runs achievements, pending changes, one event, labels, the
 * platform report and the save, in that order. Wins and best stages take a second path: into the
 * current SaveProfile, then the local record, then a cloud upload. Money that is added is summed
 * in 64 bits and clamped to the int32_t range.
 */
#include "frontend/campaign/campaign_screen_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/logging.h"
#include "frontend/app/achievements.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/platform_hooks.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/save_profile.h"
#include "simulation/campaign/campaign_conversions.h"

namespace frontend {

namespace {

using simulation::campaign_conversions::SaturateToInt;

// An event may name no participant; its texts then get an empty name.
std::string NameOf(const simulation::Participant* participant) {
  return participant != nullptr ? ParticipantRow::DisplayName(*participant) : std::string();
}

// Ownership is a list of ids in which each copy is its own entry: with {"x", "y", "x"} the count
// of "x" is 2, and 0 means not owned.
int32_t OwnedCount(const simulation::Participant& p, const std::string& id) {
  return static_cast<int32_t>(std::count(p.OwnedItems.begin(), p.OwnedItems.end(), id));
}

// The logger is fetched on the first call and kept, so nothing is asked of the logging setup
// during static initialization.
const std::shared_ptr<spdlog::logger>& ControllerLog() {
  static const std::shared_ptr<spdlog::logger> logger = base::GetLogger("CampaignScreenController");
  return logger;
}

// A cloud copy of the profile, not awaited. Signed out there is nowhere to upload to: the next
// change of the profile tries again.
void StartCloudUpload() {
  const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  if (!service || !service->IsLoggedIn()) return;
  // Nobody waits for the promise, so a failure has to end here as a warning. Both callers write
  // the local record before they start the upload.
  CloudUpload::Start().Catch([](const std::exception_ptr&) {
    ControllerLog()->warn("the profile could not be uploaded");
  });
}

// The campaign's family and variant mark (GameSession's name tests); none without a running
// definition.
struct Family {
  // All three false stands both for no definition and for a campaign of neither family, so code
  // that must tell these apart checks HasCampaignDefinition itself, as RecordWin does.
  bool a = false;
  bool b = false;
  bool marked = false;
};

Family RunningFamily() {
  if (!GameSession::HasCampaignDefinition()) return {};
  return {GameSession::IsCampaignNamedA(), GameSession::IsCampaignNamedB(),
          GameSession::IsCampaignNamedC()};
}

// The won flag of the profile by the campaign's family and variant mark, saved and uploaded.
void RecordWin() {
  // Without this check the empty Family would fall into the else branch below and a win would be
  // written to FlagA.
  if (!GameSession::HasCampaignDefinition()) return;
  const Family family = RunningFamily();
  SaveProfile& profile = SaveProfile::Current();
  // Only family A has flags of its own: marked sets FlagD, unmarked FlagC. Everything else, family
  // B included, shares the other pair: marked sets FlagB, unmarked FlagA.
  if (family.a) {
    (family.marked ? profile.FlagD : profile.FlagC) = true;
  } else {
    (family.marked ? profile.FlagB : profile.FlagA) = true;
  }
  // There is no test for a flag that was set before, so a second win of the same kind saves and
  // uploads again.
  SaveManager::SaveProfileRecord(profile);
  StartCloudUpload();
}

}  // namespace

// The handlers capture this and use screen_ as a plain reference, so the screen has to outlive the
// controller. Subscribing is the last step, when the members are initialized.
CampaignScreenController::CampaignScreenController(std::shared_ptr<simulation::Campaign> campaign,
                                                   CampaignUI& screen)
    : campaign_(std::move(campaign)), screen_(screen) {
  Subscribe();
}

// subscriptions_ is the last member and so is destroyed first, while campaign_ and the screen
// reference still exist for its handlers.
CampaignScreenController::~CampaignScreenController() = default;

// Each subscription has its own slot, 0 to 13, which fills the array of 14. A further event needs
// a larger array, and reusing a slot would replace the subscription that is in it.
void CampaignScreenController::Subscribe() {
  // The Done callback is optional; the request is carried out whether or not someone waits for the
  // answer.
  const auto answer = [](const RequestDone& done, bool result) {
    if (done) done(result);
  };
  subscriptions_[0] =
      screen_.StateChanged.Subscribe([this](const ScreenEventArgs&) { OnScreenStateChanged(); });
  // The null test comes first in the && chain, so a request without an item is answered with false
  // and SellItem never sees it.
  subscriptions_[1] = screen_.ItemSaleRequested.Subscribe([this, answer](const ItemRequest& r) {
    answer(r.Done, r.Item != nullptr && SellItem(*r.Item));
  });
  // The player's card shows what was bought once the screen is free again.
  const auto bought = [this](const simulation::ShopItem& item) {
    // Reached only after the purchase succeeded, because it stands last in the && chains below. It
    // returns true so that it leaves the answer as it is.
    RevealPurchase(screen_, campaign_->Player(), item.Id);
    return true;
  };
  subscriptions_[2] =
      screen_.PurchaseRequested.Subscribe([this, answer, bought](const ItemRequest& r) {
        answer(r.Done, r.Item != nullptr && BuyItem(*r.Item) && bought(*r.Item));
      });
  subscriptions_[3] =
      screen_.UpgradePurchaseRequested.Subscribe([this, answer, bought](const ItemRequest& r) {
        answer(r.Done, r.Item != nullptr && BuyUpgrade(*r.Item) && bought(*r.Item));
      });
  subscriptions_[4] = screen_.UnitSaleRequested.Subscribe(
      [this, answer](const ScreenRequest& r) { answer(r.Done, CashIn()); });
  subscriptions_[5] = screen_.LoanTakeRequested.Subscribe(
      [this, answer](const UnitsRequest& r) { answer(r.Done, TakeLoan(r.Units)); });
  subscriptions_[6] = screen_.LoanRepayRequested.Subscribe(
      [this, answer](const UnitsRequest& r) { answer(r.Done, RepayLoan(r.Units)); });
  // The number that comes with the launch request is not used: PlayLevel works on the campaign's
  // own round.
  subscriptions_[7] = screen_.LevelLaunchRequested.Subscribe([this](int32_t) { PlayLevel(); });
  // A timed offer needs a campaign rule the saved game's campaign does not have.
  subscriptions_[8] = screen_.TimedOfferRequested.Subscribe([answer](const ScreenRequest& r) {
    ControllerLog()->warn("timed offers are not offered here");
    answer(r.Done, false);
  });
  subscriptions_[9] = screen_.ArtifactOffersRequested.Subscribe(
      [this](const OfferListRequestArgs& r) { OnRequestRecords(r); });
  // Artifact trades have no true or false answer. The callback runs on success only, so a refused
  // trade stays silent.
  subscriptions_[10] = screen_.ArtifactBuyRequested.Subscribe([this](const ArtifactTradeArgs& r) {
    if (BuyArtifact(r.Key, r.Price) && r.Callback) r.Callback();
  });
  subscriptions_[11] = screen_.ArtifactSellRequested.Subscribe([this](const ArtifactTradeArgs& r) {
    if (SellArtifact(r.Key, r.Price) && r.Callback) r.Callback();
  });
  subscriptions_[12] =
      screen_.OfferPurchaseRequested.Subscribe([this, answer](const OfferRequest& r) {
        answer(r.Done, r.Offer != nullptr && BuyOffer(*r.Offer));
      });
  subscriptions_[13] = screen_.ScreenReady.Subscribe([this](const ScreenEventArgs&) { Refresh(); });
}

// The callback is run even when there is nothing to offer; it then receives an empty list.
void CampaignScreenController::OnRequestRecords(const OfferListRequestArgs& request) const {
  if (request.Callback) request.Callback(ArtifactOffers());
}

void CampaignScreenController::Refresh() {
  UpdateBestStage();
  ReportToPlatform();
}

void CampaignScreenController::UpdateBestStage() {
  if (!campaign_ || !campaign_->Definition) return;
  const Family family = RunningFamily();
  const int32_t stage = campaign_->GetCurrentStageIndex();
  SaveProfile& profile = SaveProfile::Current();
  // The letters are crossed, as the stored profile has them: ProgressB keeps family A's best
  // stage, ProgressA family B's.
  int32_t* best = family.a ? &profile.ProgressB : family.b ? &profile.ProgressA : nullptr;
  // Equal counts as no progress: a stored 3 with stage 3 changes nothing, while a stored -1 with
  // stage 0 is replaced. This keeps repeated refreshes from saving and uploading each time.
  if (best == nullptr || *best >= stage) return;
  *best = stage;
  SaveManager::SaveProfileRecord(profile);
  StartCloudUpload();
}

// The offer is identified by its Number, so another object with the same number counts as the same
// offer.
bool CampaignScreenController::BuyOffer(const simulation::PricedOffer& offer) {
  simulation::Participant& player = campaign_->Player();
  // An offer is paid for once: the campaign would take its price again.
  if (std::find(player.AcceptedOffers.begin(), player.AcceptedOffers.end(), offer.Number) !=
      player.AcceptedOffers.end()) {
    return false;
  }
  // Success is read from the list of accepted offers: if it grows, say from 2 entries to 3, the
  // campaign took the offer; if its size is unchanged, the offer was refused.
  const std::size_t before = player.AcceptedOffers.size();
  campaign_->TryAcceptOffer(player, offer);
  return player.AcceptedOffers.size() > before;
}

namespace {

// The round's first open deal of that artifact, kind and price.
simulation::ArtifactDeal* FindOpenDeal(simulation::Campaign& campaign, const std::string& key,
                                       uint8_t kind, int32_t price) {
  // Two open deals alike in artifact, kind and price are interchangeable: the first is returned,
  // and once it is taken the next search finds the second. The pointer leads into the campaign's
  // own list, so marking it changes the deal itself, and it must not be kept across changes of
  // that list.
  for (simulation::ArtifactDeal& deal : campaign.ArtifactDeals) {
    if (!deal.Taken && deal.Kind == kind && deal.Price == price && deal.ArtifactKey == key) {
      return &deal;
    }
  }
  return nullptr;
}

}  // namespace

// The deals are worded from the trader's side and the offers from the player's, so the kind is
// turned round. The order of the deals is kept.
std::vector<ArtifactOffer> CampaignScreenController::ArtifactOffers() const {
  std::vector<ArtifactOffer> offers;
  if (!campaign_) return offers;
  for (const simulation::ArtifactDeal& deal : campaign_->ArtifactDeals) {
    // A trader who buys is the player's sale.
    const uint8_t kind = deal.Kind == simulation::ArtifactDeal::TraderBuys ? ArtifactOffer::kSell
                                                                           : ArtifactOffer::kBuy;
    offers.push_back({deal.ArtifactKey, deal.Price, kind, deal.Taken, kArtifactOfferTitleKey});
  }
  return offers;
}

// The key and price come from the screen and must match an open deal exactly, so a price that
// differs from the deal's is refused. A negative price would add money on a purchase and is turned
// away first.
bool CampaignScreenController::BuyArtifact(const std::string& key, int32_t price) {
  if (!campaign_ || campaign_->Participants.empty() || price < 0) return false;
  simulation::Participant& player = campaign_->Player();
  simulation::ArtifactDeal* deal =
      FindOpenDeal(*campaign_, key, simulation::ArtifactDeal::TraderSells, price);
  // All checks are done before the first change, so a refusal leaves the deal, the count and the
  // money as they were. Money equal to the price is enough: 100 for a price of 100 leaves 0.
  if (deal == nullptr || player.Money() < price) return false;
  deal->Taken = true;
  // The index operator adds an entry of 0 for an artifact the player never held, which is why it
  // is used only after the checks. At INT32_MAX the count stays where it is.
  int32_t& count = player.ArtifactCounts[key];
  if (count < INT32_MAX) ++count;
  // No clamp is needed: the price lies between 0 and the player's money, so the difference does
  // too.
  player.SetMoney(player.Money() - price);
  GameSession::SaveCampaignProgress(false);
  return true;
}

bool CampaignScreenController::SellArtifact(const std::string& key, int32_t price) {
  if (!campaign_ || campaign_->Participants.empty() || price < 0) return false;
  simulation::Participant& player = campaign_->Player();
  // A lookup with find does not add an entry, so a refused sale leaves the counts untouched.
  const auto held = player.ArtifactCounts.find(key);
  simulation::ArtifactDeal* deal =
      FindOpenDeal(*campaign_, key, simulation::ArtifactDeal::TraderBuys, price);
  if (deal == nullptr || held == player.ArtifactCounts.end() || held->second <= 0) return false;
  deal->Taken = true;
  // The entry stays in the map when its count reaches 0. That is why the check above tests the
  // count as well as the presence of the key.
  --held->second;
  // The sum is formed in 64 bits and capped: with 10 less than INT32_MAX and a price of 50 the
  // player ends at INT32_MAX instead of overflowing.
  const int64_t money = static_cast<int64_t>(player.Money()) + price;
  player.SetMoney(static_cast<int32_t>(std::min<int64_t>(money, INT32_MAX)));
  GameSession::SaveCampaignProgress(false);
  return true;
}

// The order matters: pending changes are applied before an event is shown, the labels are
// refreshed after it, and the save comes last, when the event has left the queue.
void CampaignScreenController::OnScreenStateChanged() {
  // The steps below use the player, who exists only when there are participants.
  if (!campaign_ || campaign_->Participants.empty()) return;
  if (GameSession::CampaignDefinition()) Achievements::EvaluateLevel(*campaign_);
  screen_.ApplyPendingChanges();
  ProcessNextEvent();
  screen_.RefreshParticipantLabels();
  ReportToPlatform();
  GameSession::SaveCampaignProgress(false);
}

bool CampaignScreenController::SellItem(const simulation::ShopItem& item) {
  simulation::Participant& player = campaign_->Player();
  // Only the first matching entry is sold; a player with two copies keeps one. The money is
  // touched after the item was found and removed.
  const auto owned = std::find(player.OwnedItems.begin(), player.OwnedItems.end(), item.Id);
  if (owned == player.OwnedItems.end() || item.Price < 0) return false;
  player.OwnedItems.erase(owned);
  player.SetMoney(SaturateToInt(static_cast<int64_t>(player.Money()) + item.Price));
  // The item's price counts here, not the player's money: 2000 unlocks the achievement and 1999
  // does not.
  if (item.Price >= kHighSalePrice) Achievements::Unlock(kHighSaleAchievement);
  return true;
}

// TryBuyItem decides on the purchase and carries it out. What follows looks at the player's items
// after it, so the item just bought counts towards the full shop.
bool CampaignScreenController::BuyItem(const simulation::ShopItem& item) {
  simulation::Participant& player = campaign_->Player();
  if (!campaign_->TryBuyItem(player, item)) return false;
  const auto& shop = campaign_->Def().ShopItems;
  const bool ownsAll = std::all_of(shop.begin(), shop.end(), [&](const simulation::ShopItem& s) {
    return OwnedCount(player, s.Id) > 0;
  });
  // all_of is true for an empty list, so an empty shop has to be ruled out separately.
  if (!shop.empty() && ownsAll) Achievements::Unlock(kFullShopAchievement);
  return true;
}

bool CampaignScreenController::BuyUpgrade(const simulation::ShopItem& item) {
  // Only a purchase that went through marks the upgrade as bought.
  if (!BuyItem(item)) return false;
  const Family family = RunningFamily();
  const simulation::Participant& player = campaign_->Player();
  const auto& items = campaign_->Def().ShopItems;
  // True when the campaign has at least one item of that kind and the player owns each of them.
  // One missing item ends the search.
  const auto completes = [&](std::string_view kind) {
    bool any = false;
    for (const simulation::ShopItem& s : items) {
      if (s.Kind != kind) continue;
      any = true;
      if (OwnedCount(player, s.Id) == 0) return false;
    }
    // A kind the campaign has no upgrades of is not completed by buying something else.
    return any;
  };
  // Both ends are included, so unlock(3, 3) looks at row 3 alone. Rows 0 and 3 have the same kind
  // and differ in their achievement, so the family must choose the rows; going through the whole
  // table would unlock both.
  const auto unlock = [&](std::size_t first, std::size_t last) {
    for (std::size_t k = first; k <= last; ++k) {
      if (completes(kUpgradeKinds[k].kind)) Achievements::Unlock(kUpgradeKinds[k].achievement);
    }
  };
  if (family.b) unlock(0, 2);
  if (family.a) unlock(3, 3);
  SaveProfile::Current().AddUniqueFlag(item.GetTitleKey());
  return true;
}

// These three need a campaign, since they dereference campaign_ without a test.
bool CampaignScreenController::CashIn() { return CashIn(*campaign_); }
bool CampaignScreenController::TakeLoan(int32_t units) { return TakeLoan(*campaign_, units); }
bool CampaignScreenController::RepayLoan(int32_t units) { return RepayLoan(*campaign_, units); }

// Trades one unit of ExtraValue for one LoanUnitAmount. With ExtraValue 2, money 100 and an amount
// of 500 the player is left with 1 and 600; at 0 the request is refused.
bool CampaignScreenController::CashIn(simulation::Campaign& campaign) {
  simulation::Participant& player = campaign.Player();
  if (player.ExtraValue <= 0) return false;
  player.ExtraValue -= 1;
  player.SetMoney(
      SaturateToInt(static_cast<int64_t>(player.Money()) + campaign.Def().LoanUnitAmount));
  return true;
}

bool CampaignScreenController::TakeLoan(simulation::Campaign& campaign, int32_t units) {
  if (units <= 0) return false;
  simulation::Participant& player = campaign.Player();
  // Widened before the multiplication, because the product can exceed 32 bits: 50000 units of
  // 50000 make 2.5 billion.
  const int64_t amount = static_cast<int64_t>(units) * campaign.Def().LoanUnitAmount;
  player.LoanUnits = SaturateToInt(static_cast<int64_t>(player.LoanUnits) + units);
  player.SetMoney(SaturateToInt(static_cast<int64_t>(player.Money()) + amount));
  return true;
}

// Changes nothing, so it can be asked ahead of a repayment. The units must be positive and no more
// than the player owes, and the money must cover them: two units of 1000 need 2000, and 1999 is
// refused.
bool CampaignScreenController::CanRepayLoan(const simulation::Campaign& campaign, int32_t units) {
  const simulation::Participant& player = campaign.Player();
  if (units <= 0 || units > player.LoanUnits) return false;
  return static_cast<int64_t>(units) * campaign.Def().LoanUnitAmount <= player.Money();
}

// Repeats the check itself, so callers need not ask CanRepayLoan first. After it neither the loan
// units nor the money can drop below zero.
bool CampaignScreenController::RepayLoan(simulation::Campaign& campaign, int32_t units) {
  if (!CanRepayLoan(campaign, units)) return false;
  simulation::Participant& player = campaign.Player();
  const int64_t amount = static_cast<int64_t>(units) * campaign.Def().LoanUnitAmount;
  player.LoanUnits -= units;
  player.SetMoney(SaturateToInt(static_cast<int64_t>(player.Money()) - amount));
  return true;
}

void CampaignScreenController::PlayLevel() {
  // The round's play begins with its level: a parcel the round's auction did not sell goes to
  // a participant now (the auction can no longer sell it), and the round's slots are dealt.
  screen_.BeginRound();
  // Saved after BeginRound has changed the round and before the level's launch is asked for.
  GameSession::SaveCampaignProgress(false);
  SceneLoader::LaunchCampaignMenuGame();
}

// Only reads the campaign. It has to be called after the changes it should report, as
// OnScreenStateChanged does.
void CampaignScreenController::ReportToPlatform() {
  IPlatformService& platform = PlatformService::Instance();
  const simulation::Participant& player = campaign_->Player();
  platform.OnCampaignState();
  platform.SetActivity(6);
  platform.SetPlayerMoney(player.Money());
  platform.SetPlayerShare(player.Share);
  platform.SetYear(PrefabPanel::YearOfRound(campaign_->Round));
}

void CampaignScreenController::ProcessNextEvent() {
  // (An enumerator of PlatformActivity hides the class name here.)
  class CampaignPanel* hub = screen_.Panel(CampaignUI::Kind::Hub);
  class CampaignPanel* bank = screen_.Panel(CampaignUI::Kind::Bank);
  // Without a bank panel its hints go to the hub. Without a hub the function ends before an event
  // is taken, so the queue is left for a later call.
  if (bank == nullptr) bank = hub;
  if (hub == nullptr) return;
  // At the debt limit the warning is left out; that state has an event and a text of its own
  // below.
  if (campaign_->DebtPeriods >= 1 && !campaign_->IsDebtLimitReached() &&
      campaign_->Round != lastWarnedRound_) {
    // Remembering the round stops further state changes in it from warning again: one warning in
    // round 4, the next at the earliest in round 5. The value lives in this object only, so a new
    // controller starts again from -1.
    lastWarnedRound_ = campaign_->Round;
    screen_.ShowHint(*bank, CampaignText(kDebtWarningKey), {});
  }
  if (campaign_->PendingEvents.empty()) return;
  // A copy, because pop_front destroys the queued element. The event is gone from the queue before
  // it is handled, so an unknown kind that throws below is not met again on the next call.
  const simulation::CampaignEvent event = campaign_->PendingEvents.front();
  campaign_->PendingEvents.pop_front();
  ControllerLog()->info("campaign event {} value {}", static_cast<int32_t>(event.Kind),
                        event.Value);

  const simulation::Participant* who = event.Participant;
  // Compared by address: the event has to point at the campaign's own participant object, not at a
  // copy.
  const bool isPlayer = who != nullptr && who == &campaign_->Player();
  // The actions run when a hint is hidden, after this function has returned. They therefore
  // capture pointers by value and no reference to the local event.
  CampaignUI* screen = &screen_;
  const auto hideRow = [screen, who] {
    if (who == nullptr) return;
    // A participant may have no row, or an entry that holds none; both are passed over.
    if (const auto row = screen->rows.find(who); row != screen->rows.end() && row->second) {
      row->second->gameObject()->SetActive(false);
    }
  };
  // The switch only fills in text, panel and action. An empty text means no hint, and the action
  // is then dropped with it, since the hint is what carries it.
  std::string text;
  class CampaignPanel* panel = hub;
  std::function<void()> action;
  const std::string share = std::to_string(who != nullptr ? who->Share : 0);
  const Family family = RunningFamily();
  switch (event.Kind) {
    case simulation::CampaignEventKind::PlayerEliminated:
      text = CampaignText(kEliminatedKey,
                          {kValueValue, std::to_string(event.Value), kNameValue, NameOf(who)});
      action = [screen, hideRow] {
        hideRow();
        screen->RaiseStateChanged();
        if (!SceneLoader::IsCampaignGame()) GameSession::SaveCampaignProgress(true);
      };
      break;
    case simulation::CampaignEventKind::PlayerWon:
      // Family A is tested first, so its win shows a text even while a level is in progress. Only
      // the other campaigns fall silent then.
      if (family.a) {
        text = CampaignText(family.marked ? kPlayerWonVariantAKey : kPlayerWonAKey);
      } else if (campaign_->LevelInProgress) {
        // Won while a level is under way: the platform hears of it, the screen shows nothing.
        PlatformHooks().LogEventA();
      } else {
        text = CampaignText(kPlayerWonKey);
      }
      // Leaves the player's row as the only one of these rows not switched off once the hint is
      // hidden.
      action = [screen] {
        for (auto& [participant, row] : screen->rows) {
          if (row && !row->isPlayer) row->gameObject()->SetActive(false);
        }
      };
      // Called straight away and not from the hint's action, so a win that shows no text is
      // recorded as well.
      RecordWin();
      break;
    case simulation::CampaignEventKind::ParticipantEliminated:
      text = CampaignText(kOtherOutKey, {kValueValue, std::to_string(event.Value), kNameValue,
                                         NameOf(who), kShareValue, share});
      action = hideRow;
      break;
    case simulation::CampaignEventKind::ParticipantWon:
      text = family.a ? CampaignText(kOtherWonAKey)
                      : CampaignText(kOtherWonKey, {kNameValue, NameOf(who), kShareValue, share});
      break;
    case simulation::CampaignEventKind::MajorityReached:
      text = CampaignText(isPlayer ? kMajorityPlayerKey : kMajorityOtherKey);
      // A rival's majority is no win of the player's.
      if (isPlayer) RecordWin();
      break;
    case simulation::CampaignEventKind::DebtLimitReached:
      text = CampaignText(kDebtLimitKey);
      panel = bank;
      action = [screen] {
        // The hub is looked up again when the hint is hidden, as it may be absent by then.
        if (PrefabPanel* hubPanel = screen->Hub()) hubPanel->ShowResult();
      };
      break;
    default:
      throw std::invalid_argument("CampaignScreenController: unknown campaign event kind " +
                                  std::to_string(static_cast<int32_t>(event.Kind)));
  }
  if (!text.empty()) {
    // Counts the participants who hold exactly the winning share. With shares of 0, 50 and 50,
    // where 50 is the winning share, the count is 2, and the tie hint is queued ahead of the
    // event's own text.
    int32_t atHalf = 0;
    for (const auto& p : campaign_->Participants)
      atHalf += (p && p->Share == CampaignUI::kWinningShare) ? 1 : 0;
    if (atHalf == 2) {
      screen_.ShowHint(*hub, CampaignText(kTieKey, {kNameValue, NameOf(who)}), {});
    }
    HintCallbacks callbacks;
    callbacks.OnHidden = std::move(action);
    screen_.ShowHint(*panel, text, std::move(callbacks));
    if (event.Kind == simulation::CampaignEventKind::ParticipantEliminated) {
      // Their share is sold again on the auctions tile (where every parcel is sold): the hint
      // points there and opens it.
      class CampaignPanel* auctions = screen_.Panel(CampaignUI::Kind::Auction);
      HintCallbacks sale;
      if (auctions != nullptr) {
        sale.OnCompleted = [screen] {
          // The pointer is compared with the current screen before it is used, so completing the
          // hint does nothing once another screen has taken over.
          if (CampaignUI::Instance() == screen) screen->ShowPanel(CampaignUI::Kind::Auction);
        };
      }
      // Without an auctions panel the hint is still shown, on the hub, but completing it opens
      // nothing.
      screen_.ShowHint(
          auctions != nullptr ? *auctions : *hub,
          CampaignText(kParcelKey,
                       {kValueValue, std::to_string(campaign_->GetCurrentRoundValue())}),
          std::move(sale));
    }
  }
  // The screen's result events: the player won; the campaign is lost for the player.
  const ScreenEventArgs args{&screen_};
  // Kept apart from the texts above, so a win during a level that shows no hint still reaches the
  // subscribers. Eliminating the player and another participant's win both count as lost; the
  // remaining kinds raise nothing.
  switch (event.Kind) {
    case simulation::CampaignEventKind::PlayerWon:
      if (screen_.FlagOnEvent.HasSubscribers()) screen_.FlagOnEvent.Raise(args);
      break;
    case simulation::CampaignEventKind::PlayerEliminated:
    case simulation::CampaignEventKind::ParticipantWon:
      screen_.FlagOffEvent.Raise(args);
      break;
    default:
      break;
  }
}

}  // namespace frontend
