/*
 * Turns page loads into delegate calls on the main queue. Load, link taps, back, forward and
 * reload all pass through Navigate, which asks the delegate, records new addresses in the history
 * and hands over to Fetch; the session's answer comes back through the main queue to Finish.
 * LoadHtml skips policy, history and network. Each load takes a new number from load_, and an
 * answer carrying an older number is dropped, so a newer load or StopLoading wins over whatever is
 * still in flight.
 */
#include "platform/phone/web_view.h"

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/url.h"
#include "platform/phone/url_session.h"

namespace platform::phone {

namespace {

// The text of the page's first <title> element ("" for none), white space as it stands.
std::string TitleOf(const std::string& html) {
  // Only ASCII letters are lowered, one byte for one, so offsets found in this copy hold in html
  // too. With the opening tag's last bracket at 6 and the closing tag at 9, the title is the 9 - 6
  // - 1 = 2 bytes from 7.
  std::string lower(html.size(), ' ');
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::size_t open = lower.find("<title");
  if (open == std::string::npos) return {};
  const std::size_t start = lower.find('>', open);
  if (start == std::string::npos) return {};
  const std::size_t end = lower.find("</title", start);
  if (end == std::string::npos) return {};
  return html.substr(start + 1, end - start - 1);
}

}  // namespace

WebView::WebView() = default;

WebView::~WebView() = default;

void WebView::AddScriptMessageHandler(const std::string& name, MessageHandler handler) {
  handlers_[name] = std::move(handler);
}

void WebView::RemoveScriptMessageHandler(const std::string& name) { handlers_.erase(name); }

bool WebView::HasScriptMessageHandler(const std::string& name) const {
  return handlers_.count(name) != 0;
}

std::string WebView::OriginOf(const std::string& url) {
  const auto parsed = Url::Parse(url);
  if (!parsed || parsed->Host().empty()) return std::string();
  // The port is written even when the address leaves it out, so both spellings of one origin
  // compare equal.
  return parsed->Scheme() + "://" + parsed->Host() + ":" + std::to_string(parsed->Port());
}

void WebView::Load(UrlRequest request) {
  RequireMainThread("WebView::Load");
  Navigate(std::move(request), NavigationAction::Type::kOther);
}

void WebView::Navigate(UrlRequest request, NavigationAction::Type type) {
  if (delegate_ != nullptr && delegate_->DecidePolicy(*this, NavigationAction{request, type}) ==
                                  NavigationPolicy::kCancel) {
    return;
  }
  if (type == NavigationAction::Type::kOther || type == NavigationAction::Type::kLinkActivated) {
    // A new address drops the entries ahead of the current one: with A, B, C and the page at B,
    // going to D leaves A, B, D. On an empty history position_ is 0 and the resize would add a
    // blank entry, hence the check.
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.push_back(request.url);
    position_ = history_.size() - 1;
  }
  Fetch(std::move(request));
}

void WebView::GoBack() {
  if (!CanGoBack()) return;
  --position_;
  UrlRequest request;
  // Only addresses are kept in the history, so nothing else of the original request is sent again.
  request.url = history_[position_];
  Navigate(std::move(request), NavigationAction::Type::kBackForward);
}

void WebView::GoForward() {
  if (!CanGoForward()) return;
  ++position_;
  UrlRequest request;
  request.url = history_[position_];
  Navigate(std::move(request), NavigationAction::Type::kBackForward);
}

void WebView::Reload() {
  // Unset before the first load and after LoadHtml, which leaves no address to fetch.
  if (!url_) return;
  UrlRequest request;
  request.url = *url_;
  Navigate(std::move(request), NavigationAction::Type::kReload);
}

void WebView::StopLoading() {
  if (!loading_) return;
  ++load_;  // the answer in flight is dropped
  loading_ = false;
}

void WebView::TapLink(const std::string& url) {
  RequireMainThread("WebView::TapLink");
  UrlRequest request;
  request.url = url;
  Navigate(std::move(request), NavigationAction::Type::kLinkActivated);
}

void WebView::SetPageTitle(std::string title) {
  RequireMainThread("WebView::SetPageTitle");
  title_ = std::move(title);
  TitleChanged.Raise(title_);
}

void WebView::Fetch(UrlRequest request) {
  const uint64_t load = ++load_;
  url_ = request.url;
  html_.clear();
  loading_ = true;
  // The callback may outlive the view. alive_ dies with it, so a failed lock tells the closure
  // that this is gone; the test is made on the main queue, just before this is used.
  std::weak_ptr<int> alive = alive_;
  auto task = UrlSession::Shared()->DataTask(
      std::move(request),
      [this, alive, load](std::optional<Bytes> data, std::optional<UrlResponse> response,
                          std::optional<UrlError> error) {
        DispatchQueue::Main().Async([this, alive, load, data = std::move(data),
                                     response = std::move(response),
                                     error = std::move(error)]() mutable {
          if (alive.lock()) Finish(load, std::move(data), std::move(response), std::move(error));
        });
      });
  task->Resume();
}

void WebView::LoadHtml(std::string html) {
  RequireMainThread("WebView::LoadHtml");
  const uint64_t load = ++load_;
  url_.reset();
  html_.clear();
  loading_ = true;
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([this, alive, load, html = std::move(html)]() mutable {
    if (!alive.lock() || load != load_) return;
    loading_ = false;
    html_ = std::move(html);
    if (delegate_ != nullptr) delegate_->DidCommitNavigation(*this);
    if (delegate_ != nullptr) delegate_->DidFinishNavigation(*this);
  });
}

void WebView::Finish(uint64_t load, std::optional<Bytes> data, std::optional<UrlResponse> response,
                     std::optional<UrlError> error) {
  if (load != load_) return;  // a later load replaced it
  loading_ = false;
  // A missing response counts as status 0; a transport error already present is kept as it is.
  if (!error && (!response || response->status != 200)) {
    error = UrlError{-1011, "bad reply " + std::to_string(response ? response->status : 0)};
  }
  if (error) {
    // On failure html_ stays empty, as Fetch left it, and the title keeps its old text.
    if (delegate_ != nullptr) delegate_->DidFailNavigation(*this, *error);
    return;
  }
  if (data) html_.assign(data->begin(), data->end());
  if (delegate_ != nullptr) delegate_->DidCommitNavigation(*this);
  SetPageTitle(TitleOf(html_));
  // Checked again because the commit call or a title handler may have cleared the delegate.
  if (delegate_ != nullptr) delegate_->DidFinishNavigation(*this);
}

void WebView::EvaluateScript(
    std::string script, std::function<void(const Value&, const std::optional<std::string>&)> done) {
  scripts_.push_back(script);
  Value answer;
  // Handled before the answerer is asked, so an answerer never sees this script. In either case
  // done runs before EvaluateScript returns.
  if (script == "navigator.userAgent") {
    answer = Settings::Get().String("webview.user_agent", "");
  } else if (answerer_) {
    answer = answerer_(script);
  }
  if (done) done(answer, std::nullopt);
}

void WebView::PostScriptMessage(const std::string& name, Value body) {
  PostScriptMessageFrom(OriginOf(url_.value_or("")), name, std::move(body));
}

void WebView::PostScriptMessageFrom(const std::string& origin, const std::string& name,
                                    Value body) {
  RequireMainThread("WebView::PostScriptMessage");
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return;
  // A copy: the handler may remove itself.
  MessageHandler handler = it->second;
  handler(ScriptMessage{name, std::move(body), origin});
}

}  // namespace platform::phone
