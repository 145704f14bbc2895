#include "accountsdk/login/captcha_image_view.h"

#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/phone/percent_encoding.h"

namespace accountsdk {

using platform::phone::GestureRecognizer;

std::shared_ptr<CaptchaImageView> CaptchaImageView::Make(platform::phone::Rect frame) {
  return std::make_shared<CaptchaImageView>(frame);
}

CaptchaImageView::CaptchaImageView(platform::phone::Rect frame) {
  SetIdentifier("CaptchaImageView.image");
  SetFrame(frame);
  ConfigInfo();
}

void CaptchaImageView::ConfigInfo() {
  SetUserInteractionEnabled(true);
  // The recogniser belongs to this view, so it never outlives it.
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { ChangeCaptchaImage(); }));
  ChangeCaptchaImage();
}

std::string CaptchaImageView::PictureUrl(const std::string& id) {
  return SdkEndpoints::Get(SdkEndpoints::kCaptchaUrl) + kPicturePath +
         platform::phone::PercentEncode(id, platform::phone::CharacterSet::Unreserved());
}

void CaptchaImageView::ChangeCaptchaImage() {
  captchaID_ = DateUtil::GetCodeID();
  Load(PictureUrl(captchaID_));
}

}  // namespace accountsdk
