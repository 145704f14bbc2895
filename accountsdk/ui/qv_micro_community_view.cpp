/*
 * Hosts a full-screen web page and carries messages between it and the app. LoadView makes the web
 * view; ViewDidLoad then attaches the delegate, message handlers, close button and keyboard
 * observer to it, and starts the load last. Requests from the page arrive in Message, answers go
 * back as scripts through Evaluate, and DecidePolicy rules on each navigation it is asked about.
 */
#include "accountsdk/ui/qv_micro_community_view.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/qv_web_view.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/screen.h"
#include "platform/phone/url.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> QVMicroCommunityViewLog() {
  return base::GetLogger("QVMicroCommunityView");
}

// Registration and removal both walk this list. A new message needs its name here and a branch in
// Message.
const char* const kMessages[] = {"closeThisWebView", "openWechat", "switchWVOrientation"};

}  // namespace

// web_ is null when the view was never loaded. The web view holds this object as a plain delegate
// pointer, so the pointer is cleared here in case the web view outlives the controller.
QVMicroCommunityView::~QVMicroCommunityView() {
  if (web_) {
    web_->SetNavigationDelegate(nullptr);
    for (const char* name : kMessages) web_->RemoveScriptMessageHandler(name);
  }
}

std::shared_ptr<View> QVMicroCommunityView::LoadView() {
  web_ = std::make_shared<WebView>();
  web_->SetIdentifier("QVMicroCommunityView.web");
  const auto screen = Screen::Bounds();
  web_->SetFrame({0, 0, screen.width, screen.height});
  web_->SetBackgroundColor(Color::WhiteColor());
  return web_;
}

void QVMicroCommunityView::ViewDidLoad() {
  // The controller owns the web view, which keeps these handlers; a shared pointer in them would
  // form a cycle and the destructor would never run. Hence each handler locks the weak pointer and
  // gives up if the controller is gone.
  std::weak_ptr<ViewController> self = weak_from_this();
  web_->SetNavigationDelegate(this);
  for (const char* name : kMessages) {
    web_->AddScriptMessageHandler(name, [self](const WebView::ScriptMessage& m) {
      if (auto page = std::static_pointer_cast<QVMicroCommunityView>(self.lock())) page->Message(m);
    });
  }
  // The panel's own way out, above the page in its top right corner: the page panel's white
  // close picture on a disc of its bars' grey, so that it shows on any page.
  close_ = Button::Make();
  close_->SetIdentifier("QVMicroCommunityView.close");
  close_->SetImage(QVBaseView::BundleImage("web_close"), kControlStateNormal);
  close_->SetImageEdgeInsets({5, 5, 5, 5});
  close_->SetBackgroundColor(QVWebView::kBarColor);
  // Half of the 30-point side, which makes the square button a disc.
  close_->GetLayer().cornerRadius = 15;
  const auto screen = Screen::Bounds();
  // 44 is the button's 30 points plus a 14-point margin: on a screen 375 wide it spans 331 to 361.
  close_->SetFrame({screen.width - 44, 24, 30, 30});
  close_->AddTarget(kControlEventTouchUpInside, [self](Control&) {
    if (auto page = std::static_pointer_cast<QVMicroCommunityView>(self.lock())) {
      page->CloseWebView();
    }
  });
  web_->AddSubview(close_);
  keyboard_ = NotificationCenter::Default().AddObserver(
      kKeyboardWillShow, nullptr, [self](const Notification& n) {
        auto page = std::static_pointer_cast<QVMicroCommunityView>(self.lock());
        if (!page) return;
        double height = 0;
        const Value& frame = n.userInfo.is_object() && n.userInfo.contains("frameEnd")
                                 ? n.userInfo["frameEnd"]
                                 : Value();
        // The height is the fourth number of the frame. A missing or malformed frame still reaches
        // the page, as height 0; a height of 336 is sent as '336.000000'.
        if (frame.is_array() && frame.size() == 4 && frame[3].is_number()) {
          height = frame[3].get<double>();
        }
        char text[64];
        std::snprintf(text, sizeof text, "%f", height);
        QVMicroCommunityViewLog()->info("键盘高度:{}", text);
        page->Evaluate("getKeyboardHeight('" + std::string(text) + "')");
      });
  // An empty address leaves a blank page with a working close button. The address is read only
  // here, so it must be set before the view loads.
  if (url_.empty()) return;
  UrlRequest request;
  request.url = url_;
  web_->Load(std::move(request));
}

// Only a decimal integer ever enters the script, never the body's own text. 3.9 gives 3, "12abc"
// gives 12, "abc" gives 0, and so does a body of another type.
std::string QVMicroCommunityView::OrientationScript(const Value& body) {
  long long value = 0;
  if (body.is_number_integer()) {
    value = body.get<long long>();
  } else if (body.is_number()) {
    const double d = body.get<double>();
    // The range is checked before the cast because converting an out-of-range double is undefined.
    // NaN fails the comparison and stays 0.
    if (d > -2147483648.0 && d < 2147483648.0) value = static_cast<long long>(d);
  } else if (body.is_string()) {
    const std::string text = body.get<std::string>();
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // An unmoved end pointer means no digits were read. On overflow strtoll returns its limit,
    // which the range check turns away.
    if (end != text.c_str() && parsed > -2147483648LL && parsed < 2147483648LL) value = parsed;
  }
  // This bounds the integer branch, which has no check of its own. The lower limit itself is
  // excluded too, so -2147483648 becomes 0.
  if (value <= -2147483648LL || value >= 2147483648LL) value = 0;
  return "changeOrientation('" + std::to_string(value) + "')";
}

// The origin gets a trailing slash so that it can go through the same address check as
// navigations. An unknown name is ignored.
void QVMicroCommunityView::Message(const WebView::ScriptMessage& m) {
  // Only the configured origin is heard.
  if (!QVWebView::OnWebOrigin(m.origin + "/")) return;
  if (m.name == "closeThisWebView") {
    CloseWebView();
  } else if (m.name == "openWechat") {
    OpenWechat();
  } else if (m.name == "switchWVOrientation") {
    Evaluate(OrientationScript(m.body));
  }
}

void QVMicroCommunityView::Evaluate(const std::string& script) {
  web_->EvaluateScript(script, [](const Value&, const std::optional<std::string>& error) {
    if (error) QVMicroCommunityViewLog()->warn("evaluateJavaScript error {}", *error);
  });
}

void QVMicroCommunityView::CloseWebView() { Dismiss(true); }

void QVMicroCommunityView::OpenWechat() {
  const std::string wechat = "weixin://";
  if (Application::Shared().CanOpenUrl(wechat)) {
    Application::Shared().OpenUrl(wechat);
    return;
  }
  // The constant holds no quote or backslash, so it can stand in the quoted script argument
  // unescaped.
  Evaluate("showWebToast('" + std::string(kNoWechat) + "')");
}

// A tapped link is always cancelled in the page, even one on the configured origin; an http link
// therefore opens nowhere. Other navigations go ahead only on that origin.
NavigationPolicy QVMicroCommunityView::DecidePolicy(WebView&, const NavigationAction& action) {
  const auto parsed = Url::Parse(action.request.url);
  if (action.type == NavigationAction::Type::kLinkActivated) {
    // A tapped link opens outside (https only); the page stays where it was.
    if (parsed && parsed->Scheme() == "https") Application::Shared().OpenUrl(action.request.url);
    return NavigationPolicy::kCancel;
  }
  if (QVWebView::OnWebOrigin(action.request.url)) return NavigationPolicy::kAllow;
  QVMicroCommunityViewLog()->warn("navigation outside the web origin cancelled");
  return NavigationPolicy::kCancel;
}

}  // namespace accountsdk
