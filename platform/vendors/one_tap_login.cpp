#include "platform/vendors/one_tap_login.h"

#include "platform/phone/button.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/image.h"
#include "platform/phone/label.h"
#include "platform/phone/settings.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/view_controller.h"

namespace platform::vendors {
namespace {

using platform::phone::Button;
using platform::phone::Color;
using platform::phone::Label;
using platform::phone::Rect;
using platform::phone::Size;
using platform::phone::Value;
using platform::phone::View;

Value ColorValue(const Color& c) { return Value::array({c.red, c.green, c.blue, c.alpha}); }
Value SizeValue(const Size& s) { return Value::array({s.width, s.height}); }
Value PointValue(const platform::phone::Point& p) { return Value::array({p.x, p.y}); }

std::string CarrierName(int64_t carrier) {
  switch (carrier) {
    case 1:
      return "CM";
    case 2:
      return "CU";
    case 3:
      return "CT";
    default:
      return "";
  }
}

std::string CarrierTerms(int64_t carrier) {
  switch (carrier) {
    case 2:
      return "《联通统一认证服务条款》";
    case 3:
      return "《天翼账号服务与隐私协议》";
    default:
      return "《中国移动认证服务条款》";
  }
}

// The carrier's own terms: opened by the aggregator, never asked of the delegate.
constexpr const char* kCarrierTermsLink = "https://carrier.terms.test/";

}  // namespace

Value OneTapPageConfig::ToValue() const {
  Value clauseList = Value::array();
  for (const auto& [name, link] : clauses) clauseList.push_back(Value{{name, link}});
  return {{"pageType", pageType},
          {"manualClose", manualClose},
          {"loginAttemptLimit", loginAttemptLimit},
          {"delegate", delegate != nullptr},
          {"logoSize", SizeValue(logoSize)},
          {"numberColor", ColorValue(numberColor)},
          {"numberFontSize", numberFontSize},
          {"numberBold", numberBold},
          {"sloganShown", sloganShown},
          {"sloganFontSize", sloganFontSize},
          {"sloganColor", ColorValue(sloganColor)},
          {"loginButtonColor", ColorValue(loginButtonColor)},
          {"loginButtonTitleColor", ColorValue(loginButtonTitleColor)},
          {"loginButtonFontSize", loginButtonFontSize},
          {"loginButtonImage", loginButtonImage},
          {"loginButtonCornerRadius", loginButtonCornerRadius},
          {"switchAccountHidden", switchAccountHidden},
          {"backHidden", backHidden},
          {"checkBoxAlignment", checkBoxAlignment},
          {"checkedImage", checkedImage},
          {"uncheckedImage", uncheckedImage},
          {"checkBoxSize", SizeValue(checkBoxSize)},
          {"checkBoxTicked", checkBoxTicked},
          {"maskColor", ColorValue(maskColor)},
          {"clauseBaseColor", ColorValue(clauseBaseColor)},
          {"clauseLinkColor", ColorValue(clauseLinkColor)},
          {"clauseSelectedColor", ColorValue(clauseSelectedColor)},
          {"clauseAlignment", clauseAlignment},
          {"clauseFontSize", clauseFontSize},
          {"carrierTermsFirst", carrierTermsFirst},
          {"clauseText", clauseText},
          {"clauses", clauseList},
          {"popupSize", SizeValue(popupSize)},
          {"orientationMask", orientationMask},
          {"numberOffset", PointValue(numberOffset)},
          {"sloganOffset", PointValue(sloganOffset)},
          {"loginButtonOffset", PointValue(loginButtonOffset)},
          {"loginButtonWidth", loginButtonWidth},
          {"clauseOffset", PointValue(clauseOffset)},
          {"clauseMarginLeft", clauseMarginLeft},
          {"clauseMarginRight", clauseMarginRight},
          {"overlayOffset", PointValue(overlayOffset)},
          {"overlay", overlay != nullptr},
          {"overlaySize", SizeValue(overlaySize)}};
}

RecordingOneTapLogin::RecordingOneTapLogin() : StandIn("one_tap") {}

RecordingOneTapLogin::~RecordingOneTapLogin() {
  if (page_ && platform::phone::DispatchQueue::IsMainThread()) page_->RemoveFromSuperview();
}

Value RecordingOneTapLogin::NetworkCarrier() {
  Record("networkCarrier");
  Value answer = StandIn::Answer("networkCarrier").value_or(Value{{"carrier", 1}});
  const auto it = answer.find("carrier");
  std::lock_guard lock(mutex_);
  carrier_ = it != answer.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
  return answer;
}

void RecordingOneTapLogin::Initialize(const std::string& appId, const std::string& appKey,
                                      const std::string& appSecret, Result done) {
  Record("initialize", {{"appId", appId},
                        {"appKey", appKey.empty() ? "" : "***"},
                        {"appSecret", appSecret.empty() ? "" : "***"}});
  Value result = appId.empty() ? Value{{"resultCode", kNoSimCode}, {"resultMsg", "无可用运营商"}}
                               : Value{{"resultCode", 0}, {"resultMsg", "初始化成功"}};
  if (auto scripted = StandIn::Answer("initialize")) result = *scripted;
  if (done) Deliver([done, result] { done(result); });
}

void RecordingOneTapLogin::PreLogin(double timeout, Result done) {
  Record("preLogin", {{"timeout", timeout}});
  Value result =
      StandIn::Answer("preLogin").value_or(Value{{"resultCode", 0}, {"resultMsg", "预取号成功"}});
  if (!done) return;
  if (result.value("timedOut", false)) {
    // The answer the aggregator gives once its time-out has passed.
    const CompletionQueue queue = CurrentCompletionQueue();
    platform::phone::DispatchQueue::Main().After(timeout, [queue, done] {
      DeliverOn(queue, [done] {
        done(Value{{"resultCode", kTimedOutCode}, {"resultMsg", "请求超时"}});
      });
    });
    return;
  }
  Deliver([done, result] { done(result); });
}

void RecordingOneTapLogin::SetPageConfig(OneTapPageConfig config) {
  Record("setPageConfig", config.ToValue());
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

OneTapPageConfig RecordingOneTapLogin::PageConfig() {
  std::lock_guard lock(mutex_);
  return config_;
}

void RecordingOneTapLogin::RequestToken(platform::phone::ViewController* presenter, Result done) {
  platform::phone::RequireMainThread("RecordingOneTapLogin::RequestToken");
  Record("requestToken", {{"presenter", presenter != nullptr}});
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(done);
  }
  BuildPage(presenter);
}

void RecordingOneTapLogin::BuildPage(platform::phone::ViewController* presenter) {
  if (page_) page_->RemoveFromSuperview();
  page_.reset();
  checkBox_.reset();
  View* host = presenter ? presenter->GetView() : nullptr;
  if (!host) return;
  OneTapPageConfig config = PageConfig();
  const Size popup = config.popupSize.width > 0 ? config.popupSize : Size{350, 420};
  // The page is the mask over the presenter, the pop-up centred in it.
  auto page = std::make_shared<View>(host->Bounds());
  page->SetIdentifier("OneTap.page");
  page->SetBackgroundColor(config.maskColor);
  auto card = std::make_shared<View>(Rect{(host->Bounds().size.width - popup.width) / 2,
                                          (host->Bounds().size.height - popup.height) / 2,
                                          popup.width, popup.height});
  card->SetIdentifier("OneTap.popup");
  card->SetBackgroundColor(Color::WhiteColor());
  page->AddSubview(card);
  // The owner's overlay is the pop-up's background: the aggregator's elements lie on it. The
  // offsets are the aggregator's layout and are only kept (the headless page places its
  // elements plainly).
  if (config.overlay) {
    const Size size = config.overlaySize.width > 0 ? config.overlaySize : popup;
    config.overlay->SetFrame({0, 0, size.width, size.height});
    card->AddSubview(config.overlay);
  }
  const double mid = popup.height / 2;
  auto number = std::make_shared<Label>(
      Rect{config.numberOffset.x, mid - 60 + config.numberOffset.y, popup.width, 30});
  number->SetIdentifier("OneTap.number");
  number->SetText(
      platform::phone::Settings::Get().String("vendors.one_tap.masked_number", "138****0000"));
  number->SetTextColor(config.numberColor);
  number->SetFont(config.numberBold ? platform::phone::Font::BoldSystem(config.numberFontSize)
                                    : platform::phone::Font::System(config.numberFontSize));
  card->AddSubview(number);
  const double buttonWidth = config.loginButtonWidth > 0 ? config.loginButtonWidth : 262;
  auto login = Button::Make();
  login->SetFrame({(popup.width - buttonWidth) / 2 + config.loginButtonOffset.x,
                   mid + config.loginButtonOffset.y, buttonWidth, 44});
  login->SetIdentifier("OneTap.login");
  login->SetTitle("本机号码一键登录", platform::phone::kControlStateNormal);
  login->AddTarget(platform::phone::kControlEventTouchUpInside,
                   [this](platform::phone::Control&) { Confirm(); });
  card->AddSubview(login);
  const double clauseY = popup.height - 60 + config.clauseOffset.y;
  auto box = Button::Make();
  box->SetFrame({config.clauseMarginLeft + 10, clauseY, config.checkBoxSize.width,
                 config.checkBoxSize.height});
  box->SetIdentifier("OneTap.checkBox");
  box->AddTarget(platform::phone::kControlEventTouchUpInside,
                 [this](platform::phone::Control&) { TickBox(); });
  card->AddSubview(box);
  int64_t carrier;
  {
    std::lock_guard lock(mutex_);
    carrier = carrier_;
  }
  std::vector<std::string> names;
  if (config.carrierTermsFirst) names.push_back(CarrierTerms(carrier));
  for (const auto& [name, link] : config.clauses) names.push_back(name);
  if (!config.carrierTermsFirst) names.push_back(CarrierTerms(carrier));
  std::string text = config.clauseText;
  for (const auto& name : names) {
    const auto at = text.find("{*}");
    if (at == std::string::npos) break;
    text.replace(at, 3, name);
  }
  auto clause = std::make_shared<Label>(
      Rect{config.clauseMarginLeft + 40, clauseY,
           popup.width - config.clauseMarginLeft + config.clauseMarginRight - 50, 40});
  clause->SetIdentifier("OneTap.clause");
  clause->SetText(text);
  clause->SetFont(platform::phone::Font::System(config.clauseFontSize));
  card->AddSubview(clause);
  {
    std::lock_guard lock(mutex_);
    ticked_ = config.checkBoxTicked;
    checkBox_ = box;
    page_ = page;
  }
  host->AddSubview(page);
}

void RecordingOneTapLogin::ManualClose(std::function<void()> done) {
  platform::phone::RequireMainThread("RecordingOneTapLogin::ManualClose");
  Record("manualClose");
  std::shared_ptr<View> page;
  {
    std::lock_guard lock(mutex_);
    page = std::move(page_);
    checkBox_.reset();
    pending_ = nullptr;
  }
  if (page) page->RemoveFromSuperview();
  if (done) Deliver(std::move(done));
}

void RecordingOneTapLogin::Settle(Value result) {
  Result done;
  {
    std::lock_guard lock(mutex_);
    done = std::move(pending_);
    pending_ = nullptr;
  }
  if (done) Deliver([done, result = std::move(result)] { done(result); });
}

bool RecordingOneTapLogin::Confirm() {
  platform::phone::RequireMainThread("RecordingOneTapLogin::Confirm");
  OneTapPageDelegate* delegate;
  bool ticked;
  int64_t carrier;
  uint64_t n = 0;
  {
    std::lock_guard lock(mutex_);
    if (!page_ || !pending_) return false;
    delegate = config_.delegate;
    ticked = ticked_;
    carrier = carrier_;
    if (ticked) n = ++tokens_;
  }
  if (!ticked) {
    Record("loginTappedUnticked");
    if (delegate) delegate->LoginTappedUnticked(Page());
    return false;
  }
  Value result = {{"resultCode", 0},
                  {"resultMsg", "获取token成功"},
                  {"carrier", CarrierName(carrier)},
                  {"token", "onetap-" + std::to_string(n)},
                  {"authCode", "auth-" + std::to_string(n)}};
  if (auto scripted = StandIn::Answer("token")) {
    for (const auto& [name, value] : scripted->items()) {
      if (value.is_null()) {
        result.erase(name);
      } else {
        result[name] = value;
      }
    }
  }
  Record("confirm");
  Settle(std::move(result));
  return true;
}

bool RecordingOneTapLogin::Cancel() { return Fail(kCancelledCode, "用户取消"); }

bool RecordingOneTapLogin::Fail(int64_t code, const std::string& message) {
  platform::phone::RequireMainThread("RecordingOneTapLogin::Fail");
  {
    std::lock_guard lock(mutex_);
    if (!page_ || !pending_) return false;
  }
  Record("fail", {{"code", code}});
  Settle(Value{{"resultCode", code}, {"resultMsg", message}});
  return true;
}

bool RecordingOneTapLogin::TickBox() {
  platform::phone::RequireMainThread("RecordingOneTapLogin::TickBox");
  std::shared_ptr<Button> box;
  bool ticked;
  std::string image;
  {
    std::lock_guard lock(mutex_);
    if (!page_) return false;
    ticked_ = !ticked_;
    ticked = ticked_;
    box = checkBox_;
    image = ticked ? config_.checkedImage : config_.uncheckedImage;
  }
  if (box && !image.empty()) {
    box->SetBackgroundImage(platform::phone::Image::Named(image),
                            platform::phone::kControlStateNormal);
  }
  Record("tickBox", {{"ticked", ticked}});
  return true;
}

std::optional<bool> RecordingOneTapLogin::TapClause(std::size_t index) {
  platform::phone::RequireMainThread("RecordingOneTapLogin::TapClause");
  OneTapPageDelegate* delegate;
  std::string link;
  {
    std::lock_guard lock(mutex_);
    if (!page_) return std::nullopt;
    if (index == 0) {
      link = kCarrierTermsLink;
    } else if (index <= config_.clauses.size()) {
      link = config_.clauses[index - 1].second;
    } else {
      return std::nullopt;
    }
    delegate = index == 0 ? nullptr : config_.delegate;
  }
  Record("tapClause", {{"index", index}});
  const bool open = delegate ? delegate->LinkTapped(link) : true;
  if (open) {
    std::lock_guard lock(mutex_);
    opened_.push_back(link);
  }
  return open;
}

View* RecordingOneTapLogin::Page() {
  std::lock_guard lock(mutex_);
  return page_.get();
}

bool RecordingOneTapLogin::BoxTicked() {
  std::lock_guard lock(mutex_);
  return ticked_;
}

std::vector<std::string> RecordingOneTapLogin::OpenedLinks() {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace platform::vendors
