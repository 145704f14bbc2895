#include "accountsdk/compliance/captcha_gate.h"

#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

void CaptchaGate::Open(QVBaseView& panel, std::function<void(QVBaseView&)> solved) {
  // The screen as the game is turned.
  page_ = QVBaseView::Create<AliVerifyView>(
      Rect{0, 0, QVBaseView::ScreenWidth(), QVBaseView::ScreenHeight()});
  std::weak_ptr<View> weak = panel.shared_from_this();
  page_->SetCallback([this, weak, solved = std::move(solved)](bool closed, const Value& answer) {
    auto alive = weak.lock();
    if (!alive) return;
    auto& asking = static_cast<QVBaseView&>(*alive);
    // Only the page leaves: the asking panel stays listed, so HasView stays true beneath it.
    asking.Stack().PopAddedView();
    answer_ = closed ? Value() : answer;
    if (!closed) solved(asking);
  });
  panel.Stack().AddView(page_);
}

void CaptchaGate::Apply(PhoneBean& bean) const {
  if (answer_.is_object()) {
    bean.SetCaptchaResult(answer_);
  } else {
    bean.captchaMode = "1";
  }
}

}  // namespace accountsdk
