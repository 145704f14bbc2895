/*
 * Lists the campaign's money matters as panel entries and, behind one of them, lets the player
 * change the loan unit by unit. The steps gather in pending; the campaign is asked for the change
 * when Commit raises a request on the screen, and the answer arrives in a callback.
 * currentModeGraphic carries the adjuster's state: which of the two graphics it is decides the
 * action buttons, and its highlight marks a change not yet committed. The other entries work in
 * two steps: a click keeps the entry's action, and Close runs it.
 */
#include "frontend/campaign/campaign_funds_panel.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_charts.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Text;
namespace parts = popup_parts;

namespace {

// A missing object is skipped, here and in SetFundsLabel, so the refresh methods can run before
// BuildAdjusterView has made the parts.
void ShowFundsObject(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetFundsLabel(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

// Without a campaign or participants the player counts as holding no units, which leads the panel
// to the graphic for no units.
int32_t CampaignFundsPanel::PlayerUnits() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return 0;
  return campaign->Player().LoanUnits;
}

// The whole loan as it would stand after the pending change, not the change alone: 3 units of
// 50000 give 150000. Def() is read after Definition has been checked.
int32_t CampaignFundsPanel::Amount() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition) return 0;
  // A 32-bit product, wrapping as the unsigned types do rather than overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(TotalUnits()) *
                              static_cast<uint32_t>(campaign->Def().LoanUnitAmount));
}

// The campaign is asked for the rate with a difference, so the total is turned into one: with 2
// units held, a total of 5 asks for 3 more. Passing the held units asks for 0 more, which is the
// present rate.
float CampaignFundsPanel::GetRatePercent(int32_t totalUnits) const {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || !campaign->Definition) return 0.0f;
  const simulation::Participant& player = campaign->Player();
  const float rate =
      campaign->GetLoanInterestWith(player, totalUnits - player.LoanUnits).EffectiveRate;
  return static_cast<float>(charts::RatePercent(rate));
}

bool CampaignFundsPanel::IsShort() const {
  const auto campaign = CampaignUI::GetCampaign();
  return campaign && !campaign->Participants.empty() && campaign->Player().Money() < 0;
}

// Decides the badge, not whether the adjuster can be opened: the loan is pointed out when the
// player's money is below zero and the campaign still goes on. In a campaign game the manager
// knows the last level, and without a manager it counts as not reached; otherwise the campaign's
// own rounds decide.
bool CampaignFundsPanel::IsOffered() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (screen == nullptr || !campaign || campaign->Participants.empty()) return false;
  if (SceneLoader::IsCampaignGame()) {
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    if (manager && manager->IsLastLevel()) return false;
  } else if (campaign->IsPastLastRound() || campaign->IsOver()) {
    return false;
  }
  return IsShort();
}

void CampaignFundsPanel::UpdateRateText(int32_t totalUnits) {
  const float rate = GetRatePercent(totalUnits);
  SetFundsLabel(statusText,
                CampaignText(kRateKey, {kRateParam, std::to_string(static_cast<int32_t>(rate))}));
}

// Chooses by the units held, without the pending ones, and takes the highlight off. Calling it
// therefore also declares that there is no open change, so it belongs where pending is zero or
// about to be dropped.
void CampaignFundsPanel::UpdateModeGraphic() {
  // The old graphic is hidden before the choice, since a loan taken or repaid may have switched it
  // and both stand at the same position.
  if (currentModeGraphic) currentModeGraphic->gameObject()->SetActive(false);
  currentModeGraphic = PlayerUnits() < 1 ? noUnitsGraphic : hasUnitsGraphic;
  if (!currentModeGraphic) return;
  currentModeGraphic->gameObject()->SetActive(true);
  currentModeGraphic->SetHighlighted(false);
  if (currentModeGraphic == hasUnitsGraphic) {
    SetFundsLabel(hasUnitsText,
                  CampaignText(kCurrentUnitsKey, {"units", std::to_string(PlayerUnits())}));
  }
}

Ref<GameObject> CampaignFundsPanel::ActiveActionObject() const {
  // When no graphic is set yet, the second action object is the answer.
  return currentModeGraphic && currentModeGraphic == noUnitsGraphic ? firstActionObject
                                                                    : secondActionObject;
}

void CampaignFundsPanel::UpdateButtons() {
  const Ref<GameObject> active = ActiveActionObject();
  ShowFundsObject(firstActionObject, active == firstActionObject);
  ShowFundsObject(secondActionObject, active == secondActionObject);
  if (active == firstActionObject) SetFundsLabel(hintText, CampaignText(kNoUnitsHintKey));
}

// pending has to be zero before the rest runs: the counter's amount includes it, and a step left
// from an earlier visit would show as part of the loan.
void CampaignFundsPanel::ShowAdjuster() {
  ShowFundsObject(adjusterView, true);
  pending = 0;
  UpdateModeGraphic();
  UpdateButtons();
  RefreshTexts();
  UpdateRateText(PlayerUnits());
  if (amountCounter) amountCounter->SetValue(static_cast<float>(Amount()));
}

void CampaignFundsPanel::OpenFresh() {
  SetFundsLabel(statusText, "");
  ShowAdjuster();
}

void CampaignFundsPanel::Increase() {
  // At the largest number another step would overflow the total, so the click does nothing.
  if (TotalUnits() == INT32_MAX) return;
  ++pending;
  if (amountCounter) amountCounter->SetValue(static_cast<float>(Amount()));
  if (currentModeGraphic) currentModeGraphic->SetHighlighted(true);
  // The texts about more or fewer units belong to the graphic for held units; the one for no units
  // is just highlighted.
  const bool hasUnits = currentModeGraphic && currentModeGraphic == hasUnitsGraphic;
  if (TotalUnits() > PlayerUnits() && hasUnits)
    SetFundsLabel(hasUnitsText, CampaignText(kMoreUnitsKey));
  // Stepping back up to the held units is no change any more. With 3 held and one taken off, this
  // click gives 3 again, and the graphic loses its highlight and shows the current units.
  if (TotalUnits() == PlayerUnits() && hasUnits) UpdateModeGraphic();
  UpdateButtons();
  UpdateRateText(TotalUnits());
}

void CampaignFundsPanel::Decrease() {
  --pending;
  // The step is taken back when it would leave a negative loan, so with nothing held and nothing
  // pending a click changes no number.
  if (TotalUnits() < 0) ++pending;
  if (amountCounter) amountCounter->SetValue(static_cast<float>(Amount()));
  RefreshCampaignState();
  const bool hasUnits = currentModeGraphic && currentModeGraphic == hasUnitsGraphic;
  const bool noUnits = currentModeGraphic && currentModeGraphic == noUnitsGraphic;
  // Back at the starting point, in either mode, there is nothing to commit and the highlight goes.
  // With 2 held that is a total of 2, with none held a total of 0. Any other total keeps the
  // highlight, as CanClose depends on it.
  if (TotalUnits() == PlayerUnits() && hasUnits) {
    UpdateModeGraphic();
  } else if (TotalUnits() == 0 && noUnits) {
    UpdateModeGraphic();
  } else {
    UpdateButtons();
    if (currentModeGraphic) currentModeGraphic->SetHighlighted(true);
    if (TotalUnits() < PlayerUnits() && hasUnits) {
      SetFundsLabel(hasUnitsText, CampaignText(kFewerUnitsKey));
    }
  }
  // Has to come last: RefreshCampaignState above wrote the rate for the units held, and this
  // replaces it with the rate for the chosen total.
  UpdateRateText(TotalUnits());
}

// The first press of the commit button. If the resulting loan needs no confirmation it commits at
// once; otherwise the section is opened and the buttons become yes and no. The open section is
// what makes the next press of the same button call Commit.
void CampaignFundsPanel::Confirm() {
  const int32_t amount = Amount();
  if (!charts::NeedsConfirmation(amount)) {
    Commit();
    return;
  }
  ShowFundsObject(confirmationSection, true);
  const float rate = GetRatePercent(TotalUnits());
  SetFundsLabel(
      confirmationText,
      CampaignText(
          kConfirmKey,
          {"amount", PlatformHelpers::FormatMoney(false, static_cast<float>(amount)), "cost",
           PlatformHelpers::FormatMoney(
               false, static_cast<float>(charts::ConfirmationCost(rate, amount)))}));
  SetActionLabels(true);
}

// Sends the pending change as a request and resets the adjuster without waiting for the answer.
// The callback refreshes again, because the units may have changed by then or the request may have
// been refused.
void CampaignFundsPanel::Commit() {
  if (screen == nullptr) return;
  // The answer may come after the panel is gone, so the callback holds a reference and tests it
  // rather than using the bare pointer.
  const Ref<CampaignFundsPanel> self(this);
  const RequestDone done = [self](bool accepted) {
    if (!self) return;
    // A refusal differs from an acceptance just in the caption; the graphic and the row are read
    // anew from the campaign in both cases.
    if (!accepted && self->captionText) self->captionText->SetText(CampaignText(kRefusedKey));
    self->UpdateModeGraphic();
    self->RefreshCampaignState();
    if (self->screen != nullptr) self->screen->RaiseStateChanged();
  };
  // The request carries a positive count and its direction lies in the choice of event: pending 3
  // takes 3 units, pending -2 repays 2.
  const int32_t units = pending < 0 ? -pending : pending;
  const bool increase = pending >= 1;
  // Zero first: the request may answer at once and refresh from the new units.
  pending = 0;
  if (increase) {
    screen->LoanTakeRequested.Raise({done, units});
  } else {
    screen->LoanRepayRequested.Raise({done, units});
  }
  UpdateModeGraphic();
  RefreshCampaignState();
  if (screen->audioSource && confirmClip) screen->audioSource->PlayOneShot(confirmClip);
  ShowFundsObject(confirmationSection, false);
  // Read after UpdateModeGraphic, which may have changed the mode and with it the object asked
  // about.
  const Ref<GameObject> active = ActiveActionObject();
  if (active && active->activeSelf()) screen->ShowPanel(Kind::None);
  SetActionLabels(false);
}

// The two buttons keep their places and change their words. While confirming, the reset button
// means no, and its click runs ResetPending, which closes the section and restores the labels.
void CampaignFundsPanel::SetActionLabels(bool confirming) {
  SetFundsLabel(commitLabel, CampaignText(confirming ? kConfirmYesKey : kCommitLabelKey));
  SetFundsLabel(resetLabel, CampaignText(confirming ? kConfirmNoKey : kResetLabelKey));
}

// Writes the rate for the units held. A caller with a pending change has to write the rate for its
// total afterwards.
void CampaignFundsPanel::RefreshCampaignState() {
  const auto campaign = CampaignUI::GetCampaign();
  if (screen != nullptr && campaign && !campaign->Participants.empty()) {
    screen->RefreshRow(campaign->Player());
  }
  UpdateRateText(PlayerUnits());
}

// The amount is set at the end because it is computed from pending, which is zeroed first.
void CampaignFundsPanel::ResetPending() {
  pending = 0;
  ShowFundsObject(confirmationSection, false);
  SetActionLabels(false);
  UpdateModeGraphic();
  RefreshCampaignState();
  if (amountCounter) amountCounter->SetValue(static_cast<float>(Amount()));
}

// The answer yes to the discard prompt. It closes without asking CanClose again, and resetting
// first takes off the highlight that brought up the prompt.
void CampaignFundsPanel::ResetAndClose() {
  ShowFundsObject(discardPrompt, false);
  ResetPending();
  CloseScreenPanel();
}

void CampaignFundsPanel::CloseScreenPanel() {
  if (screen != nullptr) screen->ShowPanel(Kind::None);
}

void CampaignFundsPanel::CloseIfAllowed() {
  if (CanClose()) CloseScreenPanel();
}

// Not a plain question: when a change is open it also shows the discard prompt. The prompt's own
// buttons then decide, yes by ResetAndClose, no by hiding the prompt.
bool CampaignFundsPanel::CanClose() {
  if (currentModeGraphic && currentModeGraphic->highlighted()) {
    ShowFundsObject(discardPrompt, true);
    return false;
  }
  return true;
}

// Follows the player's money while the panel is enabled. The subscription lasts as long as
// moneyHandler_ holds it, and OnDisable lets it go. Without a campaign at this moment there is no
// subscription until the panel is enabled again.
void CampaignFundsPanel::OnEnable() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  const Ref<CampaignFundsPanel> self(this);
  moneyHandler_ = campaign->AddPlayerMoneyHandler([self] {
    if (self) self->RefreshCampaignState();
  });
}

void CampaignFundsPanel::OnDisable() { moneyHandler_.Reset(); }

void CampaignFundsPanel::RefreshBadge() { UpdateForParticipant(IsOffered()); }

void CampaignFundsPanel::OnFrameBuilt() {
  CampaignPanel::OnFrameBuilt();
  // The frame may be built again, but the adjuster is made once; a second one would leave the
  // fields pointing at the new parts with the old view still in the panel.
  if (!adjusterView && frame) BuildAdjusterView(frame->gameObject());
  UpdateForParticipant(IsOffered());
}

void CampaignFundsPanel::HideContent() {
  HideAndForget();
  ShowFundsObject(adjusterView, false);
}

// A kept action means that an entry was chosen, so closing carries it out. HideContent is the way
// to leave without running it.
void CampaignFundsPanel::Close() {
  if (keptCallback_) {
    CloseAndRunCallback();
    return;
  }
  CampaignPanel::Close();
}

// Arms the entry that was clicked: its action is kept for Close and its text goes into the
// caption. Nothing runs yet, and clicking another entry replaces the kept action. An id without a
// callback leaves the earlier one in place.
void CampaignFundsPanel::OnClosed(int32_t code) {
  ShowFundsObject(adjusterView, false);
  const auto found = closeCallbacks_.find(code);
  if (found == closeCallbacks_.end()) return;
  keptCallback_ = found->second.action;
  SetFundsLabel(captionText, found->second.text);
}

void CampaignFundsPanel::CloseAndRunCallback() {
  // The base method is named on purpose. This class's own Close would find keptCallback_ still set
  // and call back into this method without end.
  CampaignPanel::Close();
  // Forgotten first: the action may close or rebuild the panel.
  const std::function<void()> callback = std::move(keptCallback_);
  // A std::function that was moved from need not be empty, so it is cleared explicitly; otherwise
  // a later Close could take it for a chosen entry.
  keptCallback_ = nullptr;
  if (callback) callback();
  RefreshTexts();
}

void CampaignFundsPanel::HideAndForget() {
  CampaignPanel::HideContent();
  RefreshTexts();
  keptCallback_ = nullptr;
}

void CampaignFundsPanel::RequestExtra() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || screen == nullptr) return;
  if (campaign->Player().ExtraValue <= 0) {
    base::GetLogger("CampaignFundsPanel")->warn("no extra allowance to cash in");
    return;
  }
  // Without a subscriber nobody would answer the request, so it is not raised.
  if (!screen->UnitSaleRequested.HasSubscribers()) return;
  const Ref<CampaignFundsPanel> self(this);
  screen->UnitSaleRequested.Raise({[self](bool done) {
    if (!self) return;
    if (!done && self->captionText) self->captionText->SetText(CampaignText(kRefusedKey));
    self->RefreshCampaignState();
    if (self->screen != nullptr) self->screen->RaiseStateChanged();
  }});
}

// The choice travels through the shared scene state instead of an argument: true for the
// campaign's figures, false for the level's.
void CampaignFundsPanel::OpenResourceScreen(bool campaignFigures) {
  SceneLoader::State().LevelEndSceneMode = campaignFigures;
  if (screen != nullptr) screen->ShowPanel(Kind::None);
  const char* path = level_end_scene::kResultsPrefab;
  // The prefabs are registered here on first need, since the panel can be used before anything
  // else has registered them.
  if (!platform::engine::PrefabRegistry::Contains(path)) RegisterLevelEndPrefabs();
  const auto prefab = platform::engine::Resources::Load<platform::engine::Prefab>(path);
  if (!prefab) {
    base::GetLogger("CampaignFundsPanel")->error("no resource screen at {}", path);
    return;
  }
  platform::engine::Object::Instantiate(prefab->As<GameObject>());
}

// Rebuilds the list from the campaign's present state. The old actions are dropped together with
// the entries they belong to, and a kept action is forgotten, so Close cannot run one from the
// previous list.
void CampaignFundsPanel::RefreshContent(bool) {
  Clear();
  closeCallbacks_.clear();
  keptCallback_ = nullptr;
  ShowFundsObject(adjusterView, false);
  UpdateModeGraphic();
  UpdateButtons();
  // UpdateButtons has just switched this object on. The list shows no action buttons; they come
  // back when ShowAdjuster updates them.
  ShowFundsObject(ActiveActionObject(), false);
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  const Ref<CampaignFundsPanel> self(this);
  const auto addEntry = [&](int32_t id, const char* title, std::string text,
                            std::function<void()> action) {
    // The text is copied here and moved into the details further down; the other order would keep
    // an empty caption.
    closeCallbacks_[id] = {std::move(action), text};
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.Id = id;
    details.Label = CampaignText(title);
    details.ClickArgument = std::move(text);
    AddEntry(std::move(details));
  };
  // The campaign's figures once it is past its last round (campaign B keeps them for the end of
  // a level under way).
  if (campaign->IsPastLastRound() &&
      !(GameSession::HasCampaignDefinition() && GameSession::IsCampaignNamedB() &&
        !campaign->LevelInProgress)) {
    addEntry(kCampaignFiguresEntry, kCampaignFiguresTitleKey,
             CampaignText(kCampaignFiguresDescriptionKey) + "\n" +
                 CampaignText(kCampaignFiguresExtraKey),
             [self] {
               if (self) self->OpenResourceScreen(true);
             });
  }
  if (SceneLoader::IsCampaignGame()) {
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    // On the last level, as after the last round, no loan is offered any more, so the list ends
    // with at most the campaign's figures.
    if (manager && manager->IsLastLevel()) return;
  } else if (campaign->IsPastLastRound() || campaign->IsOver()) {
    return;
  }
  // Added without addEntry because it has no action to keep: OnEntryClicked recognises its id and
  // opens the adjuster at once.
  PanelEntryDetails details;
  details.PrefabKey = PrefabPanel::kEntryKey;
  details.Id = kAdjusterEntry;
  details.Label = CampaignText(kTitleKey);
  details.ClickArgument = CampaignText(
      kDescriptionKey,
      {kRateParam, std::to_string(static_cast<int32_t>(GetRatePercent(PlayerUnits())))});
  AddEntry(std::move(details));
  // The highlight is set on the finished entry, found again by its id, and draws the eye to the
  // loan while the player's money is below zero.
  for (const Ref<PanelEntry>& entry : entries) {
    if (entry && entry->id == kAdjusterEntry) entry->SetHighlighted(IsShort());
  }
  if (campaign->Player().ExtraValue > 0 && campaign->Definition) {
    addEntry(kExtraEntry, kExtraTitleKey,
             CampaignText(kExtraDescriptionKey,
                          {"price", PlatformHelpers::PickByRegion() +
                                        std::to_string(campaign->Def().LoanUnitAmount)}),
             [self] {
               if (self) self->RequestExtra();
             });
  }
  if (campaign->Round >= 3 && SceneLoader::State().LevelStatistics) {
    addEntry(kLevelFiguresEntry, kLevelFiguresTitleKey, CampaignText(kLevelFiguresDescriptionKey),
             [self] {
               if (self) self->OpenResourceScreen(false);
             });
  }
}

// The adjuster opens with the click itself. Any other entry is just armed and waits for Close.
void CampaignFundsPanel::OnEntryClicked(int32_t id, const std::string& argument) {
  SelectEntry(id, argument);
  if (id == kAdjusterEntry) {
    OpenFresh();
  } else {
    OnClosed(id);
  }
}

// Builds the adjuster's parts in code and wires their buttons. The view and its optional parts
// start inactive; ShowAdjuster opens the view and the refresh methods choose what is seen in it.
void CampaignFundsPanel::BuildAdjusterView(const Ref<GameObject>& parent) {
  const Ref<GameObject> view = parts::Child(parent, "Funds");
  // Between the frame's hint line and its Cancel and Confirm, which it leaves uncovered.
  parts::PlaceCentred(view, {0.0f, -22.0f}, {760.0f, 460.0f});
  parts::Panel(view);
  adjusterView = view;
  const Ref<CampaignFundsPanel> self(this);
  // Takes a plain function pointer, so the lambdas passed in cannot capture the panel. They get it
  // as an argument, after the listener has tested its reference, and a click that outlives the
  // panel does nothing.
  const auto wire = [&self](const Ref<platform::engine::Button>& button,
                            void (*action)(CampaignFundsPanel&)) {
    button->onClick.AddListener([self, action] {
      if (self) action(*self);
    });
  };

  amountCounter = platform::engine::Object::Instantiate(
      platform::engine::Resources::Load<platform::engine::Prefab>(widget_prefabs::kDigitCounter)
          ->As<DigitCounter>(),
      view->transform());
  parts::PlaceCentred(amountCounter->gameObject(), {0.0f, 120.0f}, {420.0f, 80.0f});
  statusText = parts::CentredText(view, "Rate", {0.0f, 50.0f}, {700.0f, 50.0f}, 30);
  hintText = parts::CentredText(view, "Hint", {0.0f, -150.0f}, {700.0f, 40.0f}, 24);

  // Both graphics get the same place and start hidden, because UpdateModeGraphic shows one of them
  // at a time.
  const auto modeGraphic = [&view](const char* name) {
    const Ref<GameObject> go = parts::Child(view, name);
    parts::PlaceCentred(go, {0.0f, 190.0f}, {520.0f, 50.0f});
    go->AddComponent<platform::engine::Image>()->SetColor(parts::kFieldColour);
    const Ref<LocalizedTextGraphic> graphic = go->AddComponent<LocalizedTextGraphic>();
    graphic->selectable = go->AddComponent<platform::engine::Button>();
    go->SetActive(false);
    return graphic;
  };
  noUnitsGraphic = modeGraphic("NoUnits");
  parts::CentredText(noUnitsGraphic->gameObject(), "Text", {0.0f, 0.0f}, {500.0f, 44.0f}, 26)
      ->SetText(CampaignText(kNoUnitsKey));
  hasUnitsGraphic = modeGraphic("HasUnits");
  hasUnitsText =
      parts::CentredText(hasUnitsGraphic->gameObject(), "Text", {0.0f, 0.0f}, {500.0f, 44.0f}, 26);

  const parts::LabelledButton minus =
      parts::MakeButton(view, "Decrease", {-280.0f, 120.0f}, {90.0f, 80.0f});
  minus.label->SetText("-");
  decreaseButton = minus.button;
  wire(decreaseButton, [](CampaignFundsPanel& p) { p.Decrease(); });
  const parts::LabelledButton plus =
      parts::MakeButton(view, "Increase", {280.0f, 120.0f}, {90.0f, 80.0f});
  plus.label->SetText("+");
  increaseButton = plus.button;
  wire(increaseButton, [](CampaignFundsPanel& p) { p.Increase(); });

  // The action objects: with no units held only the confirm button shows, else both.
  firstActionObject = parts::Child(view, "FirstActions");
  secondActionObject = parts::Child(view, "SecondActions");
  // With a single button it stands in the middle at x = 0; with two, commit moves to -150 and
  // reset stands at 150.
  const auto actions = [&](const Ref<GameObject>& holder, bool both) {
    const parts::LabelledButton commit =
        parts::MakeButton(holder, "Commit", {both ? -150.0f : 0.0f, -80.0f}, {260.0f, 64.0f});
    // One button serves both presses. Whether the confirmation section is open decides between
    // asking and committing, so no separate flag has to be kept in step.
    wire(commit.button, [](CampaignFundsPanel& p) {
      if (p.confirmationSection && p.confirmationSection->activeSelf()) {
        p.Commit();
      } else {
        p.Confirm();
      }
    });
    commit.label->SetText(CampaignText(kCommitLabelKey));
    // Each holder gets its own commit button, but the fields refer to the one beside the reset
    // button, and SetActionLabels reaches the labels through these fields.
    if (holder == secondActionObject) {
      commitButton = commit.button;
      commitLabel = commit.label;
    }
    if (!both) return;
    const parts::LabelledButton reset =
        parts::MakeButton(holder, "Reset", {150.0f, -80.0f}, {260.0f, 64.0f});
    wire(reset.button, [](CampaignFundsPanel& p) { p.ResetPending(); });
    reset.label->SetText(CampaignText(kResetLabelKey));
    resetButton = reset.button;
    resetLabel = reset.label;
  };
  actions(firstActionObject, false);
  actions(secondActionObject, true);

  const parts::LabelledButton close =
      parts::MakeButton(view, "Close", {340.0f, 200.0f}, {60.0f, 50.0f});
  close.label->SetText("X");
  closeButton = close.button;
  // Closing by the X goes through CanClose, so an open change brings up the discard prompt first.
  wire(closeButton, [](CampaignFundsPanel& p) { p.CloseIfAllowed(); });

  confirmationSection = parts::Child(view, "Confirmation");
  parts::PlaceCentred(confirmationSection, {0.0f, -200.0f}, {740.0f, 60.0f});
  confirmationText =
      parts::CentredText(confirmationSection, "Text", {0.0f, 0.0f}, {720.0f, 56.0f}, 22);
  // Must start hidden: the commit button takes an open section as a question already asked and
  // would commit on the first press.
  confirmationSection->SetActive(false);

  discardPrompt = parts::Child(view, "Discard");
  parts::Panel(discardPrompt);
  parts::CentredText(discardPrompt, "Text", {0.0f, 60.0f}, {700.0f, 60.0f}, 28)
      ->SetText(CampaignText(kDiscardKey));
  const parts::LabelledButton yes =
      parts::MakeButton(discardPrompt, "Yes", {-150.0f, -60.0f}, {240.0f, 64.0f});
  yes.label->SetText(CampaignText("common.yes"));
  discardYesButton = yes.button;
  wire(discardYesButton, [](CampaignFundsPanel& p) { p.ResetAndClose(); });
  const parts::LabelledButton no =
      parts::MakeButton(discardPrompt, "No", {150.0f, -60.0f}, {240.0f, 64.0f});
  no.label->SetText(CampaignText("common.no"));
  discardNoButton = no.button;
  // No leaves pending and the highlight as they are, so the player goes on with the same change.
  wire(discardNoButton, [](CampaignFundsPanel& p) {
    if (p.discardPrompt) p.discardPrompt->SetActive(false);
  });
  discardPrompt->SetActive(false);
  view->SetActive(false);
}

}  // namespace frontend
