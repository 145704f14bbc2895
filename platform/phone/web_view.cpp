#include "platform/phone/web_view.h"

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/url.h"
#include "platform/phone/url_session.h"

namespace platform::phone {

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
  return parsed->Scheme() + "://" + parsed->Host() + ":" + std::to_string(parsed->Port());
}

void WebView::Load(UrlRequest request) {
  RequireMainThread("WebView::Load");
  const uint64_t load = ++load_;
  url_ = request.url;
  html_.clear();
  loading_ = true;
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
  if (!error && (!response || response->status != 200)) {
    error = UrlError{-1011, "bad reply " + std::to_string(response ? response->status : 0)};
  }
  if (error) {
    if (delegate_ != nullptr) delegate_->DidFailNavigation(*this, *error);
    return;
  }
  if (data) html_.assign(data->begin(), data->end());
  if (delegate_ != nullptr) delegate_->DidCommitNavigation(*this);
  if (delegate_ != nullptr) delegate_->DidFinishNavigation(*this);
}

void WebView::EvaluateScript(
    std::string script, std::function<void(const Value&, const std::optional<std::string>&)> done) {
  scripts_.push_back(std::move(script));
  if (done) done(Value(), std::nullopt);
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
