#pragma once

// The overseas alert panel: a card on the panel stack with a title, a message and one or two
// blue buttons, each bound to an action; with `isQuit` any button also closes it.
//
//   auto popUp = FBasePopUpView::Make("Tips", "Network error", {{"OK", onOk}});
//   popUp->SetIsQuit(true);
//   popUp->Show();
//
// Portrait: the card is W − 40 wide (half the screen on a pad) and 350 high; with two actions
// the first one's button is on the right. Landscape (only the status bar decides): W × 3 / 4
// wide, 260 high, the background image a side band of 3/10 of the width. Three or more actions
// make buttons that are not placed. Elements: FBasePopUpView.message, FBasePopUpView.button
// (tagged with the action's index).

#include <memory>
#include <string>
#include <vector>

#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class FBasePopUpView : public QVBaseView {
 public:
  static std::shared_ptr<FBasePopUpView> Make(const std::string& title, const std::string& message,
                                              const std::vector<QVAlerActionContent>& actions);
  const char* ClassName() const override { return "FBasePopUpView"; }

  void InitWith(const std::string& title, const std::string& message,
                const std::vector<QVAlerActionContent>& actions);
  void Show();
  void ButtonClick(platform::phone::Button& button);
  void BackButtonClick() override;

  bool IsQuit() const { return isQuit_; }
  void SetIsQuit(bool quit) { isQuit_ = quit; }
  bool IsShowBackBtn() const { return isShowBackBtn_; }
  void SetIsShowBackBtn(bool show);
  platform::phone::Label* TextMessage();
  const std::vector<std::shared_ptr<platform::phone::Button>>& ArrayBtn() const {
    return arrayBtn_;
  }
  void ConfigLable(const std::string& text);

 protected:
  void InterfacePortraitUpsideDown() override;
  void InterfacePortraitLandscape() override;

 private:
  static bool StatusBarLandscape();
  void PlaceButtons(bool landscape, int64_t s, int64_t c);

  bool built_ = false;
  bool isQuit_ = false;
  bool isShowBackBtn_ = false;
  std::shared_ptr<platform::phone::Label> textMessage_;
  std::vector<QVAlerActionContent> arrayAction_;
  std::vector<std::shared_ptr<platform::phone::Button>> arrayBtn_;
  std::string message_;
};

}  // namespace accountsdk
