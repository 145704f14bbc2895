#pragma once

// The community web panel: a full-screen controller whose view is a web view on the community's
// entry address, presented by the facade's "MicroCommunity" action.
//
//   auto page = std::make_shared<QVMicroCommunityView>();
//   page->SetMicroCommunityUrl(enterUrl);
//   GameViewUtil::ActivityViewController()->Present(page, true, {});
//
// Elements: QVMicroCommunityView.web. Main thread.

#include <memory>
#include <string>

#include "platform/phone/view_controller.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class QVMicroCommunityView : public platform::phone::ViewController {
 public:
  const char* ClassName() const override { return "QVMicroCommunityView"; }
  void SetMicroCommunityUrl(std::string url) { url_ = std::move(url); }
  const std::string& MicroCommunityUrl() const { return url_; }
  platform::phone::WebView* Web() const { return web_.get(); }

 protected:
  std::shared_ptr<platform::phone::View> LoadView() override;
  void ViewDidLoad() override;

 private:
  std::string url_;
  std::shared_ptr<platform::phone::WebView> web_;
};

}  // namespace accountsdk
