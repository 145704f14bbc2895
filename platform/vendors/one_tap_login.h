#pragma once

// The carrier one-tap login aggregator as the SDK's one-tap manager calls it: the network's
// carrier, initialisation with the carrier's app data, the pre-login (pre-fetch of the SIM's
// number), the page configuration, the token request that shows the authorisation page, and
// the manual close. Results are dictionaries: "resultCode" (0 success, 30001 cancelled by the
// player, anything else a failure), "resultMsg", and on a token "carrier", "token", "authCode".
//
//   auto& oneTap = Registry::Get().OneTap();
//   oneTap.Initialize(appId, appKey, appSecret, [](const Value& r) { ... });   // any thread
//   oneTap.SetPageConfig(config);
//   oneTap.RequestToken(top, [](const Value& r) { ... });
//
// The stand-in (RecordingOneTapLogin, service name "one_tap") plays the aggregator and its page:
// the page is a headless view ("OneTap.page") laid into the presenting controller's view, with
// the number, the login button, the agreement box, the clause and the configured overlay on
// top. The test plays the player with Confirm, Cancel, Fail, TickBox and TapClause; the page
// stays up until ManualClose (the SDK closes it itself). App keys and secrets are recorded as
// "***", tokens never.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/phone/color.h"
#include "platform/phone/geometry.h"
#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::phone {
class Button;
class Label;
class View;
class ViewController;
}  // namespace platform::phone

namespace platform::vendors {

// What the page asks of its owner.
class OneTapPageDelegate {
 public:
  virtual ~OneTapPageDelegate() = default;
  // An agreement link of the clause was tapped: true lets the aggregator open it, false means
  // the owner showed it.
  virtual bool LinkTapped(const std::string& url) = 0;
  // The login button was tapped with the box unticked: false means no warning of the
  // aggregator's own.
  virtual bool LoginTappedUnticked(platform::phone::View* page) = 0;
};

// The page configuration record: the page type and the look of each element.
struct OneTapPageConfig {
  // 2 portrait pop-up, 3 landscape pop-up; other values full-screen pages.
  int32_t pageType = 0;
  bool manualClose = false;
  // 0: no limit.
  int32_t loginAttemptLimit = 0;
  // Not owned; must outlive the page.
  OneTapPageDelegate* delegate = nullptr;

  platform::phone::Size logoSize;
  platform::phone::Color numberColor = platform::phone::Color::Black();
  double numberFontSize = 17;
  bool numberBold = false;
  bool sloganShown = false;
  double sloganFontSize = 13;
  platform::phone::Color sloganColor;
  platform::phone::Color loginButtonColor;
  platform::phone::Color loginButtonTitleColor;
  double loginButtonFontSize = 16;
  std::string loginButtonImage;
  double loginButtonCornerRadius = 0;
  bool switchAccountHidden = false;
  bool backHidden = false;

  int32_t checkBoxAlignment = 0;
  std::string checkedImage;
  std::string uncheckedImage;
  platform::phone::Size checkBoxSize;
  bool checkBoxTicked = true;

  platform::phone::Color maskColor;

  platform::phone::Color clauseBaseColor;
  platform::phone::Color clauseLinkColor;
  platform::phone::Color clauseSelectedColor;
  int32_t clauseAlignment = 0;
  double clauseFontSize = 12;
  bool carrierTermsFirst = false;
  // "{*}" marks a place: the carrier's own terms, then the clause list's names in order.
  std::string clauseText;
  // (name, link) pairs.
  std::vector<std::pair<std::string, std::string>> clauses;

  platform::phone::Size popupSize;
  // 0 keeps the aggregator's own; 16 landscape left, 8 landscape right.
  uint32_t orientationMask = 0;
  platform::phone::Point numberOffset;
  platform::phone::Point sloganOffset;
  platform::phone::Point loginButtonOffset;
  double loginButtonWidth = 0;
  platform::phone::Point clauseOffset;
  double clauseMarginLeft = 0;
  double clauseMarginRight = 0;
  platform::phone::Point overlayOffset;
  // Laid over the page, sized overlaySize; none: nothing.
  std::shared_ptr<platform::phone::View> overlay;
  platform::phone::Size overlaySize;

  platform::phone::Value ToValue() const;
};

class OneTapLogin {
 public:
  using Result = std::function<void(const platform::phone::Value& result)>;

  virtual ~OneTapLogin() = default;
  // {"carrier": 1 China Mobile, 2 China Unicom, 3 China Telecom, else none known}.
  virtual platform::phone::Value NetworkCarrier() = 0;
  virtual void Initialize(const std::string& appId, const std::string& appKey,
                          const std::string& appSecret, Result done) = 0;
  virtual void PreLogin(double timeout, Result done) = 0;
  virtual void SetPageConfig(OneTapPageConfig config) = 0;
  // Shows the page over the controller's view; `done` gets the page's outcome.
  virtual void RequestToken(platform::phone::ViewController* presenter, Result done) = 0;
  virtual void ManualClose(std::function<void()> done) = 0;
};

// Answers, from its script or the settings "vendors.one_tap.<operation>", else these defaults:
//   networkCarrier  {"carrier": 1}
//   initialize      {"resultCode": 0}; empty app data: {"resultCode": kNoSimCode}
//   preLogin        {"resultCode": 0, "resultMsg": "预取号成功"}; {"timedOut": true} answers
//                   {"resultCode": kTimedOutCode} once the time-out has passed on the clock
//   token           {"carrier": "CM", "token": "onetap-<n>", "authCode": "auth-<n>"}: what
//                   Confirm merges into its success
// Completions run on the chosen queue (background by default: the aggregator answers on any
// thread). All its page work is on the main thread.
class RecordingOneTapLogin final : public OneTapLogin, public StandIn {
 public:
  // The stand-in's own failure codes.
  static constexpr int64_t kCancelledCode = 30001;
  static constexpr int64_t kTimedOutCode = 40001;
  static constexpr int64_t kNoSimCode = 40002;

  RecordingOneTapLogin();
  ~RecordingOneTapLogin() override;

  platform::phone::Value NetworkCarrier() override;
  void Initialize(const std::string& appId, const std::string& appKey, const std::string& appSecret,
                  Result done) override;
  void PreLogin(double timeout, Result done) override;
  void SetPageConfig(OneTapPageConfig config) override;
  void RequestToken(platform::phone::ViewController* presenter, Result done) override;
  void ManualClose(std::function<void()> done) override;

  // The configuration last set.
  OneTapPageConfig PageConfig();

  // The player on the page (main thread). Each answers false when no page is up or it has
  // answered already; Confirm with the box unticked asks the delegate instead and answers false.
  bool Confirm();
  bool Cancel();
  bool Fail(int64_t code, const std::string& message = "授权失败");
  bool TickBox();
  // Clause i: 0 the carrier's own terms, then the configured clauses. The delegate's answer
  // (the carrier's terms always open); nothing without a page or such a clause.
  std::optional<bool> TapClause(std::size_t index);
  // The page, or nullptr.
  platform::phone::View* Page();
  bool BoxTicked();
  // Links the aggregator opened itself.
  std::vector<std::string> OpenedLinks();

 private:
  void Settle(platform::phone::Value result);
  void BuildPage(platform::phone::ViewController* presenter);

  std::mutex mutex_;
  OneTapPageConfig config_;
  Result pending_;
  std::shared_ptr<platform::phone::View> page_;
  std::shared_ptr<platform::phone::Button> checkBox_;
  bool ticked_ = false;
  std::vector<std::string> opened_;
  uint64_t tokens_ = 0;
  int64_t carrier_ = 1;
};

}  // namespace platform::vendors
