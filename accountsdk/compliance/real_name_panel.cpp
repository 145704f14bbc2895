#include "accountsdk/compliance/real_name_panel.h"

#include "accountsdk/compliance/real_name_rules.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {
const Color kRuleColour = Color::FromRgb255(218, 218, 218);
const Color kPanelSystemGrey = SdkTheme::kGreyText;
const Color kPanelLightGrey = SdkTheme::kGreyText;
}  // namespace

RealNamePanel::~RealNamePanel() {
  for (QVTextField* field : fields_) field->SetDelegate(nullptr);
  if (countdown_) countdown_->Invalidate();
}

bool RealNamePanel::ShouldBeginEditing(TextField& field) {
  BeginEditingTextField(field);
  FieldBeganEditing();
  return true;
}

bool RealNamePanel::ShouldReturn(TextField& field) {
  field.ResignFirstResponder();
  return true;
}

std::shared_ptr<QVTextField> RealNamePanel::MakeField(const std::string& element,
                                                      const std::string& placeholder,
                                                      KeyboardType keyboard) {
  auto field = QVTextField::Make();
  field->SetIdentifier(ElementId(element));
  field->SetPlaceholder(placeholder);
  field->SetFont(Font::System(16));
  field->SetTextAlignment(TextAlignment::Left);
  field->SetKeyboardType(keyboard);
  field->SetDelegate(this);
  fields_.push_back(field.get());
  AddSubview(field);
  return field;
}

std::shared_ptr<ImageView> RealNamePanel::MakeIcon(const std::string& image) {
  auto icon = std::make_shared<ImageView>(BundleImage(image));
  AddSubview(icon);
  return icon;
}

std::shared_ptr<Label> RealNamePanel::MakeRule() {
  auto rule = std::make_shared<Label>();
  rule->SetBackgroundColor(kRuleColour);
  AddSubview(rule);
  return rule;
}

std::shared_ptr<View> RealNamePanel::MakeBox(Color border) {
  auto box = std::make_shared<View>();
  box->SetBackgroundColor(Color::WhiteColor());
  box->GetLayer().borderWidth = 1;
  box->GetLayer().borderColor = border;
  AddSubview(box);
  return box;
}

std::shared_ptr<Button> RealNamePanel::MakeLink(const std::string& element,
                                                const std::string& title, Color colour,
                                                double fontSize, std::function<void()> action) {
  auto link = Button::Make();
  link->SetIdentifier(ElementId(element));
  link->SetTitle(title, kControlStateNormal);
  link->TitleLabel()->SetFont(Font::System(fontSize));
  link->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  link->SetTitleColor(colour, kControlStateNormal);
  AttributedString text(title);
  TextAttributes underlined;
  underlined.color = colour;
  underlined.underline = true;
  text.AddAttributes({0, text.Length()}, underlined);
  link->SetAttributedTitle(text, kControlStateNormal);
  link->AddTarget(kControlEventTouchUpInside, [action = std::move(action)](Control&) { action(); });
  AddSubview(link);
  return link;
}

std::shared_ptr<Button> RealNamePanel::MakeImageButton(const std::string& element,
                                                       const std::string& title,
                                                       const std::string& image,
                                                       double cornerRadius,
                                                       std::function<void()> action) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(16));
  button->SetBackgroundImage(BundleImage(image), kControlStateNormal);
  button->GetLayer().cornerRadius = cornerRadius;
  button->GetLayer().masksToBounds = cornerRadius > 0;
  button->AddTarget(kControlEventTouchUpInside,
                    [action = std::move(action)](Control&) { action(); });
  AddSubview(button);
  return button;
}

std::shared_ptr<Button> RealNamePanel::MakeOutlined(const std::string& element,
                                                    const std::string& title, Color colour,
                                                    std::function<void()> action) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->SetTitle(title, kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(11));
  const Color c = ImageExtension::GreyMode() ? kPanelSystemGrey : colour;
  button->SetTitleColor(c, kControlStateNormal);
  button->GetLayer().borderWidth = 1;
  button->GetLayer().borderColor = c;
  button->GetLayer().cornerRadius = 13;
  button->GetLayer().masksToBounds = true;
  button->AddTarget(kControlEventTouchUpInside,
                    [action = std::move(action)](Control&) { action(); });
  AddSubview(button);
  return button;
}

void RealNamePanel::StartCountdown(Button& button, std::string ready, Color colour) {
  countdownButton_ = &button;
  countdownReady_ = std::move(ready);
  countdownColour_ = colour;
  button.SetEnabled(false);
  button.SetTitleColor(kPanelLightGrey, kControlStateNormal);
  button.GetLayer().borderColor = kPanelLightGrey;
  CountdownStep(kCodeSeconds);
}

void RealNamePanel::CountdownStep(int32_t n) {
  keyCount_ = n;
  if (countdown_) countdown_->Invalidate();
  if (n <= 0) {
    const Color c = ImageExtension::GreyMode() ? kPanelSystemGrey : countdownColour_;
    countdownButton_->SetEnabled(true);
    countdownButton_->SetTitleColor(c, kControlStateNormal);
    countdownButton_->GetLayer().borderColor = c;
    countdownButton_->SetBackgroundColor(Color::WhiteColor());
    countdownButton_->SetTitle(countdownReady_, kControlStateNormal);
    countdown_.reset();
    return;
  }
  countdownButton_->SetTitle(std::to_string(n), kControlStateNormal);
  // The timer holds the panel weakly: a countdown ends with its panel.
  std::weak_ptr<View> weak = Shared(this);
  countdown_ = Timer::Schedule(1.0, false, [weak, n](Timer&) {
    if (auto self = weak.lock()) static_cast<RealNamePanel&>(*self).CountdownStep(n - 1);
  });
}

void RealNamePanel::SendBindCode(bool hintHidden, const std::string& typedPhone,
                                 std::string& phoneNum, const std::string& sid, Button& button,
                                 std::string ready, Color colour) {
  const std::string phone = StringUtil::StringTrim(typedPhone);
  if (hintHidden) {
    if (!MobileUtil::CheckMobile(phone)) {
      SdkNotice::Toast("请输入正确的手机号", 1);
      return;
    }
    phoneNum = phone;
  }
  PhoneBean bean;
  bean.phone = phoneNum;
  bean.sid = sid;
  Button* target = &button;  // the panel's own: it lives while the answer can reach the panel
  RunService<bool, RealNamePanel>(
      [bean] { return BindIdentityService().GetBindIdentityCode(bean); },
      [target, ready = std::move(ready), colour](RealNamePanel& self, bool sent) {
        if (sent) self.StartCountdown(*target, ready, colour);
      });
}

std::optional<IdentityBean> RealNamePanel::CheckCodeForm(const CodeForm& form,
                                                         const std::string& sid,
                                                         const std::string& phoneNum) {
  std::string problem;
  const std::string name = StringUtil::StringTrim(form.name);
  if (form.typedPhone) problem = RealNameRules::PhoneProblem(form.phone);
  if (problem.empty()) problem = RealNameRules::CodeProblem(form.code);
  if (!problem.empty()) {
  } else if (name.empty()) {
    problem = "请输入姓名";
  } else if (form.nameRules && RealNameRules::TooLong(name)) {
    problem = RealNameRules::kTooLong;
  } else if (form.nameRules && !RealNameRules::NameMatches(name)) {
    problem = RealNameRules::kNoMatch;
  } else if (!MobileUtil::CheckIdentityCard(form.idCard)) {
    problem = RealNameRules::kBadIdCard;
  }
  if (!problem.empty()) {
    SdkNotice::Toast(problem, 1.5);
    return std::nullopt;
  }
  IdentityBean bean;
  bean.sid = sid;
  bean.phoneNum = phoneNum;
  bean.phoneActiveKey = StringUtil::StringTrim(form.code);
  bean.realName = name;
  bean.idCard = StringUtil::StringTrim(form.idCard);
  bean.username = SqlUtil::GetChnDataFromDb().username;
  return bean;
}

void RealNamePanel::CloseAllBound() {
  Stack().PopAllViews();
  SdkNotice::Toast(RealNameRules::kBound, 1.5);
}

void RealNamePanel::LogOutToMainLogin(const std::string& heldLogin, const std::string& toast) {
  HeldLoginResult::Spend(heldLogin);
  QuorvelSDK& facade = QuorvelSDK::GetInstance();
  facade.SetIsNoCanCallLogin(true);
  facade.LogoutNoTip();
  JYManage::ShareInstance().PreLogin();
  if (auto login = PanelFactory::Current().MakeMainLoginView(false)) {
    ViewManage::ShareInstance().PushView(login);
  }
  SdkNotice::Toast(toast, 1);
}

void RealNamePanel::SetBorder(View* box, Color colour) {
  if (box != nullptr) box->GetLayer().borderColor = colour;
}

void RealNamePanel::Place(const std::vector<std::pair<View*, Rect>>& frames) {
  for (const auto& [view, frame] : frames) {
    if (view != nullptr) view->SetFrame(frame);
  }
}

}  // namespace accountsdk
