/*
 * Runs the main login panel, which offers three roads: an SMS code for a phone number, the
 * account-and-password panel, and a guest login. CreateViews builds the controls once and Layout
 * places them for each orientation, while the button handlers start the roads. Network work goes
 * through LoginActionQueue, whose second callback receives the panel and the result and decides
 * whether to open another panel, close the stack or report to QuorvelSDK. The list of remembered
 * numbers is driven by showList_ and phoneArray_: whoever changes them must call ShowOrHideViews
 * afterwards, so that the box, the rows and the covered controls match.
 */
#include "accountsdk/login/main_login_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/phone_code_view.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/login/register_service.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kMainLoginViewAccent = Color::FromRgb255(102, 69, 234);
const Color kMainLoginViewGrey = Color::FromRgb255(128, 128, 128);

// Shared look of the account and guest buttons. The corner radius is left to Layout, since the
// buttons' height differs between the orientations.
std::shared_ptr<Button> AccentButton(const std::string& title, const std::string& image) {
  auto b = Button::Make();
  b->SetTitle(title, kControlStateNormal);
  b->SetTitleColor(kMainLoginViewAccent, kControlStateNormal);
  b->TitleLabel()->SetFont(Font::System(13));
  b->SetImage(QVBaseView::BundleImage(image), kControlStateNormal);
  b->SetImageEdgeInsets({0, -8, 0, 0});
  b->GetLayer().masksToBounds = true;
  b->GetLayer().borderWidth = 1;
  b->GetLayer().borderColor = kMainLoginViewAccent;
  return b;
}

// Trims and lowercases. The cast to unsigned char is needed because tolower is undefined for
// negative values, which the bytes of non-ASCII text can be where char is signed.
std::string Trimmed(const std::string& text) {
  std::string t = StringUtil::StringTrim(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Splits a stored entry only if it holds exactly one space: "+86 13800001234" gives "+86" and the
// number, with two set to true. With no space, or more than one, two is false and the whole entry
// comes back as the second part.
std::pair<std::string, std::string> SplitEntry(const std::string& entry, bool& two) {
  const auto space = entry.find(' ');
  two = space != std::string::npos && entry.find(' ', space + 1) == std::string::npos;
  if (!two) return {"", entry};
  return {entry.substr(0, space), entry.substr(space + 1)};
}

// What the guest road brings back from the action queue.
struct GuestOutcome {
  // True when a new guest was registered rather than a stored one logged in. The two cases differ
  // in what a failure does to the stack and in what follows a success.
  bool registered = false;
  LoginBean guest;
  LoginCallBackBean login;
};

}  // namespace

// The list and the phone row hold this panel as a plain pointer, and they are shared objects that
// may outlive it, so the links are cut here. Both are null if the content was never created.
MainLoginView::~MainLoginView() {
  if (table_) {
    table_->SetDataSource(nullptr);
    table_->SetDelegate(nullptr);
  }
  if (areaPhoneView_) areaPhoneView_->SetDelegate(nullptr);
}

// Subviews added later lie on top, so the order of the AddSubview calls matters: the artwork
// covers the help button until Layout raises it. The handlers capture this and not a shared
// pointer, because the panel owns the buttons and a shared capture would keep it alive in a
// circle.
void MainLoginView::CreateViews() {
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);
  if (BackButton() != nullptr) {
    BackButton()->SetImage(BundleImage("light_off_nor"), kControlStateNormal);
  }
  const bool grey = ImageExtension::GreyMode();

  helpBtn_ = Button::Make();
  helpBtn_->SetIdentifier(ElementId("help"));
  AttributedString help("遇到问题");
  TextAttributes underlined;
  underlined.color = SdkTheme::LinkText();
  underlined.underline = true;
  help.AddAttributes({0, help.Length()}, underlined);
  helpBtn_->SetAttributedTitle(help, kControlStateNormal);
  helpBtn_->TitleLabel()->SetFont(Font::System(14));
  helpBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { HelpBtnClick(); });
  AddSubview(helpBtn_);

  logoImgView_ = std::make_shared<ImageView>();
  logoImgView_->SetIdentifier(ElementId("logo"));
  AddSubview(logoImgView_);
  phoneBackView_ = std::make_shared<View>();
  phoneBackView_->SetIdentifier(ElementId("phoneBack"));
  phoneBackView_->SetBackgroundColor(Color::White(1, 1));
  phoneBackView_->GetLayer().borderWidth = 1;
  phoneBackView_->GetLayer().borderColor =
      grey ? kMainLoginViewGrey : Color::FromRgb255(154, 148, 202);
  AddSubview(phoneBackView_);

  loginBtn_ = Button::Make();
  loginBtn_->SetIdentifier(ElementId("login"));
  loginBtn_->SetTitle("短信登录", kControlStateNormal);
  loginBtn_->SetTitleColor(Color::White(1, 1), kControlStateNormal);
  loginBtn_->TitleLabel()->SetFont(Font::System(16));
  loginBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  loginBtn_->GetLayer().masksToBounds = true;
  loginBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { LoginBtnClick(); });
  AddSubview(loginBtn_);
  accountLoginBtn_ = AccentButton("账密登录", "light_login_password");
  accountLoginBtn_->SetIdentifier(ElementId("account"));
  accountLoginBtn_->AddTarget(kControlEventTouchUpInside,
                              [this](Control&) { AccountLoginBtnClick(); });
  AddSubview(accountLoginBtn_);
  guestLoginBtn_ = AccentButton("游客登录", "light_login_guest");
  guestLoginBtn_->SetIdentifier(ElementId("guest"));
  guestLoginBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { GuestLoginBtnClick(); });
  AddSubview(guestLoginBtn_);
  checkBtn_ =
      CheckBoxButton::Make("我已详细阅读并同意", 22, Font::System(13), SdkTheme::kSecondaryText);
  checkBtn_->SetIdentifier(ElementId("check"));
  checkBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CheckBtnClick(); });
  AddSubview(checkBtn_);
  andLabel_ = std::make_shared<Label>();
  andLabel_->SetText("和");
  andLabel_->SetTextColor(SdkTheme::kSecondaryText);
  AddSubview(andLabel_);
  protocolBtn_ = Button::Make();
  protocolBtn_->SetIdentifier(ElementId("protocol"));
  protocolBtn_->SetTitle("《用户协议》", kControlStateNormal);
  protocolBtn_->SetTitleColor(kMainLoginViewAccent, kControlStateNormal);
  protocolBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ProtocolBtnClick(); });
  AddSubview(protocolBtn_);
  privacyBtn_ = Button::Make();
  privacyBtn_->SetIdentifier(ElementId("privacy"));
  privacyBtn_->SetTitle("《隐私政策》", kControlStateNormal);
  privacyBtn_->SetTitleColor(kMainLoginViewAccent, kControlStateNormal);
  privacyBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { PrivacyBtnClick(); });
  AddSubview(privacyBtn_);
  AddKeyboardObserver();
  QVThinkingDataManage::ShareInstance().OpenLoginWindow();

  // A tap on the artwork, as anywhere else on the panel, closes the open lists: the panel's own
  // recogniser takes it (a recogniser of the artwork's own would make the artwork a control
  // that the back button, lying on it, covers).
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { HideAreaTable(); }));

  table_ = std::make_shared<TableView>();
  table_->SetIdentifier(ElementId("phones"));
  table_->SetDelegate(this);
  table_->SetDataSource(this);
  // The list starts hidden, matching showList_; DownAccountBtnClick fills and sizes it on opening.
  table_->SetHidden(true);
  table_->SetClipsToBounds(true);
  table_->GetLayer().cornerRadius = 8;
  AddSubview(table_);
  tipsBtn_ = Button::Make();
  tipsBtn_->SetIdentifier(ElementId("tips"));
  tipsBtn_->SetTitle("请选择手机号码", kControlStateNormal);
  tipsBtn_->SetTitleColor(kMainLoginViewGrey, kControlStateNormal);
  tipsBtn_->TitleLabel()->SetFont(Font::System(16));
  tipsBtn_->SetTitleEdgeInsets({0, 10, 0, 0});
  tipsBtn_->SetHidden(true);
  // This caption shows only while the list is open, so although it shares the arrow's toggle, a
  // tap on it closes the list.
  tipsBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { DownAccountBtnClick(); });
  AddSubview(tipsBtn_);
  accountLine_ = std::make_shared<View>();
  accountLine_->SetBackgroundColor(Color::FromRgb255(211, 211, 211));
  accountLine_->SetHidden(true);
  AddSubview(accountLine_);
  // Layout takes this view as its sign that the content exists and returns early while it is null.
  areaPhoneView_ = AreaPhoneView::Make({}, "", "请选择或手动输入地区/区号", 4, true);
  areaPhoneView_->SetDelegate(this);
  AddSubview(areaPhoneView_);
  dropDownAccountBtn_ = Button::Make();
  dropDownAccountBtn_->SetIdentifier(ElementId("more"));
  dropDownAccountBtn_->SetImage(BundleImage("light_account_more"), kControlStateNormal);
  dropDownAccountBtn_->AddTarget(kControlEventTouchUpInside,
                                 [this](Control&) { DownAccountBtnClick(); });
  AddSubview(dropDownAccountBtn_);
}

// Places everything from fixed coordinates, and can run again on each rotation. It also reads the
// online config each time, so the guest button follows the current setting.
void MainLoginView::Layout(bool landscape) {
  if (!areaPhoneView_) return;  // the hook runs again once the content exists
  landscape_ = landscape;
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  // Guest login is on unless the config clearly says otherwise: a missing config or a missing
  // field counts as on, and any value other than "1" hides the button.
  const bool guest = !config || !config->guestLogin || *config->guestLogin == "1";
  guestLoginBtn_->SetHidden(!guest);
  if (!landscape) {
    SetFrame({0, 0, 350, 390});
    logoImgView_->SetFrame({0, 0, 350, 160});
    logoImgView_->SetImage(BundleImage("custom_gamebg_portrait"));
    if (BackButton() != nullptr) BackButton()->SetFrame({0, 0, 50, 50});
    helpBtn_->SetFrame({260, 10, 80, 30});
    areaPhoneView_->SetFrame({25, 178, 300, 45});
    phoneBackView_->SetFrame({25, 178, 300, 45});
    tipsBtn_->SetFrame({38, 178, 290, 45});
    accountLine_->SetFrame({48, 223, 272, 0.4});
    dropDownAccountBtn_->SetFrame({280, 183, 33, 33});
    loginBtn_->SetFrame({25, 241, 300, 44});
    // Without the guest button the account button moves to the middle: (350 - 138) / 2 = 106. In
    // landscape it is centred under the login button instead.
    accountLoginBtn_->SetFrame(guest ? Rect{24.7, 335, 138, 34.5} : Rect{106, 335, 138, 34.5});
    guestLoginBtn_->SetFrame({187, 335, 138, 34.5});
    accountLoginBtn_->GetLayer().cornerRadius = 17;
    guestLoginBtn_->GetLayer().cornerRadius = 17;
    // Height zero is the closed state; opening the list sets a new frame from the number of rows.
    table_->SetFrame({25, 178, 300, 0});
  } else {
    SetFrame({0, 0, 480, 262});
    logoImgView_->SetFrame({0, 0, 160, 262});
    logoImgView_->SetImage(BundleImage("custom_gamebg_landscape"));
    if (BackButton() != nullptr) BackButton()->SetFrame({0, 0, 40, 40});
    helpBtn_->SetFrame({400, 5, 80, 30});
    areaPhoneView_->SetFrame({184.5, 50, 271, 45});
    phoneBackView_->SetFrame({184.5, 50, 271, 45});
    tipsBtn_->SetFrame({197, 57, 260, 34});
    accountLine_->SetFrame({207, 95, 240, 0.4});
    dropDownAccountBtn_->SetFrame({410, 58, 33, 33});
    loginBtn_->SetFrame({184.5, 112, 271, 44});
    accountLoginBtn_->SetFrame(guest ? Rect{186, 210, 123, 30} : Rect{258, 210, 123, 30});
    guestLoginBtn_->SetFrame({330, 210, 123, 30});
    accountLoginBtn_->GetLayer().cornerRadius = 15;
    guestLoginBtn_->GetLayer().cornerRadius = 15;
    table_->SetFrame({184.5, 50, 271, 0});
  }
  // The agreement line: the box at the left of the login button's column, its sentence, the
  // links and "和" after it, within the panel.
  const Font font = Font::System(landscape ? 12 : 13);
  for (Button* b : {static_cast<Button*>(checkBtn_.get()), protocolBtn_.get(), privacyBtn_.get()}) {
    b->TitleLabel()->SetFont(font);
  }
  andLabel_->SetFont(font);
  checkBtn_->SetBoxSide(landscape ? 20 : 22);
  // The line may run to 5 points from the panel's right edge, which leaves 350 - 26 - 5 = 319
  // points in portrait and 480 - 184 - 5 = 291 in landscape. The smaller font in landscape helps
  // the sentence and both links fit.
  const Point line = landscape ? Point{184, 167} : Point{26, 293};
  CheckBoxButton::LayOutLine(
      line, 30, Frame().Width() - line.x - 5,
      {checkBtn_.get(), protocolBtn_.get(), andLabel_.get(), privacyBtn_.get()});
  phoneBackView_->GetLayer().cornerRadius = 22;
  // Half of the button's height of 44, which gives it round ends.
  loginBtn_->GetLayer().cornerRadius = 22;
  // The back button lies on the artwork in both orientations and must be above it to be seen and
  // tapped.
  if (BackButton() != nullptr) BringSubviewToFront(BackButton());
  // In portrait the help button at y 10 lies within the artwork, which is 160 high. In landscape
  // the artwork ends at x 160 and help starts at 400, so nothing covers it.
  if (!landscape) BringSubviewToFront(helpBtn_.get());
}

// Shows a toast for whatever is wrong and returns false, so callers simply stop. An empty number
// is caught before the format test, to get its own message.
bool MainLoginView::CheckPhone() {
  const std::string number = Trimmed(areaPhoneView_->Text());
  if (number.empty()) {
    SdkNotice::Toast(kEmptyPhoneToast, 1.5);
    return false;
  }
  const bool mainland = areaPhoneView_->CurrentArea() == "+86";
  // The area picks the rule: "+86" is tested as a mainland mobile number and every other area with
  // the overseas test.
  if (mainland ? MobileUtil::CheckMobile(number) : MobileUtil::IsMobileGuoJi(number)) {
    // Reported for a valid number even if the agreement box turns out to be unticked, as that is
    // checked later.
    ReportLoginEvent(4, "");
    return true;
  }
  SdkNotice::Toast(mainland ? kBadPhoneToast : kBadOverseasPhoneToast, 1.5);
  return false;
}

// The number is checked before the agreement, so a user with both problems sees the one about the
// number first. Nothing is saved until both have passed.
void MainLoginView::LoginBtnClick() {
  if (!CheckPhone()) return;
  // Tag 2 is the ticked state of the box.
  if (checkBtn_->Tag() != 2) {
    SdkNotice::Toast(kUntickedToast, 1.5);
    return;
  }
  const std::string area = areaPhoneView_->CurrentArea();
  // Saved as area, one space and number, for example "+86 13800001234". SplitEntry and the
  // mainland filter of the list rely on this form. It is saved before the request, so a number is
  // remembered even if no code is sent.
  SqlUtil::SavePhone(area + " " + Trimmed(areaPhoneView_->Text()));
  UserDefaults::Standard().Set("AREA", area);
  UserDefaults::Standard().Synchronize();
  RequestCode();
}

// Expects a number that CheckPhone has accepted. The fields are read here, before the work is
// queued, and the callbacks get copies, so later edits cannot change what was asked for.
void MainLoginView::RequestCode() {
  const std::string number = Trimmed(areaPhoneView_->Text());
  const std::string area = areaPhoneView_->CurrentArea();
  PhoneBean bean;
  bean.phone = PhoneBean::PhoneFor(area, number);
  bean.tempPhone = number;
  bean.username = "";
  bean.area = area;
  // Copied out because the lambda below works on its own mutable copy of the bean, while the reply
  // handler needs the number that was set here.
  const std::string sentPhone = *bean.phone;
  LoginActionQueue::Run<std::optional<Value>>(
      shared_from_this(), [bean]() mutable { return LoginService().GetSMSLoginCode(bean); },
      [area, number, sentPhone](View& view, std::optional<Value> reply) {
        // Without a reply the panel just stays open and the user can try again.
        if (!reply) return;
        const std::string status = ReplyText::Format(*reply, "status");
        if (status == "0") {
          // The SMS-code panel takes over with the area and the number.
          auto panel = QVBaseView::Create<PhoneCodeView>(area, number);
          panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
          // The panel may have no stack when the reply arrives, and then the code panel is not
          // shown.
          if (auto* stack = static_cast<MainLoginView&>(view).ViewManageController()) {
            stack->PushView(panel);
          }
          return;
        }
        // Opened over this panel with the agreement box unticked.
        if (status == "70023") LoginPanels::OpenUpstreamSms(*reply, sentPhone, false);
      });
}

// Hands over the text as typed, without trimming or checks, along with the area, so the user need
// not type it again. The join flag makes back in the new panel return here without reporting a
// cancelled login.
void MainLoginView::AccountLoginBtnClick() {
  ReportLoginEvent(2, "");
  auto panel = QVBaseView::Create<LoginView>(areaPhoneView_->Text(), areaPhoneView_->CurrentArea());
  panel->SetIsOneKeyLoginJoin(true);
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  ViewManage::ShareInstance().PushView(panel);
}

// The stack is emptied first, then the banner is shown, and the delegate hears of the login last,
// when no panel is left open.
void MainLoginView::FinishLogin(const LoginCallBackBean& result) {
  if (ViewManageController()) ViewManageController()->PopAllViews();
  QVWelcomeView::ShowWelcomeView(result.userName);
  QuorvelSDK::GetInstance().LoginCallBack(result.CreateJson());
}

// Logs in the guest stored on this device, or registers a new one if there is none. The first
// lambda does the work and touches no views; the second takes its outcome and acts on the panel.
void MainLoginView::GuestLoginBtnClick() {
  ReportLoginEvent(3, "");
  LoginActionQueue::Run<GuestOutcome>(
      shared_from_this(),
      [] {
        GuestOutcome out;
        out.guest = SqlUtil::GetChnFastUserDataFromDb();
        // The name is optional, so a missing one and an empty one both lead to registration.
        if (out.guest.username && !out.guest.username->empty()) {
          out.login = LoginService().SdkGuestLogin(out.guest);
          return out;
        }
        out.registered = true;
        RegisterBean bean = RegisterBean::ForGuest();
        out.login = RegisterService().GuestRegister(bean);
        return out;
      },
      [](View& view, GuestOutcome out) {
        // A shared pointer is taken because the closure given to AfterOneTapPage may run after
        // this callback has returned, and it must keep the panel alive until then.
        auto self = std::static_pointer_cast<MainLoginView>(view.shared_from_this());
        if (!out.login.checkBool) {
          // A failed registration empties the stack; a refused login leaves the panel.
          if (out.registered && self->ViewManageController()) {
            self->ViewManageController()->PopAllViews();
          }
          return;
        }
        LoginPanels::AfterOneTapPage([self, out] {
          // A stored guest is finished right here, banner included, and its record is written back
          // afterwards. A new guest still needs the automatic login.
          if (!out.registered) {
            self->FinishLogin(out.login);
            SqlUtil::SaveChnFastUserData(out.guest);
            return;
          }
          self->AutoLoginAfterRegistering(out.login.userName.value_or(""));
        });
      });
}

// Second half of a guest registration, which by itself does not log in. On success it closes the
// stack and tells the delegate, but shows no welcome banner as FinishLogin does, since the toast
// has already greeted the user.
void MainLoginView::AutoLoginAfterRegistering(const std::string& userName) {
  SdkNotice::Toast("注册成功，欢迎您:" + userName, 2);
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(), [] { return LoginService().AutoLogin(); },
      [](View& view, LoginCallBackBean result) {
        // A failed automatic login leaves the panel open and reports nothing more.
        if (!result.checkBool) return;
        auto& self = static_cast<MainLoginView&>(view);
        if (self.ViewManageController()) self.ViewManageController()->PopAllViews();
        QuorvelSDK::GetInstance().LoginCallBack(result.CreateJson());
      });
}

// The keyboard is closed first, so that it does not stay up over the help.
void MainLoginView::HelpBtnClick() {
  EndEditing(true);
  QVThinkingDataManage::ShareInstance().CustomerWithEventType(1);
  QuorvelSDK::GetInstance().Helper("");
}

void MainLoginView::CheckBtnClick() { checkBtn_->Toggle(); }

void MainLoginView::ProtocolBtnClick() {
  // The factory may return null, in which case nothing is opened; the privacy link works the same
  // way.
  if (auto p = PanelFactory::Current().MakeShowProtocolView(1, 3, "license")) {
    ViewManage::ShareInstance().PushView(p);
  }
}

void MainLoginView::PrivacyBtnClick() {
  if (auto p = PanelFactory::Current().MakeShowProtocolView(1, 2, "privacy")) {
    ViewManage::ShareInstance().PushView(p);
  }
}

// Toggles the list of remembered numbers. An open list is closed at once; otherwise the numbers
// are read from storage again, so those saved since the last opening appear.
void MainLoginView::DownAccountBtnClick() {
  EndEditing(true);
  if (showList_) {
    showList_ = false;
    table_->SetHidden(true);
    ShowOrHideViews();
    return;
  }
  BringSubviewToFront(table_.get());
  const auto stored = SqlUtil::GetPhoneFromDb().value_or(std::vector<std::string>{});
  // With overseas numbers on, the stored list replaces the array. The mainland form adds "+86"
  // entries to what the array already holds, so the search for an existing entry is what keeps a
  // second opening from listing each number twice.
  if (AreaPhoneView::OverseasOn()) {
    phoneArray_ = stored;
  } else {
    for (const auto& entry : stored) {
      if (entry.find("+86") != std::string::npos &&
          std::find(phoneArray_.begin(), phoneArray_.end(), entry) == phoneArray_.end()) {
        phoneArray_.push_back(entry);
      }
    }
  }
  // With nothing to show the list stays closed, and the call restores the normal rows.
  if (phoneArray_.empty()) {
    ShowOrHideViews();
    return;
  }
  // The list shows at most kMaxRows rows and scrolls beyond that.
  const double rows = std::min<double>(static_cast<double>(phoneArray_.size()), kMaxRows);
  // The list sits just below the caption and is slightly narrower than the box, so that the box's
  // rounded border stays visible around it.
  table_->SetFrame(landscape_ ? Rect{190, 97, 260, 43 * rows} : Rect{31, 227, 290, 45 * rows});
  table_->ReloadData();
  // Must be set before ShowOrHideViews, which reads it to choose between the open and the closed
  // form.
  showList_ = true;
  table_->SetHidden(false);
  ShowOrHideViews();
}

// Brings the controls in line with showList_. It does not show or hide the list itself, so callers
// set the table's hidden state alongside.
void MainLoginView::ShowOrHideViews() {
  Rect f = phoneBackView_->Frame();
  if (showList_) {
    areaPhoneView_->SetHidden(true);
    tipsBtn_->SetHidden(false);
    accountLine_->SetHidden(false);
    SendSubviewToBack(loginBtn_.get());
    // The order is the stacking order: the box comes up first and would cover the rest if it were
    // raised later, and the arrow ends on top so that it can still be tapped.
    for (View* v : {phoneBackView_.get(), static_cast<View*>(table_.get()),
                    static_cast<View*>(tipsBtn_.get()), accountLine_.get(),
                    static_cast<View*>(dropDownAccountBtn_.get())}) {
      BringSubviewToFront(v);
    }
    const double rows = std::min<double>(static_cast<double>(phoneArray_.size()), kMaxRows);
    // One row more than the list for the caption, plus a margin of 10. With 45-point rows and
    // three entries that is (3 + 1) * 45 + 10 = 190.
    f.size.height = (rows + 1) * RowHeight() + 10;
  } else {
    areaPhoneView_->SetHidden(false);
    tipsBtn_->SetHidden(true);
    accountLine_->SetHidden(true);
    BringSubviewToFront(areaPhoneView_.get());
    BringSubviewToFront(dropDownAccountBtn_.get());
    f.size.height = RowHeight();
  }
  phoneBackView_->SetFrame(f);
}

int32_t MainLoginView::NumberOfRows(TableView&, int32_t) {
  return static_cast<int32_t>(phoneArray_.size());
}

double MainLoginView::HeightForRow(TableView&, IndexPath) { return RowHeight(); }

// The shared helper builds the row and its delete button, whose tags count from 200, and returns
// the entry's index. If it gives no index, the cell is returned without text.
std::shared_ptr<TableViewCell> MainLoginView::CellForRow(TableView& table, IndexPath path) {
  auto row =
      LoginPanels::MakeRememberedRow(table, path, phoneArray_.size(), ElementId("remove"),
                                     landscape_, 200, [this](int64_t tag) { CleanBtnClick(tag); });
  if (!row.index) return row.cell;
  const std::string& entry = phoneArray_[*row.index];
  bool two = false;
  const auto parts = SplitEntry(entry, two);
  // With overseas numbers off the area is dropped, so "+86 13800001234" shows as the bare number.
  // An entry that does not split in two is shown whole.
  row.cell->TextLabel()->SetText(!AreaPhoneView::OverseasOn() && two ? parts.second : entry);
  return row.cell;
}

// Deletes one remembered number from the array and from storage. The tag is 200 plus the array
// index, so 201 means phoneArray_[1]; tags outside the array are ignored.
void MainLoginView::CleanBtnClick(int64_t tag) {
  const int64_t index = tag - 200;
  if (index < 0 || static_cast<std::size_t>(index) >= phoneArray_.size()) return;
  // A copy, because erasing would leave a reference pointing at another entry or past the end, and
  // the text is still needed for the deletion from storage.
  const std::string entry = phoneArray_[static_cast<std::size_t>(index)];
  phoneArray_.erase(phoneArray_.begin() + index);
  SqlUtil::DeletePhone(entry);
  if (!phoneArray_.empty()) {
    Rect f = table_->Frame();
    f.size.height =
        RowHeight() * std::min<double>(static_cast<double>(phoneArray_.size()), kMaxRows);
    table_->SetFrame(f);
    // Erasing moves the later entries down by one, so the rows must be rebuilt to carry tags that
    // match the new indexes.
    table_->ReloadData();
    ShowOrHideViews();
    return;
  }
  // The last entry is gone and the list is still open, so the toggle closes it.
  DownAccountBtnClick();
}

void MainLoginView::DidSelectRow(TableView&, IndexPath path) {
  const std::size_t count = phoneArray_.size();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= count) return;
  // The newest number is stored last but shown first, so rows count backwards: with three entries,
  // row 0 is index 3 - 0 - 1 = 2.
  const std::string entry = phoneArray_[count - static_cast<std::size_t>(path.row) - 1];
  bool two = false;
  const auto parts = SplitEntry(entry, two);
  // An entry that does not split in two leaves the fields unchanged, but the list closes all the
  // same.
  if (two) {
    areaPhoneView_->SetCurrentArea(parts.first);
    areaPhoneView_->SetAreaAndPhone(parts.first, parts.second);
    areaPhoneView_->CleanBtn()->SetHidden(false);
  }
  showList_ = false;
  table_->SetHidden(true);
  ShowOrHideViews();
}

// Closes whatever is open: the list of numbers, the area list inside the phone row, and the
// keyboard. It can be called when nothing is open.
void MainLoginView::HideAreaTable() {
  if (showList_) {
    showList_ = false;
    table_->SetHidden(true);
    ShowOrHideViews();
  }
  areaPhoneView_->HideAreaTable();
  EndEditing(true);
}

// Shows or hides the arrow on request. Besides being hidden it is moved to the back, and raised
// again when shown, because it shares its place with the phone row.
void MainLoginView::ShowMoreAccount(bool show) {
  dropDownAccountBtn_->SetHidden(!show);
  if (show) {
    BringSubviewToFront(dropDownAccountBtn_.get());
  } else {
    SendSubviewToBack(dropDownAccountBtn_.get());
  }
}

// Always removes the panel, then takes one of three ways out: nothing more if there is an earlier
// page to return to, the one-tap login if back may lead there, or a cancelled login reported to
// the delegate.
void MainLoginView::BackButtonClick() {
  if (ViewManageController()) ViewManageController()->PopView();
  if (isbackPreviousPage_) return;
  if (!isNoBackOnekeyLogin_) {
    // Queued on the main queue so that the one-tap page is requested after this tap has been
    // handled. The closure captures nothing and so does not depend on the removed panel.
    DispatchQueue::Main().Async([] { QuorvelSDK::GetInstance().PullOnekeyLogin(); });
    return;
  }
  // A later one-tap attempt finds a fresh pre-login.
  JYManage::ShareInstance().PreLogin();
  CancelLoginCallback();
}

void MainLoginView::CancelLoginCallback() { LoginPanels::ReportCancelledLogin(); }

}  // namespace accountsdk
