#pragma once

// How a login panel's buttons run the synchronous services: on one background serial queue,
// one at a time and in the order tapped, behind the loading indicator, each result delivered on
// the main queue in the same order. The main thread never waits for an exchange, and a panel
// gone by then is not called (the delivery holds it weakly).
//
//   LoginActionQueue::Run<LoginCallBackBean>(shared_from_this(),
//       [bean]() mutable { return LoginService().SdkLogin(bean); },
//       [](View& self, LoginCallBackBean r) { static_cast<LoginView&>(self).Done(r); });

#include <functional>
#include <memory>

#include "accountsdk/ui/qv_loading_view.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/view.h"

namespace accountsdk {

class LoginActionQueue {
 public:
  static constexpr const char* kLoadingText = "loading...";

  // The queue the services run on.
  static platform::phone::DispatchQueue& Queue();

  template <typename T>
  static void Run(const std::shared_ptr<platform::phone::View>& panel, std::function<T()> work,
                  std::function<void(platform::phone::View&, T)> deliver) {
    QVLoadingView::ShowLoadingView(kLoadingText);
    std::weak_ptr<platform::phone::View> weak = panel;
    Queue().Async([weak, work = std::move(work), deliver = std::move(deliver)]() mutable {
      T result = work();
      platform::phone::DispatchQueue::Main().Async(
          [weak, deliver = std::move(deliver), result = std::move(result)]() mutable {
            QVLoadingView::HiddenLoadingView();
            if (auto self = weak.lock()) deliver(*self, std::move(result));
          });
    });
  }
};

}  // namespace accountsdk
