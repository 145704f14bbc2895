#include "accountsdk/compliance/bind_identity_view1.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kCode = SdkTheme::kCodeText;
constexpr std::size_t kMaxLoginText = 1 << 20;
}  // namespace

void BindIdentityView1::CreateViews() {
  TitleLable()->SetText("绑定身份证");
  hintLable_ = std::make_shared<Label>();
  hintLable_->SetIdentifier(ElementId("hint"));
  hintLable_->SetTextAlignment(TextAlignment::Center);
  hintLable_->SetFont(Font::Named("Helvetica-Bold", 17));
  hintLable_->SetHidden(true);
  AddSubview(hintLable_);

  phoneImageView_ = MakeIcon("ic_phone_black");
  phoneTextField_ = MakeField("phone", "请输入账号绑定的手机号", KeyboardType::NumberPad);
  phoneTextField_->SetHidden(true);
  line1_ = MakeRule();
  codeImageView_ = MakeIcon("ic_code_black");
  codeText_ = MakeField("code", "请输入验证码", KeyboardType::NumbersAndPunctuation);
  codeBtn_ = MakeOutlined("codeBtn", "发送验证码", kCode, [this] { CodeBtnClick(); });
  line2_ = MakeRule();
  nameImageView_ = MakeIcon("ic_name_black");
  realNameText_ = MakeField("name", "请输入真实姓名", KeyboardType::Default);
  line3_ = MakeRule();
  idcardImageView_ = MakeIcon("ic_id_black");
  idCardText_ = MakeField("idCard", "请输入18位的身份证号码", KeyboardType::AsciiCapable);
  line4_ = MakeRule();

  labelTips_ = std::make_shared<Label>();
  labelTips_->SetIdentifier(ElementId("tips"));
  labelTips_->SetBackgroundColor(Color::Clear());
  labelTips_->SetTextColor(SdkTheme::kWarningText);
  labelTips_->SetFont(Font::System(10));
  labelTips_->SetNumberOfLines(2);
  labelTips_->SetTextAlignment(TextAlignment::Left);
  labelTips_->SetText(kTips);
  AddSubview(labelTips_);

  bindBtn_ = MakeImageButton("bind", "绑定", "custom_btn_login", 6, [this] { RegisterBtnClick(); });

  if (auto stored = UserDefaults::Standard().Get("phoneNum"); stored && stored->is_string()) {
    phoneNum_ = stored->get<std::string>();
  }
  sid_ = SqlUtil::GetChnDataFromDb().userid.value_or("");
  AddKeyboardObserver();
}

void BindIdentityView1::ShowBoundPhone(bool shown) {
  hintLable_->SetHidden(!shown);
  phoneTextField_->SetHidden(shown);
  phoneImageView_->SetHidden(shown);
  line1_->SetHidden(shown);
}

void BindIdentityView1::Layout(bool landscape) {
  if (!bindBtn_) return;  // the hook runs again once the content exists
  if (landscape) {
    SetFrame({0, 0, 350, 335});
    Place({{hintLable_.get(), {0, 80, 350, 35}},
           {phoneImageView_.get(), {50, 85, 25, 25}},
           {phoneTextField_.get(), {80, 80, 220, 35}},
           {line1_.get(), {40, 115, 270, 1}},
           {codeImageView_.get(), {50, 125, 25, 25}},
           {codeText_.get(), {80, 120, 140, 40}},
           {codeBtn_.get(), {230, 124, 71, 28}},
           {line2_.get(), {40, 155, 270, 1}},
           {nameImageView_.get(), {50, 165, 25, 25}},
           {realNameText_.get(), {80, 160, 200, 35}},
           {line3_.get(), {40, 195, 270, 1}},
           {idcardImageView_.get(), {50, 205, 25, 25}},
           {idCardText_.get(), {80, 200, 200, 35}},
           {line4_.get(), {40, 235, 270, 1}},
           {labelTips_.get(), {50, 240, 250, 30}},
           {bindBtn_.get(), {98, 280, 160, 40}}});
  } else {
    SetFrame({0, 0, 350, 420});
    Place({{hintLable_.get(), {0, 90, 350, 35}},
           {phoneImageView_.get(), {50, 95, 25, 25}},
           {phoneTextField_.get(), {80, 90, 220, 35}},
           {line1_.get(), {40, 125, 270, 1}},
           {codeImageView_.get(), {50, 150, 25, 25}},
           {codeText_.get(), {80, 145, 140, 40}},
           {codeBtn_.get(), {230, 148, 71, 28}},
           {line2_.get(), {40, 180, 270, 1}},
           {nameImageView_.get(), {50, 205, 25, 25}},
           {realNameText_.get(), {80, 200, 200, 35}},
           {line3_.get(), {40, 235, 270, 1}},
           {idcardImageView_.get(), {50, 260, 25, 25}},
           {idCardText_.get(), {80, 255, 200, 35}},
           {line4_.get(), {40, 290, 270, 1}},
           {labelTips_.get(), {50, 305, 250, 30}},
           {bindBtn_.get(), {98, 350, 160, 40}}});
  }
}

void BindIdentityView1::CodeBtnClick() {
  SendBindCode(hintLable_->Hidden(), phoneTextField_->Text(), phoneNum_, sid_, *codeBtn_,
               "获取验证码", kCode);
}

void BindIdentityView1::RegisterBtnClick() {
  const CodeForm form{.typedPhone = type_ == 1 || type_ == 3,
                      .phone = phoneTextField_->Text(),
                      .code = codeText_->Text(),
                      .name = realNameText_->Text(),
                      .idCard = idCardText_->Text(),
                      .nameRules = true};
  const auto bean = CheckCodeForm(form, sid_, phoneNum_);
  if (!bean) return;
  RunService<BindIdCardCallBackBean, BindIdentityView1>(
      [bean = *bean] { return BindIdentityService().BindIdentity(bean); },
      [](BindIdentityView1& self, BindIdCardCallBackBean result) { self.Bound(result); });
}

void BindIdentityView1::Bound(const BindIdCardCallBackBean& result) {
  if (!result.checkBool) return;
  CloseAllBound();
  if (delegateCallback_ != nullptr) {
    delegateCallback_->BindIdCardCallBack(result.CreatebindIdCardCallBackJson());
  }
  if (type_ != 2 && type_ != 3) return;
  // A held result that another panel handed on already is not sent twice.
  if (!HeldLoginResult::Spend(loginBackStr_)) return;
  Value login =
      loginBackStr_.size() <= kMaxLoginText ? Value::parse(loginBackStr_, nullptr, false) : Value();
  if (!login.is_object() || delegateCallback_ == nullptr) return;  // no result to mark
  login["realNameAuth"] = "1";
  login["adult"] = result.adult.value_or("0");
  delegateCallback_->LoginCallBack(login.dump());
}

}  // namespace accountsdk
