/*
 * Lets the player draw up a ranked list of stage bids and send it, or replays the auction of a
 * past round. Start picks the mode from CampaignUI's modalOpen. When bidding, clicked entries fill
 * free rows, a changed bid re-sorts and re-ranks them, and Submit posts the list once no row is
 * empty. In review, the fetched round record fills the rows, then the Replay coroutine runs an
 * auction on a copy of the campaign and shows its claims on the live screen. Server replies check
 * alive_ before they touch the panel.
 */
#include "frontend/campaign/online_stage_bid_panel.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/profile_picture_view.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/animated_panel.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/yield_instructions.h"
#include "simulation/campaign/campaign_record_io.h"
#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Sprite;
using simulation::CampaignLevel;
using simulation::Participant;
using simulation::StageAuctionEventArgs;

namespace {

// The scene parts are optional: an unwired reference is passed over here, so callers need no test
// of their own.
void ShowBidPart(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetBidButtonOn(const Ref<platform::engine::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

// The replay's campaign: the running one as its saved game has it, so that the replay can
// change anything without touching what is saved.
std::unique_ptr<simulation::Campaign> CopyForReplay(const simulation::Campaign& campaign) {
  // Writing the campaign out and reading it back gives new participants and levels, so pointers
  // into the copy never match those of the running campaign; PlaceInList translates between them.
  // Definition and CachedStartMoney are set by hand after the read.
  simulation::BinaryWriter writer;
  simulation::CampaignRecordIO::WriteCampaign(writer, campaign);
  simulation::BinaryReader reader(writer.Bytes());
  std::unique_ptr<simulation::Campaign> copy = simulation::CampaignRecordIO::ReadCampaign(reader);
  copy->Definition = campaign.Definition;
  copy->CachedStartMoney = campaign.CachedStartMoney;
  return copy;
}

// Compares addresses, not contents, and gives -1 for an item that is not in this list.
template <typename T>
int32_t PlaceInList(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

// Outstanding loans are set against the money before the bid is compared. With money 500, 2 loan
// units and a unit of 100, spare is 300: a bid of 300 passes, 301 does not. The sums are done in
// 64 bits because the product of two int32_t values may not fit in 32.
bool CanAffordStageBid(int32_t money, int32_t loanUnits, int32_t loanUnitAmount, int32_t bid) {
  const int64_t spare = static_cast<int64_t>(money) -
                        static_cast<int64_t>(loanUnits) * static_cast<int64_t>(loanUnitAmount);
  return spare >= static_cast<int64_t>(bid);
}

// ---------------------------------------------------------------- the row

void StageBidRow::Setup(OnlineStageBidPanel& owner, int32_t newRank) {
  // The panel is stored first, since SetRank and UpdateButtons below both read it. The row starts
  // empty at the base price.
  panel = Ref<OnlineStageBidPanel>(&owner);
  ShowBidPart(emptySlot, true);
  ShowBidPart(outbidMarks[0], false);
  if (bidCounter) bidCounter->gameObject()->SetActive(false);
  ShowBidPart(removeButton, false);
  bid = owner.BasePrice();
  ShowBid();
  SetRank(newRank);
  UpdateButtons();
}

void StageBidRow::SetEntry(CampaignLevel* level) {
  entry = level;
  ShowBidPart(emptySlot, false);
  if (bidCounter) bidCounter->gameObject()->SetActive(true);
  ShowBidPart(removeButton, true);
  // The slot's Number goes into the record that Submit sends; the pointer is used for markers and
  // for finding free rows.
  entryId = level != nullptr ? level->Number : 0;
  // A newly filled row starts again from the base price, whatever bid it held before.
  bid = panel ? panel->BasePrice() : 0;
  ShowBid();
  UpdateButtons();
}

void StageBidRow::SetRank(int32_t newRank) {
  rank = newRank;
  if (rankImage) rankImage->SetSprite(GetRankSprite(rank));
  // An empty row has no marker to update, so it changes just its own rank image.
  if (panel && entry != nullptr) panel->ShowMarkerRank(entry, rank, true);
}

void StageBidRow::ShowBid() {
  if (bidCounter) bidCounter->SetValue(static_cast<float>(bid));
}

void StageBidRow::UpdateButtons() {
  if (!panel) return;
  // Lowering stops at the base price. Raising looks one bid level ahead and is off when that level
  // is beyond the player's means. Each row is measured alone against the whole of the player's
  // money; the bids of the other rows are not added up.
  SetBidButtonOn(lowerButton, panel->BasePrice() < bid);
  SetBidButtonOn(raiseButton, panel->CanBid(panel->Settings().NextBidLevel(bid)));
}

void StageBidRow::ShowOutbid() {
  for (const auto& mark : outbidMarks) ShowBidPart(mark, true);
}

Ref<Sprite> StageBidRow::GetRankSprite(int32_t forRank) const {
  // Ranks count from 1 and sprites from 0, so rank 1 takes sprite 0. A rank past the end of the
  // list yields no sprite.
  if (forRank < 1 || static_cast<std::size_t>(forRank) > rankSprites.size()) return nullptr;
  return rankSprites[static_cast<std::size_t>(forRank - 1)];
}

void StageBidRow::OnRaise() {
  // The raise button may be on while the row is still empty, so the entry is tested here as well.
  if (!panel || panel->reviewMode || entry == nullptr) return;
  const int32_t next = panel->Settings().NextBidLevel(bid);
  if (!panel->CanBid(next)) return;
  panel->SetStatusSprite(panel->raisedSprite);
  // The new bid must be in place before SortRows, which compares the bids. With rows at 300, 200
  // and 200, raising the last to 250 moves it to rank 2; raising it just to a bid equal to the row
  // above would leave it where it was.
  bid = next;
  ShowBid();
  panel->SortRows();
  UpdateButtons();
}

void StageBidRow::OnLower() {
  if (!panel || panel->reviewMode || entry == nullptr) return;
  const int32_t lower = panel->Settings().BidLevelBelow(bid);
  // BidLevelBelow giving back the same bid means there is no lower level, and nothing is redrawn.
  if (lower == bid) return;
  bid = lower;
  ShowBid();
  panel->SetStatusSprite(panel->loweredSprite);
  panel->SortRows();
  UpdateButtons();
}

void StageBidRow::OnRemove() {
  if (!panel || panel->reviewMode || entry == nullptr) return;
  ShowBidPart(emptySlot, true);
  if (bidCounter) bidCounter->gameObject()->SetActive(false);
  ShowBidPart(removeButton, false);
  // Zero sinks the row in the sort that RemoveRow runs: from 300, 200, 100, removing the middle
  // one leaves 300, 100, 0. It therefore has to be set before that call.
  bid = 0;
  // The panel hides the marker's rank while the row still knows its slot.
  panel->RemoveRow(*this);
  entry = nullptr;
  entryId = 0;
  UpdateButtons();
}

// ---------------------------------------------------------------- the panel

bool OnlineStageBidPanel::CanBid(int32_t amount) const {
  // Player() is asked for just when there are participants. Without a definition the loan unit is
  // 0, so loans do not reduce what can be bid.
  if (!campaign_ || campaign_->Participants.empty()) return false;
  const Participant& player = campaign_->Player();
  const int32_t unit = campaign_->Definition ? campaign_->Def().LoanUnitAmount : 0;
  return CanAffordStageBid(player.Money(), player.LoanUnits, unit, amount);
}

// Gives -1 when the manager or the player's record is absent; ShowRoundBids passes the result on
// to MemberAt.
int32_t OnlineStageBidPanel::PlayerSlotPosition() const {
  if (CampaignManager::IsQuitting()) return -1;
  const auto manager = CampaignManager::Instance();
  const OnlineCampaignMember* me = manager ? manager->GetCurrentCampaignRecord() : nullptr;
  return me != nullptr ? me->SlotPosition : -1;
}

void OnlineStageBidPanel::Start() {
  // The panel belongs to the online campaign alone and switches itself off in any other game.
  if (!SceneLoader::IsCampaignGame()) {
    gameObject()->SetActive(false);
    return;
  }
  campaign_ = StageAuctionScreen::CurrentCampaign();
  if (!campaign_ || campaign_->Participants.empty() || !screen) {
    Debug::LogError("OnlineStageBidPanel: no running campaign or no screen");
    return;
  }
  CampaignUI* ui = CampaignUI::Instance();
  // An open modal means that a past round is being reviewed; otherwise the panel takes bids for
  // the running round.
  const bool modal = ui != nullptr && ui->modalOpen;
  if (submitButton) {
    submitButton->gameObject()->SetActive(true);
    // The button is visible from the start but stays off until AddRow finds every row filled.
    submitButton->SetInteractable(false);
  }
  if (titleLabel) titleLabel->SetText(CampaignText(kTitleKey));
  // The subscription is kept in subscriptions_, which OnDestroy clears, because the handler
  // captures a bare this.
  subscriptions_.push_back(
      screen->EntryClicked.Subscribe([this](CampaignLevel* level) { OnEntryClicked(level); }));
  bool firstHelpPage = false;
  // Online the screen's page buttons turn the bid panel's two pages.
  const Ref<OnlineStageBidPanel> self(this);
  if (screen->nextPageButton) {
    // The screen's own listeners are dropped first; otherwise one press would run both page
    // handlers.
    screen->nextPageButton->onClick.RemoveAllListeners();
    screen->nextPageButton->onClick.AddListener(self, &OnlineStageBidPanel::NextHelpPage);
  }
  if (screen->previousPageButton) {
    screen->previousPageButton->onClick.RemoveAllListeners();
    screen->previousPageButton->onClick.AddListener(self, &OnlineStageBidPanel::PreviousHelpPage);
  }
  if (!modal) {
    // Round 2 opens on the first of two help pages and holds the continue button back; other
    // rounds go straight to the second text. The page number set here is what NextHelpPage tests.
    if (campaign_->Round == 2) {
      screen->ShowMessage(CampaignText(kHelpAKey));
      screen->pendingStep = 0;
      screen->helpPage = 0;
      if (screen->nextPageButton) screen->nextPageButton->gameObject()->SetActive(true);
      firstHelpPage = true;
    } else {
      screen->ShowMessage(CampaignText(kHelpBKey));
    }
  }
  if (!firstHelpPage && screen->continueButton) {
    screen->continueButton->gameObject()->SetActive(true);
  }
  const auto manager = CampaignManager::IsQuitting() ? nullptr : CampaignManager::Instance();
  // The value of GetCampaignState() is used as the number of rows. Without a manager the list
  // stays empty, and Submit then sends nothing.
  RebuildRows(manager ? manager->GetCampaignState() : 0);
  if (moneyLabel) {
    moneyLabel->SetText(
        PlatformHelpers::FormatMoney(false, static_cast<float>(campaign_->Player().Money())));
  }
  // A review marks the stage of the round shown by the campaign screen, not that of the running
  // one.
  const int32_t shownRound = modal ? ui->CurrentRound() : campaign_->Round;
  const int32_t stage = campaign_->Def().GetStageIndexOfRound(shownRound);
  if (stageMarker && stage >= 0 && static_cast<std::size_t>(stage) < stagePositions.size()) {
    const platform::engine::Vector2 at = stageMarker->anchoredPosition();
    // Just the horizontal position comes from the table; the marker keeps its height.
    stageMarker->SetAnchoredPosition({stagePositions[static_cast<std::size_t>(stage)], at.y});
  }
  if (manager) {
    if (const OnlineCampaignMember* me = manager->GetCurrentCampaignRecord()) {
      if (nameLabel) nameLabel->SetText(OnlineCampaignController::DisplayName(*manager, *me));
      if (userView) {
        if (userView->tintedGraphic) userView->tintedGraphic->SetColor(StageToken::ColourOf(0));
        OnlineDataCache::GetByIdThen(userView, me->UserId).ThenOrReport();
      }
    }
  }
  if (!modal) return;
  if (!manager) return;
  const int32_t round = ui->CurrentRound();
  // The reply may come after the panel is destroyed. OnDestroy resets alive_, so the weak pointer
  // has expired by then and the callbacks return before they use this.
  const std::weak_ptr<bool> alive = alive_;
  manager->FetchStageBids(round).Then(
      [this, alive](const OnlineStageBidRound& record) {
        if (alive.expired()) return;
        // The rows and roundRecord must be in place before the coroutine starts, as the replay
        // reads both.
        ShowRoundBids(record);
        StartCoroutine(Replay());
      },
      [this, alive, round](std::exception_ptr error) {
        if (alive.expired()) return;
        // Without the round's record there is nothing to replay: the way back stays.
        ShowBidPart(backButton, true);
        if (ErrorPopups::ShowForException(error)) return;
        // An exception_ptr gives no access to its message, so it is thrown again here to read
        // what().
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          Debug::LogWarning("OnlineStageBidPanel: the bids of round " + std::to_string(round) +
                            " could not be fetched: " + e.what());
        } catch (...) {
          Debug::LogWarning("OnlineStageBidPanel: the bids of round " + std::to_string(round) +
                            " could not be fetched");
        }
      });
}

void OnlineStageBidPanel::OnDestroy() {
  // Expiring alive_ first turns late server replies away. The auction goes before the campaign
  // copy it was created on.
  alive_.reset();
  subscriptions_.clear();
  replayAuction_.reset();
  replayCampaign_.reset();
}

void OnlineStageBidPanel::RebuildRows(int32_t count) {
  // Start builds the rows for bidding, and ShowRoundBids builds them anew for a review, so the old
  // row objects are destroyed first.
  for (const auto& row : rows) {
    if (row) Object::Destroy(Ref<Object>(row->gameObject()));
  }
  rows.clear();
  if (!rowPrefab) return;
  for (int32_t i = 0; i < count; ++i) {
    const Ref<StageBidRow> row = Object::Instantiate(rowPrefab->As<StageBidRow>(), rowParent);
    if (!row) continue;
    // The sprites are handed over before Setup, because Setup ranks the row and looks its sprite
    // up at once.
    row->rankSprites = rankSprites;
    row->Setup(*this, i + 1);
    // Just rows that were really created are stored, so the list may be shorter than count but
    // holds no null when built.
    rows.push_back(row);
  }
}

void OnlineStageBidPanel::OnEntryClicked(CampaignLevel* entry) {
  if (reviewMode || entry == nullptr || !campaign_ || !screen) return;
  // While the stage is not yet shown, a click on an entry acts as the continue button and adds no
  // bid.
  if (!screen->stageShown) {
    screen->OnContinue();
    if (screen->messagePanel) screen->messagePanel->Hide();
    return;
  }
  // A slot can be bid on while it has no completed round and belongs to the current stage.
  if (entry->CompletedRound.has_value() || entry->StageIndex != campaign_->GetCurrentStageIndex()) {
    return;
  }
  // An entry may stand in one row at most; a second click on it changes nothing.
  if (std::any_of(rows.begin(), rows.end(),
                  [entry](const Ref<StageBidRow>& row) { return row && row->entry == entry; })) {
    return;
  }
  const auto marker = screen->markersByEntry.find(entry);
  if (marker != screen->markersByEntry.end() && marker->second && marker->second->takenPart &&
      marker->second->takenPart->activeSelf()) {
    return;
  }
  AddRow(entry);
}

void OnlineStageBidPanel::AddRow(CampaignLevel* entry) {
  SetStatusSprite(addedSprite);
  // The first empty row in the present order is taken. When all are filled, the click adds
  // nothing.
  const auto free = std::find_if(rows.begin(), rows.end(), [](const Ref<StageBidRow>& row) {
    return row && row->entry == nullptr;
  });
  if (free == rows.end()) return;
  (*free)->SetEntry(entry);
  ShowMarkerRank(entry, (*free)->rank, true);
  // Submit refuses a list with a gap, so the button comes on just when the last empty row is
  // filled.
  const bool full = std::all_of(rows.begin(), rows.end(), [](const Ref<StageBidRow>& row) {
    return row && row->entry != nullptr;
  });
  if (full) SetBidButtonOn(submitButton, true);
}

void OnlineStageBidPanel::RemoveRow(StageBidRow& row) {
  SetStatusSprite(removedSprite);
  ShowMarkerRank(row.entry, 0, false);
  SortRows();
  // A removal always leaves an empty row, so the list cannot be sent until it is filled again.
  SetBidButtonOn(submitButton, false);
}

void OnlineStageBidPanel::SortRows() {
  // Highest bid first. The sort is stable, so rows with equal bids keep their order and do not
  // swap ranks at each change.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Ref<StageBidRow>& a, const Ref<StageBidRow>& b) {
                     return (a ? a->bid : 0) > (b ? b->bid : 0);
                   });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const auto position = static_cast<int32_t>(i);
    // SetRank also touches the row's marker on the map, so it is called just for rows whose rank
    // has changed. The sibling index makes the order on screen follow the list.
    if (rows[i]->rank != position + 1) rows[i]->SetRank(position + 1);
    rows[i]->transform()->SetSiblingIndex(position);
  }
}

void OnlineStageBidPanel::SetStatusSprite(const Ref<Sprite>& sprite) {
  // A sprite that is not wired leaves the former status picture in place.
  if (screen && screen->statusImage && sprite) {
    screen->statusImage->SetSprite(sprite);
    screen->statusImage->SetEnabled(true);
  }
}

Ref<Sprite> OnlineStageBidPanel::GetRankSprite(int32_t rank) const {
  if (rank < 1 || static_cast<std::size_t>(rank) > rankSprites.size()) return nullptr;
  return rankSprites[static_cast<std::size_t>(rank - 1)];
}

// Entries without a marker are ignored. When hiding, the rank sprite is left alone, so callers may
// pass any rank.
void OnlineStageBidPanel::ShowMarkerRank(const CampaignLevel* entry, int32_t rank, bool shown) {
  if (!screen || entry == nullptr) return;
  const auto marker = screen->markersByEntry.find(entry);
  if (marker == screen->markersByEntry.end() || !marker->second) return;
  if (marker->second->rankObject) marker->second->rankObject->SetActive(shown);
  if (shown && marker->second->rankImage) marker->second->rankImage->SetSprite(GetRankSprite(rank));
}

void OnlineStageBidPanel::Submit() {
  if (reviewMode || !campaign_ || CampaignManager::IsQuitting()) return;
  std::vector<CampaignManager::StartEntry> entries;
  int32_t highest = 0;
  for (const auto& row : rows) {
    // A single empty row stops the whole submission before anything is shown or sent.
    if (!row || row->entry == nullptr) return;
    entries.push_back({row->entryId, row->bid, row->rank});
    // The player pays the highest bid of the list, not the sum: rows of 300, 200 and 100 cost 300.
    highest = std::max(highest, row->bid);
  }
  if (entries.empty()) return;
  const auto manager = CampaignManager::Instance();
  if (!manager) return;
  ShowBidPart(waitIndicator, true);
  // Switched off while the request runs, so a second press cannot post the list twice.
  SetBidButtonOn(submitButton, false);
  const std::weak_ptr<bool> alive = alive_;
  manager->PostSlotRecord(entries).Then(
      [this, alive, highest](const nlohmann::json&) {
        if (alive.expired()) return;
        ShowBidPart(waitIndicator, false);
        simulation::Participant& player = campaign_->Player();
        // Money is taken just after the server has accepted the list, so a failed request leaves
        // it unchanged.
        player.SetMoney(player.Money() - highest);
        if (!CampaignManager::IsQuitting()) {
          if (const auto current = CampaignManager::Instance()) {
            current->SetCurrentLevelRound(campaign_->Round);
            // The auctions tile offers the round's list no more.
            current->NoteStageBidsSent(campaign_->Round);
          }
        }
        if (screen) screen->Close();
      },
      [this, alive](std::exception_ptr error) {
        if (alive.expired()) return;
        ShowBidPart(waitIndicator, false);
        // The rows stay as they were: the list can be sent again.
        SetBidButtonOn(submitButton, true);
        if (ErrorPopups::ShowForException(error)) return;
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          Debug::LogWarning(std::string("OnlineStageBidPanel: the bids were not taken: ") +
                            e.what());
        } catch (...) {
          Debug::LogWarning("OnlineStageBidPanel: the bids were not taken");
        }
      });
}

void OnlineStageBidPanel::NextHelpPage() {
  // The page test makes a repeated press harmless: the step is taken just from page 0 to page 1,
  // and PreviousHelpPage does the reverse.
  if (!screen || screen->helpPage != 0) return;
  screen->helpPage = 1;
  screen->ShowMessage(CampaignText(kHelpBKey));
  if (screen->startButton) screen->startButton->gameObject()->SetActive(true);
  if (screen->previousPageButton) screen->previousPageButton->gameObject()->SetActive(true);
}

void OnlineStageBidPanel::PreviousHelpPage() {
  if (!screen || screen->helpPage != 1) return;
  screen->helpPage = 0;
  screen->ShowMessage(CampaignText(kHelpAKey));
  if (screen->nextPageButton) screen->nextPageButton->gameObject()->SetActive(true);
}

// ---------------------------------------------------------------- review

void OnlineStageBidPanel::ShowRoundBids(const OnlineStageBidRound& record) {
  if (!campaign_ || !screen) return;
  const int32_t round = record.Round;
  Debug::Log("OnlineStageBidPanel: the bids of round " + std::to_string(round));
  if (submitButton) submitButton->gameObject()->SetActive(false);
  if (stageMarker) stageMarker->gameObject()->SetActive(false);
  // Everything after this counts from the reviewed round: the replay is set in the round after it,
  // and both ways out lead to that same round.
  reviewedRound = round;
  if (screen->messagePanel) screen->messagePanel->CollapseImmediately();
  // Prices and chips of the running game are cleared from the tokens, so that what they show next
  // comes from the replay.
  for (const auto& token : screen->tokenList) {
    if (!token) continue;
    token->HidePrice();
    token->SetChips(0);
  }
  // The year moves on with the round: round 3 is three years after kYearOfRoundZero.
  const int32_t year = round + kYearOfRoundZero;
  ShowBidPart(yearPanel, true);
  if (yearLabel) yearLabel->SetText(std::to_string(year));
  if (roundNotice) roundNotice->ShowFormatted(year, kYearNoticeKey);
  // A copy is kept because the coroutine goes on reading the record long after this call has
  // returned.
  roundRecord = record;
  const simulation::CampaignDefinition& definition = campaign_->Def();
  // The lists of one round are settled at the start of the next, so the stage is looked up for
  // round + 1.
  const std::optional<std::string> stageKey = definition.GetStageOfRound(round + 1);
  if (stageKey) screen->FocusOnStage(*stageKey);
  // The slots the auction gave out look free again: the replay gives them out once more.
  for (const int32_t claim : record.Claims) {
    // Claims are indexes into Levels. Those out of range or of another stage are passed over.
    if (claim < 0 || static_cast<std::size_t>(claim) >= campaign_->Levels.size()) continue;
    const CampaignLevel& level = campaign_->Levels[static_cast<std::size_t>(claim)];
    if (!stageKey || level.StageKey != *stageKey) continue;
    if (const auto marker = screen->markersByEntry.find(&level);
        marker != screen->markersByEntry.end() && marker->second) {
      marker->second->ShowTaken(false);
    }
  }
  // From here the handlers for raising, lowering, removing, clicking an entry and submitting all
  // return at once.
  reviewMode = true;
  // A player without a list in this round gets no rows; the replay still runs for the other
  // members.
  const OnlineStageBidMember* own = record.MemberAt(PlayerSlotPosition());
  const std::vector<OnlineStageBid> bids = own ? own->Bids : std::vector<OnlineStageBid>();
  RebuildRows(static_cast<int32_t>(bids.size()));
  for (std::size_t i = 0; i < bids.size() && i < rows.size(); ++i) {
    StageBidRow& row = *rows[i];
    // The fields are written directly, because SetEntry would put the base price in place of the
    // recorded bid and show the remove button.
    row.bid = bids[i].Value;
    row.entryId = bids[i].EntryId;
    // With an unknown id the row keeps its bid and entryId but has no entry, so it has no marker
    // either.
    if (bids[i].EntryId >= 0 &&
        static_cast<std::size_t>(bids[i].EntryId) < campaign_->Levels.size()) {
      row.entry = &campaign_->Levels[static_cast<std::size_t>(bids[i].EntryId)];
    }
    if (row.bidCounter) row.bidCounter->gameObject()->SetActive(true);
    row.ShowBid();
    ShowBidPart(row.removeButton, false);
    SetBidButtonOn(row.lowerButton, false);
    SetBidButtonOn(row.raiseButton, false);
    ShowBidPart(row.emptySlot, false);
  }
  SortRows();
}

bool OnlineStageBidPanel::PrepareReplay() {
  if (!roundRecord || !campaign_ || CampaignManager::IsQuitting()) return false;
  const auto manager = CampaignManager::Instance();
  if (!manager || !manager->CampaignState()) return false;
  // All changes below go to the copy; the running campaign just lends its participants and slots
  // for display.
  replayCampaign_ = CopyForReplay(*campaign_);
  simulation::Campaign& copy = *replayCampaign_;
  // The replayed auction is the one at the start of the round after the reviewed one.
  copy.Round = reviewedRound + 1;
  // The key depends on the round, so copy.Round has to be set first.
  const std::string stageKey = copy.GetCurrentStageKey();
  for (const int32_t claim : roundRecord->Claims) {
    if (claim < 0 || static_cast<std::size_t>(claim) >= copy.Levels.size()) continue;
    CampaignLevel& level = copy.Levels[static_cast<std::size_t>(claim)];
    // The slots won in this auction are opened again, or the copy would still hold them as
    // completed.
    if (level.StageKey == stageKey) level.CompletedRound.reset();
  }
  // Participants stand in member order.
  const std::vector<OnlineCampaignMember>& members = manager->CampaignState()->Members;
  for (std::size_t i = 0; i < members.size() && i < copy.Participants.size(); ++i) {
    Participant& p = *copy.Participants[i];
    const OnlineCampaignMember& member = members[i];
    // With round 4 reviewed, a member with exit round 4 is out, while one with exit round 5 still
    // bids with the money recorded for that round.
    if (member.ExitRound && reviewedRound >= *member.ExitRound) {
      p.IsOut = true;
    } else if (const OnlineStageBidMember* bids = roundRecord->MemberAt(member.SlotPosition)) {
      p.SetMoney(bids->Money);
    }
  }
  try {
    // Create may throw a logic_error; the replay is then skipped, and Replay goes on to its
    // closing step.
    replayAuction_ = simulation::StageAuction::Create(
        simulation::StageAuctionSettings::CreateDefault(),
        simulation::StageAuctionBidderSettings::CreateDefault(), copy, copy.Player(), 0);
  } catch (const std::logic_error& e) {
    Debug::LogWarning(std::string("OnlineStageBidPanel: no auction to replay: ") + e.what());
    return false;
  }
  // Subscribed before Start, so that no claim can pass unseen.
  subscriptions_.push_back(replayAuction_->BidPlaced.Subscribe(
      [this](simulation::EventSender, const StageAuctionEventArgs& claimed) {
        if (!screen || !replayCampaign_ || !campaign_) return;
        // The screen shows the running campaign's participants and slots: the copy's, by place.
        const auto live = [this](const Participant* p) -> Participant* {
          const int32_t i = PlaceInList(replayCampaign_->Participants, p);
          return i < 0 || static_cast<std::size_t>(i) >= campaign_->Participants.size()
                     ? nullptr
                     : campaign_->Participants[static_cast<std::size_t>(i)].get();
        };
        StageAuctionEventArgs shown{live(claimed.PreviousHolder), live(claimed.Participant),
                                    nullptr, claimed.Price};
        // A level's Number is its index in Levels, which leads from the copy's slot to the running
        // campaign's. If the participant or the slot has no counterpart there, the claim is not
        // shown.
        if (claimed.Level != nullptr && claimed.Level->Number >= 0 &&
            static_cast<std::size_t>(claimed.Level->Number) < campaign_->Levels.size()) {
          shown.Level = &campaign_->Levels[static_cast<std::size_t>(claimed.Level->Number)];
        }
        if (shown.Participant != nullptr && shown.Level != nullptr) screen->ShowClaim(shown);
      }));
  replayAuction_->IgnorePlayerMoney = true;
  // An empty set makes ReplayTurn clear each slot's price the first time a bid names it.
  metEntries_.clear();
  // False tells Replay that there are no turns to play.
  return replayAuction_->Start();
}

bool OnlineStageBidPanel::ReplayTurn() {
  // Plays one claim of the current bidder and returns true, or returns false when there is none to
  // play. The caller makes sure that replayAuction_ exists.
  simulation::StageAuction& auction = *replayAuction_;
  Participant* bidder = auction.CurrentBidderParticipant();
  if (bidder == nullptr || CampaignManager::IsQuitting()) return false;
  const auto manager = CampaignManager::Instance();
  if (!manager || !manager->CampaignState()) return false;
  const int32_t place =
      PlaceInList(replayCampaign_->Participants, static_cast<const Participant*>(bidder));
  const std::vector<OnlineCampaignMember>& members = manager->CampaignState()->Members;
  // Members and participants share one order, so the bidder's place in the copy also finds its
  // member.
  if (place < 0 || static_cast<std::size_t>(place) >= members.size()) return false;
  const OnlineCampaignMember& member = members[static_cast<std::size_t>(place)];
  const OnlineStageBidMember* own = roundRecord->MemberAt(member.SlotPosition);
  if (own == nullptr) return false;
  for (const OnlineStageBid& bid : own->Bids) {
    // A negative id becomes a huge number in this cast and is skipped by the same test as one past
    // the end.
    if (static_cast<std::size_t>(bid.EntryId) >= replayCampaign_->Levels.size()) continue;
    CampaignLevel& level = replayCampaign_->Levels[static_cast<std::size_t>(bid.EntryId)];
    // insert reports true just the first time, so the price left over from the copy is cleared
    // once and prices reached during the replay stand.
    if (metEntries_.insert(bid.EntryId).second) level.Price = 0;
    // A bid has to beat the price: with the slot at 200, a bid of 200 is passed over and one of
    // 250 is tried. If the auction refuses it, the next bid in the list gets its chance.
    if (level.Price >= bid.Value) continue;
    if (!auction.PlaceBid(&level, *bidder)) continue;
    ++replayClaims;
    Participant& shown = *campaign_->Participants[static_cast<std::size_t>(place)];
    if (const auto token = screen->tokens.find(&shown);
        token != screen->tokens.end() && token->second) {
      token->second->ShowPrice(level.Price);
      if (token->second->nameText) {
        token->second->nameText->SetText(OnlineCampaignController::DisplayName(*manager, member));
      }
    }
    if (member.UserId != CampaignManager::PlayerUserId()) {
      for (const auto& row : rows) {
        // The player's own row is marked once another member's price reaches its bid: a row at 200
        // is marked at 200 or 250, but not at 150.
        if (row && row->entryId == bid.EntryId && row->bid <= level.Price) row->ShowOutbid();
      }
    }
    return true;
  }
  return false;
}

IEnumerator OnlineStageBidPanel::Replay() {
  ShowBidPart(replayIndicator, true);
  if (roundNotice) {
    // The wait holds its own Ref to the notice and also ends if the notice goes away.
    const Ref<TimedLabel> notice = roundNotice;
    const platform::engine::WaitWhile showing([notice] { return notice && notice->IsShowing(); });
    co_await showing;
  }
  if (screen && screen->tooltipLabel) screen->tooltipLabel->gameObject()->SetActive(false);
  // Without an auction to replay, the coroutine goes straight on to ShowReplayEnd, so the buttons
  // that lead out still appear.
  if (PrepareReplay()) {
    co_await platform::engine::WaitForSeconds{firstReplayDelay * CurrentDelayFactor()};
    while (replayAuction_ && !replayAuction_->IsFinished) {
      if (!ReplayTurn()) {
        // A bidder whose list has nothing left to claim: the record ends here.
        Debug::LogWarning("OnlineStageBidPanel: the replay ends at a bidder without a bid left");
        break;
      }
      // fastMode is read anew after each claim, so a skip in mid-replay takes hold from the next
      // wait on.
      if (fastMode) {
        co_await platform::engine::WaitForSeconds{claimReplayDelay * fastFactor};
      } else {
        // At normal speed the next claim waits until the screen has stopped moving its focus.
        if (screen && screen->runningFocusCount > 0) {
          const Ref<StageAuctionScreen> s = screen;
          const platform::engine::WaitWhile moving([s] { return s && s->runningFocusCount > 0; });
          co_await moving;
        }
        co_await platform::engine::WaitForSeconds{claimReplayDelay};
      }
    }
  }
  ShowReplayEnd();
}

void OnlineStageBidPanel::ShowReplayEnd() {
  // The running campaign was never touched: nothing to give back.
  replayAuction_.reset();
  replayCampaign_.reset();
  ShowBidPart(nextRoundButton, true);
  ShowBidPart(backButton, true);
  ShowBidPart(replayIndicator, false);
  replayFinished = true;
}

void OnlineStageBidPanel::SkipReplay() {
  // Skipping does not drop turns: the remaining claims are still played, with the pause scaled by
  // fastFactor and without waiting for the focus.
  fastMode = true;
  if (roundNotice) roundNotice->gameObject()->SetActive(false);
  if (screen) screen->focusRunning = false;
}

void OnlineStageBidPanel::LeaveScreen() {
  const Ref<StageAuctionScreen> s = screen;
  if (s && s->tooltipLabel) s->tooltipLabel->gameObject()->SetActive(true);
  // Start reads this flag to choose its mode, so it is cleared on the way out.
  if (CampaignUI* ui = CampaignUI::Instance()) ui->modalOpen = false;
  if (s) Object::Destroy(Ref<Object>(s->gameObject()));
}

// The reviewed round is over: the way on is the round its lists gave the slots of (the campaign
// screen counts the round entered).
void OnlineStageBidPanel::ShowNextRound() {
  // After a review of round 4 this shows round 5.
  if (CampaignUI* ui = CampaignUI::Instance()) {
    ui->ShowRound(reviewedRound + 1, false, false, false);
  }
  LeaveScreen();
}

// Leads to the same round as ShowNextRound, but refreshes the campaign screen's panels instead of
// showing the round.
void OnlineStageBidPanel::BackToCampaign() {
  if (CampaignUI* ui = CampaignUI::Instance()) ui->RefreshPanels(reviewedRound + 1, false);
  LeaveScreen();
}

}  // namespace frontend
