/*
 * Keeps two flag words and a table of listeners in one process-wide state behind a mutex. Both
 * setters go through Change, which stores the flags and copies the listener pointers under the
 * lock, then makes the calls after releasing it. A listener can therefore read the flags or add
 * and remove listeners without deadlocking on that mutex.
 */
#include "platform/phone/network_conditions.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::phone {
namespace {

struct NetworkConditionsState {
  std::mutex mutex;
  uint32_t internet = NetworkConditions::kDefaultInternetFlags;
  uint32_t wifi = NetworkConditions::kDefaultWifiFlags;
  uint64_t nextId = 1;
  // Ordered by id, so listeners are called in the order they were added. The shared pointers keep
  // a callable alive if it is removed during a round of calls.
  std::map<uint64_t, std::shared_ptr<NetworkConditions::Listener>> listeners;
};

NetworkConditionsState& NetworkConditionsGet() {
  static NetworkConditionsState* s = new NetworkConditionsState();
  return *s;
}

void Change(uint32_t internet, uint32_t wifi) {
  std::vector<std::shared_ptr<NetworkConditions::Listener>> listeners;
  {
    std::lock_guard lock(NetworkConditionsGet().mutex);
    // Writing the same pair again is no change: a second SetOffline in a row calls nobody.
    if (NetworkConditionsGet().internet == internet && NetworkConditionsGet().wifi == wifi) return;
    NetworkConditionsGet().internet = internet;
    NetworkConditionsGet().wifi = wifi;
    for (auto& [id, l] : NetworkConditionsGet().listeners) listeners.push_back(l);
  }
  for (auto& l : listeners) (*l)();
}

}  // namespace

void NetworkConditions::SetFlags(uint32_t internet, uint32_t wifi) { Change(internet, wifi); }
void NetworkConditions::SetOffline() { Change(0, 0); }

uint32_t NetworkConditions::InternetFlags() {
  std::lock_guard lock(NetworkConditionsGet().mutex);
  return NetworkConditionsGet().internet;
}

uint32_t NetworkConditions::WifiFlags() {
  std::lock_guard lock(NetworkConditionsGet().mutex);
  return NetworkConditionsGet().wifi;
}

// Only the 0x2 bit counts: 0x40002 is online, while 0x40000 alone is offline.
bool NetworkConditions::IsOffline() { return (InternetFlags() & kReachabilityReachable) == 0; }

void NetworkConditions::ResetForTesting() {
  std::lock_guard lock(NetworkConditionsGet().mutex);
  NetworkConditionsGet().internet = kDefaultInternetFlags;
  NetworkConditionsGet().wifi = kDefaultWifiFlags;
}

uint64_t NetworkConditions::AddListener(Listener listener) {
  std::lock_guard lock(NetworkConditionsGet().mutex);
  const uint64_t id = NetworkConditionsGet().nextId++;
  NetworkConditionsGet().listeners[id] = std::make_shared<Listener>(std::move(listener));
  return id;
}

void NetworkConditions::RemoveListener(uint64_t id) {
  std::lock_guard lock(NetworkConditionsGet().mutex);
  NetworkConditionsGet().listeners.erase(id);
}

}  // namespace platform::phone
