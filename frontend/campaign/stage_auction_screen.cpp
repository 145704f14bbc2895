/*
 * Drives the messages, buttons and step order of the auction map. Start wires the claim dialog and
 * picks the stage, then BuildParticipants creates markers, tokens and rows and, in a local
 * campaign, the auction whose events feed back into the screen. After that OnContinue is the hub:
 * it reads introDone, pendingStep, the round and the auction's state to choose the next step,
 * while the help methods move helpPage and pendingStep. ShowMessage hides the five message
 * buttons, so a button has to be shown after the text, not before.
 */
#include "frontend/campaign/stage_auction_screen.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "frontend/app/achievements.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_info.h"
#include "frontend/campaign/stage_auction_layout.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/platform_service.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/widgets/animated_panel.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector2;
using platform::engine::Vector3;
using simulation::CampaignLevel;
using simulation::Participant;
using simulation::StageAuctionEventArgs;

namespace {

// The conversion to float is exact up to 16,777,216; above that the amount shown can differ
// slightly from the stored one.
std::string StageMoney(int32_t value) {
  return PlatformHelpers::FormatMoneyRounded(static_cast<float>(value));
}

// The player's confirmed slot, kept for the running session: the campaign it belongs to and the
// slot's index.
struct ConfirmedLink {
  // Weak, so remembering a slot does not keep a finished campaign alive, and a new campaign at a
  // reused address cannot match the old entry.
  std::weak_ptr<const simulation::Campaign> campaign;
  int32_t id = -1;
};

// One entry shared by all instances of the screen. It outlives each of them, which lets a reopened
// screen know that the player has already confirmed a slot.
ConfirmedLink& ConfirmedLinkSlot() {
  static ConfirmedLink link;
  return link;
}

void SetButtonShown(const Ref<platform::engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

// The current stage has a notice to show (the last help page); none outside the stages.
bool HasStageNotice(const simulation::Campaign& campaign) {
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one. A
  // NoticeValue of exactly zero means no notice.
  const int32_t index = campaign.GetCurrentStageIndex();
  const auto& stages = campaign.Def().Stages;
  return index >= 0 && static_cast<std::size_t>(index) < stages.size() &&
         stages[static_cast<std::size_t>(index)].NoticeValue > simulation::FixedQ16::Zero;
}

}  // namespace

// --- marker and token ---

void EntryMarker::Setup(CampaignLevel* level, bool isLocked) {
  // The marker borrows the level and does not own it, so the level must outlive the marker. With a
  // null level the label keeps its text and the marker looks free.
  entry = level;
  locked = isLocked;
  if (label && level != nullptr) label->SetText(std::to_string(level->Number + 1));
  if (image) {
    image->SetColor(isLocked ? platform::engine::Color(0.45f, 0.45f, 0.5f, 1.0f)
                             : platform::engine::Color(0.95f, 0.85f, 0.35f, 1.0f));
  }
  if (rankObject) rankObject->SetActive(false);
  // At setup the taken look comes from a completed round, not from a participant holding the slot.
  ShowTaken(level != nullptr && level->CompletedRound.has_value());
}

void EntryMarker::ShowTaken(bool taken) {
  if (takenPart) takenPart->SetActive(taken);
  if (freePart) freePart->SetActive(!taken);
}

// The price root is activated even when there is no text to fill.
void StageToken::ShowPrice(int32_t price) {
  if (priceText) priceText->SetText(StageMoney(price));
  if (priceRoot) priceRoot->SetActive(true);
}

void StageToken::LateUpdate() {
  // Done in LateUpdate so that turns made in the frame's Update calls are already applied when the
  // name is levelled.
  if (nameText) nameText->transform()->SetRotation(platform::engine::Quaternion::identity());
}

void StageToken::HidePrice() {
  if (priceRoot) priceRoot->SetActive(false);
}

void StageToken::SetChips(int32_t count) {
  // The count is stored before the parent is checked, so chips is right even without a stack to
  // draw. With 5 chip objects, a count of 3 shows the first three and hides two; a count of 7
  // shows all five and chips stays 7.
  chips = std::max(0, count);
  if (!chipParent) return;
  const int32_t children = chipParent->childCount();
  for (int32_t i = 0; i < children; ++i) {
    chipParent->GetChild(i)->gameObject()->SetActive(i < chips);
  }
}

// --- statics ---

std::shared_ptr<simulation::Campaign> StageAuctionScreen::CurrentCampaign() {
  return GameSession::Campaign();
}

bool StageAuctionScreen::ConfirmClaimsEnabled() {
  // The platform decides only while nothing is stored; after SetConfirmClaimsEnabled the stored
  // value wins, and any non-zero value counts as on.
  return platform::engine::PlayerPrefs::GetInt(kConfirmClaimsPreference,
                                               PlatformHelpers::IsMobile() ? 1 : 0) != 0;
}

void StageAuctionScreen::SetConfirmClaimsEnabled(bool enabled) {
  platform::engine::PlayerPrefs::SetInt(kConfirmClaimsPreference, enabled ? 1 : 0);
}

int32_t StageAuctionScreen::ConfirmedLinkId(const simulation::Campaign& campaign) {
  const ConfirmedLink& link = ConfirmedLinkSlot();
  // An expired campaign locks to null, which never equals the address of a live one, so the answer
  // is -1. Identity counts, not content: the same campaign loaded as a new object starts
  // unconfirmed.
  const auto held = link.campaign.lock();
  return held.get() == &campaign ? link.id : -1;
}

void StageAuctionScreen::ForgetConfirmedLinks() { ConfirmedLinkSlot() = {}; }

void StageAuctionScreen::ConfirmLink() {
  if (!campaign_ || campaign_->Participants.empty()) return;
  // Only one entry is kept, so confirming in another campaign replaces it. A LevelIndex of -1 is
  // stored as it is and reads back as unconfirmed.
  ConfirmedLinkSlot() = {campaign_, campaign_->Player().LevelIndex};
}

// --- queries ---

bool StageAuctionScreen::IsAuctionOpen() const {
  // True in round 1 from the auction's creation until it finishes, whether or not bidding has
  // started. In later rounds it is false even while participants bid.
  return !SceneLoader::IsCampaignGame() && campaign_ && campaign_->Round == 1 && auction_ &&
         !auction_->IsFinished;
}

bool StageAuctionScreen::HasPlayerWonCampaign() const {
  if (SceneLoader::IsCampaignGame() || !campaign_) return false;
  return campaign_->HasPlayerWon();
}

int32_t StageAuctionScreen::ParticipantIndex(const Participant& participant) const {
  // Compares addresses, so a copy of a participant gives -1. campaign_ must be set.
  for (std::size_t i = 0; i < campaign_->Participants.size(); ++i) {
    if (campaign_->Participants[i].get() == &participant) return static_cast<int32_t>(i);
  }
  return -1;
}

// --- messages ---

void StageAuctionScreen::ShowMessage(const std::string& text) {
  if (messageText) messageText->SetText(text);
  if (messagePanel) messagePanel->Open();
  // Every message starts without these buttons, so one left from the previous step cannot be
  // pressed. leaveButton is not in the list and has to be switched separately.
  for (const auto* button :
       {&continueButton, &acknowledgeButton, &startButton, &previousPageButton, &nextPageButton}) {
    SetButtonShown(*button, false);
  }
}

void StageAuctionScreen::ShowButton(const Ref<platform::engine::Button>& button) {
  SetButtonShown(button, true);
}

void StageAuctionScreen::ShowHelpPage(int32_t text) {
  // The number is appended to the prefix: page 2 reads the text "campaign.stage.help2".
  ShowMessage(CampaignText(std::string(kHelpKeyPrefix) + std::to_string(text)));
}

// --- start ---

void StageAuctionScreen::Start() {
  campaign_ = CurrentCampaign();
  if (!campaign_ || campaign_->Participants.empty()) {
    platform::engine::Debug::LogError("StageAuctionScreen: no running campaign");
    return;
  }
  CampaignUI* ui = CampaignUI::Instance();
  if (ui != nullptr) ui->ShowPanelWithAnimation(CampaignPanel::Kind::None, false);
  if (claimDialog) {
    claimDialog->gameObject()->SetActive(false);
    // The dialog keeps these listeners, so they hold a Ref and test it before calling into the
    // screen. The ids are stored for OnDestroy to remove them.
    const Ref<StageAuctionScreen> self(this);
    confirmListener_ = claimDialog->AddConfirmListener([self] {
      if (self) self->OnConfirmClaim();
    });
    cancelListener_ = claimDialog->AddCancelListener([self] {
      if (self) self->OnCancelClaim();
    });
    claimDialog->SetConfirmText(CampaignText(kConfirmKey));
  }
  if (claimDialogPanel) dialogBasePosition = claimDialogPanel->anchoredPosition();
  const bool online = SceneLoader::IsCampaignGame();
  const simulation::CampaignDefinition& definition = campaign_->Def();
  if (online) {
    // With the modal open online, the map shows the stage of the round to come: if CurrentRound()
    // gives 3, the stage of round 4 is looked up.
    const int32_t round =
        ui != nullptr && ui->modalOpen ? ui->CurrentRound() + 1 : campaign_->Round;
    currentStageIndex = definition.GetStageIndexOfRound(round);
  } else {
    currentStageIndex = campaign_->GetCurrentStageIndex();
  }
  BuildParticipants();
  // Only a local first visit, in round 1 with no confirmed slot, still owes the introduction.
  // OnContinue plays it as long as introDone is false.
  if (ConfirmedLinkId(*campaign_) < 0 && campaign_->Round == 1) {
    introDone = online;
    if (!online) SetButtonShown(leaveButton, false);
  } else {
    introDone = true;
  }
  uiScale =
      static_cast<float>(platform::engine::Screen::height()) / stage_map::kReferenceScreenHeight;
  // The negated comparison also catches NaN, so a zero or unusable scale falls back to 1.
  if (!(uiScale > 0.0f)) uiScale = 1.0f;
  zoom = 1.0f;
  if (!online) {
    // Marker clicks become claims only in a local campaign; online the event has no handler from
    // here.
    subscriptions_.push_back(
        EntryClicked.Subscribe([this](CampaignLevel* level) { OnEntryClicked(level); }));
  }
  PlatformService::Instance().SetActivity(PlatformActivity::AuctionSetup);
}

void StageAuctionScreen::MakeRow(const Participant& participant, bool greet) {
  if (!participantRowPrefab) return;
  const Ref<ParticipantInfo> row =
      Object::Instantiate(participantRowPrefab->As<ParticipantInfo>(), participantRowParent);
  if (!row) return;
  // The player's row is recognised by address, so the participant must be the campaign's own
  // object, not a copy. The same address is the key in rows.
  row->Show(nullptr, participant, &participant == &campaign_->Player(),
            ParticipantInfo::kMoneyMode);
  if (greet) row->ShowRandomQuote();
  rows[&participant] = row;
}

void StageAuctionScreen::BuildParticipants() {
  const bool online = SceneLoader::IsCampaignGame();
  // Same test as in Start. On a first visit the rows are left out here because IntroSequence adds
  // them one by one with a greeting; online no rows are made here at all.
  const bool firstVisit = ConfirmedLinkId(*campaign_) < 0 && campaign_->Round == 1;
  BuildEntryMarkers();
  ShowStageGroups();
  for (const auto& p : campaign_->Participants) {
    if (p->IsOut) continue;
    if (!online && !firstVisit) MakeRow(*p, false);
    if (!defaultTokenPrefab || !mapContent) continue;
    const Ref<StageToken> token =
        Object::Instantiate(defaultTokenPrefab->As<StageToken>(), mapContent);
    if (token) AddToken(token, *p);
  }
  CampaignUI* ui = CampaignUI::Instance();
  if (ui != nullptr && ui->modalOpen && online) {
    SetButtonShown(leaveButton, false);
  } else {
    // The messages from here to the end of the method replace one another, and the last that
    // applies stays: start, then won or choose-start, then the first-round text.
    ShowMessage(CampaignText(online && campaign_->Player().LevelIndex != -1 ? kStartWithEntryKey
                                                                            : kStartKey));
    ShowButton(continueButton);
  }
  if (HasPlayerWonCampaign()) {
    ShowMessage(CampaignText(kWonKey));
    ShowButton(continueButton);
  } else if (!online) {
    // The test is for presence, so a seed of 0 is used as given and not replaced by a random one.
    const int32_t drawn = seed ? *seed : platform::engine::Random::Range(0, 2147483647);
    // When Create throws a std::logic_error or a type derived from it, auction_ stays null, the
    // subscriptions are skipped and an ordinary continue press closes the screen.
    try {
      auction_ =
          simulation::StageAuction::Create(simulation::StageAuctionSettings::CreateDefault(),
                                           simulation::StageAuctionBidderSettings::CreateDefault(),
                                           *campaign_, campaign_->Player(), drawn);
    } catch (const std::logic_error& e) {
      // A round past the map's stages has nothing to share out.
      platform::engine::Debug::LogWarning(std::string("StageAuctionScreen: ") + e.what());
    }
    if (auction_) {
      using Args = StageAuctionEventArgs;
      using Empty = simulation::StageAuctionEmptyArgs;
      // Bids come with feedback and count towards the achievements; free placements, through
      // LevelAssigned below, do not. These handlers capture this directly, so they must end with
      // the screen, which is why their subscriptions are kept and cleared in OnDestroy.
      subscriptions_.push_back(auction_->BidPlaced.Subscribe(
          [this](simulation::EventSender, const Args& a) { OnClaimed(a, true); }));
      subscriptions_.push_back(
          auction_->Started.Subscribe([this](simulation::EventSender, const Empty&) {
            stageShown = true;
            ShowCurrentStage();
            SetButtonShown(leaveButton, false);
          }));
      subscriptions_.push_back(
          auction_->Finished.Subscribe([this](simulation::EventSender, const Empty&) {
            // The player's money is reported at once, while the closing message waits in
            // AfterFinish. The achievement flags were gathered by OnClaimed during the bidding and
            // are only redeemed here.
            PlatformService::Instance().SetPlayerMoney(campaign_->Player().Money());
            StartCoroutine(AfterFinish());
            SetButtonShown(leaveButton, true);
            if (outbidAchievement) Achievements::Unlock(kOutbidAchievement);
            if (bigBidAchievement) Achievements::Unlock(kBigBidAchievement);
          }));
      subscriptions_.push_back(
          auction_->PlayerCannotAfford.Subscribe([this](simulation::EventSender, const Empty&) {
            // Shows the fixed kMoneyNeeded, not the price of a particular slot.
            ShowMessage(CampaignText(kMoneyKey, {kMoneyValueName, StageMoney(kMoneyNeeded)}));
            SetButtonShown(leaveButton, true);
          }));
      subscriptions_.push_back(
          auction_->NoStage.Subscribe([this](simulation::EventSender, const Empty&) {
            ShowMessage(CampaignText(kGoalKey));
            if (tooltipLabel) tooltipLabel->SetText(std::string());
            SetStatus(kGoalSprite);
            ShowButton(acknowledgeButton);
          }));
      subscriptions_.push_back(auction_->LevelAssigned.Subscribe(
          [this](simulation::EventSender, const Args& a) { OnClaimed(a, false); }));
      if (IsAuctionOpen()) {
        ShowMessage(CampaignText(kChooseStartKey));
        ShowButton(startButton);
      }
    }
  }
  if (firstVisit) {
    ShowMessage(CampaignText(kFirstRoundKey));
    ShowButton(continueButton);
  }
}

// --- the continue button and the help pages ---

void StageAuctionScreen::OnContinue() {
  // The checks run in order: introduction, an open page, a won campaign, free placement in round
  // 1, the online map, and last the start or end of the auction. Each earlier case that applies
  // returns, apart from an answered page, which jumps to the auction part.
  if (!campaign_) return;
  if (!introDone) {
    // Further presses during the introduction are swallowed, so a second copy of the coroutine
    // cannot start.
    if (!introRunning) {
      introRunning = true;
      StartCoroutine(IntroSequence());
    }
    return;
  }
  // A press that answers a help page or the stage notice starts the auction.
  bool answersPending = false;
  // 1 and 2 stand for the help pages shown before an auction, 4 for the stage notice, and 9 for
  // help opened through OpenHelp, where the press only clears the step.
  switch (pendingStep) {
    case 1:
    case 2:
      pendingStep = 0;
      if (!auction_) return;
      answersPending = true;
      break;
    case 4:
      pendingStep = 0;
      answersPending = true;
      break;
    case 9:
      pendingStep = 0;
      return;
    default:
      break;
  }
  const bool online = SceneLoader::IsCampaignGame();
  if (!answersPending) {
    if (HasPlayerWonCampaign()) {
      // The first press after a win shows the goal text and sets the session flag; with the flag
      // set, a press closes the screen.
      if (GameSession::Flag()) {
        Close();
        return;
      }
      GameSession::SetFlag(true);
      ShowMessage(CampaignText(kGoalKey));
      Time::SetTimeScale(1.0f);
      ShowButton(acknowledgeButton);
      return;
    }
    if (IsAuctionOpen()) {
      const simulation::CampaignDefinition& d = campaign_->Def();
      // The start point is half the width and three fifths of the height: raw sizes 800 by 1000
      // give 400 and 600. The product is taken in 64 bits because three times a raw height above
      // 715,827,882 does not fit in 32, and multiplying first keeps the fraction that dividing
      // first would drop.
      const simulation::FixedVector2 point(
          simulation::FixedQ16::FromRaw(d.MapWidth() / 2),
          simulation::FixedQ16::FromRaw(static_cast<int32_t>(int64_t{d.MapHeight()} * 3 / 5)));
      auction_->AssignNearestLevels(point);
      if (!auction_->IsFinished) {
        // Too few free slots to place everyone around the start: the participants bid instead.
        auction_->Start();
        return;
      }
      ShowMessage(CampaignText(kPlacedKey));
      Time::SetTimeScale(1.0f);
      ShowButton(acknowledgeButton);
      return;
    }
    if (online) {
      if (stageShown) return;
      // The warning is checked before the money, so the press after it closes the screen whatever
      // the player then owns. Exactly 2000 is enough; 1999 brings the warning.
      if (moneyWarningShown) {
        Close();
        return;
      }
      if (campaign_->Player().Money() >= kMoneyNeeded) {
        stageShown = true;
        ShowCurrentStage();
        return;
      }
      ShowMessage(CampaignText(kMoneyKey, {kMoneyValueName, StageMoney(kMoneyNeeded)}));
      moneyWarningShown = true;
      ShowButton(acknowledgeButton);
      return;
    }
  }
  if (!auction_) {
    if (pendingStep == 0) Close();
    return;
  }
  if (!auction_->HasStarted()) {
    if (!auction_->IsFinished && !answersPending) {
      // Both pages set pendingStep and leave the auction unstarted; the next press arrives with
      // answersPending set and starts it below. If both conditions hold, the round 2 help wins.
      if (campaign_->Round == 2 && !GameSession::IsOptionCEnabled()) {
        pendingStep = 1;
        SetButtonShown(leaveButton, false);
        helpPage = 0;
        ShowHelpPage(1);
        ShowButton(nextPageButton);
      } else if (campaign_->Round == campaign_->GetRoundsUntil(1) && HasStageNotice(*campaign_)) {
        // The second stage opens with its notice; the start button goes on to the auction.
        pendingStep = 4;
        ShowHelpPage(3);
        ShowButton(startButton);
      } else {
        auction_->Start();
      }
    } else if (!auction_->IsFinished) {
      auction_->Start();
    } else {
      // The auction finished without ever being started, so nothing is left to bid on.
      Close();
      return;
    }
  } else if (auction_->IsFinished) {
    Close();
    return;
  }
  // The guard keeps a press made before the player holds a slot from overwriting the entry with
  // -1. Paths that close the screen return earlier, as Close records the slot itself in a local
  // campaign.
  if (campaign_->Player().LevelIndex != -1) ConfirmLink();
}

void StageAuctionScreen::OpenHelp() {
  // The introduction may write its own message when it ends, which would replace the page.
  if (introRunning) return;
  helpPage = 0;
  ShowHelpPage(1);
  pendingStep = 9;
  ShowButton(nextPageButton);
}

void StageAuctionScreen::NextHelpPage() {
  // helpPage counts from 0 and the texts from 1: a call at 0 shows text 2 and leaves helpPage at
  // 1, a call at 1 shows text 3 and leaves it at 2.
  const int32_t p = helpPage;
  helpPage = p + 1;
  if (p == 0) {
    ShowHelpPage(2);
    const bool pending = pendingStep != 0;
    if (pending) pendingStep = 2;
    const bool notice = campaign_ && HasStageNotice(*campaign_);
    // Before an offline auction the stage's notice is read first, except in campaign A.
    if (!(pending && notice && !SceneLoader::IsCampaignGame() &&
          !GameSession::IsCampaignNamedA())) {
      ShowButton(startButton);
    }
    // The third page is the stage's notice, so the way forward is offered only when there is one.
    if (helpPage == 1 && notice) ShowButton(nextPageButton);
    ShowButton(previousPageButton);
  } else if (p == 1) {
    ShowHelpPage(3);
    ShowButton(startButton);
    ShowButton(previousPageButton);
  } else {
    // Past the last page the text stays.
    ShowButton(previousPageButton);
  }
}

void StageAuctionScreen::PreviousHelpPage() {
  const int32_t p = helpPage;
  if (p <= 0) return;
  // Going back keeps the auction pending, since OnContinue treats 1 and 2 alike. The start button
  // is not shown again, so the player has to page forward to reach it.
  if (pendingStep != 0) pendingStep = 1;
  helpPage = p - 1;
  ShowHelpPage(p == 2 ? 2 : 1);
  if (helpPage > 0) ShowButton(previousPageButton);
  if (helpPage == 0 || (helpPage == 1 && campaign_ && HasStageNotice(*campaign_))) {
    ShowButton(nextPageButton);
  }
}

IEnumerator StageAuctionScreen::IntroSequence() {
  if (introPopup) introPopup->SetActive(true);
  MakeRow(campaign_->Player(), true);
  // Starts at 1 because the player, given a row above, is taken to be first in the list. Each pass
  // fills the pop-up, waits until it is closed, adds the row and opens the pop-up for the next
  // participant.
  for (std::size_t i = 1; i < campaign_->Participants.size(); ++i) {
    const Participant& p = *campaign_->Participants[i];
    if (p.IsOut) continue;
    for (const auto& part : introPlayerParts) {
      if (part) part->SetActive(false);
    }
    if (introName) introName->SetText(CampaignText(ParticipantInfo::kNamePrefix + p.Name));
    if (introDescription) {
      introDescription->SetText(CampaignText(std::string(kIntroDescriptionPrefix) + p.Name));
    }
    // Uses the place in the campaign's list, which ColourOf expects, so skipping participants who
    // are out does not shift the colours.
    if (introColour) introColour->SetColor(StageToken::ColourOf(static_cast<int32_t>(i)));
    if (introPopup) {
      // The closing of the pop-up is the signal to go on. The predicate dereferences introPopup,
      // hence the check around it; without a pop-up all rows appear at once.
      const platform::engine::WaitWhile closed([this] { return introPopup->activeSelf(); });
      co_await closed;
    }
    MakeRow(p, true);
    if (introPopup) introPopup->SetActive(true);
  }
  // The loop opens the pop-up again after the last participant too, so it has to be hidden here.
  if (introPopup) introPopup->SetActive(false);
  introDone = true;
  if (SceneLoader::IsCampaignGame()) ShowCurrentStage();
  if (IsAuctionOpen()) {
    ShowMessage(CampaignText(kChooseStartKey));
    ShowButton(startButton);
    Time::SetTimeScale(1.0f);
    ShowCurrentStage();
  }
  // Cleared last, so OpenHelp stays refused until the closing message is in place.
  introRunning = false;
}

void StageAuctionScreen::ShowCurrentStage() {
  // A negative index means the round lies outside the stages; the map then stays where it is.
  if (campaign_ && currentStageIndex >= 0) FocusOnStage(campaign_->GetCurrentStageKey());
}

// --- auction events ---

void StageAuctionScreen::OnClaimed(const StageAuctionEventArgs& args, bool feedback) {
  // Only the player's own bids set the flags: one that displaces a holder, and one strictly above
  // 9999, so 10000 counts and 9999 does not.
  if (feedback && args.Participant == &campaign_->Player()) {
    if (args.PreviousHolder != nullptr) outbidAchievement = true;
    if (args.Price > kBigBid) bigBidAchievement = true;
  }
  // The coroutine takes args by value, so it can go on after the event that delivered them has
  // returned.
  StartCoroutine(ClaimAnimation(args, feedback));
}

IEnumerator StageAuctionScreen::AfterFinish() {
  co_await platform::engine::WaitForSeconds{kFinishDelaySeconds};
  const Participant& player = campaign_->Player();
  // Looked up after the wait. Without a slot the message gets "-" and a price of 0; otherwise the
  // level number is raised by one, as on the markers.
  const CampaignLevel* held = campaign_->GetLevel(player);
  ShowMessage(CampaignText(
      kFinishedKey, {"level", held != nullptr ? std::to_string(held->Number + 1) : std::string("-"),
                     "price", StageMoney(held != nullptr ? held->Price : 0)}));
  ShowButton(acknowledgeButton);
}

void StageAuctionScreen::SetStatus(std::size_t sprite) {
  // A missing image or sprite leaves the previous status standing.
  if (!statusImage || sprite >= statusSprites.size() || !statusSprites[sprite]) return;
  statusImage->SetSprite(statusSprites[sprite]);
  statusImage->SetEnabled(true);
}

void StageAuctionScreen::Close() {
  // Recorded while the campaign and the player's slot are still at hand, so the next visit in this
  // session skips the introduction.
  if (!SceneLoader::IsCampaignGame()) ConfirmLink();
  Object::Destroy(Ref<Object>(gameObject()));
  if (CampaignUI* ui = CampaignUI::Instance()) {
    // Cleared before the state change is raised, so its listeners already see the modal as closed.
    ui->modalOpen = false;
    ui->RaiseStateChanged();
    ui->ShowPanelWithAnimation(CampaignPanel::Kind::None, false);
  }
}

void StageAuctionScreen::OnDestroy() {
  // Dropped first, so no auction event can reach the screen while it is being torn down.
  subscriptions_.clear();
  if (claimDialog) {
    claimDialog->RemoveConfirmListener(confirmListener_);
    claimDialog->RemoveCancelListener(cancelListener_);
  }
}

}  // namespace frontend
