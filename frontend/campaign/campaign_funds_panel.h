#pragma once

// CampaignFundsPanel: the campaign screen's bank (panel kind 6, also the anchor of the debt
// warnings). Between levels the player changes the loan units held for the round with + and −,
// sees the amount (units × the definition's unit amount) and the round's rate for it, confirms a
// second time when the amount is above 2500, and the change goes to the screen as a loan take
// (more units) or repay (fewer) request. Its entry list offers the adjuster, highlighted while the
// player's money is short. While a change is pending, closing asks to discard it first.
// Its other entries: past the last round the campaign's figures (kind 3, not in campaign B while
// no level is under way); a unit of the player's extra allowance cashed in (kind 1, while the
// player has one: RequestExtra); from round 3 the last level's figures (kind 2, when the launch
// state holds them). Chosen, such an entry keeps its action (by its kind, the close code) and
// shows its text; the panel's confirm runs it (CloseAndRunCallback), its cancel forgets it
// (HideAndForget). Figures open on the resource screen (OpenResourceScreen: the level results
// over the campaign screen, of the campaign or of the last level).
//
//   panel->ShowAdjuster();   // the auction screens open it directly
//   panel->Increase();       // pending +1: the counter shows the new amount
//   panel->Confirm();        // commits, or shows the second confirmation above 2500
//
// The rate and the confirmation threshold are charts:: functions; the pending units are the
// panel's own `pending`, against the player's units as they are now. The adjuster view is built
// under the frame when the frame is built (BuildAdjusterView). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/event.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "frontend/ui/widgets/small_views.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignFundsPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(CampaignFundsPanel);

  static constexpr int32_t kAdjusterEntry = 0;
  static constexpr int32_t kExtraEntry = 1;
  static constexpr int32_t kLevelFiguresEntry = 2;
  static constexpr int32_t kCampaignFiguresEntry = 3;
  // Localisation keys. The rate texts take {rate}; the confirmation {amount} and {cost}; the
  // current-units text {units}.
  static constexpr const char* kTitleKey = "campaign.funds.title";
  static constexpr const char* kDescriptionKey = "campaign.funds.description";
  static constexpr const char* kRateKey = "campaign.funds.rate";
  static constexpr const char* kRateParam = "rate";
  static constexpr const char* kConfirmKey = "campaign.funds.confirm";
  static constexpr const char* kNoUnitsKey = "campaign.funds.units.none";
  static constexpr const char* kCurrentUnitsKey = "campaign.funds.units.current";
  static constexpr const char* kMoreUnitsKey = "campaign.funds.units.more";
  static constexpr const char* kFewerUnitsKey = "campaign.funds.units.fewer";
  static constexpr const char* kNoUnitsHintKey = "campaign.funds.hint";
  static constexpr const char* kDiscardKey = "campaign.funds.discard";
  static constexpr const char* kCommitLabelKey = "campaign.funds.commit";
  static constexpr const char* kResetLabelKey = "campaign.funds.reset";
  static constexpr const char* kConfirmYesKey = "campaign.funds.confirm_yes";
  static constexpr const char* kConfirmNoKey = "campaign.funds.confirm_no";
  // Shown in the caption when the screen refuses a request.
  static constexpr const char* kRefusedKey = "campaign.bank.refused";
  // The other entries: titles and the texts their choice shows; kExtraDescriptionKey takes
  // {price} (the region's currency and the amount).
  static constexpr const char* kExtraTitleKey = "campaign.funds.extra.title";
  static constexpr const char* kExtraDescriptionKey = "campaign.funds.extra.description";
  static constexpr const char* kLevelFiguresTitleKey = "campaign.funds.level_figures.title";
  static constexpr const char* kLevelFiguresDescriptionKey =
      "campaign.funds.level_figures.description";
  static constexpr const char* kCampaignFiguresTitleKey = "campaign.funds.campaign_figures.title";
  static constexpr const char* kCampaignFiguresDescriptionKey =
      "campaign.funds.campaign_figures.description";
  static constexpr const char* kCampaignFiguresExtraKey = "campaign.funds.campaign_figures.extra";

  CampaignFundsPanel() { kind = Kind::Bank; }

  // ---- The adjuster view (BuildAdjusterView sets them) ----
  platform::engine::Ref<platform::engine::GameObject> adjusterView;
  platform::engine::Ref<platform::engine::Button> increaseButton;
  platform::engine::Ref<platform::engine::Button> decreaseButton;
  // The two action buttons: confirm (Confirm, then Commit) and reset (ResetPending, then back).
  platform::engine::Ref<platform::engine::Button> commitButton;
  platform::engine::Ref<platform::engine::Button> resetButton;
  platform::engine::Ref<platform::engine::Text> commitLabel;
  platform::engine::Ref<platform::engine::Text> resetLabel;
  platform::engine::Ref<platform::engine::Button> closeButton;
  platform::engine::Ref<DigitCounter> amountCounter;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::Text> hintText;
  // The mode graphics: no units held, or units held (with its text).
  platform::engine::Ref<LocalizedTextGraphic> noUnitsGraphic;
  platform::engine::Ref<LocalizedTextGraphic> hasUnitsGraphic;
  platform::engine::Ref<platform::engine::Text> hasUnitsText;
  // The action object shown with the no-units graphic, and the one shown with the other.
  platform::engine::Ref<platform::engine::GameObject> firstActionObject;
  platform::engine::Ref<platform::engine::GameObject> secondActionObject;
  platform::engine::Ref<platform::engine::GameObject> confirmationSection;
  platform::engine::Ref<platform::engine::Text> confirmationText;
  platform::engine::Ref<platform::engine::GameObject> discardPrompt;
  platform::engine::Ref<platform::engine::Button> discardYesButton;
  platform::engine::Ref<platform::engine::Button> discardNoButton;
  platform::engine::Ref<platform::engine::AudioClip> confirmClip;

  // ---- State ----
  int32_t pending = 0;
  platform::engine::Ref<LocalizedTextGraphic> currentModeGraphic;

  // ---- Derived values ----
  int32_t PlayerUnits() const;
  int32_t TotalUnits() const { return PlayerUnits() + pending; }
  // Total units × the definition's unit amount, wrapping as 32-bit.
  int32_t Amount() const;
  // The round's loan rate for `totalUnits`, in whole percent (halves to even).
  float GetRatePercent(int32_t totalUnits) const;
  // Money below 0: the player needs funds before the next level.
  bool IsShort() const;
  // Whether the panel's content is offered now (its badge follows it).
  bool IsOffered() const;

  // ---- Operations ----
  void ShowAdjuster();
  void OpenFresh();
  void Increase();
  void Decrease();
  void Confirm();
  void Commit();
  void ResetPending();
  void ResetAndClose();
  void CloseScreenPanel();
  void CloseIfAllowed();
  // False, showing the discard prompt, while a change is pending.
  bool CanClose();
  void ClearPending() { pending = 0; }
  void RefreshCampaignState();
  void UpdateRateText(int32_t totalUnits);
  void UpdateModeGraphic();
  void UpdateButtons();
  platform::engine::Ref<platform::engine::GameObject> ActiveActionObject() const;

  // ---- The other entries ----
  // A unit of the extra allowance to cash in: without one only a warning line; else the screen's
  // unit-sale request, when the screen has a listener.
  void RequestExtra();
  // The level results over the campaign screen: of the campaign (flag set) or of the last level.
  void OpenResourceScreen(bool campaignFigures);
  // An entry of that kind (its close code) was chosen: the adjuster hides, its action is kept and
  // its text shows.
  void OnClosed(int32_t code);
  void CloseAndRunCallback();
  void HideAndForget();
  bool HasKeptCallback() const { return static_cast<bool>(keptCallback_); }

  // ---- CampaignPanel ----
  void OnFrameBuilt() override;
  void RefreshContent(bool flag) override;
  void RefreshBadge() override;
  void OnEntryClicked(int32_t id, const std::string& argument) override;
  void HideContent() override;
  void Close() override;

  // The view under `parent`: the counter, the status and hint texts, the mode graphics, the
  // buttons, the second confirmation and the discard prompt, wired to this panel.
  void BuildAdjusterView(const platform::engine::Ref<platform::engine::GameObject>& parent);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetActionLabels(bool confirming);
  struct CloseCallback {
    std::function<void()> action;
    std::string text;
  };
  base::Subscription moneyHandler_;
  std::map<int32_t, CloseCallback> closeCallbacks_;
  std::function<void()> keptCallback_;
};

}  // namespace frontend
