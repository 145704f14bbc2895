#pragma once

// Waits in real time for work on the SDK's own threads (a reply's bookkeeping, a retry) to show:
// polls `condition` every 5 ms until it holds or `seconds` pass.
//
//   EXPECT_TRUE(Eventually([&] { return server.Requests().size() == 2; }));

#include <chrono>
#include <functional>
#include <thread>

namespace platform::phone::testing_support {

inline bool Eventually(const std::function<bool()>& condition, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace platform::phone::testing_support
