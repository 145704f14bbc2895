/*
 * Shows the schedule of round values with the player's latest result and lets the player pay an
 * amount to the online service. Show rebuilds the rows and marks the current round, and LateUpdate
 * keeps the marker level with its row. Typed text passes through ParseAmount and Validate, which
 * also drive the confirm button, and Submit checks the amount again before sending it. The local
 * campaign is not charged here: after a payment, or one whose reply was lost, the state is fetched
 * from the service and copied in, and then the panel closes.
 */
#include "frontend/campaign/round_payment_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/platform_service.h"
#include "frontend/ui/widgets/spending_chart.h"
#include "platform/engine/core/object.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

// An ordinary row shows its value and hides the index. An extra row depends on its value: while
// that is empty, the extra marker and the number stand in for it, and once there is one, the
// marker goes off and the value is shown in the row's colour.
void RoundScheduleRow::Set(const std::string& caption, bool reached, const std::string& value,
                           bool extra, int32_t extraNumber) {
  isReached = reached;
  const platform::engine::Color colour = reached ? reachedColor : pendingColor;
  if (labelText) labelText->SetColor(colour);
  if (valueText) {
    valueText->SetText(value);
    valueText->gameObject()->SetActive(true);
  }
  if (captionText) captionText->SetText(caption);
  if (extraMarker) extraMarker->SetActive(extra);
  if (!extra) {
    if (indexText) indexText->gameObject()->SetActive(false);
    return;
  }
  if (valueText) valueText->gameObject()->SetActive(false);
  if (indexText) indexText->gameObject()->SetActive(true);
  if (value.empty()) {
    if (indexText) indexText->SetText(std::to_string(extraNumber));
    return;
  }
  if (extraMarker) extraMarker->SetActive(false);
  if (valueText) {
    valueText->SetColor(colour);
    valueText->gameObject()->SetActive(true);
  }
  // Replaces the colour set at the top: an extra row with a value has a black label.
  if (labelText) labelText->SetColor(platform::engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// Money minus the amount reserved for loans, never below zero. With 500 money, 3 loan units and
// 100 per unit, 200 is available; with 200 money the difference is -100 and the result 0.
int32_t RoundPaymentPanel::AvailableMoney(const simulation::Campaign& campaign) {
  const simulation::Participant& player = campaign.Player();
  // Multiplied in 64 bits, since two large 32-bit factors could overflow. Negative factors count
  // as zero, so they cannot raise the available sum.
  const int64_t reserved = static_cast<int64_t>(std::max(0, player.LoanUnits)) *
                           static_cast<int64_t>(std::max(0, campaign.Def().LoanUnitAmount));
  const int64_t available = static_cast<int64_t>(player.Money()) - reserved;
  return static_cast<int32_t>(std::clamp<int64_t>(available, 0, INT32_MAX));
}

// Prefers the values generated by the definition's rule from the campaign's initial seed. Without
// such settings, or when the rule throws, the campaign's own RoundValues are used, so a failing
// rule does not stop the panel from opening.
std::vector<int32_t> RoundPaymentPanel::ScheduledValues(const simulation::Campaign& campaign) {
  if (campaign.Definition && campaign.Def().RoundValueSettings) {
    try {
      return campaign.Def().GetRoundValueRule().Generate(campaign.InitialSeed);
    } catch (const std::exception& error) {
      base::GetLogger("RoundPaymentPanel")->warn("the round-value rule failed: {}", error.what());
    }
  }
  return campaign.RoundValues;
}

// Works on the session's current campaign and gives 0 when there is none or it has no
// participants, which makes Validate and Submit turn down any amount.
int32_t RoundPaymentPanel::AvailableMoney() {
  const auto campaign = GameSession::Campaign();
  return campaign && !campaign->Participants.empty() ? AvailableMoney(*campaign) : 0;
}

// Reads digits from left to right and skips separators: with "," the text "1,250" gives 1250.
// Group sizes are not checked, so "1,2500", as left by typing one more digit, gives 12500. Empty
// text, signs, spaces, and a leading or trailing separator give nullopt, while "0" parses as 0 and
// is left to the callers to reject.
std::optional<int32_t> RoundPaymentPanel::ParseAmount(std::string_view text,
                                                      std::string_view separator) {
  int64_t value = 0;
  bool digit = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!separator.empty() && text.substr(i, separator.size()) == separator) {
      // A separator stands between digits only.
      if (!digit || i + separator.size() >= text.size()) return std::nullopt;
      i += separator.size();
      continue;
    }
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
    // 2147483647 passes and 2147483648 does not.
    if (value > INT32_MAX) return std::nullopt;
    digit = true;
    ++i;
  }
  if (!digit) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Returns null when there is no prefab or no instance results; such a row is not recorded in
// rows_. The caller must test the result before marking it.
Ref<RoundScheduleRow> RoundPaymentPanel::AddRow(const std::string& caption, bool reached,
                                                const std::string& value, bool extra,
                                                int32_t number) {
  if (!rowPrefab) return nullptr;
  const Ref<RoundScheduleRow> row =
      Object::Instantiate(rowPrefab->As<RoundScheduleRow>(), rowParent);
  if (!row) return nullptr;
  row->Set(caption, reached, value, extra, number);
  rows_.push_back(row);
  return row;
}

void RoundPaymentPanel::Show() {
  if (CampaignUI* screen = CampaignUI::Instance())
    screen->TogglePanel(CampaignPanel::Kind::None, false);
  if (availableText) {
    availableText->SetText(
        PlatformHelpers::FormatMoney(false, static_cast<float>(AvailableMoney())));
  }
  PlatformService::Instance().SetActivity(PlatformActivity::CampaignPanel);
  const auto campaign = GameSession::Campaign();
  if (!campaign || campaign->Participants.empty()) return;
  // Rows from an earlier Show are destroyed first, and markedRow_ is cleared with them so the
  // marker does not follow a removed row.
  for (const auto& row : rows_) {
    if (row) Object::Destroy(Ref<Object>(row->gameObject()));
  }
  rows_.clear();
  markedRow_ = nullptr;
  const int32_t round = campaign->Round;
  const std::vector<int32_t> values = ScheduledValues(*campaign);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A first value of 0 gets no row, but the index still counts it: for values 0 and 3 the single
    // row belongs to round 2 and the second year.
    if (i == 0 && values[0] == 0) continue;
    const int32_t number = static_cast<int32_t>(i) + 1;
    // The flag is true for the current round and those after it. In round 3, rows 1 and 2 take
    // pendingColor and rows from 3 on take reachedColor.
    const Ref<RoundScheduleRow> row =
        AddRow(std::to_string(kFirstYear + static_cast<int32_t>(i)), number >= round,
               std::to_string(values[i]) + kValueSuffix, false, 0);
    if (number == round && row) markedRow_ = row;
  }
  // The player's own level results, the running one for the current round.
  const auto manager = CampaignManager::Instance();
  // Two more rounds follow the schedule: after 10 values they are rounds 11 and 12, captioned with
  // n as 1 and 2.
  for (int32_t n = 1; n <= 2; ++n) {
    const int32_t k = static_cast<int32_t>(values.size()) + n;
    std::optional<int32_t> value;
    if (k == round) {
      value = campaign->GetCurrentRoundValue();
    } else if (manager) {
      for (const OnlineLevelRecord& record : manager->LevelRecords()) {
        // A record's Round is one lower than the row number k, so a record with Round 10 fills row
        // 11. The first match is taken.
        if (record.Result.Round + 1 == k) {
          value = record.Result.Money;
          break;
        }
      }
    }
    // A missing value and -1 both become empty text, for which RoundScheduleRow::Set shows the
    // number n instead.
    const std::string text =
        !value || *value == -1 ? std::string() : std::to_string(*value) + kValueSuffix;
    const std::string caption =
        CampaignText(kExtraCaptionKey,
                     {kExtraCaptionName, kExtraCaptionText, kExtraNumberName, std::to_string(n)});
    const Ref<RoundScheduleRow> row = AddRow(caption, k >= round, text, true, n);
    if (k == round && row) markedRow_ = row;
  }
  PlaceMarker();
  if (round > 2) {
    FillLastResult();
  } else if (lastResultBox) {
    lastResultBox->SetActive(false);
  }
}

void RoundPaymentPanel::PlaceMarker() {
  if (!currentRowMarker || !markedRow_) return;
  // The marker keeps its column and stands level with the row (the list lays its rows out late,
  // so this runs again every frame).
  const platform::engine::Vector3 row = markedRow_->transform()->position();
  // Starts from the marker's own position and replaces y alone, which leaves its x and z
  // untouched.
  platform::engine::Vector3 at = currentRowMarker->position();
  at.y = row.y;
  currentRowMarker->SetPosition(at);
}

void RoundPaymentPanel::LateUpdate() { PlaceMarker(); }

// Fills the box for the latest level result, or hides it when there is no manager, campaign or
// record. The colour and portrait are set at once; a person's picture replaces the portrait later,
// if it arrives.
void RoundPaymentPanel::FillLastResult() {
  const auto manager = CampaignManager::Instance();
  const auto campaign = GameSession::Campaign();
  if (!manager || !campaign || manager->LevelRecords().empty()) {
    if (lastResultBox) lastResultBox->SetActive(false);
    return;
  }
  // The first result of the highest round.
  const OnlineLevelRecord* last = nullptr;
  for (const OnlineLevelRecord& record : manager->LevelRecords()) {
    // The comparison is strict, so among records of the same round the first one stays. The list
    // is not empty at this point, so last is set when the loop ends.
    if (last == nullptr || record.Result.Round > last->Result.Round) last = &record;
  }
  if (lastResultBox) lastResultBox->SetActive(true);
  if (lastMoneyText) {
    lastMoneyText->SetText(
        PlatformHelpers::FormatMoney(false, static_cast<float>(last->Result.Money)));
  }
  // The winner's member in the campaign state (the campaign's participant order): a person by
  // its user id, a computer (which has none) by the seat its result names.
  const int32_t winnerId = last->Result.UserId;
  const OnlineCampaignMember* winner = nullptr;
  std::size_t place = 0;
  if (const auto& state = manager->CampaignState()) {
    for (std::size_t i = 0; i < state->Members.size(); ++i) {
      const OnlineCampaignMember& member = state->Members[i];
      // The sign of the id selects the rule: 0 or more is matched against the user ids of people,
      // and a negative id against the seats of computers. Testing IsComputer on both sides keeps
      // the two kinds from being confused.
      const bool isWinner =
          winnerId >= 0
              ? !member.IsComputer() && member.UserId == winnerId
              : member.IsComputer() && member.SlotPosition == last->Result.OwnerSlotPosition;
      if (isWinner) {
        winner = &member;
        place = i;
        break;
      }
    }
  }
  // The member's index serves as the participant's index, so it is checked against the participant
  // count first. With no winner found, or an index beyond the list, a default GuyMap supplies the
  // colour and portrait.
  const GuyMap look = winner != nullptr && place < campaign->Participants.size()
                          ? FindLook(ReportLooks(*campaign), campaign->Participants[place]->Name)
                          : GuyMap{};
  if (lastResultColour) lastResultColour->SetColor(look.itemColor);
  // The money stands on the winner's colour: white read 1.7:1 on the light ones.
  if (lastMoneyText) lastMoneyText->SetColor(spending::ReadableOn(look.itemColor));
  const platform::engine::Ref<platform::engine::Sprite> portrait = look.portraitSprite;
  const Ref<RoundPaymentPanel> self(this);
  // Without a portrait the winner's colour stands alone: an image without a sprite is a white
  // square.
  const auto showPortrait = [self, portrait] {
    if (!self) return;
    if (self->lastResultAvatar) self->lastResultAvatar->gameObject()->SetActive(false);
    if (self->lastResultPortrait) {
      self->lastResultPortrait->SetSprite(portrait);
      self->lastResultPortrait->gameObject()->SetActive(static_cast<bool>(portrait));
    }
  };
  showPortrait();
  // Computers and unknown winners have no profile picture to request, so the portrait remains.
  if (winner == nullptr || winner->IsComputer() || !lastResultAvatar) return;
  // A person: the picture the member chose (the default picture when none), once it has come.
  const Ref<ProfilePictureView> avatar = lastResultAvatar;
  OnlineDataCache::GetByIdThen(avatar, winnerId)
      .Then([self, avatar] {
        // Both objects may have gone by the time the picture arrives, so they are tested again
        // before the portrait is swapped for the avatar.
        if (!self || !avatar) return;
        if (self->lastResultPortrait) self->lastResultPortrait->gameObject()->SetActive(false);
        avatar->gameObject()->SetActive(true);
      })
      .Catch([showPortrait](const std::exception_ptr&) {
        base::GetLogger("RoundPaymentPanel")->warn(kAvatarFailedLine);
        showPortrait();
      })
      .Done();
}

std::string RoundPaymentPanel::CleanAmountText() const {
  if (!amountInput) return std::string();
  std::string text = amountInput->text();
  const std::string separator = PlatformHelpers::GetThousandsSeparator();
  // An empty separator must leave here: find would match it at position 0 each time and erase
  // nothing, so the loop would never end.
  if (separator.empty()) return text;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator)) {
    text.erase(at, separator.size());
  }
  return text;
}

void RoundPaymentPanel::OnAmountChanged() { Validate(); }

// Checks the typed amount, rewrites it in grouped form and sets the confirm button to match. With
// 200 available, 150 is valid, while 0 and 250 stay visible in invalidColor with the button off.
bool RoundPaymentPanel::Validate() {
  if (!amountInput) return false;
  const std::optional<int32_t> amount =
      ParseAmount(amountInput->text(), PlatformHelpers::GetThousandsSeparator());
  if (!amount) {
    // Text that does not parse is removed entirely. The setter without notification is used here
    // and below because OnAmountChanged leads back into this method.
    amountInput->SetTextWithoutNotify(std::string());
    if (confirmButton) confirmButton->SetInteractable(false);
    return false;
  }
  const bool valid = *amount > 0 && *amount <= AvailableMoney();
  if (amountInput->textComponent)
    amountInput->textComponent->SetColor(valid ? validColor : invalidColor);
  if (confirmButton) confirmButton->SetInteractable(valid);
  amountInput->SetTextWithoutNotify(PlatformHelpers::FormatGrouped(*amount));
  return valid;
}

void RoundPaymentPanel::ResetColor() {
  if (amountInput && amountInput->textComponent) amountInput->textComponent->SetColor(validColor);
}

// Writes the largest payable amount. The text is set without notification, so Validate is not
// triggered and the colour and button have to be set here; with nothing available the field shows
// 0 and the button stays off.
void RoundPaymentPanel::FillMaximum() {
  const int32_t available = AvailableMoney();
  if (amountInput) {
    amountInput->SetTextWithoutNotify(PlatformHelpers::FormatGrouped(available));
    ResetColor();
  }
  if (confirmButton) confirmButton->SetInteractable(available > 0);
}

// Sends the payment and closes the panel once the outcome is settled. Refusals before the request
// return with the panel still open and the overlay untouched.
void RoundPaymentPanel::Submit() {
  const std::optional<int32_t> amount =
      amountInput ? ParseAmount(amountInput->text(), PlatformHelpers::GetThousandsSeparator())
                  : std::nullopt;
  if (!amount) {
    base::GetLogger("RoundPaymentPanel")->error(kBadAmountLine);
    return;
  }
  // Checked again at the moment of sending, because the available money may have changed since
  // Validate last ran.
  if (*amount <= 0 || *amount > AvailableMoney()) return;
  const auto manager = CampaignManager::Instance();
  const auto campaign = GameSession::Campaign();
  if (!manager || !campaign) return;
  // Turned on only after the early returns; nothing here turns it off again, since from this point
  // the panel ends by closing.
  if (busyOverlay) busyOverlay->SetActive(true);
  const Ref<RoundPaymentPanel> self(this);
  // The service takes the money: the campaign state is fetched again and copied in, never
  // changed here (a refused payment leaves the money as it was). Then the panel closes; a state
  // that did not come is told (the connection popup, or a line in the log).
  Promise<> settled;
  // Resolves settled on each of its paths: the manager is gone, the state came, or the request
  // failed. The manager and campaign are captured because this runs after the payment's reply.
  const auto takeServiceState = [manager, campaign, settled] {
    if (!manager) {
      settled.Resolve();
      return;
    }
    manager->RequestById(manager->CurrentSlot())
        .Then([manager, campaign](const OnlineCampaignState&) {
          // The state is copied in only if the session still holds the campaign the payment was
          // made for; the player may have moved to another one while the request ran.
          if (manager && GameSession::Campaign() == campaign) manager->OnLevelFinished(*campaign);
        })
        .Catch([](const std::exception_ptr& error) {
          if (ErrorPopups::ShowForException(error)) return;
          base::GetLogger("RoundPaymentPanel")->warn("the campaign state did not come");
        })
        .Finally([settled] { settled.Resolve(); })
        .Done();
  };
  // This is the call that carries the amount to the service, although its name speaks of fetching.
  // Its reply is not read; the new state comes from the separate request.
  manager->FetchSlotDataWithArg(*amount)
      .Then([takeServiceState](const nlohmann::json&) { takeServiceState(); },
            [takeServiceState, settled](const std::exception_ptr& error) {
              // A definite refusal has changed nothing at the service, so no state is fetched and
              // the panel can close at once.
              if (!PaymentMayHaveBeenTaken(error)) {
                LogRefusal(error);
                settled.Resolve();
                return;
              }
              // The reply was lost on the way: the payment may have been booked, and paying again
              // could charge twice. What the service holds tells the player the outcome.
              base::GetLogger("RoundPaymentPanel")
                  ->warn("the payment's reply was lost; the campaign state is fetched again");
              takeServiceState();
            })
      .Done();
  settled
      .Finally([self] {
        if (self) self->Close();
      })
      .Done();
}

// Rethrows the stored exception to learn its type. Only an HttpRequestException flagged as a
// network error leaves the outcome open; everything else counts as a refusal. The pointer must not
// be null, as std::rethrow_exception requires an exception to throw.
bool RoundPaymentPanel::PaymentMayHaveBeenTaken(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& failure) {
    return failure.IsNetworkError;
  } catch (...) {
  }
  return false;
}

void RoundPaymentPanel::LogRefusal(const std::exception_ptr& error) {
  // A refusal: the money stays as the service has it.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    base::GetLogger("RoundPaymentPanel")->warn("the service refused the payment: {}", e.what());
  } catch (...) {
    base::GetLogger("RoundPaymentPanel")->warn("the service refused the payment");
  }
}

void RoundPaymentPanel::Close() {
  // After this call no member of the panel is used; the remaining steps go through the CampaignUI
  // instance.
  Object::Destroy(Ref<Object>(gameObject()));
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->RaiseStateChanged();
    screen->TogglePanel(CampaignPanel::Kind::None, false);
  }
}

}  // namespace frontend
