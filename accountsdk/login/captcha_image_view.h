#pragma once

// The image captcha: a picture from the captcha service under an identifier the view makes up
// itself. It shows one from its creation on, and a tap replaces both the identifier and the
// picture, so only the newest identifier (CaptchaID) matches what the player reads.
//
//   auto captcha = CaptchaImageView::Make({200, 10, 90, 36});
//   bean.captchaId = captcha->CaptchaID();       // sent with the code the player typed
//
// The identifier is DateUtil::GetCodeID (seconds since 1970, then seven random digits); the
// picture comes from "captcha/get.do?id=<identifier>" under the captcha service's base
// (SdkEndpoints::kCaptchaUrl), the identifier percent-encoded. Main thread only.

#include <memory>
#include <string>

#include "platform/phone/geometry.h"
#include "platform/phone/remote_image_view.h"

namespace accountsdk {

class CaptchaImageView : public platform::phone::RemoteImageView {
 public:
  static constexpr const char* kPicturePath = "captcha/get.do?id=";

  static std::shared_ptr<CaptchaImageView> Make(platform::phone::Rect frame = {});
  explicit CaptchaImageView(platform::phone::Rect frame = {});
  const char* ClassName() const override { return "CaptchaImageView"; }

  // A new identifier and its picture.
  void ChangeCaptchaImage();
  const std::string& CaptchaID() const { return captchaID_; }
  void SetCaptchaID(std::string id) { captchaID_ = std::move(id); }

  // The picture's address for an identifier.
  static std::string PictureUrl(const std::string& id);

 private:
  void ConfigInfo();

  std::string captchaID_;
};

}  // namespace accountsdk
