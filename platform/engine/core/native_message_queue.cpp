/*
 * Hands each message to the engine's router and turns a refusal into a logged warning and a false
 * result.
 */
#include "platform/engine/core/native_message_queue.h"

#include "platform/engine/core/debug.h"

namespace platform::engine {

namespace detail {
bool RouteNativeMessage(std::string objectName, std::string method, std::string text,
                        std::string* refusal);
}  // namespace detail

bool NativeMessageQueue::Post(std::string objectName, std::string methodName, std::string text) {
  std::string refusal;
  // Both names are copied first because the moves below may leave the parameters empty, and the
  // warning still has to print them.
  const std::string object = objectName;
  const std::string method = methodName;
  if (detail::RouteNativeMessage(std::move(objectName), std::move(methodName), std::move(text),
                                 &refusal)) {
    return true;
  }
  Debug::LogWarning("NativeMessageQueue: message '" + method + "' for '" + object +
                    "' refused: " + refusal);
  return false;
}

}  // namespace platform::engine
