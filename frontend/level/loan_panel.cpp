/*
 * Lets the player build up a loan amount and turns it into single loan commands. The chosen amount
 * is the panel's own state; the debt, rate and limits are read afresh from the level, which is
 * reached through the menu. Changes to the amount end in a refresh, and so does each loan notice
 * from the level. With no level running the step is 0, which keeps the amount from growing and the
 * buttons off.
 */
#include "frontend/level/loan_panel.h"

#include <cmath>
#include <limits>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "simulation/model/command_type.h"

namespace frontend {

namespace {

// A shown whole number from a double, held inside int64's range (the debt is capped, but a
// broken configuration must not make the cast undefined).
int64_t ClampToInt64(double value) {
  constexpr double kLimit = 9.2e18;
  // Written as a negated comparison so that NaN, for which comparisons are false, lands here too;
  // it is the only value unequal to itself and becomes 0.
  if (!(value > -kLimit)) return value != value ? 0 : -static_cast<int64_t>(kLimit);
  if (value > kLimit) return static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(value);
}

std::string Localized(std::string_view key, std::string_view name, int64_t value) {
  // Until the texts are loaded the bare number is shown.
  if (!Localization::IsLoaded()) return std::to_string(value);
  return Localization::GetWithParams(key, {std::string(name), std::to_string(value)});
}

}  // namespace

LevelScript* LoanPanel::GetLevelScript() const { return menu ? menu->levelScript.get() : nullptr; }

LevelScript* LoanPanel::Level() const {
  LevelScript* level = GetLevelScript();
  return level != nullptr && level->Query().HasLevel() ? level : nullptr;
}

float LoanPanel::LoanAmount() const {
  const LevelScript* level = Level();
  return level != nullptr ? level->Query().Config().LoanAmount.ToFloat() : 0.0f;
}

void LoanPanel::Start() {
  if (confirmSound) confirmSound->ignoreListenerPause = true;
  if (LevelScript* level = GetLevelScript()) {
    loanTaken_ = level->Relay().LoanTaken.Subscribe(
        [this](simulation::EventSender, const simulation::LoanTakenEventArgs&) { Refresh(); });
  }
  // The first button keeps the amount; the second drops it and leaves.
  if (confirmStayButton) {
    confirmStayButton->onClick.AddListener([this] {
      if (confirmation) confirmation->SetActive(false);
    });
  }
  if (confirmLeaveButton) {
    confirmLeaveButton->onClick.AddListener([this] { Cancel(); });
    confirmLeaveButton->onClick.AddListener([this] { CloseMenu(); });
  }
  Refresh();
}

void LoanPanel::OnEnable() {
  Refresh();
  RefreshButtons();
}

void LoanPanel::Increase() {
  amount_ += LoanAmount();
  RefreshButtons();
  Refresh();
}

void LoanPanel::Decrease() {
  const float step = LoanAmount();
  // The amount cannot go below zero: with a step of 500, 1000 falls to 500, then to 0, and a
  // further press changes nothing.
  if (step > 0.0f && amount_ >= step) amount_ -= step;
  RefreshButtons();
  Refresh();
}

void LoanPanel::Take() {
  LevelScript* level = Level();
  const float step = LoanAmount();
  if (level != nullptr && step > 0.0f && level->Commands().CanIssue()) {
    // With a step of 500, an amount of 1500 gives three commands. The step was checked above, so
    // this never divides by zero.
    const auto count = static_cast<int32_t>(std::floor(amount_ / step));
    for (int32_t i = 0; i < count; ++i) {
      // Asked again before each command, since the loan just taken may have used up the last one
      // allowed.
      if (level->Query().CanTakeLoan()) level->Commands().Issue(simulation::CommandType::TakeLoan);
    }
  }
  // Reached even when no command could be issued: the choice is dropped and the menu closes either
  // way.
  amount_ = 0.0f;
  if (confirmSound) confirmSound->Play();
  Refresh();
  CloseMenu();
}

void LoanPanel::RequestClose() {
  if (amount_ > 0.0f) {
    ShowConfirmation();
    return;
  }
  Cancel();
  CloseMenu();
}

void LoanPanel::ShowConfirmation() {
  if (amount_ > 0.0f && confirmation) confirmation->SetActive(true);
}

void LoanPanel::Cancel() {
  amount_ = 0.0f;
  if (confirmation) confirmation->SetActive(false);
  Refresh();
}

void LoanPanel::CloseMenu() {
  if (menu) menu->Close();
}

void LoanPanel::Refresh() {
  RefreshCounter();
  RefreshInterestText();
  RefreshDebtText();
  RefreshButtons();
}

void LoanPanel::RefreshButtons() {
  const LevelScript* level = Level();
  const float step = LoanAmount();
  bool allowed = false;
  if (level != nullptr && !level->Query().IsStrict() && step > 0.0f) {
    const double steps = std::trunc(static_cast<double>(amount_) / step);
    // Asks about the chosen steps plus one more: with three chosen, whether four can be taken. The
    // bound of 100 is tested first, so the cast only sees small numbers.
    allowed = steps < 100.0 && level->Query().CanTakeLoans(static_cast<int32_t>(steps) + 1);
  }
  if (increaseButton) increaseButton->SetInteractable(allowed);
  if (increaseLabel && Localization::IsLoaded()) {
    // The label follows the button's real state when there is one, so the two cannot disagree.
    const bool more = increaseButton ? increaseButton->interactable() : allowed;
    increaseLabel->SetText(Localization::Get(more ? kMoreKey : kLimitKey));
  }
  if (decreaseButton) decreaseButton->SetInteractable(step > 0.0f && amount_ >= step);
}

void LoanPanel::RefreshCounter() {
  if (amountCounter) amountCounter->SetValue(amount_);
  if (takeButton) takeButton->SetInteractable(amount_ > 0.0f);
}

float LoanPanel::GetPreviewInterestRate() const {
  const LevelScript* level = Level();
  const float step = LoanAmount();
  if (level == nullptr || step <= 0.0f) return 0.0f;
  const auto& config = level->Query().Config();
  const float debt = level->Query().State().Debt.ToFloat();
  // With a base of 0.05, a factor of 0.01, a step of 500, a debt of 1000 and 500 chosen, this
  // gives 0.05 + 3 x 0.01 = 0.08.
  return config.BaseInterestRate.ToFloat() +
         (debt + amount_) / step * config.InterestRateFactor.ToFloat();
}

// Rounding matters because the rate is a float: 0.08 is stored slightly too low and gives about
// 7.9999998, which a plain cast would show as 7.
int64_t LoanPanel::ShownPercent(float rate) {
  // nearbyint rounds in the default mode: to nearest, halves to even.
  return ClampToInt64(std::nearbyint(static_cast<double>(rate) * 100.0));
}

int64_t LoanPanel::ShownDebt(double debtWithInterest) {
  return ClampToInt64(std::ceil(debtWithInterest));
}

void LoanPanel::RefreshInterestText() {
  if (!interestText) return;
  interestText->SetText(
      Localized(kInterestKey, kInterestPlaceholder, ShownPercent(GetPreviewInterestRate())));
}

void LoanPanel::RefreshDebtText() {
  const LevelScript* level = Level();
  // Without a level the debt text keeps its last value, whereas the interest text falls back to a
  // rate of 0.
  if (!debtText || level == nullptr) return;
  debtText->SetText(Localized(kDebtKey, kDebtPlaceholder,
                              ShownDebt(level->Query().GetDebtWithInterest().ToDouble())));
}

}  // namespace frontend
