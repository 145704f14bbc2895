#pragma once

// The overseas privacy consent panel: an agreement text in a web view with the two answers of
// the overseas consent record. Agree records today's consent for the signed-in account with the
// panel's node and closes; refuse deletes that consent, signs out and ends the application
// through the host's exit path (status 1), so the game saves first.
//
//   auto panel = QVBaseView::Create<PrivacyProtocolView>();
//   panel->HasBackBtn(false);
//   panel->SetNode("1");
//   ViewManage::ShareInstance().SetViews({panel});
//
// Both answers show unless the panel reads a text for the account centre (FromAccountCenter),
// where the back button is the way out: a panel with its back button hidden always offers them.
// FPrivacyProtocolView, opened from the consent management panel, takes half the screen width
// on a tablet. Elements: <Panel>.web, <Panel>.refuse, <Panel>.agree. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class PrivacyProtocolView : public QVBaseView, public platform::phone::WebNavigationDelegate {
 public:
  static constexpr int64_t kPortraitTextScale = 251;
  static constexpr int64_t kLandscapeTextScale = 220;

  PrivacyProtocolView() = default;
  ~PrivacyProtocolView() override;
  const char* ClassName() const override { return "PrivacyProtocolView"; }

  void HasBackBtn(bool shown);
  void SetNode(std::string node) { node_ = std::move(node); }
  const std::optional<std::string>& Node() const { return node_; }
  void SetAgreeClick(std::function<void()> done) { agreeClick_ = std::move(done); }
  void LoadHtml(const std::string& html);
  void ReloadTitle(const std::string& title);
  void FromAccountCenter(bool fromCentre);

  void AgreeClick();
  void RefuseClick();

  int64_t HtmlFontSizeScale() const { return htmlFontSizeScale_; }
  platform::phone::WebView* Web() const { return webView_.get(); }
  platform::phone::Button* ButtonRefuse() const { return buttonRefuse_.get(); }
  platform::phone::Button* ButtonAgree() const { return buttonAgree_.get(); }

  void DidFinishNavigation(platform::phone::WebView& web) override;

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;
  void InterfacePortraitLandscape() override;
  // Whether a tablet takes half the screen width.
  virtual bool HalfWidthOnPad() const { return false; }

 private:
  double PanelWidth(bool landscape) const;
  void PlaceAnswers(double w, double h, double left);
  void ClosePanel();

  int64_t htmlFontSizeScale_ = kPortraitTextScale;
  std::optional<std::string> node_;
  std::function<void()> agreeClick_;
  bool fromAccountCenter_ = false;
  std::shared_ptr<platform::phone::WebView> webView_;
  std::shared_ptr<platform::phone::Button> buttonRefuse_;
  std::shared_ptr<platform::phone::Button> buttonAgree_;
};

class FPrivacyProtocolView : public PrivacyProtocolView {
 public:
  const char* ClassName() const override { return "FPrivacyProtocolView"; }

 protected:
  bool HalfWidthOnPad() const override { return true; }
};

}  // namespace accountsdk
