#pragma once

// LoanPanel: the pause menu's page on which the player borrows during a level. The player picks
// an amount in whole steps of the level's loan amount, sees the debt with its interest and the
// interest rate the chosen amount would bring, and takes it: one loan command (2) per step, each
// only while the level still grants one (the debt is capped at 100 loan amounts), so a step
// above the cap is skipped, never refused. The level is paused while the page is open, so its
// confirm sound plays through the paused listener. While the level replays a log (strict) no
// amount can be chosen.
//
//   panel->menu = pauseMenu;                 // the level script comes through the menu
//   panel->Increase(); panel->Take();        // one loan; the menu closes
//   panel->RequestClose();                   // with an amount: the confirmation; without: closes
//
// The rate shown is the simulation's own rule (base + factor x debt / loan amount) applied to
// the debt the amount would make, x 100 and rounded half to even (12.5 -> 12, 37.5 -> 38); the
// debt shown is rounded up (1000.2 -> 1001). The confirmation's first button keeps the amount
// (the confirmation hides), its second drops it and closes the menu. Main thread only.

#include <string_view>

#include "base/event.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelScript;
class PauseMenu;

class LoanPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoanPanel);

  // Localisation keys: the increase label while more can be borrowed and at the cap, and the
  // two templates with their placeholders.
  static constexpr std::string_view kMoreKey = "level.loan.more";
  static constexpr std::string_view kLimitKey = "level.loan.limit";
  static constexpr std::string_view kDebtKey = "level.loan.debt";
  static constexpr std::string_view kDebtPlaceholder = "debt";
  static constexpr std::string_view kInterestKey = "level.loan.interest";
  static constexpr std::string_view kInterestPlaceholder = "rate";

  platform::engine::Ref<PauseMenu> menu;
  platform::engine::Ref<platform::engine::Text> interestText;
  platform::engine::Ref<DigitCounter> amountCounter;
  platform::engine::Ref<platform::engine::AudioSource> confirmSound;
  platform::engine::Ref<platform::engine::Button> increaseButton;
  platform::engine::Ref<platform::engine::Button> decreaseButton;
  platform::engine::Ref<platform::engine::Button> takeButton;
  platform::engine::Ref<platform::engine::Text> debtText;
  platform::engine::Ref<platform::engine::Text> increaseLabel;
  platform::engine::Ref<platform::engine::GameObject> confirmation;
  platform::engine::Ref<platform::engine::Button> confirmStayButton;
  platform::engine::Ref<platform::engine::Button> confirmLeaveButton;

  // The selected amount in money units: a whole multiple of the loan amount.
  float Amount() const { return amount_; }

  void Increase();
  void Decrease();
  void Take();
  void RequestClose();
  void ShowConfirmation();
  void Cancel();
  void Refresh();
  void RefreshButtons();

  // The rate the selected amount would bring (0 without a level).
  float GetPreviewInterestRate() const;
  // The rate as the panel shows it: x 100, half to even.
  static int64_t ShownPercent(float rate);
  // The debt as the panel shows it: rounded up.
  static int64_t ShownDebt(double debtWithInterest);

  LevelScript* GetLevelScript() const;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // The running level, or null.
  LevelScript* Level() const;
  float LoanAmount() const;
  void RefreshCounter();
  void RefreshInterestText();
  void RefreshDebtText();
  void CloseMenu();

  float amount_ = 0.0f;
  base::Subscription loanTaken_;
};

}  // namespace frontend
