#include "frontend/core/quorvel_sdk_editor.h"

#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/debug.h"

namespace frontend {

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
