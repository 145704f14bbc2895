#include "accountsdk/compliance/ali_verify_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "base/logging.h"
#include "platform/phone/font.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

auto Log() { return base::GetLogger("AliVerifyView"); }

constexpr const char* kSuccess = "successCallback";
constexpr const char* kClose = "closeCallback";

// A success body: an object of text values of bounded length.
bool ValidBody(const Value& body) {
  if (!body.is_object()) return false;
  for (const auto& [key, value] : body.items()) {
    if (!value.is_string() ||
        value.get_ref<const std::string&>().size() > AliVerifyView::kMaxValueBytes) {
      return false;
    }
  }
  return true;
}

}  // namespace

AliVerifyView::~AliVerifyView() {
  if (wkWebView_) {
    wkWebView_->RemoveScriptMessageHandler(kSuccess);
    wkWebView_->RemoveScriptMessageHandler(kClose);
    wkWebView_->SetNavigationDelegate(nullptr);
  }
}

std::string AliVerifyView::PageUrl() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  std::string base = config && config->staticUrl && !config->staticUrl->empty()
                         ? *config->staticUrl
                         : SdkEndpoints::Get(SdkEndpoints::kStaticUrl);
  if (!base.empty() && base.back() != '/') base += '/';
  return base + kPagePath;
}

void AliVerifyView::CreateViews() {
  SetBackgroundColor(Color::WhiteColor());
  alibgView_ = std::make_shared<View>();
  alibgView_->SetIdentifier(ElementId("background"));
  alibgView_->SetBackgroundColor(Color::White(0.3, 0.7));
  AddSubview(alibgView_);

  wkWebView_ = std::make_shared<WebView>();
  wkWebView_->SetIdentifier(ElementId("web"));
  wkWebView_->GetLayer().cornerRadius = 8;
  wkWebView_->GetLayer().masksToBounds = true;
  wkWebView_->SetBackgroundColor(Color::WhiteColor());
  wkWebView_->SetNavigationDelegate(this);
  // The handlers hold the page weakly: the web view does not keep it alive.
  std::weak_ptr<View> weak = Shared(this);
  auto handler = [weak](const WebView::ScriptMessage& m) {
    if (auto self = weak.lock()) static_cast<AliVerifyView&>(*self).DidReceiveScriptMessage(m);
  };
  wkWebView_->AddScriptMessageHandler(kSuccess, handler);
  wkWebView_->AddScriptMessageHandler(kClose, handler);
  alibgView_->AddSubview(wkWebView_);

  closeButton_ = Button::Make();
  closeButton_->SetIdentifier(ElementId("close"));
  closeButton_->SetTitle("关闭", kControlStateNormal);
  closeButton_->TitleLabel()->SetFont(Font::System(16));
  closeButton_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  closeButton_->SetHidden(true);
  closeButton_->AddTarget(kControlEventTouchUpInside, [this](Control&) { Closed(); });
  alibgView_->AddSubview(closeButton_);

  UrlRequest request;
  request.url = PageUrl();
  request.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
  wkWebView_->Load(std::move(request));
  SdkNotice::ShowLoading("");
}

void AliVerifyView::Layout(bool landscape) {
  if (!wkWebView_) return;  // the hook runs again once the content exists
  const double w = screen_.Width();
  const double h = screen_.Height();
  SetFrame({0, 0, w, h});
  alibgView_->SetFrame({0, 0, w, h});
  if (landscape) {
    wkWebView_->SetFrame({30, 200, 340, 200});
  } else {
    const double m = w > 0 ? 16 * h / w : 0;
    wkWebView_->SetFrame({m, 200, w - 2 * m, 200});
  }
  wkWebView_->SetCenter({w / 2, h / 2});
  const Rect web = wkWebView_->Frame();
  closeButton_->SetFrame({w / 2 - 40, web.MaxY() + 10, 80, 36});
}

void AliVerifyView::DidReceiveScriptMessage(const WebView::ScriptMessage& message) {
  const std::string expected = WebView::OriginOf(PageUrl());
  if (!message.origin.starts_with("https://") || message.origin != expected) {
    Log()->warn("script message {} from another origin dropped", message.name);
    return;
  }
  if (message.name == kSuccess) {
    if (!ValidBody(message.body)) {
      Log()->warn("a success whose body is not an object of texts dropped");
      return;
    }
    isValidateSuccess_ = true;
    if (callback_) callback_(false, message.body);
    return;
  }
  if (message.name == kClose && !isValidateSuccess_) Closed();
}

void AliVerifyView::Closed() {
  if (callback_) callback_(true, Value());
}

void AliVerifyView::DidCommitNavigation(WebView& web) { web.EvaluateScript(kViewportScript); }

void AliVerifyView::DidFinishNavigation(WebView&) { SdkNotice::HideLoading(); }

void AliVerifyView::DidFailNavigation(WebView&, const UrlError& error) {
  Log()->error("error :{} {}", error.code, error.description);
  // The page cannot answer now: the player gets a way out.
  SdkNotice::HideLoading();
  closeButton_->SetHidden(false);
}

}  // namespace accountsdk
