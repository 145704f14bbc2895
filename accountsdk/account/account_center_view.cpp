/*
 * Builds the signed-in player's account panel from stored state, lays it out for two orientations
 * and routes its taps to other panels and services. CreateViews reads the mainland record and the
 * login flags and creates the controls without frames; the two Interface methods then place them
 * and depend on CreateViews having run. The pointer destroyTipLabel_ is the state that both share:
 * null means no deletion notice, and it picks the row positions. Taps on the phone and real-name
 * buttons go through QueryPhone, which asks the service afresh and hands the answer to a small
 * callback, so their outcome follows the service's answer and not the flags read at build time.
 */
#include "accountsdk/account/account_center_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/account/bind_phone_view.h"
#include "accountsdk/account/change_pwd_views.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/font.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// A flag as text: a text as it is, a number in its decimal form, "" for none.
std::string Flag(const char* key) {
  const auto v = UserDefaults::Standard().Get(key);
  // A missing key and a stored null both give "", so callers can compare the result with plain
  // text and need no null check.
  if (!v || v->is_null()) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
  // The fraction is dropped, so a stored 1.0 reads "1" and matches the same comparisons as the
  // integer 1.
  if (v->is_number()) return std::to_string(static_cast<int64_t>(v->get<double>()));
  // A value of another kind comes back as its serialized text; a stored true gives "true", which
  // is not equal to "1".
  return v->dump();
}

// Tells a missing key from a stored empty text, which Flag returns as "" alike. The real-name
// button needs that difference.
bool Present(const char* key) {
  const auto v = UserDefaults::Standard().Get(key);
  return v && !v->is_null();
}

}  // namespace

// An opening parenthesis marks a number stored with its area. "(852)12345678" splits into 852 and
// 12345678 and gives "+852 12****78"; "13812345678" has none and is masked whole to "138****5678".
std::string AccountCenterView::MaskedPhone(const std::string& phone) {
  if (phone.find('(') == std::string::npos) return MobileUtil::GetMaskUserName(phone);
  const AreaAndPhone split = DataUtil::GetAreaAndPhone(phone);
  return "+" + split.area + " " + MobileUtil::GetMaskUserName(split.phone);
}

std::string AccountCenterView::AccountLine(const std::string& username) {
  return "当前账号：" + MaskedPhone(username);
}

// A missing flag reads "" and so counts as having a password. The flag is read on each call, by
// the tile's title in CreateViews and again by ChangePwdBtnClick.
bool AccountCenterView::HasPassword() {
  const std::string set = Flag(LoginFlags::kIsSetPwd);
  return set != "2" && set != "3";
}

// Makes one of the large picture-over-title tiles and adds it to the panel. The action is a member
// pointer, so one target handler serves the different tiles; the frame is left to the layout
// methods.
std::shared_ptr<Button> AccountCenterView::GetAccountButton(const std::string& title,
                                                            const std::string& image,
                                                            void (AccountCenterView::*action)(),
                                                            const char* element) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->SetImage(BundleImage(image), kControlStateNormal);
  // In the 65 by 77 frame that both layouts give a tile, these insets leave a 55 by 55 square for
  // the image, with the strip below it free for the title.
  button->SetImageEdgeInsets({0, 5, 22, 5});
  button->SetTitle(title, kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(12));
  button->SetTitleColor(Color::Black(), kControlStateNormal);
  button->TitleLabel()->SetTextAlignment(TextAlignment::Center);
  // A button puts its title to the right of its image by default. The negative left inset pulls it
  // back under the image, and the top inset of 50 pushes it down into the free strip.
  button->SetTitleEdgeInsets({50, -58, 0, -5});
  // The panel owns the button and the button owns its handler, so a strong pointer here would be a
  // cycle that keeps the panel alive. Calling shared_from_this also means that a shared_ptr must
  // already own the panel, so this cannot run from the constructor.
  std::weak_ptr<AccountCenterView> self =
      std::static_pointer_cast<AccountCenterView>(shared_from_this());
  button->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    // The lock holds the panel for the length of the call, which matters for an action such as
    // ChangeAccountBtnClick that pops the panel while its own method is still running. If the
    // panel is already gone, the tap does nothing.
    if (auto panel = self.lock()) ((*panel).*action)();
  });
  AddSubview(button);
  return button;
}

// Makes the outlined pill shared by the real-name and phone buttons. The radius of 13 is half the
// portrait height of 26, which rounds the ends fully. Title, colours and target are set by the
// caller, since they differ by state.
std::shared_ptr<Button> AccountCenterView::SmallButton(const char* element) {
  auto button = Button::Make();
  button->SetIdentifier(ElementId(element));
  button->TitleLabel()->SetFont(Font::System(13));
  button->GetLayer().borderWidth = 1;
  button->GetLayer().cornerRadius = 13;
  button->GetLayer().masksToBounds = true;
  button->SetClipsToBounds(true);
  AddSubview(button);
  return button;
}

// Creates the controls in a fixed order and gives none of them a frame. The notice label is the
// one control made conditionally; the layouts test its pointer before they touch it.
void AccountCenterView::CreateViews() {
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);
  if (BackButton()) BackButton()->SetImage(BundleImage("light_off_nor"), kControlStateNormal);

  logoImgView_ = std::make_shared<ImageView>();
  logoImgView_->SetIdentifier(ElementId("logo"));
  AddSubview(logoImgView_);

  const LoginBean record = SqlUtil::GetChnDataFromDb();
  accountLabel_ = std::make_shared<Label>();
  accountLabel_->SetIdentifier(ElementId("account"));
  accountLabel_->SetFont(Font::Named("Helvetica-Bold", 21));
  accountLabel_->SetTextAlignment(TextAlignment::Center);
  // A record without a username shows the prefix alone, because the mask is given an empty text.
  accountLabel_->SetText(AccountLine(record.username.value_or("")));
  AddSubview(accountLabel_);

  const Color accent = AccountPanels::Accent();
  const Color grey = SdkTheme::kGreyText;
  bindIdentityBtn_ = SmallButton("bindIdentity");
  // Absent counts as verified: only a stored value other than 1 asks for the verification.
  const bool verify = Present("realNameAuth") && Flag("realNameAuth") != "1";
  // One boolean drives title, enabled state and colours together. A stored 1 or "1" gives the
  // grey, disabled button; 2 or "0" gives the accented one that can be tapped.
  bindIdentityBtn_->SetTitle(verify ? "去实名认证" : "已实名认证", kControlStateNormal);
  bindIdentityBtn_->SetEnabled(verify);
  bindIdentityBtn_->SetTitleColor(verify ? accent : grey, kControlStateNormal);
  bindIdentityBtn_->GetLayer().borderColor = verify ? accent : grey;
  bindIdentityBtn_->AddTarget(kControlEventTouchUpInside,
                              [this](Control&) { BindIdentityBtnClick(); });

  bindPhoneBtn_ = SmallButton("bindPhone");
  bindPhoneBtn_->SetTitleColor(accent, kControlStateNormal);
  bindPhoneBtn_->GetLayer().borderColor = accent;
  // The flag chooses the title and nothing else. The tap asks the service for the binding state,
  // so an outdated flag cannot send the player down the wrong branch.
  bindPhoneBtn_->SetTitle(Flag(LoginFlags::kBind) == "1" ? "查看已绑手机号" : "去绑定手机号",
                          kControlStateNormal);
  bindPhoneBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { BindPhoneBtnClick(); });

  destroyTip_ = Flag(LoginFlags::kDestroyTip);
  // A missing notice and an empty one both leave destroyTipLabel_ null, and the layouts then use
  // the shorter arrangement.
  if (!destroyTip_.empty()) {
    destroyTipLabel_ = std::make_shared<Label>();
    destroyTipLabel_->SetIdentifier(ElementId("destroyTip"));
    destroyTipLabel_->SetFont(Font::System(14));
    destroyTipLabel_->SetTextAlignment(TextAlignment::Center);
    destroyTipLabel_->SetText(destroyTip_);
    AttributedString tip(destroyTip_);
    // The range runs from the found character to the end. In "账号将于7天后删除，剩余7天" it sits at index 10
    // of 14, so the last 4 characters turn red. Without it the notice keeps the label's own colour
    // throughout.
    if (auto from = tip.RangeOf("剩")) {
      TextAttributes red;
      red.color = SdkTheme::kWarningText;
      tip.AddAttributes({from->location, tip.Length() - from->location}, red);
    }
    destroyTipLabel_->SetAttributedText(tip);
    AddSubview(destroyTipLabel_);
  }

  helpButton_ =
      GetAccountButton("联系客服", "light_contact", &AccountCenterView::HelpButtonClick, "help");
  changePwdBtn_ = GetAccountButton(HasPassword() ? "修改密码" : "设置密码", "light_edit",
                                   &AccountCenterView::ChangePwdBtnClick, "changePwd");
  changeAccountBtn_ = GetAccountButton("切换账号", "light_change",
                                       &AccountCenterView::ChangeAccountBtnClick, "changeAccount");

  showPrivacyButton_ = AccountPanels::Link("Quorvel用户协议与隐私政策", accent, 13);
  showPrivacyButton_->SetIdentifier(ElementId("privacy"));
  showPrivacyButton_->AddTarget(kControlEventTouchUpInside,
                                [this](Control&) { PrivacyBtnClick(); });
  AddSubview(showPrivacyButton_);
  // This button is created last, and both layouts take its pointer being set as the sign that the
  // other controls exist. A control added after it would not be covered by that check.
  cancelAccountButton_ = AccountPanels::Link("申请删除账号", SdkTheme::kGreyText, 13);
  cancelAccountButton_->SetIdentifier(ElementId("cancelAccount"));
  cancelAccountButton_->AddTarget(kControlEventTouchUpInside,
                                  [this](Control&) { DeleteAccountBtnClick(); });
  AddSubview(cancelAccountButton_);
}

void AccountCenterView::InterfacePortraitUpsideDown() {
  // A layout call that comes before CreateViews would meet null controls, so it returns without
  // setting even the panel's frame.
  if (!cancelAccountButton_) return;
  const bool notice = destroyTipLabel_ != nullptr;
  // The notice makes the panel 20 taller, and the rows under it move down to make room: the small
  // buttons and the links by 20, the tiles by 25.
  SetFrame({0, 0, 350, notice ? 420.0 : 400.0});
  logoImgView_->SetImage(BundleImage("custom_gamebg_portrait"));
  logoImgView_->SetFrame({0, 0, 350, 153});
  if (BackButton()) {
    BackButton()->SetFrame({0, 0, 50, 50});
    // The logo's frame covers the same corner, so the back button is raised above it to stay
    // visible and tappable.
    BringSubviewToFront(BackButton());
  }
  accountLabel_->SetFrame({0, 153, 350, 50});
  if (notice) destroyTipLabel_->SetFrame({0, 198, 350, 40});
  const double small = notice ? 228 : 208;
  bindIdentityBtn_->SetFrame({73, small, 84, 26});
  bindPhoneBtn_->SetFrame({167, small, 110, 26});
  // Tiles are 77 high, so they end at 346 with the notice and at 321 without it, clear of the
  // links at 380 and 360.
  const double tiles = notice ? 269 : 244;
  helpButton_->SetFrame({52, tiles, 65, 77});
  changePwdBtn_->SetFrame({150, tiles, 65, 77});
  changeAccountBtn_->SetFrame({248, tiles, 65, 77});
  const double links = notice ? 380 : 360;
  // The policy's link is as wide as its title needs (it was cut short in 160).
  showPrivacyButton_->SetFrame({15, links, 200, 30});
  cancelAccountButton_->SetFrame({220, links, 110, 30});
  bindIdentityBtn_->GetLayer().cornerRadius = 13;
  bindPhoneBtn_->GetLayer().cornerRadius = 13;
}

// The logo takes the left 155 points and the other controls, the back button apart, are offset by
// x into the remaining 325. Unlike portrait, the panel keeps its size when there is a notice, so
// the rows are moved closer together.
void AccountCenterView::InterfacePortraitLandscape() {
  if (!cancelAccountButton_) return;
  const bool notice = destroyTipLabel_ != nullptr;
  SetFrame({0, 0, 480, 260});
  logoImgView_->SetImage(BundleImage("custom_gamebg_landscape"));
  logoImgView_->SetFrame({0, 0, 155, 260});
  if (BackButton()) {
    BackButton()->SetFrame({0, 0, 50, 50});
    BringSubviewToFront(BackButton());
  }
  constexpr double x = 155;
  accountLabel_->SetFrame({x, 20, 325, 40});
  if (notice) destroyTipLabel_->SetFrame({x, 60, 325, 20});
  const double small = notice ? 93 : 70;
  bindIdentityBtn_->SetFrame({x + 62, small, 80, 25});
  bindPhoneBtn_->SetFrame({x + 152, small, 110, 25});
  // With the notice the small buttons end at 118 and the tiles run from 123 to 200, which still
  // clears the links at 215. A taller row here would need a taller panel.
  const double tiles = notice ? 123 : 110;
  helpButton_->SetFrame({x + 38, tiles, 65, 77});
  changePwdBtn_->SetFrame({x + 130, tiles, 65, 77});
  changeAccountBtn_->SetFrame({x + 222, tiles, 65, 77});
  showPrivacyButton_->SetFrame({x + 5, 215, 200, 30});
  cancelAccountButton_->SetFrame({x + 205, 215, 110, 30});
  bindIdentityBtn_->GetLayer().cornerRadius = 13;
  bindPhoneBtn_->GetLayer().cornerRadius = 13;
}

void AccountCenterView::HelpButtonClick() { QuorvelSDK::GetInstance().Helper(""); }

void AccountCenterView::ChangePwdBtnClick() {
  auto& stack = ViewManage::ShareInstance();
  // One predicate for the tile's title and its panel.
  if (!HasPassword()) {
    // The reported event type follows the branch: 2 when a password is being set, 1 when an
    // existing one is being changed. The new panel is pushed over the centre, which stays below it
    // in the stack.
    QVThinkingDataManage::ShareInstance().PasscodeWithEventType(2, "");
    auto panel = QVBaseView::Create<SetPwdView>();
    panel->SetDelegateCallback(QuorvelSDK::GetInstance().Delegate());
    stack.PushView(panel);
    return;
  }
  QVThinkingDataManage::ShareInstance().PasscodeWithEventType(1, "");
  stack.PushView(QVBaseView::Create<ChangePwdGetKeyView>());
}

// The pop has to come first: it removes whatever is on top, so a panel pushed by one of the later
// calls would be taken away in place of this one.
void AccountCenterView::ChangeAccountBtnClick() {
  ViewManage::ShareInstance().PopView();
  QuorvelSDK::GetInstance().LogoutNoTip();
  JYManage::ShareInstance().PreLogin();
}

// Shared by the two small buttons. Since deliver is a plain function pointer, callbacks cannot
// capture; they get the panel as an argument, so none of them can hold on to it by mistake.
void AccountCenterView::QueryPhone(void (*deliver)(AccountCenterView&, const PhoneBean&)) {
  // The record is read again at the tap, so the query names the account stored now and not the one
  // shown when the panel was built.
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  PhoneBean query;
  query.sid = record.userid;
  query.username = record.username;
  // The query is copied into the work closure because that runs off the main thread, after this
  // method may have returned. The static_cast below relies on the queue handing back the view it
  // was given here.
  LoginActionQueue::Run<PhoneBean>(
      shared_from_this(), [query] { return BindPhoneService().GetPhoneBind(query); },
      [deliver](View& view, PhoneBean answer) {
        deliver(static_cast<AccountCenterView&>(view), answer);
      });
}

// The answer decides: a bound number is shown masked in a toast and the centre stays on top, while
// an unbound account goes on to the binding panel.
void AccountCenterView::BindPhoneBtnClick() {
  QueryPhone([](AccountCenterView&, const PhoneBean& answer) {
    switch (BindPhoneService::StateOf(answer)) {
      case BindPhoneService::State::kLimited:
        return;  // the service has said why
      case BindPhoneService::State::kBound:
        SdkNotice::Toast("已绑手机号:" + MaskedPhone(answer.phone.value_or("")), 2);
        return;
      case BindPhoneService::State::kNotBound:
        ViewManage::ShareInstance().PushView(QVBaseView::Create<BindPhoneView>());
        return;
    }
  });
}

void AccountCenterView::BindIdentityBtnClick() {
  QueryPhone([](AccountCenterView& self, const PhoneBean& answer) {
    // The panel factory takes a base-class pointer that shares ownership, so the reference is
    // turned back into one.
    auto panel = std::static_pointer_cast<QVBaseView>(self.shared_from_this());
    switch (BindPhoneService::StateOf(answer)) {
      case BindPhoneService::State::kLimited:
        return;
      case BindPhoneService::State::kBound: {
        const std::string phone = answer.phone.value_or("");
        // The title gets the masked form with its area, the last argument the bare number. For
        // "(852)12345678" these are "+852 12****78" and "12345678".
        const std::string number =
            phone.find('(') == std::string::npos ? phone : DataUtil::GetAreaAndPhone(phone).phone;
        PanelFactory::Current().OpenAccountRealNameView(
            panel, true, "实名认证账号：" + MaskedPhone(phone), number);
        return;
      }
      case BindPhoneService::State::kNotBound:
        // With no phone bound the flag is false and the number empty, so the title carries no
        // account either.
        PanelFactory::Current().OpenAccountRealNameView(panel, false, "实名认证", "");
        return;
    }
  });
}

void AccountCenterView::PrivacyBtnClick() {
  ViewManage::ShareInstance().PushView(QVBaseView::Create<HelpView>(1));
}

void AccountCenterView::DeleteAccountBtnClick() {
  // The two parts are joined as they stand, with no slash added between them.
  Application::Shared().OpenUrl(SdkEndpoints::Get(SdkEndpoints::kMemberUrl) + kDeletionPath);
}

}  // namespace accountsdk
