#pragma once

// The tracking pre-prompt: a notice about the tracking permission with two answers, handed to
// the caller before it makes the system's own request. It stores and sends nothing.
//
//   auto notice = QVBaseView::Create<QVEducationNoticeAlertView>();
//   notice->SetCallback([](bool agreed) { if (agreed) TrackingAuthorization::Request(...); });
//   ViewManage::ShareInstance().PushView(notice);
//
// Each button closes the top panel of the shared stack, then answers (refuse false, agree
// true). Elements: QVEducationNoticeAlertView.tips, .no, .yes. Main thread only.

#include <functional>
#include <memory>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class QVEducationNoticeAlertView : public QVBaseView {
 public:
  QVEducationNoticeAlertView() = default;
  const char* ClassName() const override { return "QVEducationNoticeAlertView"; }

  void SetCallback(std::function<void(bool)> callback) { callback_ = std::move(callback); }
  void RefuseBtn();
  void AgreeBtn();

  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }
  platform::phone::Button* YesBtn() const { return yesBtn_.get(); }
  platform::phone::Button* NoBtn() const { return noBtn_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;
  void InterfacePortraitLandscape() override;

 private:
  void Answer(bool agreed);
  std::shared_ptr<platform::phone::Button> MakeAnswer(const char* element, const char* key,
                                                      platform::phone::Color background,
                                                      bool agreed);

  std::function<void(bool)> callback_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::Button> yesBtn_;
  std::shared_ptr<platform::phone::Button> noBtn_;
};

}  // namespace accountsdk
