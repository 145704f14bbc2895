/*
 * Static accessors that forward to the ApplicationState of whichever engine is current at the time
 * of the call, so the class holds no data of its own. Setters only write that state. The
 * references handed out point into it, so one kept across a change of engine still refers to the
 * earlier engine's state.
 */
#include "platform/engine/core/application.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

ApplicationState& State() { return Engine::current().application(); }

// Compares the lowercased text before the first colon, so "HTTPS:x" passes as "https". An address
// without a colon, or one that starts with it (empty scheme), is refused.
bool HasHandledScheme(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  // Only A to Z are mapped, which keeps the comparison independent of the locale.
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace

const std::string& Application::version() { return State().version; }
const std::string& Application::engineVersion() { return State().engineVersion; }
const std::string& Application::buildGUID() { return State().buildGuid; }
void Application::SetBuildGUID(std::string guid) { State().buildGuid = std::move(guid); }
bool Application::isBatchMode() { return State().batchMode; }
void Application::SetBatchMode(bool batchMode) { State().batchMode = batchMode; }
RuntimePlatform Application::platform() { return State().platform; }
SystemLanguage Application::systemLanguage() { return State().systemLanguage; }
bool Application::isMobilePlatform() {
  const RuntimePlatform p = platform();
  return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android;
}
bool Application::isPlaying() { return Engine::current().isPlaying(); }
bool Application::isFocused() { return Engine::current().application().focused; }
const std::string& Application::persistentDataPath() { return State().persistentDataPath; }
int32_t Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int32_t framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}
// Just raises a flag and returns, so the caller's remaining code still runs.
void Application::Quit() { State().quitRequested = true; }

void Application::OpenURL(const std::string& url) {
  ApplicationState& state = State();
  // Recorded before the scheme check, so openedUrls also lists refused addresses, and repeated
  // ones appear again.
  state.openedUrls.push_back(url);
  if (!HasHandledScheme(url)) {
    Debug::LogWarning("Application::OpenURL: only http, https and mailto addresses are opened");
    return;
  }
  // Without a handler the address is only recorded, and no warning is logged.
  if (state.urlHandler) state.urlHandler(url);
}

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }
void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
  State().urlHandler = std::move(handler);
}
base::Event<std::string, std::string, LogType>& Application::logMessageReceived() {
  return State().logMessageReceived;
}
base::Event<>& Application::quitting() { return State().quitting; }
base::Event<bool>& Application::focusChanged() { return State().focusChanged; }

}  // namespace platform::engine
