#pragma once

// The overseas consent management panel. Mode 0 asks the signed-in account to accept the user
// agreement and the privacy policy (accept records the consent with the panel's node; refuse
// deletes it, signs out and ends the application with status 1 through the host's exit path);
// mode 1 reviews the consent from the account centre (withdraw turns the same panel into mode
// 2, the confirmation, whose OK ends like a refusal); back closes the panel. Two links open the
// texts in an FPrivacyProtocolView on top.
//
//   auto panel = QVBaseView::Create<FProtocolManageView>();
//   panel->SetNode("2");
//   panel->SetPType(0);
//   ViewManage::ShareInstance().SetViews({panel});
//
// Elements: FProtocolManageView.tips, .userProtocol, .privacy, .left, .right. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class FProtocolManageView : public QVBaseView {
 public:
  FProtocolManageView() = default;
  const char* ClassName() const override { return "FProtocolManageView"; }

  void SetNode(std::string node) { node_ = std::move(node); }
  const std::optional<std::string>& Node() const { return node_; }
  // Kept for callers; the panel never runs it.
  void SetAgreeClick(std::function<void()> done) { agreeClick_ = std::move(done); }
  void SetPType(uint64_t type);
  uint64_t PType() const { return pType_; }

  void ClickUserProtocol();
  void ClickPrivateProtocol();
  void ClickAccept();
  void ClickReject();
  void ClickCancelAgree();
  void ClickBack();
  void ClickClose();

  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }
  platform::phone::Button* BtnUserPro() const { return btnUserPro_.get(); }
  platform::phone::Button* BtnPrivatePro() const { return btnPrivatePro_.get(); }
  platform::phone::Button* BtnRejcet() const { return btnRejcet_.get(); }
  platform::phone::Button* BtnBack() const { return btnBack_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  using Action = void (FProtocolManageView::*)();
  // One binding per (button, action): a second mode change never makes a touch run twice.
  struct Binding {
    platform::phone::Button* button = nullptr;
    Action action = nullptr;
    uint64_t token = 0;
  };
  void Bind(platform::phone::Button& button, Action action);
  void Unbind(platform::phone::Button& button, Action action);
  void OpenText(const char* log, const char* htmlKey, const char* titleKey);
  void ClosePanel();

  std::optional<std::string> node_;
  std::function<void()> agreeClick_;
  uint64_t pType_ = 0;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::Button> btnUserPro_;
  std::shared_ptr<platform::phone::Button> btnPrivatePro_;
  std::shared_ptr<platform::phone::Button> btnRejcet_;
  std::shared_ptr<platform::phone::Button> btnBack_;
  std::vector<Binding> bindings_;
};

}  // namespace accountsdk
