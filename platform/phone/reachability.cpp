#include "platform/phone/reachability.h"

#include <mutex>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/network_conditions.h"

namespace platform::phone {

struct Reachability::Watch {
  std::mutex mutex;
  uint64_t listener = 0;
  uint32_t last = 0;
  std::shared_ptr<Callback> callback;
};

Reachability::Reachability(bool localWifi) : localWifi_(localWifi) {}

Reachability::~Reachability() { Unschedule(); }

std::shared_ptr<Reachability> Reachability::ForHost(std::string host) {
  if (host.empty()) return nullptr;
  return std::shared_ptr<Reachability>(new Reachability(false));
}

std::shared_ptr<Reachability> Reachability::ForAddress(std::span<const uint8_t> address) {
  if (address.size() >= 16 && address[0] == 16 && address[1] == 2) {
    // 169.254.0.0, the link-local network: the local Wi-Fi monitor.
    const bool linkLocal =
        address[4] == 169 && address[5] == 254 && address[6] == 0 && address[7] == 0;
    return std::shared_ptr<Reachability>(new Reachability(linkLocal));
  }
  if (address.size() >= 28 && address[0] == 28 && address[1] == 30) {
    return std::shared_ptr<Reachability>(new Reachability(false));
  }
  return nullptr;
}

std::optional<uint32_t> Reachability::Flags() const {
  return localWifi_ ? NetworkConditions::WifiFlags() : NetworkConditions::InternetFlags();
}

bool Reachability::Schedule(Callback callback) {
  if (!callback) return false;
  Unschedule();
  auto watch = std::make_shared<Watch>();
  watch->callback = std::make_shared<Callback>(std::move(callback));
  watch->last = *Flags();
  const bool wifi = localWifi_;
  std::weak_ptr<Watch> weak = watch;
  watch->listener = NetworkConditions::AddListener([weak, wifi] {
    auto w = weak.lock();
    if (!w) return;
    const uint32_t now = wifi ? NetworkConditions::WifiFlags() : NetworkConditions::InternetFlags();
    std::shared_ptr<Callback> cb;
    {
      std::lock_guard lock(w->mutex);
      if (now == w->last || !w->callback) return;
      w->last = now;
      cb = w->callback;
    }
    DispatchQueue::Main().Async([weak, cb, now] {
      // Not after Unschedule or the monitor's end.
      if (auto alive = weak.lock()) {
        {
          std::lock_guard lock(alive->mutex);
          if (!alive->callback) return;
        }
        (*cb)(now);
      }
    });
  });
  std::lock_guard lock(mutex_);
  watch_ = std::move(watch);
  return true;
}

void Reachability::Unschedule() {
  std::shared_ptr<Watch> watch;
  {
    std::lock_guard lock(mutex_);
    watch = std::move(watch_);
  }
  if (!watch) return;
  NetworkConditions::RemoveListener(watch->listener);
  std::lock_guard lock(watch->mutex);
  watch->callback.reset();
}

}  // namespace platform::phone
