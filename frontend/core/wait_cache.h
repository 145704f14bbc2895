#pragma once

// Shared coroutine waits: one wait object per duration, so that the many coroutines of panels,
// animations and helpers do not each make their own.
//
//   co_await *WaitCache::ForSeconds(0.5f);
//   co_await WaitCache::FrameWaitA();        // the end of the frame
//
// The cache holds the waits of at most kCapacity distinct durations: asking for one more drops
// the duration asked for least recently, so the common durations stay and a stream of
// one-off durations cannot grow it without end. A dropped wait lives on while someone holds it.
// Main thread only.

#include <cstddef>
#include <memory>

#include "platform/engine/core/yield_instructions.h"

namespace frontend {

struct WaitCache {
  static constexpr std::size_t kCapacity = 100;

  // The shared wait of exactly that duration (float equality, with 0 and -0 one duration),
  // made on the first request for it.
  static std::shared_ptr<const platform::engine::WaitForSeconds> ForSeconds(float seconds);
  // The shared end-of-frame wait.
  static const platform::engine::WaitForEndOfFrame& FrameWaitA();
  // The shared fixed-update wait.
  static const platform::engine::WaitForFixedUpdate& FrameWaitB();

  // The number of durations held.
  static std::size_t CachedCount();
};

}  // namespace frontend
