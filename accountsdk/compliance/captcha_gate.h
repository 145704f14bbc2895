#pragma once

// The captcha in front of an SMS-code request for a number the member service has flagged
// today: the page is laid over the panels (the asking panel stays visible beneath), its answer
// takes it away again, and a solved one lets the request go out with the proof attached.
//
//   if (CaptchaMarks::DueToday(CaptchaMarks::kRegister, phone)) {
//     gate_.Open(*this, [](View& panel) { static_cast<UpgradeView&>(panel).RequestCode(); });
//   }
//   ...
//   if (CaptchaMarks::DueToday(CaptchaMarks::kRegister, *bean.phone)) gate_.Apply(bean);
//
// The page's callback holds the asking panel weakly: a panel that has left the stack is not kept
// alive by its captcha, and its answer is dropped.

#include <functional>
#include <memory>

#include "accountsdk/compliance/ali_verify_view.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/types.h"

namespace accountsdk {

class CaptchaGate {
 public:
  // A new full-screen captcha page over `panel`'s stack; a solved one runs `solved` on the
  // panel, a closed one clears the kept answer and sends nothing.
  void Open(QVBaseView& panel, std::function<void(QVBaseView&)> solved);
  // The kept answer into the request: mode "2" with the behaviour captcha's seven values, any
  // other mode (no answer included) "1" with the image captcha's code and identifier.
  void Apply(PhoneBean& bean) const;

  const platform::phone::Value& Answer() const { return answer_; }
  AliVerifyView* Page() const { return page_.get(); }

 private:
  platform::phone::Value answer_;
  std::shared_ptr<AliVerifyView> page_;
};

}  // namespace accountsdk
