/*
 * Asks the player to confirm before a new guest account is registered, then carries that account
 * through to the account centre. Confirming leads from SureBtnClick to RegisterInResult, which on
 * success replaces the device's quick account, informs the game and starts a check login; its
 * reply ends in FastAccoutEnter, which rebuilds the view stack. Each step needs the one before it,
 * and local accounts are touched only after the server has accepted. The two Interface methods
 * work out widths for their orientation and share Place for the layout rules.
 */
#include "accountsdk/login/f_create_account_tips_view.h"

#include <cmath>
#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/quickly_register_service.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::string TipsL(const char* key) { return QVConnectAccount::Localized(key); }

bool TipsIsPad() { return Device::Idiom() == "pad"; }

// A missing entry and one that is not a string both come back empty, so callers need just one
// test.
std::string KeyText(const char* key) {
  const auto v = KeychainUtil::Load(key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Gives 0 for a missing or non-integer entry, a kind that IconOf maps to its default picture.
int64_t KeyNumber(const char* key) {
  const auto v = KeychainUtil::Load(key);
  return v && v->is_number_integer() ? v->get<int64_t>() : 0;
}

// Kinds are the same account bits as in the binding panel. The default serves 8 as well as 0 or an
// unknown kind.
std::string IconOf(int64_t kind) {
  switch (kind) {
    case 4:
      return "facebook";
    case 16:
      return "twitter";
    case 4096:
      return "apple";
    default:
      return "gamecenter";
  }
}

}  // namespace

// Works only once a shared_ptr owns the sheet; GetButton relies on it while CreateViews runs.
std::weak_ptr<FCreateAccountTipsView> FCreateAccountTipsView::Weak() {
  return std::static_pointer_cast<FCreateAccountTipsView>(shared_from_this());
}

std::shared_ptr<Label> FCreateAccountTipsView::GetLabel(const std::string& text) {
  auto label = std::make_shared<Label>();
  label->SetBackgroundColor(Color::Clear());
  label->SetText(text);
  label->SetTextColor(Color::FromRgb255(81, 81, 81, 0.8));
  label->SetFont(Font::System(14));
  label->SetNumberOfLines(2);
  label->SetTextAlignment(TextAlignment::Center);
  return label;
}

std::shared_ptr<Button> FCreateAccountTipsView::GetButton(
    const std::string& title, void (FCreateAccountTipsView::*action)()) {
  auto button = std::make_shared<Button>();
  button->SetBackgroundColor(SdkTheme::kOverseasBlue);
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(16));
  button->GetLayer().cornerRadius = 6;
  button->GetLayer().masksToBounds = true;
  std::weak_ptr<FCreateAccountTipsView> self = Weak();
  // The sheet owns the button, so the handler holds the sheet weakly; a strong reference would
  // keep both alive for good.
  button->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    if (auto sheet = self.lock()) ((*sheet).*action)();
  });
  return button;
}

void FCreateAccountTipsView::CreateViews() {
  std::string name = KeyText(QuicklyLoginService::kThirdNameKey);
  int64_t kind = KeyNumber(QuicklyLoginService::kThirdTypeKey);
  // Name and kind are replaced together, so the icon belongs to the same entry as the name. The
  // temporary pair is used only if the first name is empty.
  if (name.empty()) {
    name = KeyText(QuicklyLoginService::kThirdNameTempKey);
    kind = KeyNumber(QuicklyLoginService::kThirdTypeTempKey);
  }
  TitleLable()->SetText(TipsL("QVSDKTips"));
  TitleLable()->SetFont(Font::BoldSystem(20));

  accountImageView_ = std::make_shared<ImageView>(BundleImage(IconOf(kind)));
  accountImageView_->SetIdentifier(ElementId("accountImageView"));
  accountNameLabel_ = std::make_shared<Label>();
  accountNameLabel_->SetText("Hi, " + name);
  accountNameLabel_->SetTextColor(Color::FromRgb255(68, 133, 211));
  accountNameLabel_->SetFont(Font::System(18));
  userIdLabel_ = std::make_shared<Label>();
  userIdLabel_->SetText("ID: " + SqlUtil::GetForeignDataFromDb().userid.value_or(""));
  userIdLabel_->SetTextColor(Color::FromRgb255(81, 81, 81, 0.8));
  userIdLabel_->SetFont(Font::System(15));
  underLineView_ = std::make_shared<View>();
  underLineView_->SetBackgroundColor(Color::White(0.83));

  tipsLabel_ = GetLabel(TipsL("QVCreateTipsViewMessage"));
  tipsLabel_->SetIdentifier(ElementId("tipsLabel"));
  // English chosen explicitly reads better left-aligned.
  if (LanguageManage::ShareInstance().GetLanguage() == 3) {
    tipsLabel_->SetTextAlignment(TextAlignment::Left);
  }
  cancelBtn_ = GetButton(TipsL("QVSDKCancel"), &FCreateAccountTipsView::CancelBtnClick);
  cancelBtn_->SetIdentifier(ElementId("cancelBtn"));
  sureBtn_ = GetButton(TipsL("QVOK"), &FCreateAccountTipsView::SureBtnClick);
  sureBtn_->SetIdentifier(ElementId("sureBtn"));
  for (const std::shared_ptr<View>& v :
       std::vector<std::shared_ptr<View>>{accountImageView_, accountNameLabel_, userIdLabel_,
                                          underLineView_, tipsLabel_, cancelBtn_, sureBtn_}) {
    BaseLayout()->AddSubview(v);
  }
  // The account block starts hidden, yet Place lays it out all the same, so it can be shown later
  // without a new layout pass.
  HiddenUserInfo(true);
}

// The four views form one block and change together; hiding only some would leave a stray line or
// icon.
void FCreateAccountTipsView::HiddenUserInfo(bool hidden) {
  accountImageView_->SetHidden(hidden);
  accountNameLabel_->SetHidden(hidden);
  userIdLabel_->SetHidden(hidden);
  underLineView_->SetHidden(hidden);
}

// `f` is the panel's width, `s` the left strip (0 in portrait), `bw` a button's width and `g` the
// space before, between and after the buttons. CreateViews must have run, because the rules refer
// to its views. Rules chain: the buttons hang from the tips label and the second button from the
// first, so moving one moves those after it.
void FCreateAccountTipsView::Place(double f, double s, double bw, double buttonHeight, double g,
                                   bool landscape) {
  bw_ = bw;
  gap_ = g;
  RelativeLayout::Rule tips = SizedRule({}, Dimension::Fixed(50));
  tips.top = Anchor{TitleLable(), Edge::Bottom, landscape ? 30.0 : 10.0};
  tips.left = Anchor{nullptr, Edge::Left, landscape ? s + 30 : g - 10};
  tips.right = Anchor{nullptr, Edge::Right, landscape ? 30.0 : g - 10};
  SetLayoutRule(tipsLabel_, tips);
  RelativeLayout::Rule cancel = SizedRule(Dimension::Fixed(bw), Dimension::Fixed(buttonHeight));
  cancel.top = Anchor{tipsLabel_.get(), Edge::Bottom, landscape ? 50.0 : 30.0};
  cancel.left = Anchor{nullptr, Edge::Left, s + g};
  SetLayoutRule(cancelBtn_, cancel);
  RelativeLayout::Rule sure = SizedRule(Dimension::Fixed(bw), Dimension::Fixed(buttonHeight));
  sure.top = Anchor{tipsLabel_.get(), Edge::Bottom, landscape ? 50.0 : 30.0};
  // Placed from the cancel button's right edge, so only that button needs the strip's offset.
  sure.left = Anchor{cancelBtn_.get(), Edge::Right, g};
  SetLayoutRule(sureBtn_, sure);
  if (landscape) {
    // The buttons sized their titles to the smaller font: lay them out again for this one.
    for (const auto& button : {cancelBtn_, sureBtn_}) {
      button->TitleLabel()->SetFont(Font::System(20));
      button->SetNeedsLayout();
      button->LayoutIfNeeded();
    }
  }
  // The hidden account block.
  const double b = landscape ? ScreenHeight() / 375 * 45 : ScreenHeight() / 2.5 / 375 * 45;
  const auto fi = static_cast<int64_t>(f);
  const double iconLeft = landscape ? (f - 5.0 * static_cast<double>(fi / 12)) / 6
                                    : (f - 5.0 * static_cast<double>(fi / 8)) / 6;
  RelativeLayout::Rule icon = SizedRule(Dimension::Fixed(b), Dimension::Fixed(b));
  icon.top = Anchor{TitleLable(), Edge::Bottom, 10};
  icon.left = Anchor{nullptr, Edge::Left, iconLeft};
  SetLayoutRule(accountImageView_, icon);
  RelativeLayout::Rule name =
      SizedRule(Dimension::Fixed(static_cast<double>(fi / 2)), Dimension::Fixed(b / 2));
  name.top = Anchor{TitleLable(), Edge::Bottom, 10};
  name.left = Anchor{accountImageView_.get(), Edge::Right, 10};
  SetLayoutRule(accountNameLabel_, name);
  RelativeLayout::Rule id =
      SizedRule(Dimension::Fixed(static_cast<double>(fi / 2)), Dimension::Fixed(b / 2));
  id.top = Anchor{accountNameLabel_.get(), Edge::Bottom, 0};
  id.left = Anchor{accountImageView_.get(), Edge::Right, 10};
  SetLayoutRule(userIdLabel_, id);
  RelativeLayout::Rule line =
      SizedRule(Dimension::Fixed(static_cast<double>(fi / 2)), Dimension::Fixed(0.5));
  line.top = Anchor{accountNameLabel_.get(), Edge::Bottom, 0};
  line.left = Anchor{accountImageView_.get(), Edge::Right, 10};
  SetLayoutRule(underLineView_, line);
}

void FCreateAccountTipsView::InterfacePortraitUpsideDown() {
  const double W = ScreenWidth();
  const double f = TipsIsPad() ? std::trunc(W * 0.5) : std::trunc(W - 40);
  SetFrame({0, 0, f, 350});
  SetBackgroundColor(Color::WhiteColor());
  // The views may not exist yet; the frame and colour are set regardless, and the rest waits for a
  // later layout.
  if (!tipsLabel_) return;
  const auto fi = static_cast<int64_t>(f);
  // For a 375-point phone, f is 335 and bw is 245 / 2 = 122 by integer division. The gap is then
  // (335 - 244) / 3, about 30.3, which takes up the lost half point.
  const double bw = static_cast<double>((fi - 90) / 2);
  Place(f, 0, bw, 40, (f - 2 * bw) / 3, false);
}

void FCreateAccountTipsView::InterfacePortraitLandscape() {
  const double W = ScreenWidth();
  const double f = std::trunc(TipsIsPad() ? W * 0.5 : W * 0.75);
  SetFrame({0, 0, f, 260});
  SetBackgroundColor(Color::Clear());
  if (!tipsLabel_) return;
  const auto fi = static_cast<int64_t>(f);
  // Three tenths of the width in whole points: 609 gives 182. The title, the tips and the buttons
  // are offset by this strip.
  const double s = static_cast<double>((3 * fi) / 10);
  Closebutton()->SetImage(BundleImage("close_landscap"), kControlStateNormal);
  RelativeLayout::Rule close = SizedRule(Dimension::Fixed(18), Dimension::Fixed(18));
  close.top = Anchor{nullptr, Edge::Top, 15};
  close.right = Anchor{nullptr, Edge::Right, 20};
  SetLayoutRule(Shared(Closebutton()), close);
  LayoutLandscapeStrip(s);
  RelativeLayout::Rule title = SizedRule({}, Dimension::Fixed(25));
  title.top = Anchor{nullptr, Edge::Top, 20};
  title.left = Anchor{nullptr, Edge::Left, s + 20};
  title.right = Anchor{nullptr, Edge::Right, 20};
  SetLayoutRule(Shared(TitleLable()), title);
  // With f at 609, bw is 152 and the height 38. The gap is (609 - 182 - 304) / 3 = 41, so the
  // buttons start at 223 and 416 and leave 41 free on the right.
  const double bw = static_cast<double>(fi / 4);
  Place(f, s, bw, bw * 0.25, (f - s - 2 * bw) / 3, true);
}

// Pops this sheet alone, so the view below it returns; the sheet's own controller takes precedence
// over the shared stack.
void FCreateAccountTipsView::CancelBtnClick() {
  if (ViewManageController()) {
    ViewManageController()->PopView();
  } else {
    ViewManage::ShareInstance().PopView();
  }
}

void FCreateAccountTipsView::SureBtnClick() {
  // The device's quick accounts stay until the new account exists: a refused registration
  // must not cost the player the account they have.
  std::weak_ptr<FCreateAccountTipsView> self = Weak();
  QuicklyRegisterService::RegisterAccount(RegisterBean::ForGuest(),
                                          [self](const QVUserInfoModel& r) {
                                            if (auto sheet = self.lock())
                                              sheet->RegisterInResult(r);
                                          });
}

void FCreateAccountTipsView::RegisterInResult(const QVUserInfoModel& reply) {
  // Anything but "1" counts as a refusal, a missing status included, since an empty optional
  // differs from every string; the message then uses "0". Returning here leaves the stored
  // accounts untouched and the sheet open for another try.
  if (reply.status != "1") {
    SdkNotice::Toast(TipsL("QVLoginRegisterAccount") + ":" +
                         QVConnectAccount::RefusedMessage(reply.status.value_or("0")),
                     1.5);
    return;
  }
  // Must stay below the status check, as it drops the remembered outside account.
  QuicklyLoginService::ForgetThirdAccount();
  // The new account is the device's quick account now.
  LoginBean stored = SqlUtil::GetForeignDataFromDb();
  // The old quick record goes first, even if no username is stored to replace it, so it cannot
  // linger beside the new account.
  KeychainUtil::Delete(SqlUtil::kForinFastUserInfo);
  if (stored.username && !stored.username->empty()) SqlUtil::SaveForeignFastUserData(stored);
  // The game hears of the account it is signed in with.
  QuorvelSDK::GetInstance().LoginCallBack(reply.MjJSONString());
  // Without a stored username there is nothing to check in with, so the flow ends once the game
  // has been told.
  if (!stored.username || stored.username->empty()) return;
  std::weak_ptr<FCreateAccountTipsView> self = Weak();
  const std::string name = reply.username.value_or("");
  QuicklyLoginService::MobileCheckLogin(stored, [self, name](const QVUserInfoModel&) {
    if (auto sheet = self.lock()) sheet->FastAccoutEnter(name);
  });
}

// Shown on the game's current view controller rather than on this sheet, which is about to be
// popped. Without a controller or view the greeting is skipped and entry continues.
void FCreateAccountTipsView::WelcomBackView(const std::string& name) {
  auto* top = GameViewUtil::ActivityViewController();
  if (!top || !top->GetView()) return;
  top->GetView()->SetAutoresizesSubviews(true);
  QVWelcomeView::ShowOverseaWelcomeView(name, top->GetView()->shared_from_this());
}

void FCreateAccountTipsView::FastAccoutEnter(const std::string&) {
  std::weak_ptr<FCreateAccountTipsView> self = Weak();
  // The stack is changed on the main queue. Locking the sheet into a local pointer keeps it alive
  // through the block, although PopAllViews drops it from the stack.
  DispatchQueue::Main().Async([self] {
    auto sheet = self.lock();
    if (!sheet) return;
    // The name comes from the stored record; a missing one becomes an empty string.
    sheet->WelcomBackView(SqlUtil::GetForeignDataFromDb().username.value_or(""));
    auto& stack = ViewManage::ShareInstance();
    // Order matters: clear the stack, push the account centre, then push the consent view so that
    // it lies on top. A factory that returns null just leaves its view out.
    stack.PopAllViews();
    if (auto centre = PanelFactory::Current().MakeFAccountCenterView()) stack.PushView(centre);
    if (GDPRManage::NeedShowPrivacyProtocolView()) {
      if (auto consent = PanelFactory::Current().MakeOverseasConsentView("2", 0)) {
        stack.PushView(consent);
      }
    }
  });
}

}  // namespace accountsdk
