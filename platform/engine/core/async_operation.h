#pragma once

// A background operation (a scene load, a resource load) that reports progress and completes in
// a later frame. Coroutines can `co_await` one (held by shared_ptr).
//
//   auto op = SceneManager::LoadSceneAsync("Menu");
//   op->SetAllowSceneActivation(false);   // progress stops at 0.9, isDone stays false
//   ... later ...
//   op->SetAllowSceneActivation(true);    // the next frame builds the scene; then isDone

#include <cstdint>

#include "base/event.h"

namespace platform::engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return isDone_; }
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
  int32_t priority() const { return priority_; }
  void SetPriority(int32_t priority) { priority_ = priority; }
  // Raised once, when the operation is done (for a scene load, after sceneLoaded).
  base::Event<AsyncOperation&>& completed() { return completed_; }

  // The engine's side.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete() {
    progress_ = 1.0f;
    isDone_ = true;
    completed_.Raise(*this);
  }

 private:
  bool isDone_ = false;
  float progress_ = 0.0f;
  bool allowSceneActivation_ = true;
  int32_t priority_ = 0;
  base::Event<AsyncOperation&> completed_;
};

}  // namespace platform::engine
