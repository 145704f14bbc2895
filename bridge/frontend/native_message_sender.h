#pragma once

// The sender of the bridge's results: it copies (object, message, text) onto the engine's
// message queue (NativeMessageQueue::Post), which delivers them on the main thread at the next
// frame, in posting order. Any thread.
//
//   InstallNativeMessageSender();   // QVSdkBridge_SetSender(&SendNativeMessage)

namespace bridge {

void SendNativeMessage(const char* object, const char* message, const char* text);
void InstallNativeMessageSender();

}  // namespace bridge
