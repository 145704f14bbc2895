#pragma once

// The pass-account terms of service in a small reading panel: the built-in copy
// ("protocol_terms.html" of the SDK bundle) in a web view, its text at 110 % once loaded.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<ProtocolView>());
//
// Elements: ProtocolView.web. Main thread only.

#include <memory>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class ProtocolView : public QVBaseView, public platform::phone::WebNavigationDelegate {
 public:
  ProtocolView() = default;
  ~ProtocolView() override;
  const char* ClassName() const override { return "ProtocolView"; }

  platform::phone::WebView* Web() const { return web_.get(); }
  void DidFinishNavigation(platform::phone::WebView& web) override;

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  std::shared_ptr<platform::phone::WebView> web_;
};

}  // namespace accountsdk
