#pragma once

// The web-page panel: a full-screen controller with a dark title bar, the page, and a footer
// with back, forward, refresh and close. After each page of the configured web origin has
// loaded it fills the page's form fields (sid, game, channelNo and the role and zone data the
// game passed) with one script; the page can close the panel with "closeWebView".
//
//   auto page = std::make_shared<QVWebView>();
//   page->SetParametersStr(R"({"url": "https://…/form", "roleName": "Ann"})");
//   GameViewUtil::ActivityViewController()->Present(page, true, {});
//
// Only the origin SdkEndpoints "web_origin" (https) is loaded and heard: navigations elsewhere
// are cancelled (a tapped https link elsewhere opens outside), script messages from elsewhere
// are ignored, and no SDK value is filled into another origin's page.
// Elements: QVWebView.web, .header, .title, .footer, .lastPage, .nextPage, .refresh, .close.
// Main thread only.

#include <memory>
#include <string>

#include "base/event.h"
#include "platform/phone/activity_indicator.h"
#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/label.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class QVWebView : public platform::phone::ViewController,
                  public platform::phone::WebNavigationDelegate {
 public:
  static constexpr double kFooterHeight = 50;
  // The header's and footer's grey, under white titles and button pictures.
  static constexpr platform::phone::Color kBarColor =
      platform::phone::Color::FromRgb255(70, 70, 70);

  ~QVWebView() override;
  const char* ClassName() const override { return "QVWebView"; }

  void SetParametersStr(std::string text) { parametersStr_ = std::move(text); }

  // The script that fills the eight fields, each value a double-quoted script string.
  static std::string FormScript(const std::string& sid, const std::string& game,
                                const std::string& channelNo, const platform::phone::Value& params);
  // `text` as the inside of a double-quoted script string.
  static std::string EscapeForScript(const std::string& text);
  // Whether the address lies on the configured web origin.
  static bool OnWebOrigin(const std::string& url);

  void ClickLastPageBtn();
  void ClickNextPageBtn();
  void ClickRefreshBtn();
  void ClickBackBtn();
  void InterfaceOrientationChange();

  platform::phone::WebView* Web() const { return wkWebView_.get(); }
  platform::phone::View* HeaderView() const { return headerView_.get(); }
  platform::phone::View* FooterView() const { return footerView_.get(); }
  platform::phone::Label* HeaderLabel() const { return headerLabel_.get(); }
  platform::phone::ActivityIndicator* Indicator() const { return indicator_.get(); }

  platform::phone::NavigationPolicy DecidePolicy(
      platform::phone::WebView&, const platform::phone::NavigationAction& action) override;
  void DidFinishNavigation(platform::phone::WebView& web) override;

 protected:
  void ViewDidLoad() override;

 private:
  std::shared_ptr<platform::phone::Button> FooterButton(const char* element, const char* image,
                                                        platform::phone::EdgeInsets insets,
                                                        double x, void (QVWebView::*action)());

  std::string parametersStr_;
  platform::phone::Value paramDict_ = platform::phone::Value::object();
  std::string urlString_;
  std::shared_ptr<platform::phone::WebView> wkWebView_;
  std::shared_ptr<platform::phone::View> headerView_;
  std::shared_ptr<platform::phone::View> footerView_;
  std::shared_ptr<platform::phone::Label> headerLabel_;
  std::shared_ptr<platform::phone::Button> backBtn_;
  std::shared_ptr<platform::phone::ActivityIndicator> indicator_;
  base::Subscription title_;
  base::Subscription orientation_;
};

}  // namespace accountsdk
