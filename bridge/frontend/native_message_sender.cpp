/*
 * Forwards the bridge's results to the engine's message queue, through a sender registered with
 * the C layer.
 */
#include "bridge/frontend/native_message_sender.h"

#include <string>

#include "bridge/native/qv_sdk_bridge.h"
#include "platform/engine/core/native_message_queue.h"

namespace bridge {

void SendNativeMessage(const char* object, const char* message, const char* text) {
  // Null arguments become empty texts before they reach the queue.
  platform::engine::NativeMessageQueue::Post(object ? object : "", message ? message : "",
                                             text ? text : "");
}

void InstallNativeMessageSender() { QVSdkBridge_SetSender(&SendNativeMessage); }

}  // namespace bridge
