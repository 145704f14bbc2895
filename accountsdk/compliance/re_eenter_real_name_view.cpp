/*
 * Asks for a name and an identity number in two masked fields and tests both on the device when
 * the button is tapped. The first failed test shows a toast and leaves the panel open for another
 * try; if none fails, the panel closes. Nothing typed is stored or passed on. Both orientation
 * hooks share one layout routine.
 */
#include "accountsdk/compliance/re_eenter_real_name_view.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/ui/view_manage.h"

namespace accountsdk {

using namespace platform::phone;

void ReEenterRealNameView::CreateViews() {
  TitleLable()->SetHidden(true);
  if (TitleImg() != nullptr) TitleImg()->SetHidden(true);
  tipsLabel_ = std::make_shared<Label>();
  tipsLabel_->SetIdentifier(ElementId("tips"));
  tipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  tipsLabel_->SetNumberOfLines(0);
  tipsLabel_->SetText(kTips);
  AddSubview(tipsLabel_);
  nameImageView_ = MakeIcon("ic_name_black");
  realNameText_ = MakeField("name", "请输入真实姓名", KeyboardType::AsciiCapable);
  realNameText_->SetSecureTextEntry(true);
  line1_ = MakeRule();
  idcardImageView_ = MakeIcon("ic_id_black");
  idCardText_ = MakeField("idCard", "请输入18位身份证号码", KeyboardType::AsciiCapable);
  idCardText_->SetSecureTextEntry(true);
  line2_ = MakeRule();
  submitBtn_ = MakeImageButton("submit", "确认", "btn_bg", 4, [this] { SubmitBtnClick(); });
  AddKeyboardObserver();
}

void ReEenterRealNameView::Layout(bool landscape) {
  if (!submitBtn_) return;  // the hook runs again once the content exists
  // In landscape the panel is 20 points shorter and each row moves up 10. The tips end at 140
  // upright and at 130 here, 8 points above the name icon both times.
  const double d = landscape ? -10 : 0;
  SetFrame({0, 0, 350, landscape ? 300.0 : 320.0});
  Place({{tipsLabel_.get(), landscape ? Rect{30, 50, 290, 80} : Rect{30, 40, 290, 100}},
         {nameImageView_.get(), {50, 148 + d, 25, 25}},
         {realNameText_.get(), {80, 142 + d, 220, 35}},
         {line1_.get(), {40, 180 + d, 270, 1}},
         {idcardImageView_.get(), {50, 198 + d, 25, 25}},
         {idCardText_.get(), {80, 192 + d, 220, 35}},
         {line2_.get(), {40, 230 + d, 270, 1}},
         {submitBtn_.get(), {98, 260 + d, 163, 40}}});
}

void ReEenterRealNameView::SubmitBtnClick() {
  // The name is trimmed before any test, so "   " counts as empty and spaces around a name do not
  // add to its length.
  const std::string name = StringUtil::StringTrim(realNameText_->Text());
  const char* problem = nullptr;
  if (name.empty()) {
    problem = "请输入姓名";
  } else if (RealNameRules::TooLong(name)) {
    problem = RealNameRules::kTooLong;
  } else if (!RealNameRules::NameMatches(name)) {
    problem = RealNameRules::kNoMatch;
  } else if (!MobileUtil::CheckIdentityCard(idCardText_->Text())) {
    problem = RealNameRules::kBadIdCard;
  }
  if (problem != nullptr) {
    SdkNotice::Toast(problem, 1.5);
    return;
  }
  // Reached when every test has passed. Without a controller the panel stays where it is.
  if (ViewManageController() != nullptr) ViewManageController()->PopView();
}

}  // namespace accountsdk
