#pragma once

// The community web panel: a full-screen controller whose view is a web view on the community's
// entry address, presented by the facade's "MicroCommunity" action. The page talks to it with
// "closeThisWebView", "openWechat" and "switchWVOrientation" (answered with
// changeOrientation('<n>')); the keyboard's height reaches it as getKeyboardHeight('<h>'); a
// link the player taps opens outside. A close control of the panel's own is always there, so a
// page that fails cannot trap the player.
//
//   auto page = std::make_shared<QVMicroCommunityView>();
//   page->SetMicroCommunityUrl(enterUrl);
//   GameViewUtil::ActivityViewController()->Present(page, true, {});
//
// Only pages of the configured web origin (https) are loaded, and only they are heard.
// Elements: QVMicroCommunityView.web, QVMicroCommunityView.close. Main thread.

#include <memory>
#include <string>

#include "platform/phone/button.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class QVMicroCommunityView : public platform::phone::ViewController,
                             public platform::phone::WebNavigationDelegate {
 public:
  static constexpr const char* kNoWechat = "您的设备未安装微信APP";

  ~QVMicroCommunityView() override;
  const char* ClassName() const override { return "QVMicroCommunityView"; }
  void SetMicroCommunityUrl(std::string url) { url_ = std::move(url); }
  const std::string& MicroCommunityUrl() const { return url_; }
  platform::phone::WebView* Web() const { return web_.get(); }
  platform::phone::Button* CloseButton() const { return close_.get(); }

  void CloseWebView();
  void OpenWechat();
  // The script answering an orientation request: the body's integer (a number or a numeric
  // text), else 0.
  static std::string OrientationScript(const platform::phone::Value& body);

  platform::phone::NavigationPolicy DecidePolicy(
      platform::phone::WebView&, const platform::phone::NavigationAction& action) override;

 protected:
  std::shared_ptr<platform::phone::View> LoadView() override;
  void ViewDidLoad() override;

 private:
  void Evaluate(const std::string& script);
  void Message(const platform::phone::WebView::ScriptMessage& message);

  std::string url_;
  std::shared_ptr<platform::phone::WebView> web_;
  std::shared_ptr<platform::phone::Button> close_;
  platform::phone::ObserverToken keyboard_;
};

}  // namespace accountsdk
