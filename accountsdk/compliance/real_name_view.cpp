/*
 * Collects a real name, an identity number and an SMS code, and binds them to the account. Whether
 * the phone is typed or already known follows from type_, which picks the layout and tells the
 * form check which phone to use. Building the content loads the known phone and the user id, so
 * values given by setters must come after it. Confirming checks the form, runs the binding as a
 * service call and, when that succeeds, closes the panels and logs in again.
 */
#include "accountsdk/compliance/real_name_view.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kRealNameCode = SdkTheme::kCodeText;
const Color kAccountLink = Color::FromRgb255(102, 69, 234);
}  // namespace

void RealNameView::CreateViews() {
  TitleLable()->SetText("实名认证");
  helpBtn_ = MakeLink("help", kHelpTitle, SdkTheme::kGreyText, 14, [this] { HelpBtnClick(); });
  hintLable_ = std::make_shared<Label>();
  hintLable_->SetIdentifier(ElementId("hint"));
  hintLable_->SetTextAlignment(TextAlignment::Center);
  hintLable_->SetFont(Font::Named("Helvetica-Bold", 17));
  AddSubview(hintLable_);

  phoneImageView_ = MakeIcon("ic_phone_black");
  phoneTextField_ = MakeField("phone", "请输入手机号", KeyboardType::NumberPad);
  phoneTextField_->SetFrame({0, 50, 350, 35});
  haveAccountBtn_ = MakeOutlined("haveAccount", "已有Quorvel账号", kAccountLink,
                                 [this] { HaveAccountBtnClick(); });
  // The link is for guests. The account is looked up once, while the content is built, so a later
  // change of account does not show or hide it.
  haveAccountBtn_->SetHidden(!AccountUtil::IsGuestAccount(SqlUtil::GetChnDataFromDb().username));
  codeImageView_ = MakeIcon("ic_code_black");
  codeText_ = MakeField("code", "请输入验证码", KeyboardType::NumberPad);
  codeBtn_ = MakeOutlined("codeBtn", "获取验证码", kRealNameCode, [this] { CodeBtnClick(); });
  nameImageView_ = MakeIcon("ic_name_black");
  realNameText_ = MakeField("name", "请输入真实姓名", KeyboardType::Default);
  idcardImageView_ = MakeIcon("ic_id_black");
  idCardText_ = MakeField("idCard", "请输入身份证号码", KeyboardType::AsciiCapable);
  line1_ = MakeRule();
  line2_ = MakeRule();
  line3_ = MakeRule();
  line4_ = MakeRule();
  bindBtn_ = MakeImageButton("bind", "确认", "btn_bg", 6, [this] { RegisterBtnClick(); });

  // A missing value, or one that is not a string, leaves phoneNum_ as it was.
  // RealNameTipsView::OpenBinding writes this key when the service reports a bound phone.
  if (auto stored = UserDefaults::Standard().Get("phoneNum"); stored && stored->is_string()) {
    phoneNum_ = stored->get<std::string>();
  }
  // An account without a user id gives an empty sid_ here, not a failure.
  sid_ = SqlUtil::GetChnDataFromDb().userid.value_or("");
  AddKeyboardObserver();
}

// Types 1 and 3 get a row for typing the phone; the other types get the hint in its place and need
// one row less. type_ is read at each run, so a type set after creation takes effect at the next
// layout.
void RealNameView::Layout(bool landscape) {
  if (!bindBtn_) return;  // the hook runs again once the content exists
  const bool typed = type_ == 1 || type_ == 3;
  if (typed) {
    SetFrame({0, 0, 350, landscape ? 320.0 : 390.0});
    Place({{helpBtn_.get(), {260, 10, 80, 30}},
           {nameImageView_.get(), {50, 95, 25, 25}},
           {realNameText_.get(), {80, 90, 220, 35}},
           {line1_.get(), {40, 125, 270, 1}}});
    if (landscape) {
      // Landscape rows are 40 apart (rules at 125, 165, 205, 245), which brings the button's lower
      // edge to 305 within the height of 320.
      Place({{idcardImageView_.get(), {50, 135, 25, 25}},
             {idCardText_.get(), {80, 130, 200, 40}},
             {line2_.get(), {40, 165, 270, 1}},
             {phoneImageView_.get(), {50, 175, 25, 25}},
             {phoneTextField_.get(), {80, 170, 200, 35}},
             {haveAccountBtn_.get(), {230, 173, 71, 28}},
             {line3_.get(), {40, 205, 270, 1}},
             {codeImageView_.get(), {50, 215, 25, 25}},
             {codeText_.get(), {80, 210, 145, 35}},
             {codeBtn_.get(), {230, 213, 71, 28}},
             {line4_.get(), {40, 245, 270, 1}},
             {bindBtn_.get(), {98, 265, 160, 40}}});
    } else {
      // Portrait has room for rows 55 apart (rules at 125, 180, 235, 290); the button ends at 360
      // within 390. The first row is shared by both orientations and placed above, so moving it
      // affects both.
      Place({{idcardImageView_.get(), {50, 150, 25, 25}},
             {idCardText_.get(), {80, 145, 200, 40}},
             {line2_.get(), {40, 180, 270, 1}},
             {phoneImageView_.get(), {50, 205, 25, 25}},
             {phoneTextField_.get(), {80, 200, 200, 35}},
             {haveAccountBtn_.get(), {230, 203, 75, 28}},
             {line3_.get(), {40, 235, 270, 1}},
             {codeImageView_.get(), {50, 260, 25, 25}},
             {codeText_.get(), {80, 255, 145, 35}},
             {codeBtn_.get(), {230, 258, 75, 28}},
             {line4_.get(), {40, 290, 270, 1}},
             {bindBtn_.get(), {98, 320, 160, 40}}});
    }
    return;
  }
  if (landscape) {
    SetFrame({0, 0, 350, 320});
    Place({{helpBtn_.get(), {260, 10, 80, 30}},
           {hintLable_.get(), {0, 70, 350, 35}},
           {nameImageView_.get(), {50, 110, 25, 25}},
           {realNameText_.get(), {80, 105, 220, 35}},
           {line1_.get(), {40, 140, 270, 1}},
           {idcardImageView_.get(), {50, 160, 25, 25}},
           {idCardText_.get(), {80, 155, 200, 40}},
           {line2_.get(), {40, 190, 270, 1}},
           {codeImageView_.get(), {50, 210, 25, 25}},
           {codeText_.get(), {80, 205, 145, 35}},
           {codeBtn_.get(), {230, 208, 71, 28}},
           {line4_.get(), {40, 240, 270, 1}},
           {bindBtn_.get(), {98, 260, 160, 40}}});
  } else {
    SetFrame({0, 0, 350, 360});
    // Without the phone row the rules are 50 apart in both orientations. Portrait starts 20 lower
    // than landscape (160 against 140) and is 40 taller, so the button ends at 330 within 360.
    Place({{helpBtn_.get(), {260, 10, 80, 30}},
           {hintLable_.get(), {0, 80, 350, 35}},
           {nameImageView_.get(), {50, 130, 25, 25}},
           {realNameText_.get(), {80, 125, 220, 35}},
           {line1_.get(), {40, 160, 270, 1}},
           {idcardImageView_.get(), {50, 180, 25, 25}},
           {idCardText_.get(), {80, 175, 200, 40}},
           {line2_.get(), {40, 210, 270, 1}},
           {codeImageView_.get(), {50, 230, 25, 25}},
           {codeText_.get(), {80, 225, 145, 35}},
           {codeBtn_.get(), {230, 228, 75, 28}},
           {line4_.get(), {40, 260, 270, 1}},
           {bindBtn_.get(), {98, 290, 160, 40}}});
  }
}

void RealNameView::CodeBtnClick() {
  // What is passed here is whether the hint is hidden, whereas RegisterBtnClick goes by type_.
  // Whoever changes the type must show or hide the hint to match, as types 1 and 3 go with a
  // hidden hint.
  SendBindCode(hintLable_->Hidden(), phoneTextField_->Text(), phoneNum_, sid_, *codeBtn_,
               "获取验证码", kRealNameCode);
}

void RealNameView::RegisterBtnClick() {
  // Both phones go to the check: the typed one inside the form, the known one as phoneNum_ beside
  // it, with typedPhone telling which kind of panel this is.
  const CodeForm form{.typedPhone = type_ == 1 || type_ == 3,
                      .phone = phoneTextField_->Text(),
                      .code = codeText_->Text(),
                      .name = realNameText_->Text(),
                      .idCard = idCardText_->Text(),
                      .nameRules = false};
  const auto bean = CheckCodeForm(form, sid_, phoneNum_);
  // No bean means the form was refused, so nothing is sent and the fields keep their text.
  if (!bean) return;
  RunService<BindIdCardCallBackBean, RealNameView>(
      [bean = *bean] { return BindIdentityService().BindIdentity(bean); },
      [](RealNameView& self, BindIdCardCallBackBean result) { self.Bound(result); });
}

void RealNameView::Bound(const BindIdCardCallBackBean& result) {
  // A failed binding leaves the panel open with its text, so the player can correct it and confirm
  // again.
  if (!result.checkBool) return;
  // Closing comes before the login: in the other order, a panel opened by the login could be
  // closed along with the old ones.
  CloseAllBound();
  QuorvelSDK::GetInstance().Login();
}

void RealNameView::HelpBtnClick() {
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(6);
  QuorvelSDK::GetInstance().Helper("");
}

void RealNameView::HaveAccountBtnClick() {
  auto bind = PanelFactory::Current().MakeUseAccountBindView();
  // With no panel from the factory, or no controller to push it on, the tap does nothing.
  if (bind && ViewManageController() != nullptr) ViewManageController()->PushView(bind);
}

}  // namespace accountsdk
