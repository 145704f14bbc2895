#pragma once

// Dispatch queues: the main queue (run by the main run loop), serial background queues and one
// concurrent global queue, the background ones on the shared eight-thread pool.
//
//   auto io = DispatchQueue::Serial("keychain");
//   io->Async([] { ... });                              // in order, one at a time
//   DispatchQueue::Main().Async([] { UpdatePanel(); });  // later, on the main thread
//
// Every queue runs its work first in, first out. `Main().Async` from the main thread is always
// deferred, never run inline. `Sync` runs the work and waits for it; onto the queue one is
// running on it would wait for itself, so it throws std::logic_error, except `Main()` on the
// main thread, which runs inline, and the global queue, which runs inline on any thread.
// `After` holds the work on the main run loop's clock until it is due, then queues it.

#include <functional>
#include <memory>
#include <string>

namespace platform::phone {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  enum class Kind { Main, Global, Serial };

  static DispatchQueue& Main();
  static DispatchQueue& Global();
  static std::shared_ptr<DispatchQueue> Serial(std::string label);

  void Async(std::function<void()> fn);
  void After(double seconds, std::function<void()> fn);
  void Sync(const std::function<void()>& fn);

  Kind QueueKind() const { return kind_; }
  const std::string& Label() const { return label_; }

  // The queue whose work the calling thread runs now (Main() on the main thread), or nullptr.
  static DispatchQueue* Current();
  static bool IsMainThread();

  // Starts a named thread of its own (for work that blocks for long); threads that have ended
  // are joined when the next one starts, the rest by JoinDetachedThreads, which the
  // application's exit runs (and each test's phone when it goes).
  static void DetachThread(std::string name, std::function<void()> fn);
  static void JoinDetachedThreads();
  // The threads not joined yet.
  static std::size_t DetachedThreadCountForTesting();

  DispatchQueue(Kind kind, std::string label);
  ~DispatchQueue();

 private:
  struct SerialState;
  void Drain();

  Kind kind_;
  std::string label_;
  std::unique_ptr<SerialState> serial_;
};

}  // namespace platform::phone
