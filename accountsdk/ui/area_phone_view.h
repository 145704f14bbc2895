#pragma once

// The capsule-shaped phone-number row: the calling code with a drop-down arrow (or, while
// overseas numbers are off, a phone icon), the number field and a clear button. Tapping the
// code or the arrow unfolds the embedded area picker below the row. The embedding panel reads
// the number from Text() and the code from CurrentArea(), and validates the number itself; the
// row only keeps it to 11 characters.
//
//   auto row = AreaPhoneView::Make({}, "", "请选择或手动输入地区/区号", 3, true);
//   row->SetDelegate(this);      // not owned
//
// Overseas numbers are on while the online configuration's openOversea is "1". The arrow sits
// at 33, 43, 53 or 63 points for codes of 2 to 5 characters, the field 42 points after it.
// Main thread only.

#include <memory>
#include <string>

#include "accountsdk/ui/area_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/view.h"

namespace accountsdk {

class AreaPhoneDelegate {
 public:
  virtual ~AreaPhoneDelegate() = default;
  virtual void DidSelectAreaCallBack(const std::string& /*area*/, const std::string& /*name*/) {}
  // True when the panel may offer its remembered accounts (the field empty, the picker closed).
  virtual void ShowMoreAccount(bool /*show*/) {}
};

class AreaPhoneView : public platform::phone::View,
                      public platform::phone::TextFieldDelegate,
                      public AreaDelegate {
 public:
  static constexpr int64_t kPhoneTag = 1002;
  static constexpr std::size_t kMaxDigits = 11;
  static constexpr double kClosedHeight = 45;
  // Game code → [r, g, b] of the capsule's border for other games of the maker.
  static constexpr const char* kBorderColorsSetting = "sdk.capsule_border_colors";

  static std::shared_ptr<AreaPhoneView> Make(platform::phone::Rect frame, std::string area,
                                             std::string placeholder, int32_t lineCount,
                                             bool readCache);
  AreaPhoneView(platform::phone::Rect frame, std::string area, std::string placeholder,
                int32_t lineCount, bool readCache);
  ~AreaPhoneView() override;
  const char* ClassName() const override { return "AreaPhoneView"; }

  void SetDelegate(AreaPhoneDelegate* delegate) { delegate_ = delegate; }
  static bool OverseasOn();
  // The code a row starts with: "+86" while overseas is off; else the stored "AREA" when the
  // row reads the cache, or `area`; "+86" for an empty one.
  static std::string InitialArea(const std::string& area, bool readCache);

  void SetAreaAndPhone(const std::string& area, const std::string& phone);
  void HideAreaTable();
  void DownBtnClick();
  void CleanBtnClick();
  void DidSelectAreaCallBack(const std::string& area, const std::string& name) override;
  void TextFieldDidChangeValue();

  const std::string& CurrentArea() const { return currentArea_; }
  void SetCurrentArea(std::string area) { currentArea_ = std::move(area); }
  const std::string& Text() const { return text_; }
  double ChangeX() const { return changeX_; }
  platform::phone::Label* AreaLabel() const { return areaLabel_.get(); }
  QVTextField* PhoneText() const { return phoneText_.get(); }
  platform::phone::Button* CleanBtn() const { return cleanBtn_.get(); }
  AreaView* GetAreaView() const { return areaView_.get(); }

  void LayoutSubviews() override;
  bool ShouldBeginEditing(platform::phone::TextField& field) override;
  bool ShouldReturn(platform::phone::TextField& field) override;

 private:
  // What the label observation did: the arrow follows the code's length.
  void SetAreaText(const std::string& code);

  std::string placeholder_;
  int32_t lineCount_;
  bool isReadCache_;
  double changeX_ = 0;
  double areaViewHeight_ = 0;
  std::string currentArea_;
  std::string text_;
  std::shared_ptr<platform::phone::ImageView> phoneImgView_;
  std::shared_ptr<platform::phone::Label> areaLabel_;
  std::shared_ptr<platform::phone::Button> dropDownBtn_;
  std::shared_ptr<platform::phone::Label> line_;
  std::shared_ptr<QVTextField> phoneText_;
  std::shared_ptr<platform::phone::Button> cleanBtn_;
  std::shared_ptr<AreaView> areaView_;
  AreaPhoneDelegate* delegate_ = nullptr;
  platform::phone::ObserverToken changed_;
};

}  // namespace accountsdk
