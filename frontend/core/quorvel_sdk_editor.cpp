#include "frontend/core/quorvel_sdk_editor.h"

#include <string>

#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/native_message_queue.h"

namespace frontend {

void QuorvelSdkEditor::Init() {
  // Nothing to locate here: the answer is at once, and it arrives as the native SDK's would,
  // through the receiver in a later frame (the start screen and the services wait for it).
  // Once located, a second message would only find the start-up settled.
  if (QuorvelSdkReceiver::IsLocated()) return;
  platform::engine::NativeMessageQueue::Post(std::string(QuorvelSdkReceiver::kObjectName),
                                             "DidLocateUserCallBack", "");
}

void QuorvelSdkEditor::Login(TextCallback callback) {
  if (callback) callback(std::string(kLoginResult));
}

void QuorvelSdkEditor::Logout(TextCallback callback) {
  if (callback) callback(std::string(kDoneResult));
}

void QuorvelSdkEditor::Quit(TextCallback callback) {
  if (callback) callback(std::string(kDoneResult));
}

std::string QuorvelSdkEditor::GetDeviceValue(SdkDeviceKey key) {
  if (key == SdkDeviceKey::channelType) return std::string(QuorvelSdkRegion::kRegionCode1);
  return std::string();
}

void QuorvelSdkEditor::ShowWebView(const std::string& url) {
  platform::engine::Debug::Log("QuorvelSdkEditor: no SDK web panel here; the page was <" + url +
                               ">");
}

}  // namespace frontend
