#pragma once

// Messages from native code to a named game object: (object name, method name, one text).
// Post may be called from any thread; each message is delivered once, on the main thread at the
// next frame's step 3, to the handlers that the first active object with that name registered for
// the method (MonoBehaviour::RegisterNativeMessage). A missing object or method logs a warning.
//
//   // in a receiver's Awake:
//   RegisterNativeMessage("LoginCallBack", [this](const std::string& json) { OnLogin(json); });
//   // on any thread:
//   NativeMessageQueue::Post("SdkReceiver", "LoginCallBack", json);

#include <cstddef>
#include <string>

namespace platform::engine {

class NativeMessageQueue {
 public:
  static constexpr std::size_t kMaxQueued = 10000;
  static constexpr std::size_t kMaxTextBytes = 4u << 20;

  // False (with a warning) when no engine runs, the queue holds kMaxQueued messages already, or
  // the text is longer than kMaxTextBytes.
  static bool Post(std::string objectName, std::string methodName, std::string text);
};

}  // namespace platform::engine
