#pragma once

// A result callback of the SDK manager: one text argument, any number of handlers run in the
// order they were combined.
//
//   sdk.SetLogoutCallback(sdk.LogoutCallback() + TextCallback(OnLogout));   // add a handler
//   sdk.SetLoginCallback(OnLogin);                                          // replace
//   if (const TextCallback cb = sdk.LoginCallback()) cb(text);
//
// Invoking runs a snapshot of the handlers, so a handler that changes the stored callback (a
// logout handler that starts another logout) changes the next invocation, not this one.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace frontend {

class TextCallback {
 public:
  using Handler = std::function<void(const std::string&)>;

  TextCallback() = default;
  template <class F>
  requires(std::is_invocable_v<F&, const std::string&> &&
           !std::is_same_v<std::remove_cvref_t<F>, TextCallback>)
      TextCallback(F handler) {  // NOLINT(google-explicit-constructor): a callback from a function
    Handler h(std::move(handler));
    if (h) handlers_ = std::make_shared<const std::vector<Handler>>(1, std::move(h));
  }

  explicit operator bool() const { return handlers_ && !handlers_->empty(); }
  std::size_t size() const { return handlers_ ? handlers_->size() : 0; }

  void operator()(const std::string& text) const {
    if (!handlers_) return;
    const std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
    for (const Handler& handler : *snapshot) handler(text);
  }

  // The handlers of `a`, then those of `b`.
  friend TextCallback operator+(const TextCallback& a, const TextCallback& b) {
    if (!a) return b;
    if (!b) return a;
    auto both = std::make_shared<std::vector<Handler>>(*a.handlers_);
    both->insert(both->end(), b.handlers_->begin(), b.handlers_->end());
    TextCallback out;
    out.handlers_ = std::move(both);
    return out;
  }

 private:
  std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace frontend
