#include "frontend/core/wait_cache.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

namespace frontend {

namespace {

using platform::engine::WaitForSeconds;

// The durations by their bits, most recently asked first.
struct WaitsByDuration {
  using Entry = std::pair<uint32_t, std::shared_ptr<const WaitForSeconds>>;
  std::list<Entry> byUse;
  std::unordered_map<uint32_t, std::list<Entry>::iterator> byKey;
};

WaitsByDuration& TheWaits() {
  static WaitsByDuration cache;
  return cache;
}

// Equal floats give equal keys: -0 is 0, and every NaN is one duration.
uint32_t KeyOf(float seconds) {
  if (seconds == 0.0f) seconds = 0.0f;
  if (std::isnan(seconds)) seconds = std::numeric_limits<float>::quiet_NaN();
  return std::bit_cast<uint32_t>(seconds);
}

}  // namespace

std::shared_ptr<const WaitForSeconds> WaitCache::ForSeconds(float seconds) {
  WaitsByDuration& cache = TheWaits();
  const uint32_t key = KeyOf(seconds);
  const auto found = cache.byKey.find(key);
  if (found != cache.byKey.end()) {
    cache.byUse.splice(cache.byUse.begin(), cache.byUse, found->second);
    return found->second->second;
  }
  if (cache.byUse.size() >= kCapacity) {
    cache.byKey.erase(cache.byUse.back().first);
    cache.byUse.pop_back();
  }
  cache.byUse.emplace_front(key, std::make_shared<const WaitForSeconds>(WaitForSeconds{seconds}));
  cache.byKey.emplace(key, cache.byUse.begin());
  return cache.byUse.front().second;
}

const platform::engine::WaitForEndOfFrame& WaitCache::FrameWaitA() {
  static const platform::engine::WaitForEndOfFrame wait;
  return wait;
}

const platform::engine::WaitForFixedUpdate& WaitCache::FrameWaitB() {
  static const platform::engine::WaitForFixedUpdate wait;
  return wait;
}

std::size_t WaitCache::CachedCount() { return TheWaits().byUse.size(); }

}  // namespace frontend
