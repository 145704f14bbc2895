#pragma once

// The system's store-review request: whether the system offers it (the setting
// "app.store_review", true by default) and the requests made, recorded for tests (nothing is
// shown). Thread-safe.
//
//   if (StoreReview::Available()) StoreReview::RequestReview();

#include <cstdint>

namespace platform::phone {

class StoreReview {
 public:
  static bool Available();
  static void RequestReview();
  static uint64_t RequestCount();
  static void ResetForTesting();
};

}  // namespace platform::phone
