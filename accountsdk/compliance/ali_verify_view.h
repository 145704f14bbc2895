#pragma once

// The human-verification step in front of an SMS-code request for a phone the member service
// has flagged today: a full-screen dimmed overlay with the hosted captcha page in a web view.
// The page answers through two script messages: "successCallback" (its result dictionary,
// handed to the callback with closed = false, each time) and "closeCallback" (closed = true,
// only before a success). The caller shows it with ViewManage::AddView and takes it away with
// ViewManage::PopAddedView in its callback.
//
//   auto page = QVBaseView::Create<AliVerifyView>(Rect{0, 0, W, H});
//   page->SetCallback([](bool closed, const Value& params) { ... });
//   ViewManage::ShareInstance().AddView(page);
//
// The page is "SDKCaptcha/AliCaptcha.html" on the static-content host (the online "staticUrl",
// else the built-in static URL). Messages count only from that page's own HTTPS origin, and a
// success only with a body of text values; others are logged and dropped. A page that fails to
// load hides the loading indicator and shows a close button, which answers closed = true.
//
// Elements: AliVerifyView.background, .web, .close.

#include <functional>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/types.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class AliVerifyView : public QVBaseView, public platform::phone::WebNavigationDelegate {
 public:
  using Callback = std::function<void(bool closed, const platform::phone::Value& params)>;
  static constexpr const char* kPagePath = "SDKCaptcha/AliCaptcha.html";
  static constexpr const char* kViewportScript =
      "var meta = document.createElement('meta'); meta.name = 'viewport'; "
      "meta.content = 'width=device-width, initial-scale=0.9, maximum-scale=0.9, "
      "minimum-scale=0.9, user-scalable=no'; document.getElementsByTagName('head')[0]"
      ".appendChild(meta);";
  // Longest accepted value of a success body.
  static constexpr std::size_t kMaxValueBytes = 4096;

  explicit AliVerifyView(platform::phone::Rect frame) : screen_(frame) {}
  ~AliVerifyView() override;
  const char* ClassName() const override { return "AliVerifyView"; }

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  bool IsValidateSuccess() const { return isValidateSuccess_; }
  platform::phone::WebView* WkWebView() const { return wkWebView_.get(); }
  platform::phone::View* AlibgView() const { return alibgView_.get(); }
  platform::phone::Button* CloseButton() const { return closeButton_.get(); }
  // The page's address.
  static std::string PageUrl();

  void DidReceiveScriptMessage(const platform::phone::WebView::ScriptMessage& message);

  // WebNavigationDelegate.
  void DidCommitNavigation(platform::phone::WebView& web) override;
  void DidFinishNavigation(platform::phone::WebView& web) override;
  void DidFailNavigation(platform::phone::WebView& web,
                         const platform::phone::UrlError& error) override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Closed();

  platform::phone::Rect screen_;
  bool isValidateSuccess_ = false;
  Callback callback_;
  std::shared_ptr<platform::phone::WebView> wkWebView_;
  std::shared_ptr<platform::phone::View> alibgView_;
  std::shared_ptr<platform::phone::Button> closeButton_;
};

}  // namespace accountsdk
