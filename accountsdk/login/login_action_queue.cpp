#include "accountsdk/login/login_action_queue.h"

namespace accountsdk {

platform::phone::DispatchQueue& LoginActionQueue::Queue() {
  static const std::shared_ptr<platform::phone::DispatchQueue> queue =
      platform::phone::DispatchQueue::Serial("accountsdk.login.actions");
  return *queue;
}

}  // namespace accountsdk
