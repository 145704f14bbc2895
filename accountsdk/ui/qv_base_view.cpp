/*
 * Builds and moves what the SDK's panels have in common: background, logo, title, close and back
 * controls, in one set for the mainland and another for overseas. Init creates the common controls
 * first, then the panel's own, and then lays them out for the current orientation. From then on
 * SetFrame also places the common controls by the region's rule. originCenterPoint_ is the resting
 * centre that layout, mainland frames and the keyboard code share: the panel is lifted away from
 * it while a covered field is edited and returns to it afterwards. Closing goes through the panel
 * stack the panel is on.
 */
#include "accountsdk/ui/qv_base_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/screen.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/window.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

constexpr const char* kBundleImagePrefix = "quorvelbundle.bundle/Contents/Resources/";

base::LoggerPtr BaseViewLog() { return base::GetLogger("QVBaseView"); }

RelativeLayout::Rule Box(double w, double h) {
  RelativeLayout::Rule r;
  r.width = Dimension::Fixed(w);
  r.height = Dimension::Fixed(h);
  return r;
}

}  // namespace

QVBaseView::QVBaseView() = default;

QVBaseView::~QVBaseView() = default;

// A panel that is on no stack yet falls back to the shared one.
ViewManage& QVBaseView::Stack() const {
  return viewManageController_ != nullptr ? *viewManageController_ : ViewManage::ShareInstance();
}

// Fields with these tags do not lift the panel when the keyboard comes. Both ends count: 2001 and
// 2006 are in, 2000 and 2007 are not.
bool QVBaseView::IsAreaTag(int64_t tag) { return tag == 1001 || (tag >= 2001 && tag <= 2006); }

std::shared_ptr<const Image> QVBaseView::BundleImage(const std::string& name) {
  return Image::Named(kBundleImagePrefix + name);
}

double QVBaseView::ScreenWidth() { return Screen::Bounds().width; }

double QVBaseView::ScreenHeight() { return Screen::Bounds().height; }

bool QVBaseView::IsLandscapeGame() { return QuorvelSDK::GetOrientation() == "0"; }

// The class name in front keeps the same control apart between panels: "close" on HelpView becomes
// "HelpView.close".
std::string QVBaseView::ElementId(const std::string& element) const {
  return std::string(ClassName()) + "." + element;
}

// Works only for a view that a shared_ptr already owns, as shared_from_this demands; null passes
// through as null.
std::shared_ptr<View> QVBaseView::Shared(View* v) const {
  return v != nullptr ? v->shared_from_this() : nullptr;
}

void QVBaseView::Init() {
  RequireMainThread("QVBaseView::Init");
  // A second run would add every control again and subscribe twice. The flag is set before the
  // views are built, so a SetFrame made during the build already follows the region's rule.
  if (initialised_) return;
  initialised_ = true;
  CreateBaseView();
  CreateViews();
  // Comes last because the layout places controls that the two calls above create.
  InterfaceOrientation();
  // A landscape game keeps its landscape layout whatever the status bar says, so turning the
  // device needs no new layout there.
  if (!IsLandscapeGame()) {
    orientation_ = Application::Shared().OrientationChanged.Subscribe(
        [this](int32_t) { InterfaceOrientation(); });
  }
  language_ = NotificationCenter::Default().AddObserver(
      LanguageManage::kReloadNotification, nullptr,
      [this](const Notification&) {
        // The language may change on any thread; panels are main-thread objects.
        ReloadLanguageText();
      },
      &DispatchQueue::Main());
}

void QVBaseView::CreateBaseView() {
  mainland_ = UserLocationManger::ShareInstance().IsCHN();
  if (mainland_) {
    SetClipsToBounds(true);
    GetLayer().cornerRadius = 14;
    GetLayer().masksToBounds = true;
    // Added first and therefore beneath the rest: it receives the taps that miss the other
    // controls.
    AddSubview(Shared(QvBaseBackBtn()));
    titleImg_ = std::make_shared<ImageView>(BundleImage("ic_qvlogo"));
    titleImg_->SetFrame({});
    titleImg_->SetIdentifier(ElementId("logo"));
    AddSubview(titleImg_);
    // The label is made here rather than through TitleLable(), which would give it the overseas
    // look. Once it is set, TitleLable() returns this one.
    titleLable_ = std::make_shared<Label>();
    titleLable_->SetIdentifier(ElementId("title"));
    titleLable_->SetTextAlignment(TextAlignment::Left);
    titleLable_->SetNumberOfLines(0);
    titleLable_->SetLineBreakMode(LineBreak::CharWrap);
    titleLable_->SetFont(Font::Named("Helvetica-Bold", 22));
    AddSubview(titleLable_);
    backButton_ = Button::Make();
    backButton_->SetIdentifier(ElementId("back"));
    backButton_->SetImage(BundleImage("light_back"), kControlStateNormal);
    backButton_->AddTarget(kControlEventTouchUpInside, [this](Control&) { BackButtonClick(); });
    AddSubview(backButton_);
    SetBackgroundColor(Color::WhiteColor());
  } else {
    RelativeLayout* layout = BaseLayout();
    // No clear button over the layout here: it has no action, and the layout itself takes the
    // presses between the controls (a button without a label that every control overlaps).
    layout->AddSubview(Shared(BackView()));
    layout->AddSubview(Shared(TitleLable()));
    layout->AddSubview(Shared(Closebutton()));
    layout->AddSubview(Shared(QvBackButton()));
    // Hidden by default; a panel with somewhere to go back to has to show it.
    QvBackButton()->SetHidden(true);
    AddSubview(Shared(layout));
    SetBackgroundColor(Color::WhiteColor());
    GetLayer().cornerRadius = 10;
    GetLayer().masksToBounds = true;
    SetClipsToBounds(true);
    titleImg_ = std::make_shared<ImageView>(BundleImage("logo-mini"));
    titleImg_->SetFrame({});
    titleImg_->SetIdentifier(ElementId("logo"));
    AddSubview(titleImg_);
  }
  isShowKeyboard_ = false;
  isAreaTextField_ = false;
}

// Like the getters below, this makes the control on first use and keeps it. It does not attach it
// to the panel; that is left to the caller.
Button* QVBaseView::QvBaseBackBtn() {
  if (!qvBaseBackBtn_) {
    qvBaseBackBtn_ = Button::Make();
    qvBaseBackBtn_->SetIdentifier(ElementId("backgroundButton"));
    qvBaseBackBtn_->SetBackgroundColor(Color::Clear());
    qvBaseBackBtn_->SetUserInteractionEnabled(true);
    qvBaseBackBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { QvBaseBtnClick(); });
  }
  return qvBaseBackBtn_.get();
}

Label* QVBaseView::TitleLable() {
  if (!titleLable_) {
    titleLable_ = std::make_shared<Label>();
    titleLable_->SetIdentifier(ElementId("title"));
    titleLable_->SetFont(UserLocationManger::ShareInstance().IsCHN() ? Font::System(18)
                                                                     : Font::BoldSystem(17));
    titleLable_->SetTextColor(SdkTheme::kOverseasBlue);
    titleLable_->SetTextAlignment(TextAlignment::Center);
  }
  return titleLable_.get();
}

Button* QVBaseView::Closebutton() {
  if (!closebutton_) {
    closebutton_ = Button::Make();
    closebutton_->SetIdentifier(ElementId("close"));
    // The region is asked only when the button is first made; a later change does not swap the
    // image.
    closebutton_->SetImage(
        BundleImage(UserLocationManger::ShareInstance().IsCHN() ? "close" : "close_new"),
        kControlStateNormal);
    closebutton_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CloseButtonClick(); });
  }
  return closebutton_.get();
}

ImageView* QVBaseView::BackView() {
  if (!backView_) {
    backView_ = std::make_shared<ImageView>(BundleImage("cont_bg"));
    backView_->SetIdentifier(ElementId("backgroundImage"));
  }
  return backView_.get();
}

void QVBaseView::SetBackViewImage(const std::string& name) {
  BackView()->SetImage(BundleImage(name));
}

RelativeLayout::Rule QVBaseView::SizedRule(Dimension width, Dimension height) {
  RelativeLayout::Rule r;
  r.width = width;
  r.height = height;
  return r;
}

// Turns the background into a strip down the left side. The height is left open, since the top and
// bottom anchors stretch it. It has to run after SetFrame, because each overseas SetFrame puts the
// full-width, 140-high rule back.
void QVBaseView::LayoutLandscapeStrip(double width) {
  SetBackViewImage("cont_bg_landscap");
  RelativeLayout::Rule bg = SizedRule(Dimension::Fixed(width), {});
  bg.left = Anchor{nullptr, Edge::Left, 0};
  bg.top = Anchor{nullptr, Edge::Top, 0};
  bg.bottom = Anchor{nullptr, Edge::Bottom, 0};
  SetLayoutRule(Shared(BackView()), bg);
}

RelativeLayout* QVBaseView::BaseLayout() {
  if (!baseLayout_) {
    baseLayout_ = std::make_shared<RelativeLayout>();
    baseLayout_->SetIdentifier(ElementId("layout"));
    baseLayout_->SetBackgroundColor(Color::WhiteColor());
  }
  return baseLayout_.get();
}

Button* QVBaseView::QvBackButton() {
  if (!qvBackButton_) {
    qvBackButton_ = Button::Make();
    qvBackButton_->SetIdentifier(ElementId("qvBack"));
    qvBackButton_->SetImage(BundleImage("back_new"), kControlStateNormal);
    qvBackButton_->AddTarget(kControlEventTouchUpInside, [this](Control&) { BackButtonClick(); });
  }
  return qvBackButton_.get();
}

void QVBaseView::SetLayoutRule(const std::shared_ptr<View>& child, RelativeLayout::Rule rule) {
  BaseLayout()->SetRule(child, std::move(rule));
}

void QVBaseView::SetFrame(Rect frame) {
  // Before Init the common controls do not exist, so the frame is taken as it is.
  if (!initialised_) {
    View::SetFrame(frame);
    return;
  }
  if (UserLocationManger::ShareInstance().IsCHN()) {
    View::SetFrame(frame);
    // On the mainland only the size of the given frame counts: its origin is overridden by putting
    // the panel back on its resting centre.
    SetCenter(originCenterPoint_);
    ApplyMainlandFrameRule(frame.Width());
  } else {
    View::SetFrame(frame);
    ApplyOverseasFrameRule(frame.Width(), frame.Height());
  }
}

void QVBaseView::ApplyMainlandFrameRule(double w) {
  if (backButton_) backButton_->SetFrame({0, 0, 50, 50});
  // This provisional frame matters: the sum below reads the logo's width from it.
  if (titleImg_) titleImg_->SetFrame({0, 40, 17, 26});
  if (!titleLable_ || !titleImg_) return;
  Size measured = CurrentTextMeasurer().Measure(titleLable_->Text(), titleLable_->GetFont(), 0,
                                                LineBreak::Clip);
  double tw = measured.width;
  // Single precision, as the panel's own arithmetic.
  float x = static_cast<float>((w - (tw + titleImg_->Frame().Width() + 5)) * 0.5);
  titleImg_->SetFrame({x, 45, 17, 26});
  titleLable_->SetFrame({titleImg_->Frame().MaxX() + 5, 40, tw + 20, 40});
  BaseViewLog()->debug("{{{}, {}}}", measured.width, measured.height);
}

void QVBaseView::ApplyOverseasFrameRule(double w, double h) {
  RelativeLayout* layout = BaseLayout();
  std::shared_ptr<View> keep = Shared(layout);
  layout->RemoveFromSuperview();
  layout->SetFrame({0, 0, w, h});
  AddSubview(keep);
  // Adding the layout again puts it on top of its siblings. Unless it is sent back, its white
  // background would cover the logo and whatever else sits directly on the panel.
  SendSubviewToBack(layout);
  {
    // The background rules are applied anew each time: a landscape layout may replace them.
    RelativeLayout::Rule bg;
    bg.width = Dimension::Fraction(1);
    bg.height = Dimension::Fixed(140);
    bg.left = Anchor{nullptr, Edge::Left, 0};
    bg.top = Anchor{nullptr, Edge::Top, 0};
    layout->SetRule(Shared(BackView()), bg);
  }
  RelativeLayout::Rule title;
  title.width = Dimension::Fraction(0.8);
  title.height = Dimension::Fixed(30);
  // With the background 140 high, the title starts at 150. The anchor follows the background, so a
  // landscape layout that stretches the image to the bottom needs a title rule of its own.
  title.top = Anchor{BackView(), Edge::Bottom, 10};
  // A width of 0.8 with 0.1 kept free on the right centres the title: at w = 320 it is 256 wide
  // with 32 on either side.
  title.right = Anchor{nullptr, Edge::Right, 0.1 * w};
  layout->SetRule(Shared(TitleLable()), title);
  RelativeLayout::Rule close = Box(18, 18);
  close.top = Anchor{nullptr, Edge::Top, 18};
  close.right = Anchor{nullptr, Edge::Right, 18};
  layout->SetRule(Shared(Closebutton()), close);
  RelativeLayout::Rule back = Box(18, 18);
  back.left = Anchor{nullptr, Edge::Left, 18};
  back.top = Anchor{nullptr, Edge::Top, 18};
  layout->SetRule(Shared(QvBackButton()), back);
}

void QVBaseView::BackButtonClick() {
  // Takes off one panel, where the close button empties the stack. Off a stack both do nothing;
  // they do not fall back to the shared one as Stack() does.
  if (viewManageController_ != nullptr) viewManageController_->PopView();
}

void QVBaseView::CloseButtonClick() {
  if (viewManageController_ != nullptr) viewManageController_->PopAllViews();
}

void QVBaseView::AddKeyboardObserver() {
  keyboardShow_ = NotificationCenter::Default().AddObserver(
      kKeyboardWillShow, nullptr, [this](const Notification& n) { KeyboardWillShow(n); });
  keyboardHide_ = NotificationCenter::Default().AddObserver(
      kKeyboardWillHide, nullptr, [this](const Notification& n) { KeyboardWillHide(n); });
}

// Resetting the two tokens ends the observation, after which the panel no longer moves with the
// keyboard.
void QVBaseView::RemoveKeyboardObserver() {
  keyboardShow_.Reset();
  keyboardHide_.Reset();
}

// Has to run before the keyboard notification, which relies on the area flag, the field's frame
// and the centre recorded here.
void QVBaseView::BeginEditingTextField(TextField& field) {
  isAreaTextField_ = IsAreaTag(field.Tag());
  // Moving from one field to another with the keyboard up leaves the resting centre alone, so
  // hiding the keyboard still leads back to it.
  if (!isShowKeyboard_) {
    originCenterPoint_ = {ScreenWidth() / 2, ScreenHeight() / 2};
    isShowKeyboard_ = true;
  }
  currentFrame_ = field.ConvertRectTo(field.Bounds(), nullptr);
  // The present centre, which may already be lifted. The field's frame was taken in the same
  // position, so a further lift is added to the right starting point.
  currentCenterPoint_ = Center();
}

void QVBaseView::KeyboardWillShow(const Notification& n) {
  if (isAreaTextField_) {
    BaseViewLog()->info("isAreaTextField");
    return;
  }
  // A notification without a user-info object yields a null value here, which the next check turns
  // away.
  const Value& end = n.userInfo.is_object() ? n.userInfo.value("frameEnd", Value()) : Value();
  if (!end.is_array() || end.size() != 4 || !end[3].is_number()) return;
  double ky = end[1].get<double>();
  double kh = end[3].get<double>();
  if (kh == 0) return;
  double t = ScreenHeight() == 320 ? kLiftMarginShort : kLiftMarginTall;
  // The field's top must stay at least t above the keyboard's top; otherwise the panel rises by
  // what is lacking. Say t is 60, the field's top 380 and the keyboard's 400: 440 - 400 = 40, so a
  // centre at 333.5 moves to 293.5. A field that is high enough leaves the panel where it is.
  if (ky < t + currentFrame_.MinY()) {
    float y = static_cast<float>(currentCenterPoint_.y - (t + currentFrame_.MinY() - ky));
    Point to{currentCenterPoint_.x, y};
    View::Animate(kLiftSeconds, 0, AnimationCurve::EaseOut, [this, to] { SetCenter(to); });
  }
}

void QVBaseView::KeyboardWillHide(const Notification&) {
  isShowKeyboard_ = false;
  // The target is the resting centre, not the centre before the last lift, so several lifts are
  // undone in one move.
  Point to = originCenterPoint_;
  View::Animate(kLiftSeconds, 0, AnimationCurve::EaseOut, [this, to] { SetCenter(to); });
}

void QVBaseView::InterfaceOrientation() {
  QuorvelSDK::GetInstance().ChangeScreen();
  // Editing ends before the new layout, because any lift was worked out for the old screen.
  if (Window* key = Window::KeyWindow()) key->EndEditing(true);
  int32_t bar = Application::Shared().StatusBarOrientation();
  // 3 and 4 are the landscape positions of the status bar. Every other value takes the second
  // branch, upright portrait included, unless the game itself is landscape.
  if (bar == 3 || bar == 4 || IsLandscapeGame()) {
    InterfacePortraitLandscape();
  } else {
    InterfacePortraitUpsideDown();
  }
  Point centre{ScreenWidth() / 2, ScreenHeight() / 2};
  // Done after the layout call, since a mainland SetFrame made in there still centres on the old
  // resting point.
  SetCenter(centre);
  originCenterPoint_ = centre;
}

// The base only logs the change; it sets no title text of its own that would need replacing.
void QVBaseView::ReloadLanguageText() { BaseViewLog()->info("reloadLanguage"); }

}  // namespace accountsdk
