#include "accountsdk/login/login_view.h"

#include <algorithm>
#include <cctype>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kAccent = Color::FromRgb255(102, 69, 234);
const Color kBorder = Color::FromRgb255(154, 148, 202);
const Color kGrey = Color::White(0.5);
const Color kLightGrey = Color::White(2.0 / 3.0);

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::shared_ptr<Button> LinkButton(const std::string& title, Color color) {
  auto b = Button::Make();
  b->TitleLabel()->SetFont(Font::System(14));
  b->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  b->SetTitle(title, kControlStateNormal);
  b->SetTitleColor(color, kControlStateNormal);
  AttributedString text(title);
  TextAttributes underlined;
  underlined.color = color;
  underlined.underline = true;
  text.AddAttributes({0, text.Length()}, underlined);
  b->SetAttributedTitle(text, kControlStateNormal);
  return b;
}

std::shared_ptr<QVTextField> Field(const std::string& placeholder, int64_t tag) {
  auto f = QVTextField::Make();
  f->SetPlaceholder(placeholder);
  f->SetFont(Font::System(16));
  f->SetKeyboardType(KeyboardType::AsciiCapable);
  f->SetTag(tag);
  return f;
}

std::shared_ptr<View> InputRow(bool grey) {
  auto row = std::make_shared<View>();
  row->SetBackgroundColor(Color::WhiteColor());
  row->GetLayer().borderWidth = 1;
  row->GetLayer().borderColor = grey ? kGrey : kBorder;
  return row;
}

}  // namespace

LoginView::~LoginView() {
  if (table_) {
    table_->SetDataSource(nullptr);
    table_->SetDelegate(nullptr);
  }
  if (usernameText_) usernameText_->SetDelegate(nullptr);
  if (userpwdText_) userpwdText_->SetDelegate(nullptr);
  if (areaNameView_) areaNameView_->SetDelegate(nullptr);
}

bool LoginView::OverseasPanel() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return config && config->openOversea && *config->openOversea == "1";
}

bool LoginView::ListLandscape() const {
  const int32_t bar = Application::Shared().StatusBarOrientation();
  return bar == 3 || bar == 4;
}

void LoginView::CreateViews() {
  const bool overseas = OverseasPanel();
  if (!overseas) currentArea_ = "+86";
  if (currentArea_.empty()) {
    const auto stored = UserDefaults::Standard().Get("AREA");
    currentArea_ = stored && stored->is_string() && !stored->get<std::string>().empty()
                       ? stored->get<std::string>()
                       : std::string("+86");
  }
  currentAreaName_ = DataUtil::GetAreaName(currentArea_);
  const bool grey = ImageExtension::GreyMode();

  SetBackgroundColor(Color::FromRgb255(248, 248, 248));
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);

  logoImgView_ = std::make_shared<ImageView>();
  logoImgView_->SetIdentifier(ElementId("logo"));
  AddSubview(logoImgView_);

  phoneBackView_ = InputRow(grey);
  AddSubview(phoneBackView_);
  phoneImageView_ = std::make_shared<ImageView>(BundleImage("light_name"));
  phoneBackView_->AddSubview(phoneImageView_);
  usernameText_ = Field("请输入Quorvel账号", 1002);
  usernameText_->SetIdentifier(ElementId("account"));
  usernameText_->SetDelegate(this);
  phoneBackView_->AddSubview(usernameText_);

  dropDownBtn_ = Button::Make();
  dropDownBtn_->SetIdentifier(ElementId("more"));
  dropDownBtn_->SetImage(BundleImage("light_account_more"), kControlStateNormal);
  dropDownBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { DownBtnClick(); });
  AddSubview(dropDownBtn_);

  tipsBtn_ = Button::Make();
  tipsBtn_->SetIdentifier(ElementId("caption"));
  tipsBtn_->SetTitle("请选择Quorvel账号", kControlStateNormal);
  tipsBtn_->SetTitleColor(SdkTheme::kGreyText, kControlStateNormal);
  tipsBtn_->TitleLabel()->SetFont(Font::System(15));
  tipsBtn_->SetBackgroundColor(Color::Clear());
  tipsBtn_->SetTitleEdgeInsets({0, 10, 0, 0});
  tipsBtn_->SetHidden(true);
  tipsBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { DownBtnClick(); });
  AddSubview(tipsBtn_);
  accountLine_ = std::make_shared<View>();
  accountLine_->SetBackgroundColor(kLightGrey);
  accountLine_->SetHidden(true);
  AddSubview(accountLine_);

  pwdBackView_ = InputRow(grey);
  AddSubview(pwdBackView_);
  pwdImageView_ = std::make_shared<ImageView>(BundleImage("light_password"));
  pwdBackView_->AddSubview(pwdImageView_);
  userpwdText_ = Field("请输入登录密码", 1003);
  userpwdText_->SetIdentifier(ElementId("password"));
  userpwdText_->SetSecureTextEntry(true);
  userpwdText_->SetDelegate(this);
  pwdBackView_->AddSubview(userpwdText_);
  isShowPwd_ = false;

  showPwd_ = Button::Make();
  showPwd_->SetIdentifier(ElementId("eye"));
  showPwd_->SetBackgroundImage(BundleImage("light_password_hide"), kControlStateNormal);
  showPwd_->SetHidden(true);
  showPwd_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ShowPwdClick(); });
  pwdBackView_->AddSubview(showPwd_);

  loginBtn_ = Button::Make();
  loginBtn_->SetIdentifier(ElementId("login"));
  loginBtn_->SetTitle("登录", kControlStateNormal);
  loginBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  loginBtn_->TitleLabel()->SetFont(Font::System(16));
  loginBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  loginBtn_->SetClipsToBounds(true);
  loginBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { LoginBtnClick(); });
  AddSubview(loginBtn_);

  forgetPwdBtn_ = LinkButton("忘记密码", SdkTheme::kGreyText);
  forgetPwdBtn_->SetIdentifier(ElementId("forget"));
  forgetPwdBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ForgetPwdBtnClick(); });
  AddSubview(forgetPwdBtn_);
  helpBtn_ = LinkButton("遇到问题", grey ? SdkTheme::kGreyText : kAccent);
  helpBtn_->SetIdentifier(ElementId("help"));
  helpBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { HelpBtnClick(); });
  AddSubview(helpBtn_);

  table_ = std::make_shared<TableView>();
  table_->SetIdentifier(ElementId("names"));
  table_->SetTag(2001);
  table_->SetDelegate(this);
  table_->SetDataSource(this);
  table_->SetHidden(true);
  table_->GetLayer().cornerRadius = 8;
  table_->SetClipsToBounds(true);
  AddSubview(table_);

  userNameArr_.clear();
  userPwdDict_.clear();
  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { HideTable(); }));
  pwdChanged_ = NotificationCenter::Default().AddObserver(
      kTextFieldTextDidChange, userpwdText_.get(),
      [this](const Notification&) { TextFieldDidChangeValue(); });

  if (!account_.empty()) usernameText_->SetText(account_);

  areaNameView_ = AreaNameView::Make({}, currentArea_, 4, false);
  areaNameView_->SetDelegate(this);
  if (overseas) AddSubview(areaNameView_);
}

void LoginView::LayoutRow(View& row, ImageView& icon, TextField& field, double width,
                          double height) {
  row.SetFrame({row.Frame().MinX(), row.Frame().MinY(), width, height});
  row.GetLayer().cornerRadius = 22;
  icon.SetFrame({15, (height - 20) / 2, 20, 20});
  field.SetFrame({45, 0, width - 90, height});
}

void LoginView::Layout(bool landscape) {
  if (!table_) return;  // the hook runs again once the content exists
  landscape_ = landscape;
  const bool overseas = OverseasPanel();
  double x, width, height, accountY, pwdY, loginY;
  if (!landscape) {
    SetFrame({0, 0, 350, overseas ? 420.0 : 400.0});
    logoImgView_->SetFrame({0, 0, 350, 160});
    logoImgView_->SetImage(BundleImage("custom_gamebg_portrait"));
    x = 25;
    width = 300;
    height = 45;
    accountY = overseas ? 210 : 190;
    pwdY = overseas ? 268 : 248;
    loginY = overseas ? 326 : 306;
    areaNameView_->SetFrame({25, 174, 300, AreaNameView::kClosedHeight});
    forgetPwdBtn_->SetFrame({95, overseas ? 380.0 : 359.0, 160, 30});
    helpBtn_->SetFrame({260, 10, 80, 30});
  } else {
    SetFrame({0, 0, 480, 262});
    logoImgView_->SetFrame({0, 0, 160, 262});
    logoImgView_->SetImage(BundleImage("custom_gamebg_landscape"));
    x = 184.5;
    width = 271;
    height = 43;
    accountY = 66;
    pwdY = 120;
    loginY = 176;
    areaNameView_->SetFrame({184.5, 33, 271, AreaNameView::kClosedHeight});
    forgetPwdBtn_->SetFrame({240, 225, 160, 30});
    helpBtn_->SetFrame({400, 5, 80, 30});
  }
  phoneBackView_->SetFrame({x, accountY, width, height});
  LayoutRow(*phoneBackView_, *phoneImageView_, *usernameText_, width, height);
  pwdBackView_->SetFrame({x, pwdY, width, height});
  LayoutRow(*pwdBackView_, *pwdImageView_, *userpwdText_, width, height);
  showPwd_->SetFrame({width - 40, (height - 22) / 2, 18, 22});
  dropDownBtn_->SetFrame({x + width - 43, accountY + (height - 33) / 2, 33, 33});
  tipsBtn_->SetFrame({x + 8, accountY, width - 50, height});
  loginBtn_->SetFrame({x, loginY, width, height});
  loginBtn_->GetLayer().cornerRadius = 22;
  const bool listLandscape = ListLandscape();
  table_->SetFrame(listLandscape ? Rect{190, accountY + height, 260, 0}
                                 : Rect{31, accountY + height, 290, 0});
  if (BackButton() != nullptr) BringSubviewToFront(BackButton());
}

// The remembered-account list.

void LoginView::DownBtnClick() {
  usernameText_->ResignFirstResponder();
  if (showList_) {
    showList_ = false;
    table_->SetHidden(true);
    ShowOrHideViews();
    return;
  }
  BringSubviewToFront(table_.get());
  SendSubviewToBack(forgetPwdBtn_.get());
  userPwdDict_ = SqlUtil::GetUserPwdFromDb().value_or(std::map<std::string, Secret>{});
  const auto stored = SqlUtil::GetUserNameFromDb().value_or(std::vector<std::string>{});
  if (OverseasPanel()) {
    userNameArr_ = stored;
  } else {
    for (const auto& name : stored) {
      if (name.find('(') == std::string::npos &&
          std::find(userNameArr_.begin(), userNameArr_.end(), name) == userNameArr_.end()) {
        userNameArr_.push_back(name);
      }
    }
  }
  const double rows = std::min<double>(static_cast<double>(userNameArr_.size()), kMaxRows);
  Rect f = table_->Frame();
  f.origin.x = ListLandscape() ? 190 : 31;
  f.size.width = ListLandscape() ? 260 : 290;
  f.size.height = RowHeight() * rows;
  table_->SetFrame(f);
  if (userNameArr_.empty()) return;
  table_->ReloadData();
  showList_ = true;
  table_->SetHidden(false);
  ShowOrHideViews();
}

void LoginView::ShowOrHideViews() {
  Rect row = phoneBackView_->Frame();
  const bool landscape = ListLandscape();
  for (View* v :
       {static_cast<View*>(phoneImageView_.get()), static_cast<View*>(usernameText_.get()),
        pwdBackView_.get(), static_cast<View*>(pwdImageView_.get()),
        static_cast<View*>(userpwdText_.get())}) {
    v->SetHidden(showList_);
  }
  tipsBtn_->SetHidden(!showList_);
  accountLine_->SetHidden(!showList_);
  if (showList_) {
    SendSubviewToBack(loginBtn_.get());
    const double f = std::min<double>(static_cast<double>(userNameArr_.size()) + 1, 4);
    row.size.height = landscape ? f * 43 + 5 : f * 45 + 8;
    accountLine_->SetFrame(landscape ? Rect{206, row.MinY() + 40, 245, 0.4}
                                     : Rect{48, row.MinY() + 41, 270, 0.4});
    BringSubviewToFront(accountLine_.get());
    BringSubviewToFront(tipsBtn_.get());
    BringSubviewToFront(table_.get());
  } else {
    dropDownBtn_->SetHidden(false);
    loginBtn_->SetHidden(false);
    BringSubviewToFront(loginBtn_.get());
    row.size.height = landscape ? 43 : 45;
  }
  phoneBackView_->SetFrame(row);
  BringSubviewToFront(dropDownBtn_.get());
}

int32_t LoginView::NumberOfRows(TableView&, int32_t) {
  return static_cast<int32_t>(userNameArr_.size());
}

double LoginView::HeightForRow(TableView&, IndexPath) { return RowHeight(); }

std::shared_ptr<TableViewCell> LoginView::CellForRow(TableView& table, IndexPath path) {
  auto row = LoginPanels::MakeRememberedRow(table, path, userNameArr_.size(), ElementId("remove"),
                                            ListLandscape(), 100,
                                            [this](int64_t tag) { CleanBtnClick(tag); });
  if (!row.index) return row.cell;
  const std::string& name = userNameArr_[*row.index];
  std::string shown = name;
  if (OverseasPanel()) {
    if (name.find('(') == std::string::npos) {
      shown = "+86 " + name;
    } else {
      const auto parts = DataUtil::GetAreaAndPhone(name);
      shown = "+" + parts.area + " " + parts.phone;
    }
  } else {
    const auto space = name.find(' ');
    if (space != std::string::npos && name.find(' ', space + 1) == std::string::npos) {
      shown = name.substr(space + 1);
    }
  }
  row.cell->TextLabel()->SetText(shown);
  return row.cell;
}

void LoginView::CleanBtnClick(int64_t tag) {
  const int64_t index = tag - 100;
  if (index < 0 || static_cast<std::size_t>(index) >= userNameArr_.size()) return;
  const std::string name = userNameArr_[static_cast<std::size_t>(index)];
  userNameArr_.erase(userNameArr_.begin() + index);
  SqlUtil::DeleteUserName(name);
  SqlUtil::DeleteUserPwd(name);
  userPwdDict_.erase(name);
  localPwd_.reset();
  if (userNameArr_.empty()) {
    DownBtnClick();
    return;
  }
  Rect f = table_->Frame();
  f.size.height =
      RowHeight() * std::min<double>(static_cast<double>(userNameArr_.size()), kMaxRows);
  table_->SetFrame(f);
  table_->ReloadData();
  ShowOrHideViews();
}

void LoginView::DidSelectRow(TableView&, IndexPath path) {
  const std::size_t count = userNameArr_.size();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= count) return;
  const std::string name = userNameArr_[count - static_cast<std::size_t>(path.row) - 1];
  if (name.find('(') == std::string::npos) {
    currentArea_ = "+86";
    usernameText_->SetText(name);
  } else {
    const auto parts = DataUtil::GetAreaAndPhone(name);
    currentArea_ = "+" + parts.area;
    usernameText_->SetText(parts.phone);
  }
  currentAreaName_ = DataUtil::GetAreaName(currentArea_);
  areaNameView_->SetAreaBtnText(currentArea_);
  const auto remembered = userPwdDict_.find(name);
  if (remembered != userPwdDict_.end()) {
    const auto key = SdkSettings::DesKey();
    const auto plain =
        key ? DESUtil::DecryptUseDES(remembered->second.Reveal(), *key) : std::nullopt;
    if (plain) {
      localPwd_ = Secret(*plain);
      userpwdText_->SetText(kRememberedMask);
      showPwd_->SetHidden(true);
    }
  }
  showList_ = false;
  table_->SetHidden(true);
  ShowOrHideViews();
}

// Fields, taps and the eye.

void LoginView::TextFieldDidChangeValue() {
  showPwd_->SetHidden(userpwdText_->Text().empty());
  // A typed password replaces a remembered one.
  localPwd_.reset();
}

void LoginView::ShowPwdClick() {
  if (isShowPwd_) {
    showPwd_->SetBackgroundImage(BundleImage("light_password_hide"), kControlStateNormal);
    userpwdText_->SetSecureTextEntry(true);
  } else {
    showPwd_->SetBackgroundImage(BundleImage("light_password_show"), kControlStateNormal);
    userpwdText_->SetSecureTextEntry(false);
  }
  isShowPwd_ = !isShowPwd_;
}

bool LoginView::ShouldBeginEditing(TextField& field) {
  BeginEditingTextField(field);
  if (showList_) {
    table_->SetHidden(true);
    showList_ = false;
  }
  return true;
}

bool LoginView::ShouldReturn(TextField& field) {
  field.ResignFirstResponder();
  return true;
}

void LoginView::HideTable() {
  if (showList_) DownBtnClick();
  areaNameView_->HideAreaTable();
  EndEditing(true);
}

void LoginView::DidSelectAreaCallBack(const std::string& area, const std::string& name) {
  currentArea_ = area;
  currentAreaName_ = name;
}

void LoginView::HideAccountView() {
  if (showList_) DownBtnClick();
}

// The login and the links.

void LoginView::LoginBtnClick() {
  const std::string account = Lowered(StringUtil::StringTrim(usernameText_->Text()));
  const std::string typed = StringUtil::StringTrim(userpwdText_->Text());
  const std::string password = localPwd_ ? localPwd_->Reveal() : typed;
  if (account.empty()) {
    SdkNotice::Toast(kEmptyAccountToast, 1.5);
    return;
  }
  if (password.empty()) {
    SdkNotice::Toast(kEmptyPasswordToast, 1.5);
    return;
  }
  if (LoginPanels::HasIdeograph(password)) {
    SdkNotice::Toast(kBadPasswordToast, 1);
    return;
  }
  const auto key = LoginPanels::PasswordKeyOrSay();
  if (!key) return;
  LoginBean bean = LoginBean::Init();
  bean.username = PhoneBean::PhoneFor(currentArea_, account);
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.area = currentArea_;
  // The device's earlier fast account logs in with the password as typed (never a remembered
  // one), sent encrypted like every other password.
  const LoginBean fast = SqlUtil::GetFastUserDataFromDb();
  const auto temp = UserDefaults::Standard().Get(SqlUtil::kTempUserName);
  const bool fastAccount = fast.username && fast.username == bean.username && temp &&
                           temp->is_string() && temp->get<std::string>() == *bean.username;
  const auto cipher = DESUtil::EncryptUseDES(fastAccount ? typed : password, *key);
  if (!cipher) return;
  bean.userpwd = Secret(*cipher);
  LoginActionQueue::Run<LoginCallBackBean>(
      shared_from_this(), [bean]() mutable { return LoginService().SdkLogin(bean); },
      [](View& view, LoginCallBackBean result) {
        // A refusal was shown by the service; the panel stays as it is.
        if (!result.checkBool) return;
        static_cast<LoginView&>(view).FinishLogin(std::move(result));
      });
}

void LoginView::FinishLogin(LoginCallBackBean result) {
  if (result.status == "1") {
    ZCCustomerManage::ShareInstance().UnLoginLogout();
    if (JYManage::ShareInstance().AuthIsPullup()) {
      auto self = std::static_pointer_cast<LoginView>(shared_from_this());
      LoginPanels::AfterOneTapPage([self, result]() mutable { self->Welcome(std::move(result)); });
      return;
    }
  }
  Welcome(std::move(result));
}

void LoginView::Welcome(LoginCallBackBean result) {
  if (result.status == "1") {
    if (ViewManageController()) ViewManageController()->PopAllViews();
    LoginPanels::ShowBanner(result);
  }
  if (delegateCallback_) {
    result.isCodeLogin = "0";
    if (!delegateCallback_->LoginCallBack(result.CreateJson())) {
      QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
    }
  }
}

void LoginView::BackButtonClick() {
  if (ViewManageController()) ViewManageController()->PopView();
  if (isOneKeyLoginJoin_) return;
  LoginPanels::ReportCancelledLogin();
}

void LoginView::ForgetPwdBtnClick() {
  QVThinkingDataManage::ShareInstance().PasscodeWithEventType(5, "");
  if (auto panel = PanelFactory::Current().MakeFindPasswordView()) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void LoginView::HelpBtnClick() { ViewManage::ShareInstance().PushView(HelpView::Make(2)); }

}  // namespace accountsdk
