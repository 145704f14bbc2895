#pragma once

// The debug log panel: a full-screen read-only text to which the facade appends lines
// ("\n %@"); back and close both pop it and tell the delegate (DisMisLogViewCallBack). Element
// LogView.text.

#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class LogView : public QVBaseView {
 public:
  const char* ClassName() const override { return "LogView"; }

  void ShowText(const std::string& text);
  platform::phone::Label* TextView() const { return textView_.get(); }
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void BackButtonClick() override;
  void CloseButtonClick() override;

 protected:
  void CreateViews() override;
  void InterfacePortrait() override;

 private:
  void Dismiss();
  std::shared_ptr<platform::phone::Label> textView_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
};

}  // namespace accountsdk
