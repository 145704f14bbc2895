#pragma once

// The overseas binding panel: one column per external account (Apple, Game Center, Facebook,
// Twitter). In bind mode (1) the chosen account is linked to the signed-in account and its lock
// mark shows; in switch mode (2) the player signs in to the chosen account's account instead,
// after a guest has been warned twice. The sign-in and the requests are QVConnectAccount's.
//
//   auto panel = QVBaseView::Create<FBindView>();
//   panel->SetBindType(1);
//   ViewManage::ShareInstance().PushView(panel);
//
// The mode of the open panel is shared (FBindView::SharedType, 0 when none is open): the
// controller refuses an account that is bound already while it is 1. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class FBindView : public QVBaseView {
 public:
  // Lock-mark tags.
  static constexpr int64_t kAppleMarkTag = 9;
  static constexpr int64_t kFacebookMarkTag = 10;
  static constexpr int64_t kGameCenterMarkTag = 11;
  static constexpr int64_t kTwitterMarkTag = 12;
  static constexpr int64_t kLowAppleMarkTag = 18;

  FBindView() = default;
  ~FBindView() override;
  const char* ClassName() const override { return "FBindView"; }

  // The mode of the open binding panel (the shared instance's type).
  static uint32_t SharedType();

  uint32_t BindType() const { return bindType_; }
  void SetBindType(uint32_t type);
  bool IsHideBackBtn() const { return isHideBackBtn_; }
  void SetIsHideBackBtn(bool hide);

  void GCClick() { ConnectThirdType(8); }
  void FBClick() { ConnectThirdType(4); }
  void TWClick() { ConnectThirdType(16); }
  void AppleClick();
  void LowAppleClick();
  void ConnectThirdType(uint32_t type);
  // The guest's two warnings before a switch; `next` runs once the player agreed.
  void SwitchAccount(std::function<void()> next);
  void TwoSureSwitchAccount(std::function<void()> next);
  void SwitchSucess();
  // Shows the lock marks of the linked accounts (on the main queue).
  void RelaodImage();
  // The stored overseas record's bind mask.
  static uint32_t CurrentLoginType();
  void BackButtonClick() override;

  platform::phone::Label* LabelMessage() const { return labelMessage_.get(); }
  platform::phone::Button* BtnGC() const { return btnGC_.get(); }
  platform::phone::Button* BtnFB() const { return btnFB_.get(); }
  platform::phone::Button* BtnTW() const { return btnTW_.get(); }
  platform::phone::Button* BtnAppleLowSystem() const { return btnAppleLowSystem_.get(); }
  platform::phone::Button* BtnApple() const { return btnApple_.get(); }
  platform::phone::View* AppleView() const { return appleView_.get(); }
  platform::phone::View* FrameLayout() const { return frameLayout_.get(); }
  int32_t BtnWidth() const { return btnwidth_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  std::shared_ptr<platform::phone::Button> BindBtnWithTitle(const std::string& title,
                                                            std::function<void()> action,
                                                            int64_t imgTag,
                                                            const std::string& icon);
  // Four columns of `m` by `height`, `gap` apart from x0, in the middle of a row `rowHeight` high.
  void PlaceColumns(double x0, double m, double height, double gap, double rowHeight);
  std::weak_ptr<FBindView> Weak();

  uint32_t bindType_ = 0;
  bool isHideBackBtn_ = false;
  int32_t btnwidth_ = 0;
  int32_t btnheight_ = 0;
  std::shared_ptr<platform::phone::Label> labelMessage_;
  std::shared_ptr<platform::phone::Button> btnGC_;
  std::shared_ptr<platform::phone::Button> btnFB_;
  std::shared_ptr<platform::phone::Button> btnTW_;
  std::shared_ptr<platform::phone::Button> btnAppleLowSystem_;
  std::shared_ptr<platform::phone::Button> btnApple_;
  std::shared_ptr<platform::phone::View> appleView_;
  std::shared_ptr<platform::phone::View> frameLayout_;
  platform::phone::ObserverToken revocation_;
};

}  // namespace accountsdk
