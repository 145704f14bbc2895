#include "accountsdk/ui/qv_micro_community_view.h"

#include "platform/phone/screen.h"

namespace accountsdk {

using namespace platform::phone;

std::shared_ptr<View> QVMicroCommunityView::LoadView() {
  web_ = std::make_shared<WebView>();
  web_->SetIdentifier("QVMicroCommunityView.web");
  const auto screen = Screen::Bounds();
  web_->SetFrame({0, 0, screen.width, screen.height});
  return web_;
}

void QVMicroCommunityView::ViewDidLoad() {
  if (url_.empty()) return;
  UrlRequest request;
  request.url = url_;
  web_->Load(std::move(request));
}

}  // namespace accountsdk
