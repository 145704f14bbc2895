/*
 * Offers the steps open to the player in the current round and carries out the chosen one.
 * RefreshContent asks CanPlayNext and CanViewResults which entries to build, OnEntryClicked stores
 * the entry's action in selectedAction, and Close runs it after the panel has shut. Most actions
 * lead to a sub-screen: it opens at once when its prefab is in memory, and otherwise the Load
 * coroutine drops the other two sub-screens, loads this one and opens it. The campaign is fetched
 * from CampaignUI again on each use, so its absence is tested where it is read.
 */
#include "frontend/campaign/prefab_panel.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

namespace {

// Joins prefix, id and part into one key: id 2 with "label" looks up "campaign.hub.entry2.label".
std::string EntryText(int32_t id, const char* part) {
  return CampaignText(std::string(PrefabPanel::kEntryKeyPrefix) + std::to_string(id) + "." + part);
}

// The won-campaign case of the next-level entry: a campaign of the saved game that the player
// won, with no level started since.
bool PlaysOnAfterWinning(const simulation::Campaign& campaign) {
  // CanPlayNext uses this to admit the entry and RefreshContent to pick its title, so both must go
  // on asking the same question.
  return !SceneLoader::IsCampaignGame() && campaign.HasPlayerWon() && !campaign.LevelInProgress &&
         !GameSession::Flag();
}

// Some member of the online state holds more than half: the campaign is decided.
bool AnyMemberAboveHalf(const CampaignManager& manager) {
  // Without an online state nothing counts as decided, so this test holds no entry back.
  if (!manager.CampaignState()) return false;
  for (const OnlineCampaignMember& m : manager.CampaignState()->Members) {
    // The comparison is strict: a share exactly equal to kWinningShare does not decide the
    // campaign.
    if (m.Share > CampaignManager::kWinningShare) return true;
  }
  return false;
}

}  // namespace

// Online and offline games follow separate rules and share only the first guard. Online, a single
// blocking condition is enough to refuse. Offline there are two ways in: the ordinary next level,
// or playing on after a win, which is tried when the ordinary case fails.
bool PrefabPanel::CanPlayNext() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return false;
  if (SceneLoader::IsCampaignGame()) {
    // Quitting is tested before Instance() is called, here and in the other online paths, so the
    // manager is not asked for during shutdown.
    if (CampaignManager::IsQuitting()) return false;
    const auto manager = CampaignManager::Instance();
    if (!manager || manager->IsUnlockedByPeriod() || manager->IsLastLevel() ||
        AnyMemberAboveHalf(*manager) || manager->HasFinishedLevel()) {
      return false;
    }
    return !campaign->IsOver();
  }
  const simulation::Participant& player = campaign->Player();
  // The slot the player won in the stage auction is the round's level to play, not a block.
  const bool holdsOwnSlot =
      player.HasLevel() && StageAuctionScreen::ConfirmedLinkId(*campaign) == player.LevelIndex;
  // A player who already has a level is normally refused. With LevelIndex 4 the entry stays
  // available only if ConfirmedLinkId is also 4.
  if (!GameSession::OptionA() && (!player.HasLevel() || holdsOwnSlot) &&
      !campaign->IsPastLastRound() && !campaign->IsOver()) {
    return true;
  }
  return PlaysOnAfterWinning(*campaign);
}

// Both game modes need at least one round value and a positive value for the current round.
// Online, the period test is a different one from CanPlayNext's: IsAvailableByPeriod refuses here,
// IsUnlockedByPeriod refuses there. The IsOver test applies offline only.
bool PrefabPanel::CanViewResults() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->RoundValues.empty()) return false;
  if (SceneLoader::IsCampaignGame()) {
    if (CampaignManager::IsQuitting()) return false;
    const auto manager = CampaignManager::Instance();
    if (!manager || manager->IsAvailableByPeriod() || AnyMemberAboveHalf(*manager) ||
        manager->HasFinishedLevel()) {
      return false;
    }
    return campaign->GetCurrentRoundValue() > 0;
  }
  return campaign->GetCurrentRoundValue() > 0 && !campaign->IsOver();
}

void PrefabPanel::RefreshBadge() {
  bool flag = false;
  // When the panel is inactive or the screen's panels are disabled, the flag goes out as false,
  // which clears an earlier true instead of leaving it standing.
  if (screen != nullptr && screen->panelsEnabled && gameObject()->activeInHierarchy()) {
    flag = CanPlayNext() || CanViewResults();
  }
  UpdateForParticipant(flag);
  // The tile shows the round's year from the screen's start on, and a new round's at once: set
  // only once its frame was built, it came onto the tile while another panel was open.
  ShowYear();
}

void PrefabPanel::OnFrameBuilt() { RefreshBadge(); }

void PrefabPanel::ShowYear() {
  const auto campaign = CampaignUI::GetCampaign();
  // Round 6 gives "1906", since YearOfRound adds the round to kYearBase.
  if (yearText && campaign) yearText->SetText(std::to_string(YearOfRound(campaign->Round)));
}

void PrefabPanel::HideFrame() {
  CampaignPanel::HideFrame();
  // RefreshContent reads this: once the frame has been hidden, the stage entry is no longer
  // highlighted, even in the round that introduces it.
  seen = true;
  RefreshBadge();
}

void PrefabPanel::Show(bool flag) {
  const auto campaign = CampaignUI::GetCampaign();
  const simulation::Participant* winner = campaign ? campaign->GetWinner() : nullptr;
  const bool showsWinner =
      winner != nullptr && GameSession::IsCampaignNamedA() && campaign->IsPastLastRound();
  // Cleared ahead of the base Show, so the base class already works with the new value.
  if (showsWinner) usesPointer = false;
  CampaignPanel::Show(flag);
}

// Returns the first entry with this id and skips null references; an unknown id gives null, which
// callers test for.
Ref<PanelEntry> PrefabPanel::EntryOf(int32_t id) const {
  for (const Ref<PanelEntry>& entry : entries) {
    if (entry && entry->id == id) return entry;
  }
  return nullptr;
}

// Rebuilds the list from nothing. Ids are fixed per purpose (0 stage info, 1 next level, 2
// results, 3 ending), because they select the texts, the icon and the stored action. Every way out
// refreshes the hint, which depends on whether any entries exist.
void PrefabPanel::RefreshContent(bool) {
  Clear();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) {
    RefreshHintCaption();
    return;
  }
  const int32_t round = campaign->Round;
  const bool managed = SceneLoader::IsCampaignGame();
  const Ref<PrefabPanel> self(this);
  // The id indexes icons, which has four slots, so it must stay within 0 to 3. The entry is looked
  // up again after AddEntry to set its highlight, and may be null.
  const auto add = [&](int32_t id, std::string title, std::function<void()> action, bool lit) {
    PanelEntryDetails details;
    details.PrefabKey = kEntryKey;
    details.Id = id;
    details.Label = EntryText(id, "label");
    details.SelectedTitle = std::move(title);
    details.ClickArgument = EntryText(id, "caption");
    details.Icon = icons[id];
    details.ConfirmAction = std::move(action);
    AddEntry(std::move(details));
    if (const Ref<PanelEntry> entry = EntryOf(id)) entry->SetHighlighted(lit);
  };

  // The comparison is strict: with kStageInfoAfterRound at 5 the entry first appears in round 6.
  // It is highlighted in that round alone, and only until the frame has been hidden once.
  if (round > kStageInfoAfterRound && stageInfoEnabled && !managed) {
    add(
        0, CampaignText(kStageInfoTitleKey),
        [self] {
          if (self) self->ShowStageInfo().ThenOrReport();
        },
        !seen && round == kStageInfoNewRound);
  }
  if (CanPlayNext()) {
    std::string title;
    bool lit = true;
    // The won case is asked first because the tests after it look only at whether the player holds
    // a level and would give a won campaign an ordinary title.
    if (PlaysOnAfterWinning(*campaign)) {
      title = CampaignText(kPlayWonKey);
    } else if (!campaign->Player().HasLevel()) {
      title = CampaignText(round == 1 ? kPlayFirstKey : kPlayNextKey);
    } else {
      title = CampaignText(kPlayLinkedKey);
      // The player already holds this slot, so the entry is offered without a highlight; the other
      // two cases keep it.
      lit = false;
    }
    add(
        1, std::move(title),
        [self] {
          if (self) self->Show().ThenOrReport();
        },
        lit);
  }
  if (CanViewResults()) {
    if (campaign->GetCurrentRoundValue() != 0) {
      add(
          2, CampaignText(kResultsKey),
          [self] {
            if (self) self->ShowResult();
          },
          true);
    } else {
      add(2, CampaignText(kResultsNoneKey), nullptr, true);
      if (const Ref<PanelEntry> entry = EntryOf(2)) {
        entry->ClearListeners();
        entry->button->onClick.AddListener([self] {
          if (self) self->OnEntryClicked(2, std::string());
        });
      }
    }
  }
  if (campaign->IsPastLastRound() && campaign->HasPlayerWon() && GameSession::IsCampaignNamedA()) {
    add(
        3, CampaignText(kEndingTitleKey),
        [self] {
          if (self && self->screen != nullptr) self->screen->ShowPanel(Kind::Bank);
        },
        false);
  }
  RefreshHintCaption();
}

// Has three outcomes: the hint record's line while the confirm control is active, the general hint
// while there are entries but nothing to confirm, and an empty text otherwise. Callers run it
// after changing entries or selection, since it reads the state as it stands.
void PrefabPanel::RefreshHintCaption() {
  if (!hintCaptionText) return;
  const bool goShown = confirmControl && confirmControl->gameObject()->activeSelf();
  std::string text;
  if (goShown && hintRecord != nullptr) {
    text = CampaignText(hintRecord->GetTextKeyC());
  } else if (!entries.empty()) {
    text = CampaignText(kChooseHintKey);
  }
  hintCaptionText->SetText(text);
}

void PrefabPanel::OnEntryClicked(int32_t id, const std::string& caption) {
  SelectEntry(id, caption);
  SetDetailsVisible(false);
  // The maps are searched with find, since operator[] would add an empty action or title for an
  // unknown id.
  if (const auto action = entryActions.find(id); action != entryActions.end() && action->second) {
    selectedAction = action->second;
  }
  if (const auto title = entryTitles.find(id); title != entryTitles.end() && titleText) {
    titleText->SetText(title->second);
  }
  RefreshHintCaption();
}

void PrefabPanel::Close() {
  CampaignPanel::Close();
  // The action may leave the screen: it runs on a copy, and the panel forgets it first.
  const std::function<void()> action = std::move(selectedAction);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise a
  // later Close could run something left in it.
  selectedAction = nullptr;
  RefreshTexts();
  RefreshHintCaption();
  if (action) action();
}

void PrefabPanel::HideContent() {
  CampaignPanel::HideContent();
  RefreshTexts();
  RefreshHintCaption();
  // Hiding the content abandons the choice: the action is dropped without being run, unlike in
  // Close.
  selectedAction = nullptr;
}

// The order sets the precedence: a finished campaign with a winner comes before the empty list,
// and the empty list before the first-round title. The base title is used when none of them
// applies.
std::string PrefabPanel::GetTitle() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (campaign && campaign->GetWinner() != nullptr && GameSession::IsCampaignNamedA() &&
      campaign->IsPastLastRound()) {
    return CampaignText(kWinnerTitleKey);
  }
  if (entries.empty()) return CampaignText(kEmptyTitleKey);
  if (campaign && campaign->Round == 1 && GameSession::OptionA()) {
    return CampaignText(kFirstRoundTitleKey);
  }
  return CampaignPanel::GetTitle();
}

// Returns a reference to the member itself, so Load can both fill and release the prefab through
// it. Result leaves the switch and is served by the final return.
Ref<Prefab>& PrefabPanel::PrefabOf(SubScreen which) {
  switch (which) {
    case SubScreen::StageInfo:
      return stageInfoPrefab;
    case SubScreen::Level:
      return levelPrefab;
    case SubScreen::Result:
      break;
  }
  return resultPrefab;
}

Ref<GameObject>& PrefabPanel::InstanceOf(SubScreen which) {
  switch (which) {
    case SubScreen::StageInfo:
      return stageInfoInstance;
    case SubScreen::Level:
      return levelInstance;
    case SubScreen::Result:
      break;
  }
  return resultInstance;
}

const std::string& PrefabPanel::PathOf(SubScreen which) const {
  switch (which) {
    case SubScreen::StageInfo:
      return stageInfoPath;
    case SubScreen::Level:
      return levelPath;
    case SubScreen::Result:
      break;
  }
  return resultPath;
}

// Gives null while the prefab is not loaded. Without a screen the instance is created with an
// empty parent.
Ref<GameObject> PrefabPanel::InstantiateSubScreen(SubScreen which) {
  const Ref<Prefab>& prefab = PrefabOf(which);
  if (!prefab) return nullptr;
  const Ref<platform::engine::Transform> parent =
      screen != nullptr ? screen->transform() : Ref<platform::engine::Transform>();
  return Object::Instantiate(prefab->As<GameObject>(), parent);
}

// Picks one of three paths: open at once when the prefab is loaded, join a load already running,
// or start one. The returned promise rejects if the prefab cannot be loaded.
Promise<> PrefabPanel::Show() {
  if (levelPrefab) {
    Open();
    return Promise<>::Resolved();
  }
  // One load serves every caller: a second Show while it runs settles with it.
  if (levelLoad_) return *levelLoad_;
  Promise<> done;
  // Stored before the coroutine starts because Load resets it when finished; stored afterwards, a
  // load that ended at once would leave an old promise here.
  levelLoad_ = done;
  StartCoroutine(Load(SubScreen::Level, done));
  return done;
}

void PrefabPanel::Open() {
  // An existing level menu is reactivated rather than built again, so it keeps its state between
  // openings.
  if (levelInstance) {
    levelInstance->SetActive(true);
  } else {
    levelInstance = InstantiateSubScreen(SubScreen::Level);
  }
  if (screen != nullptr) screen->ShowPanel(Kind::None);
}

bool PrefabPanel::IsSubScreenOpen() const {
  for (const auto* view :
       {&levelInstance, &resultInstance, &stageInfoInstance, &campaignResultInstance}) {
    // An instance may exist but be inactive, so both the reference and its activity in the
    // hierarchy are tested.
    if (*view && (*view)->activeInHierarchy()) return true;
  }
  return false;
}

// The promise settles right away when the prefab is in memory; otherwise Load settles it after
// opening the view or failing.
Promise<> PrefabPanel::ShowStageInfo() {
  Promise<> done;
  if (stageInfoPrefab) {
    OpenStageInfo();
    done.Resolve();
  } else {
    StartCoroutine(Load(SubScreen::StageInfo, done));
  }
  return done;
}

void PrefabPanel::OpenStageInfo() { OpenSubScreen(SubScreen::StageInfo); }

void PrefabPanel::ShowResult() {
  if (SceneLoader::IsCampaignGame()) {
    // One at a time: a second call replaces the view still open.
    if (campaignResultInstance) Object::Destroy(Ref<Object>(campaignResultInstance));
    // Cleared even if no new view follows, so IsSubScreenOpen does not look at the destroyed one.
    campaignResultInstance = nullptr;
    if (campaignResultPrefab) {
      const Ref<platform::engine::Transform> parent =
          screen != nullptr ? screen->transform() : Ref<platform::engine::Transform>();
      campaignResultInstance = Object::Instantiate(campaignResultPrefab->As<GameObject>(), parent);
    }
    if (screen != nullptr) screen->ShowPanel(Kind::None);
    return;
  }
  if (resultPrefab) {
    OpenResult();
  } else {
    // Load needs a promise to settle; ShowResult returns nothing, so it passes one that no caller
    // waits on.
    StartCoroutine(Load(SubScreen::Result, Promise<>()));
  }
}

void PrefabPanel::OpenResult() { OpenSubScreen(SubScreen::Result); }

void PrefabPanel::OpenSubScreen(SubScreen which) {
  InstanceOf(which) = InstantiateSubScreen(which);
  if (screen != nullptr) {
    screen->ShowPanel(Kind::None);
    screen->MutePanels(false);
  }
}

// Without a manager, offline or while quitting, the menu opens immediately. Copies of the promise
// share one state, so resolving the captured copy settles what Show's callers hold.
void PrefabPanel::OpenLevelMenu(Promise<> done) {
  const Ref<CampaignManager> manager =
      SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting() ? CampaignManager::Instance()
                                                                      : nullptr;
  if (!manager) {
    Open();
    done.Resolve();
    return;
  }
  // An online game asks for the slot's state first; the menu opens whether or not it arrives.
  const Ref<PrefabPanel> self(this);
  // Success and failure share this step, so the promise resolves on both paths. The panel is
  // tested because the reply comes later.
  const auto open = [self, done] {
    if (self) self->Open();
    done.Resolve();
  };
  manager->RequestById(manager->CurrentSlot())
      .Done(
          [open](const OnlineCampaignState&) {
            const auto campaign = CampaignUI::GetCampaign();
            // Quitting, campaign and manager are tested afresh, since each may have changed while
            // the request was under way.
            if (!CampaignManager::IsQuitting() && campaign) {
              if (const Ref<CampaignManager> m = CampaignManager::Instance()) {
                m->StoreRoundValue(*campaign);
              }
            }
            open();
          },
          [open](std::exception_ptr) { open(); });
}

// Both parameters are taken by value because the coroutine outlives the call that starts it.
// Instances and prefabs of the other sub-screens are released before the new load begins, which
// keeps one sub-screen prefab in memory at a time.
platform::engine::IEnumerator PrefabPanel::Load(SubScreen which, Promise<> done) {
  bool released = false;
  for (SubScreen other : {SubScreen::StageInfo, SubScreen::Level, SubScreen::Result}) {
    if (other == which) continue;
    // Bound by reference, so assigning null clears the member and not a copy.
    if (Ref<GameObject>& instance = InstanceOf(other)) {
      Object::Destroy(Ref<Object>(instance));
      instance = nullptr;
    }
    if (PrefabOf(other)) {
      PrefabOf(other) = nullptr;
      released = true;
    }
  }
  // Runs after the references are cleared, since assets still referenced count as used; it is
  // skipped when nothing was released.
  if (released) Resources::UnloadUnusedAssets();
  const std::shared_ptr<platform::engine::ResourceRequest> request =
      Resources::LoadAsync<Prefab>(PathOf(which));
  while (!request->isDone()) co_yield nullptr;
  PrefabOf(which) = request->asset().As<Prefab>();
  if (!PrefabOf(which)) {
    // Reset before the rejection, so a handler that calls Show again starts a new load instead of
    // receiving the failed promise.
    if (which == SubScreen::Level) levelLoad_.reset();
    done.Reject(std::runtime_error("PrefabPanel: no sub-screen prefab at " + PathOf(which)));
    co_return;
  }
  switch (which) {
    case SubScreen::StageInfo:
      OpenStageInfo();
      break;
    case SubScreen::Level:
      // The prefab is in place by now, so a Show call made while the online request is pending
      // opens the menu directly.
      levelLoad_.reset();
      // It settles the promise itself (an online game after its request).
      OpenLevelMenu(done);
      // Returns here to bypass the shared Resolve below, which would settle the promise before the
      // online reply.
      co_return;
    case SubScreen::Result:
      OpenResult();
      break;
  }
  done.Resolve();
}

}  // namespace frontend
