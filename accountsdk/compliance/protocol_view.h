#pragma once

// The pass-account terms of service in a small reading panel: the built-in copy
// ("protocol_terms.html" of the SDK bundle) in a web view, its text at 110 % once each page has
// loaded; below system 8 the plain copy ("protocol_terms.txt", whose last two lines are the
// signature) in a read-only text view, the terms indented and spaced, the signature to the right.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<ProtocolView>());
//
// Elements: ProtocolView.web, or ProtocolView.text below system 8. Main thread only.

#include <memory>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/text_view.h"
#include "platform/phone/web_view.h"

namespace accountsdk {

class ProtocolView : public QVBaseView, public platform::phone::WebNavigationDelegate {
 public:
  ProtocolView() = default;
  ~ProtocolView() override;
  const char* ClassName() const override { return "ProtocolView"; }

  platform::phone::WebView* Web() const { return web_.get(); }
  platform::phone::TextView* Text() const { return text_.get(); }
  void DidFinishNavigation(platform::phone::WebView& web) override;

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  std::shared_ptr<platform::phone::WebView> web_;
  std::shared_ptr<platform::phone::TextView> text_;
};

}  // namespace accountsdk
