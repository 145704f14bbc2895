/*
 * Turns a tap on an account column into a link or a switch, depending on the mode in bindType_.
 * SetBindType sets that mode and copies it to QVConnectAccount, where it outlives the call; in a
 * mode other than 1 or 2, ConnectThirdType connects nothing. A tap passes one bit to
 * ConnectThirdType: bind mode tests it against the stored mask and connects, while switch mode
 * goes through SwitchAccount first. Results return through callbacks that hold the panel weakly
 * and touch views on the main queue. The two Interface methods compute sizes and leave the columns
 * to PlaceColumns.
 */
#include "accountsdk/login/f_bind_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/third_account_login_sdk.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/vendors/apple_id_sign_in.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

auto Log() { return base::GetLogger("FBindView"); }

std::string L(const char* key) { return QVConnectAccount::Localized(key); }

bool IsPad() { return Device::Idiom() == "pad"; }

bool AppleSystem() { return Device::SystemVersionAtLeast(13); }

std::shared_ptr<ImageView> Icon(const std::string& name, const std::string& id) {
  auto icon = std::make_shared<ImageView>(QVBaseView::BundleImage(name));
  icon->SetIdentifier(id);
  icon->SetFrame({0, 0, 48, 48});
  return icon;
}

std::shared_ptr<ImageView> LockMark(int64_t tag, Rect frame) {
  auto mark = std::make_shared<ImageView>(QVBaseView::BundleImage("lock"));
  mark->SetTag(tag);
  mark->SetFrame(frame);
  mark->SetHidden(true);
  return mark;
}

}  // namespace

// Covers a panel that goes away without its back button, for example when all views are popped;
// otherwise the shared mode would still claim an open panel.
FBindView::~FBindView() { QVConnectAccount::SetBindViewType(0); }

uint32_t FBindView::SharedType() { return QVConnectAccount::BindViewType(); }

// Needs the panel to be owned by a shared_ptr already, as shared_from_this throws otherwise.
// CreateViews calls this, so it cannot run from the constructor.
std::weak_ptr<FBindView> FBindView::Weak() {
  return std::static_pointer_cast<FBindView>(shared_from_this());
}

// Reads the store on each call and caches nothing, so a link saved a moment ago counts at once.
// The mask adds one bit per account: 4 Facebook, 8 Game Center, 16 Twitter, 4096 Apple; 12
// therefore means Facebook and Game Center.
uint32_t FBindView::CurrentLoginType() {
  return static_cast<uint32_t>(
      ChangeBindTool::IntegerValue(SqlUtil::GetForeignDataFromDb().Bind()));
}

std::shared_ptr<Button> FBindView::BindBtnWithTitle(const std::string& title,
                                                    std::function<void()> action, int64_t imgTag,
                                                    const std::string& icon) {
  auto button = std::make_shared<Button>();
  button->SetIdentifier(ElementId(title));
  button->SetBackgroundColor(Color::Clear());
  button->SetTitle(title, kControlStateNormal);
  button->SetTitleColor(SdkTheme::kGreyText, kControlStateNormal);
  button->TitleLabel()->SetFont(Font::System(12));
  button->AddTarget(kControlEventTouchUpInside, [action](Control&) { action(); });
  // The title sits under the icon.
  button->SetTitleEdgeInsets({60, 0, 0, 0});
  // The icon gets no tag while the lock mark does; PlaceColumns tells the two apart by that.
  button->AddSubview(Icon(icon, ElementId(title + "Icon")));
  button->AddSubview(LockMark(imgTag, {0, 0, 17, 21.5}));
  return button;
}

void FBindView::CreateViews() {
  TitleLable()->SetText(L("QVSDKLoginChangeNewAccount"));
  if (BackButton()) BackButton()->SetHidden(false);
  QvBackButton()->SetHidden(false);
  labelMessage_ = std::make_shared<Label>();
  labelMessage_->SetIdentifier(ElementId("labelMessage"));
  labelMessage_->SetFont(Font::System(13));
  labelMessage_->SetTextAlignment(TextAlignment::Center);
  labelMessage_->SetTextColor(Color::FromRgb255(81, 81, 81, 0.8));
  labelMessage_->SetNumberOfLines(0);
  labelMessage_->SetText(L("QVBindViewSwitchLogin"));
  BaseLayout()->AddSubview(labelMessage_);

  std::weak_ptr<FBindView> self = Weak();
  // Wraps a click method so that the button holds only a weak reference. A strong one would form a
  // cycle, panel to button to handler to panel, and the panel would not be destroyed.
  auto call = [self](void (FBindView::*fn)()) {
    return [self, fn] {
      if (auto panel = self.lock()) ((*panel).*fn)();
    };
  };
  btnGC_ = BindBtnWithTitle("Gamecenter", call(&FBindView::GCClick), kGameCenterMarkTag,
                            "gamecenter_small");
  btnFB_ =
      BindBtnWithTitle("Facebook", call(&FBindView::FBClick), kFacebookMarkTag, "facebook_small");
  btnTW_ = BindBtnWithTitle("Twitter", call(&FBindView::TWClick), kTwitterMarkTag, "twitter_small");
  frameLayout_ = std::make_shared<View>();
  frameLayout_->SetIdentifier(ElementId("frameLayout"));
  if (AppleSystem()) {
    appleView_ = std::make_shared<View>();
    appleView_->SetIdentifier(ElementId("appleView"));
    appleView_->SetBackgroundColor(Color::Clear());
    btnApple_ = std::make_shared<Button>();
    btnApple_->SetIdentifier(ElementId("btnApple"));
    btnApple_->SetBackgroundColor(Color::Black());
    btnApple_->SetImage(BundleImage("apple"), kControlStateNormal);
    btnApple_->SetFrame({0, 0, 48, 48});
    btnApple_->GetLayer().cornerRadius = 24;
    btnApple_->AddTarget(kControlEventTouchUpInside,
                         [f = call(&FBindView::AppleClick)](Control&) { f(); });
    appleView_->AddSubview(btnApple_);
    // This mark keeps the frame given here, because PlaceColumns skips kAppleMarkTag when it moves
    // the marks.
    appleView_->AddSubview(LockMark(kAppleMarkTag, {49, 38, 17, 21.5}));
    // The recognizer covers the whole column, so a tap beside the round button starts the same
    // sign-in.
    appleView_->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
        GestureRecognizer::Kind::Tap,
        [f = call(&FBindView::AppleClick)](GestureRecognizer&) { f(); }));
    // The handler captures nothing and only logs, so it does not depend on the panel's lifetime.
    revocation_ = NotificationCenter::Default().AddObserver(
        platform::vendors::AppleIdSignIn::kCredentialRevoked, nullptr,
        [](const Notification& n) { Log()->info("state CHANGE -  {}", n.userInfo.dump()); });
    frameLayout_->AddSubview(appleView_);
  } else {
    btnAppleLowSystem_ =
        BindBtnWithTitle("Apple", call(&FBindView::LowAppleClick), kLowAppleMarkTag, "appleIcon");
    frameLayout_->AddSubview(btnAppleLowSystem_);
  }
  frameLayout_->AddSubview(btnGC_);
  frameLayout_->AddSubview(btnFB_);
  frameLayout_->AddSubview(btnTW_);
  BaseLayout()->AddSubview(frameLayout_);
}

// CreateViews must have run, as modes 1 and 2 write to labelMessage_ unchecked. It may be called
// again on an open panel: the guest warning moves it from 2 to 1 this way.
void FBindView::SetBindType(uint32_t type) {
  bindType_ = type;
  QVConnectAccount::SetBindViewType(type);
  if (type == 1) {
    TitleLable()->SetText(L("QVAccountCenterBind"));
    labelMessage_->SetText(L("QVBindViewBindMessage"));
    RelaodImage();
  } else if (type == 2) {
    TitleLable()->SetText(L("QVSDKLoginChangeNewAccount"));
    labelMessage_->SetText(L("QVBindViewChangeAccount"));
  }
}

// CreateViews shows both back buttons, so a request to hide them holds only when made after it.
void FBindView::SetIsHideBackBtn(bool hide) {
  isHideBackBtn_ = hide;
  if (hide) {
    QvBackButton()->SetHidden(true);
    if (BackButton()) BackButton()->SetHidden(true);
  }
}

void FBindView::AppleClick() {
  if (!AppleSystem()) return;
  ConnectThirdType(4096);
}

// Starts no sign-in: Apple's own needs system version 13, and this button is built only below
// that.
void FBindView::LowAppleClick() { SdkNotice::Toast(L("QVSDKAppleLoginTips"), 1); }

// Expects a single account bit. With the stored mask at 12, type 8 gives 12 & 8 = 8 and is refused
// with a notice, while type 16 gives 0 and goes on to connect.
void FBindView::ConnectThirdType(uint32_t type) {
  Log()->info("connectThirdType {}", type);
  std::weak_ptr<FBindView> self = Weak();
  if (bindType_ == 1) {
    if ((type & CurrentLoginType()) != 0) {
      // GameCenter is the fallback name; among the types the panel's own buttons send, only 8
      // reaches it.
      const char* name = type == 4096 ? "Apple"
                         : type == 16 ? "Twitter"
                         : type == 4  ? "Facebook"
                                      : "GameCenter";
      SdkNotice::Toast(QVConnectAccount::Fill(L("QVBindHasBindThird"), name), 1.5);
      return;
    }
    if (type == 4096) QVAppleLoginUtil::GetIntance().AuthorizationAppleID();
    FQuorvelSDK::ShareInstance().DisConnect(4);
    QVConnectAccount::ShareInstance().Connect(
        type, 1,
        [self] {
          if (auto panel = self.lock()) panel->RelaodImage();
        },
        [] { Log()->info("fail"); });
    return;
  }
  if (bindType_ != 2) return;
  FQuorvelSDK::ShareInstance().DisConnect(4);
  // Copied now because the continuation may run much later, from an alert button, and must not
  // depend on the panel's field or on the panel being alive.
  const uint32_t bindType = bindType_;
  SwitchAccount([self, type, bindType] {
    // Asked for inside the continuation, so a guest who backs out of the warnings is not shown
    // Apple's sign-in.
    if (type == 4096) QVAppleLoginUtil::GetIntance().AuthorizationAppleID();
    QVConnectAccount::ShareInstance().Connect(
        type, bindType,
        [self] {
          // Popping views belongs on the main queue. The panel is locked again inside the block,
          // as it may have gone between the callback and its turn in the queue.
          DispatchQueue::Main().Async([self] {
            if (auto panel = self.lock()) panel->SwitchSucess();
          });
        },
        [] { Log()->info("fail"); });
  });
}

void FBindView::SwitchAccount(std::function<void()> next) {
  const LoginBean stored = SqlUtil::GetForeignDataFromDb();
  // A guest here is a stored record with a username and an empty mask. Mask 0 with "acct1" is
  // warned; mask 16 with "acct1", or mask 0 with a null or empty name, runs `next` straight away.
  if (CurrentLoginType() != 0 || !stored.username || stored.username->empty()) {
    next();
    return;
  }
  // A guest account would be left behind: warn twice.
  std::weak_ptr<FBindView> self = Weak();
  std::vector<QVAlerActionContent> actions;
  // Choosing to bind drops `next`: the panel only changes mode, and the player has to tap an
  // account again to link it.
  actions.push_back({L("QVSDKBind"), [self](const std::string&) {
                       if (auto panel = self.lock()) panel->SetBindType(1);
                     }});
  actions.push_back({L("QVSDKSwitch"), [self, next](const std::string&) {
                       if (auto panel = self.lock()) panel->TwoSureSwitchAccount(next);
                     }});
  QVAlertView::ShareInstance().SetIsShowBackBtn(true);
  QVAlertView::ShareInstance().ShowAlertTitle(L("QVSDKTips"), L("QVBindViewGuestTips"),
                                              std::move(actions), true);
}

void FBindView::TwoSureSwitchAccount(std::function<void()> next) {
  std::vector<QVAlerActionContent> actions;
  actions.push_back({L("QVSDKCancel"), nullptr});
  // `next` runs from this button alone; Cancel carries no action, so the pending switch is simply
  // released.
  actions.push_back({L("QVOK"), [next](const std::string&) { next(); }});
  QVAlertView::ShareInstance().ShowAlertTitle(L("QVSDKTips"), L("QVBindViewNoFindData"),
                                              std::move(actions), true);
}

void FBindView::SwitchSucess() {
  if (ViewManageController()) {
    ViewManageController()->PopAllViews();
  } else {
    ViewManage::ShareInstance().PopAllViews();
  }
}

// Only uncovers marks and hides none, so it can be repeated after each link. The mask is read
// inside the queued block and thus reflects the store at that time.
void FBindView::RelaodImage() {
  std::weak_ptr<FBindView> self = Weak();
  DispatchQueue::Main().Async([self] {
    auto panel = self.lock();
    if (!panel) return;
    const uint32_t m = CurrentLoginType();
    // A null column is normal: just one of the two Apple columns is built, depending on the system
    // version, and the caller passes both.
    auto show = [](View* in, int64_t tag) {
      if (!in) return;
      if (View* mark = in->ViewWithTag(tag)) mark->SetHidden(false);
    };
    // Independent tests, since several bits may be set: 28 = 16 + 8 + 4 shows three marks.
    if (m & 16) show(panel->btnTW_.get(), kTwitterMarkTag);
    if (m & 4) show(panel->btnFB_.get(), kFacebookMarkTag);
    if (m & 8) show(panel->btnGC_.get(), kGameCenterMarkTag);
    if (m & 4096) {
      show(panel->appleView_.get(), kAppleMarkTag);
      show(panel->btnAppleLowSystem_.get(), kLowAppleMarkTag);
    }
  });
}

// Clears the shared mode before the base class acts, because the destructor may come later if
// someone still holds the panel.
void FBindView::BackButtonClick() {
  QVConnectAccount::SetBindViewType(0);
  QVBaseView::BackButtonClick();
}

// Column i starts at x0 + i * (m + gap). With x0 10, m 71 and gap 10 the columns start at 10, 91,
// 172 and 253, and the last ends at 324.
void FBindView::PlaceColumns(double x0, double m, double height, double gap, double rowHeight) {
  btnwidth_ = static_cast<int32_t>(m);
  btnheight_ = static_cast<int32_t>(height);
  View* apple = appleView_ ? appleView_.get() : static_cast<View*>(btnAppleLowSystem_.get());
  View* columns[] = {apple, btnGC_.get(), btnFB_.get(), btnTW_.get()};
  // The columns stand in the middle of their row: at its top their icons lay over the message
  // line, which in landscape ends below the row's top.
  const double top = std::max(0.0, (rowHeight - height) / 2);
  for (int i = 0; i < 4; ++i) {
    View* c = columns[i];
    if (!c) continue;
    c->SetFrame({x0 + i * (m + gap), top, m, height});
    // Null for the newer Apple column, a plain View; none of its children are then skipped as a
    // button's own title or image.
    auto* button = dynamic_cast<Button*>(c);
    // The icon centred above the title, the lock mark beside it; the button lays out its own
    // title (under the icon, by its inset) and image.
    for (const auto& child : c->Subviews()) {
      if (button != nullptr &&
          (child.get() == button->TitleLabel() || child.get() == button->GetImageView())) {
        continue;
      }
      if (child->Tag() != 0) {
        if (child.get() != nullptr && child->Tag() != kAppleMarkTag) {
          // Integer halves: a column of 71 by 96 puts the mark at x 35 + 10 = 45 and y 48 - 12 =
          // 36, overlapping the icon's lower right corner.
          child->SetFrame({static_cast<double>(btnwidth_ / 2 + 10),
                           static_cast<double>(btnheight_ / 2 - 12), 17, 21.5});
        }
      } else {
        child->SetFrame({(m - 48) / 2, 0, 48, 48});
      }
    }
  }
}

void FBindView::InterfacePortraitUpsideDown() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() - 40);
  SetFrame({0, 0, w, 350});
  SetBackgroundColor(Color::WhiteColor());
  // Without the message label the other children do not exist either, so only the panel's own
  // frame and colour are set.
  if (!labelMessage_) return;
  RelativeLayout::Rule msg = SizedRule({}, Dimension::Fixed(45));
  msg.top = Anchor{TitleLable(), Edge::Bottom, 8};
  msg.left = Anchor{nullptr, Edge::Left, 29};
  msg.right = Anchor{nullptr, Edge::Right, 29};
  SetLayoutRule(labelMessage_, msg);
  RelativeLayout::Rule row = SizedRule(Dimension::Fraction(1), Dimension::Fixed(116));
  row.left = Anchor{nullptr, Edge::Left, 0};
  row.bottom = Anchor{nullptr, Edge::Bottom, 15};
  SetLayoutRule(frameLayout_, row);
  // The 50 is a margin of 10 on both sides plus three gaps of 10. A 375-point phone gives w = 335
  // and m = 285 / 4, cut to 71.
  const double m = std::trunc((w - 50) / 4);
  PlaceColumns(10, m, 96, 10, 116);
}

void FBindView::InterfacePortraitLandscape() {
  const double w = std::trunc(IsPad() ? ScreenWidth() * 0.5 : ScreenWidth() * 3 / 4);
  SetFrame({0, 0, w, 260});
  SetBackgroundColor(Color::Clear());
  GetLayer().cornerRadius = 12;
  if (!labelMessage_) return;
  const auto wi = static_cast<int64_t>(w);
  // Integer arithmetic keeps the strip whole: 609 wide gives 1827 / 10 = 182. The title, the
  // message and the columns all start from this value.
  const double strip = static_cast<double>((3 * wi) / 10);
  LayoutLandscapeStrip(strip);
  RelativeLayout::Rule title = SizedRule({}, Dimension::Fixed(25));
  title.top = Anchor{nullptr, Edge::Top, 30};
  title.left = Anchor{nullptr, Edge::Left, strip};
  title.right = Anchor{nullptr, Edge::Right, 0};
  TitleLable()->SetFont(Font::BoldSystem(20));
  TitleLable()->SetTextAlignment(TextAlignment::Center);
  SetLayoutRule(Shared(TitleLable()), title);
  RelativeLayout::Rule msg = SizedRule({}, Dimension::Fixed(45));
  msg.top = Anchor{TitleLable(), Edge::Bottom, 10};
  msg.left = Anchor{nullptr, Edge::Left, strip + 28};
  msg.right = Anchor{nullptr, Edge::Right, 27};
  SetLayoutRule(labelMessage_, msg);
  // The row spans the full panel, strip included, which is why PlaceColumns gets an x0 of strip +
  // 5.
  RelativeLayout::Rule row = SizedRule(Dimension::Fraction(1), Dimension::Fixed(195));
  row.left = Anchor{nullptr, Edge::Left, 0};
  row.centerY = Anchor{nullptr, Edge::CenterY, 20};
  SetLayoutRule(frameLayout_, row);
  // The 35 is the left margin of 5 plus three gaps of 10. For 609 and 182, m is 392 / 4 = 98, and
  // the last column ends exactly at 609.
  const double m = std::trunc((w - strip - 35) / 4);
  PlaceColumns(strip + 5, m, 100, 10, 195);
}

}  // namespace accountsdk
