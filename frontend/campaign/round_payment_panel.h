#pragma once

// RoundPaymentPanel: an online campaign's payment of a round. It lists the campaign's rounds by
// year (the first round is 1901) with each round's value as the round-value rule gave it, then
// two rows for the player's own level results, shows the last played level's winner (colour and
// avatar, or portrait) and money, and takes an amount of money (grouped as the language groups
// it) that it checks against the money available (the player's money less the loans held, never
// below 0) and sends to the online service. The service is the campaign's keeper: after a
// payment the campaign state is fetched again and copied in rather than changed here. A payment
// is sent once: when its reply is lost (a network failure after it may have reached the
// service) it is never sent again, and the state is fetched instead, so the player sees what the
// service booked (the connection popup when that fails too).
//
//   panel->Show();
//   panel->amountInput->SetText("1500");   // Validate: "1,500", the confirm button on
//   panel->Submit();
//
// Main thread only.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/profile_picture_view.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
}

namespace frontend {

class RoundScheduleRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundScheduleRow);

  bool isReached = false;
  platform::engine::Color reachedColor{0.95f, 0.77f, 0.30f, 1.0f};
  // The theme's muted text, which reads on its rows (a darker grey read 4.3:1 there).
  platform::engine::Color pendingColor = UiTheme::kTextMuted;
  platform::engine::Ref<platform::engine::Text> labelText;
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<platform::engine::Text> indexText;
  platform::engine::Ref<platform::engine::Text> captionText;
  platform::engine::Ref<platform::engine::GameObject> extraMarker;

  void Set(const std::string& caption, bool reached, const std::string& value, bool extra,
           int32_t extraNumber);
};

class RoundPaymentPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundPaymentPanel);

  static constexpr int32_t kFirstYear = 1901;
  static constexpr const char* kValueSuffix = " %";
  static constexpr const char* kExtraCaptionKey = "campaign.payment.extra";
  static constexpr const char* kExtraCaptionName = "name";
  static constexpr const char* kExtraCaptionText = "Level";
  static constexpr const char* kExtraNumberName = "number";
  static constexpr const char* kBadAmountLine = "RoundPaymentPanel: the amount is not a number";
  static constexpr const char* kAvatarFailedLine =
      "RoundPaymentPanel: the winner's avatar did not load; the portrait shows instead";
  static constexpr int32_t kPlatformServiceArgument = 3;

  // Scene wiring.
  platform::engine::Ref<platform::engine::Button> confirmButton;
  platform::engine::Ref<platform::engine::InputField> amountInput;
  platform::engine::Ref<platform::engine::Text> availableText;
  platform::engine::Ref<platform::engine::Text> lastMoneyText;
  platform::engine::Ref<platform::engine::GameObject> busyOverlay;
  platform::engine::Ref<platform::engine::RectTransform> currentRowMarker;
  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  // The last result's view: the winner's colour, and the avatar of a member or the portrait.
  platform::engine::Ref<platform::engine::Graphic> lastResultColour;
  platform::engine::Ref<platform::engine::Image> lastResultPortrait;
  platform::engine::Ref<ProfilePictureView> lastResultAvatar;
  platform::engine::Ref<platform::engine::GameObject> lastResultBox;
  platform::engine::Color validColor{31.0f / 255.0f, 40.0f / 255.0f, 56.0f / 255.0f, 1.0f};
  platform::engine::Color invalidColor{222.0f / 255.0f, 82.0f / 255.0f, 52.0f / 255.0f, 1.0f};

  // The player's money less the loans' cost (loan units x the definition's unit amount), never
  // below 0: a player without money to spare has nothing to pay with.
  static int32_t AvailableMoney(const simulation::Campaign& campaign);
  static int32_t AvailableMoney();
  // The rounds' values as the campaign's round-value rule made them (a sold parcel keeps its
  // value here); the campaign's running values when the definition has no rule.
  static std::vector<int32_t> ScheduledValues(const simulation::Campaign& campaign);
  // The amount typed: digits and the separator only (the separator only between digits);
  // none for anything else, for an empty text and above the int32 range.
  static std::optional<int32_t> ParseAmount(std::string_view text, std::string_view separator);

  void Show();
  void FillLastResult();
  void OnAmountChanged();
  bool Validate();
  void ResetColor();
  void FillMaximum();
  std::string CleanAmountText() const;
  void Submit();
  void Close();
  // Whether a failed payment may still have been booked: a network failure (the HTTP client
  // sends a payment again only when it never left, so this one may have been taken).
  static bool PaymentMayHaveBeenTaken(const std::exception_ptr& error);

  // The rows built by Show, in order, and the one the marker stands on.
  const std::vector<platform::engine::Ref<RoundScheduleRow>>& Rows() const { return rows_; }
  platform::engine::Ref<RoundScheduleRow> MarkedRow() const { return markedRow_; }
  bool IsBusy() const { return busyOverlay && busyOverlay->activeSelf(); }

 protected:
  void LateUpdate() override;

 private:
  void PlaceMarker();
  static void LogRefusal(const std::exception_ptr& error);
  platform::engine::Ref<RoundScheduleRow> AddRow(const std::string& caption, bool reached,
                                                 const std::string& value, bool extra,
                                                 int32_t number);

  std::vector<platform::engine::Ref<RoundScheduleRow>> rows_;
  platform::engine::Ref<RoundScheduleRow> markedRow_;
};

// The campaign screen's payment button (online campaign games) and its panel.
void AddRoundPaymentButton(const platform::engine::Ref<platform::engine::GameObject>& screenRoot);
// The panel's window over the screen (the open one when there is one), shown.
platform::engine::Ref<RoundPaymentPanel> OpenRoundPayment(
    const platform::engine::Ref<platform::engine::GameObject>& screenRoot);

}  // namespace frontend
