#pragma once

// The waits a coroutine can `co_await` (coroutine.h tells when each resumes).
//
//   co_await WaitForSeconds{0.5f};           // scaled time: holds while the time scale is 0
//   co_await WaitForSecondsRealtime{1.0f};   // real time: runs at scale 0
//   co_await WaitUntil([this] { return ready_; });
//   co_yield nullptr;                        // the next frame
//
// They are plain values, so one object can be shared by many waits.

#include <functional>
#include <utility>

namespace platform::engine {

struct WaitForSeconds {
  float seconds = 0.0f;
};

struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};

struct WaitForEndOfFrame {};

struct WaitForFixedUpdate {};

// Resumes once the predicate is true, tested once per frame from the next frame on.
class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  const std::function<bool()>& predicate() const { return predicate_; }

 private:
  std::function<bool()> predicate_;
};

// Resumes once the predicate is false, tested once per frame from the next frame on.
class WaitWhile {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  const std::function<bool()>& predicate() const { return predicate_; }

 private:
  std::function<bool()> predicate_;
};

}  // namespace platform::engine
