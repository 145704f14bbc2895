#pragma once

// The guest-account hint (mainland): type 0 offers "使用游客登录" and "升级为Quorvel账号",
// type 1 only the upgrade. Going on as a guest closes the SDK's panels and hands the held login
// result to the delegate's LoginCallBack; upgrading replaces the stack with the
// temporary-account centre.
//
//   auto hint = QVBaseView::Create<HintView>();
//   hint->SetDelegateCallback(&facade);
//   hint->SetCallBackBean(loginJson);
//   hint->SetHintViewType(1);
//   ViewManage::ShareInstance().PushView(hint);
//
// Elements: HintView.hint, HintView.guest, HintView.upgrade.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class HintView : public QVBaseView {
 public:
  static constexpr const char* kTitle = "游客登录";
  static constexpr const char* kGuestTitle = "使用游客登录";
  static constexpr const char* kUpgradeTitle = "升级为Quorvel账号";
  static const std::string& HintText(uint32_t type);

  const char* ClassName() const override { return "HintView"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegateCallback_; }
  void SetCallBackBean(std::string json) { callBackBean_ = std::move(json); }
  const std::string& CallBackBean() const { return callBackBean_; }
  void SetHintViewType(uint32_t type);
  uint32_t HintViewType() const { return hintViewType_; }

  platform::phone::Label* HintLable() const { return hintLable_.get(); }
  platform::phone::Button* UnGoBtn() const { return unGoBtn_.get(); }
  platform::phone::Button* GoBtn() const { return goBtn_.get(); }

  void UnGoBtnClick();
  void GoBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackBean_;
  uint32_t hintViewType_ = 0;
  std::shared_ptr<platform::phone::Label> hintLable_;
  std::shared_ptr<platform::phone::Button> unGoBtn_;
  std::shared_ptr<platform::phone::Button> goBtn_;
};

}  // namespace accountsdk
