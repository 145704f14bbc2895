#pragma once

// The welcome-back banner after a login: it slides down from the top edge of the game's screen
// (the top controller's view), stays two seconds, slides back up and removes itself. It takes
// no touches and blocks nothing. Main thread only; each call returns at once.
//
//   QVWelcomeView::ShowWelcomeView(result.userName);       // "亲爱的ab****gh，欢迎回来！"
//   QVWelcomeView::ShowTarnWelcomeView(result.zunid);      // the member-number greeting
//   QVWelcomeView::ShowOverseaWelcomeView("", topView);    // the overseas banner, 0.1 s later
//
// Names are masked (MobileUtil::GetMaskUserName); a stored "(852)91234567" reads
// "+852 91****67". The slide is a move of the banner's frame by its height (plus the status bar
// in portrait), each way in 0.8 s.

#include <memory>
#include <optional>
#include <string>

#include "platform/phone/view.h"

namespace accountsdk {

class QVWelcomeView {
 public:
  static constexpr double kSlideSeconds = 0.8;
  static constexpr double kStaySeconds = 2;
  // The member-number greeting: the term, the masked number, the welcome phrase.
  static constexpr const char* kMemberGreeting = "尊敬的会员%s，欢迎回来！";

  static void ShowWelcomeView(const std::optional<std::string>& userName);
  static void ShowTarnWelcomeView(const std::optional<std::string>& memberNumber);
  static void ShowOverseaWelcomeView(const std::string& text,
                                     std::shared_ptr<platform::phone::View> superView);

  // The name as the greeting shows it: masked, an area prefix as "+852 91****67".
  static std::string DisplayName(const std::optional<std::string>& userName);
};

}  // namespace accountsdk
