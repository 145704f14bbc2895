#pragma once

// A headless web view: it loads a page through the URL session (nothing is rendered), reports
// the navigation to its delegate on the main queue (commit, then finish or fail), carries
// named script-message handlers and records the scripts evaluated in the page. A page's script
// messages carry the origin of the page they come from; tests post them.
//
//   auto web = std::make_shared<WebView>();
//   web->SetNavigationDelegate(&panel);
//   web->AddScriptMessageHandler("successCallback", [](const WebView::ScriptMessage& m) { ... });
//   web->Load({.url = "https://misc.svc.test/SDKCaptcha/AliCaptcha.html"});
//   ... main loop ...
//   web->PostScriptMessage("successCallback", Value{{"sig", "…"}});   // a test, as the page
//
// Every navigation to an address asks the delegate's policy first; a cancelled one loads
// nothing. Back, forward and reload move through the addresses navigated to. The title is the
// page's <title> until the page changes it. Scripts are recorded and answered by the test's
// answerer (null without one; "navigator.userAgent" by the setting "webview.user_agent").
//
// Main thread only. A page that does not answer 200 fails its navigation (code -1011).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/phone/types.h"
#include "platform/phone/url_request.h"
#include "platform/phone/view.h"

namespace platform::phone {

class WebView;

struct NavigationAction {
  enum class Type { kLinkActivated, kBackForward, kReload, kOther };
  UrlRequest request;
  Type type = Type::kOther;
};
enum class NavigationPolicy { kAllow, kCancel };

class WebNavigationDelegate {
 public:
  virtual ~WebNavigationDelegate() = default;
  // Asked before every navigation to an address (not for LoadHtml).
  virtual NavigationPolicy DecidePolicy(WebView&, const NavigationAction&) {
    return NavigationPolicy::kAllow;
  }
  virtual void DidCommitNavigation(WebView&) {}
  virtual void DidFinishNavigation(WebView&) {}
  virtual void DidFailNavigation(WebView&, const UrlError&) {}
};

class WebView : public View {
 public:
  struct ScriptMessage {
    std::string name;
    Value body;
    // "scheme://host:port" of the page that sent it (the port the scheme's default when none).
    std::string origin;
  };
  using MessageHandler = std::function<void(const ScriptMessage&)>;

  WebView();
  ~WebView() override;
  const char* ClassName() const override { return "WebView"; }

  // Not owned; clear it before the delegate goes.
  void SetNavigationDelegate(WebNavigationDelegate* delegate) { delegate_ = delegate; }
  void AddScriptMessageHandler(const std::string& name, MessageHandler handler);
  void RemoveScriptMessageHandler(const std::string& name);
  bool HasScriptMessageHandler(const std::string& name) const;

  void Load(UrlRequest request);
  bool CanGoBack() const { return history_.size() > 1 && position_ > 0; }
  bool CanGoForward() const { return position_ + 1 < history_.size(); }
  void GoBack();
  void GoForward();
  void Reload();
  void StopLoading();
  // The page's title: its <title>, or what the page set since.
  const std::string& Title() const { return title_; }
  base::Event<std::string> TitleChanged;
  // Answers the page's scripts in tests: the value handed to the evaluation's completion.
  using ScriptAnswerer = std::function<Value(const std::string& script)>;
  void SetScriptAnswerer(ScriptAnswerer answerer) { answerer_ = std::move(answerer); }
  // Shows `html` as the page, with no address; the navigation finishes on the main queue.
  void LoadHtml(std::string html);
  // Recorded; answered with null.
  void EvaluateScript(
      std::string script,
      std::function<void(const Value&, const std::optional<std::string>&)> done = {});
  const std::vector<std::string>& EvaluatedScripts() const { return scripts_; }
  const std::optional<std::string>& Url() const { return url_; }
  const std::string& Html() const { return html_; }
  bool Loading() const { return loading_; }

  // The origin of a URL text ("" for none).
  static std::string OriginOf(const std::string& url);

  // Test controls: the player taps a link in the page; the page changes its title; a message
  // from the loaded page (or from `origin`).
  void TapLink(const std::string& url);
  void SetPageTitle(std::string title);
  void PostScriptMessage(const std::string& name, Value body);
  void PostScriptMessageFrom(const std::string& origin, const std::string& name, Value body);

 private:
  void Navigate(UrlRequest request, NavigationAction::Type type);
  void Fetch(UrlRequest request);
  void Finish(uint64_t load, std::optional<Bytes> data, std::optional<UrlResponse> response,
              std::optional<UrlError> error);

  WebNavigationDelegate* delegate_ = nullptr;
  std::map<std::string, MessageHandler> handlers_;
  std::vector<std::string> scripts_;
  std::optional<std::string> url_;
  std::string html_;
  bool loading_ = false;
  uint64_t load_ = 0;
  std::string title_;
  ScriptAnswerer answerer_;
  // Addresses navigated to, and where the page stands among them.
  std::vector<std::string> history_;
  std::size_t position_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::phone
