#include "accountsdk/ui/qv_web_view.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> QVWebViewLog() { return base::GetLogger("QVWebView"); }

constexpr std::size_t kMaxParameters = 64 << 10;

// A parameter as text: absent, null or not a text or number gives "".
std::string Param(const Value& params, const char* key) {
  if (!params.is_object() || !params.contains(key)) return {};
  const Value& v = params[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  return {};
}

double HeaderHeight() { return MobileUtil::IPhoneX() ? 84 : 64; }
double BottomInset() { return MobileUtil::IPhoneX() ? 24 : 0; }

}  // namespace

QVWebView::~QVWebView() {
  if (wkWebView_) {
    wkWebView_->SetNavigationDelegate(nullptr);
    wkWebView_->RemoveScriptMessageHandler("closeWebView");
  }
}

std::string QVWebView::EscapeForScript(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else if (c == 0xE2 && i + 2 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
          // U+2028 and U+2029 end a line inside a script string too.
          out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          i += 2;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

std::string QVWebView::FormScript(const std::string& sid, const std::string& game,
                                  const std::string& channelNo, const Value& params) {
  const std::pair<const char*, std::string> fields[] = {
      {"sid", sid},
      {"game", game},
      {"channelNo", channelNo},
      {"roleId", Param(params, "roleId")},
      {"roleName", Param(params, "roleName")},
      {"zoneId", Param(params, "zoneId")},
      {"zoneName", Param(params, "zoneName")},
      {"notifyUrl", Param(params, "notifyUrl")},
  };
  std::string script;
  for (const auto& [name, value] : fields) {
    script +=
        "$('input[name=\"" + std::string(name) + "\"]').val(\"" + EscapeForScript(value) + "\");";
  }
  return script;
}

bool QVWebView::OnWebOrigin(const std::string& url) {
  const std::string allowed = WebView::OriginOf(SdkEndpoints::Get(SdkEndpoints::kWebOrigin));
  const auto parsed = Url::Parse(url);
  return !allowed.empty() && parsed && parsed->Scheme() == "https" &&
         WebView::OriginOf(url) == allowed;
}

std::shared_ptr<Button> QVWebView::FooterButton(const char* element, const char* image,
                                                EdgeInsets insets, double x,
                                                void (QVWebView::*action)()) {
  auto b = Button::Make();
  b->SetIdentifier(std::string("QVWebView.") + element);
  b->SetFrame({x, 10, 30, 30});
  b->SetImage(QVBaseView::BundleImage(image), kControlStateNormal);
  b->SetImageEdgeInsets(insets);
  std::weak_ptr<ViewController> self = weak_from_this();
  b->AddTarget(kControlEventTouchUpInside, [self, action](Control&) {
    if (auto page = std::static_pointer_cast<QVWebView>(self.lock())) ((*page).*action)();
  });
  footerView_->AddSubview(b);
  return b;
}

void QVWebView::ViewDidLoad() {
  View* root = GetView();
  root->SetBackgroundColor(Color::WhiteColor());
  const auto parsed = ParseJsonBounded(parametersStr_, kMaxParameters);
  if (parsed && parsed->is_object()) paramDict_ = *parsed;
  urlString_ = Param(paramDict_, "url");

  const double w = QVBaseView::ScreenWidth();
  const double h = QVBaseView::ScreenHeight();
  const double hh = HeaderHeight();
  const double b = BottomInset();
  wkWebView_ = std::make_shared<WebView>();
  wkWebView_->SetIdentifier("QVWebView.web");
  wkWebView_->SetFrame({0, hh, w, h - hh - b - kFooterHeight});
  wkWebView_->SetNavigationDelegate(this);
  std::weak_ptr<ViewController> self = weak_from_this();
  wkWebView_->AddScriptMessageHandler("closeWebView", [self](const WebView::ScriptMessage& m) {
    // Only the configured origin may close the panel.
    if (m.origin != WebView::OriginOf(SdkEndpoints::Get(SdkEndpoints::kWebOrigin))) return;
    QVWebViewLog()->info("closeWebView");
    if (auto page = std::static_pointer_cast<QVWebView>(self.lock())) page->ClickBackBtn();
  });
  title_ = wkWebView_->TitleChanged.Subscribe([self](const std::string& title) {
    if (auto page = std::static_pointer_cast<QVWebView>(self.lock())) {
      page->headerLabel_->SetText(title);
    }
  });

  headerView_ = std::make_shared<View>();
  headerView_->SetIdentifier("QVWebView.header");
  headerView_->SetBackgroundColor(kBarColor);
  headerView_->SetFrame({0, 0, w, hh});
  headerLabel_ = std::make_shared<Label>();
  headerLabel_->SetIdentifier("QVWebView.title");
  headerLabel_->SetFrame({0, 26, w, MobileUtil::IPhoneX() ? 58.0 : 38.0});
  headerLabel_->SetFont(Font::System(20));
  headerLabel_->SetTextColor(Color::WhiteColor());
  headerLabel_->SetTextAlignment(TextAlignment::Center);
  headerLabel_->SetBackgroundColor(Color::Clear());
  headerView_->AddSubview(headerLabel_);

  footerView_ = std::make_shared<View>();
  footerView_->SetIdentifier("QVWebView.footer");
  footerView_->SetBackgroundColor(kBarColor);
  footerView_->SetFrame({0, h - b - kFooterHeight, w, MobileUtil::IPhoneX() ? 74.0 : 50.0});
  FooterButton("lastPage", "web_back", {4, 8, 4, 8}, 10, &QVWebView::ClickLastPageBtn);
  FooterButton("nextPage", "web_go", {4, 8, 4, 8}, 100, &QVWebView::ClickNextPageBtn);
  FooterButton("refresh", "web_refresh", {3, 2, 3, 2}, 190, &QVWebView::ClickRefreshBtn);
  backBtn_ = FooterButton("close", "web_close", {5, 5, 5, 5}, w - 50, &QVWebView::ClickBackBtn);

  root->AddSubview(headerView_);
  root->AddSubview(wkWebView_);
  root->AddSubview(footerView_);
  indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::Gray);
  indicator_->SetBackgroundColor(Color::Clear());
  const Rect web = wkWebView_->Frame();
  indicator_->SetFrame({web.size.width / 2 - 50, web.size.height / 2 - 50, 100, 100});
  wkWebView_->AddSubview(indicator_);
  orientation_ = Application::Shared().OrientationChanged.Subscribe([self](int32_t) {
    if (auto page = std::static_pointer_cast<QVWebView>(self.lock())) {
      page->InterfaceOrientationChange();
    }
  });
  InterfaceOrientationChange();
  indicator_->StartAnimating();
  if (!urlString_.empty()) {
    UrlRequest request;
    request.url = urlString_;
    wkWebView_->Load(std::move(request));
  }
}

void QVWebView::InterfaceOrientationChange() {
  if (!wkWebView_) return;
  const double w = QVBaseView::ScreenWidth();
  const double h = QVBaseView::ScreenHeight();
  const double hh = HeaderHeight();
  const double b = BottomInset();
  if (QuorvelSDK::GetOrientation().value_or("") == "0") {
    wkWebView_->SetFrame({0, 0, w, h - b - kFooterHeight});
    headerView_->SetHidden(true);
    footerView_->SetFrame({0, h - kFooterHeight, w, kFooterHeight});
  } else {
    wkWebView_->SetFrame({0, hh, w, h - hh - b - kFooterHeight});
    headerView_->SetHidden(false);
    headerView_->SetFrame({0, 0, w, hh});
    footerView_->SetFrame({0, h - b - kFooterHeight, w, MobileUtil::IPhoneX() ? 74.0 : 50.0});
  }
  backBtn_->SetFrame({w - 50, 10, 30, 30});
}

NavigationPolicy QVWebView::DecidePolicy(WebView&, const NavigationAction& action) {
  if (OnWebOrigin(action.request.url)) return NavigationPolicy::kAllow;
  // A link the player taps to another https site opens outside; nothing else leaves.
  const auto parsed = Url::Parse(action.request.url);
  if (action.type == NavigationAction::Type::kLinkActivated && parsed &&
      parsed->Scheme() == "https") {
    Application::Shared().OpenUrl(action.request.url);
  }
  QVWebViewLog()->warn("navigation outside the web origin cancelled");
  return NavigationPolicy::kCancel;
}

void QVWebView::DidFinishNavigation(WebView& web) {
  indicator_->StopAnimating();
  if (!web.Url() || !OnWebOrigin(*web.Url())) return;
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  const std::string script =
      FormScript(record.userid.value_or(""), QuorvelSDK::GetQuorvelGame().value_or(""),
                 QuorvelSDK::GetChannelNo().value_or(""), paramDict_);
  web.EvaluateScript(script, [](const Value& result, const std::optional<std::string>& error) {
    QVWebViewLog()->info("evaluateJavaScript {}----{}", result.dump(), error.value_or("(null)"));
  });
}

void QVWebView::ClickLastPageBtn() {
  if (wkWebView_->CanGoBack()) wkWebView_->GoBack();
}

void QVWebView::ClickNextPageBtn() {
  if (wkWebView_->CanGoForward()) wkWebView_->GoForward();
}

void QVWebView::ClickRefreshBtn() {
  wkWebView_->StopLoading();
  wkWebView_->Reload();
}

void QVWebView::ClickBackBtn() {
  std::weak_ptr<ViewController> self = weak_from_this();
  DispatchQueue::Main().Async([self] {
    if (auto page = self.lock()) page->Dismiss(true);
  });
}

}  // namespace accountsdk
