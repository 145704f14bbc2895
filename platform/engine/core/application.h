#pragma once

// The running application: version and platform, the persistent data folder, quitting, opened
// links and the log event. Static members forward to the running engine.
//
//   if (Application::platform() == RuntimePlatform::IPhonePlayer) { ... }   // the default
//   auto folder = Application::persistentDataPath();                       // <userRoot>/persistent
//   base::Subscription s = Application::logMessageReceived().Subscribe(
//       [](const std::string& line, const std::string& stack, LogType type) { ... });
//   Application::Quit();                                                   // after this frame

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/debug.h"

namespace platform::engine {

enum class RuntimePlatform : int32_t {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
};

struct ApplicationState {
  std::string version;
  std::string engineVersion = "1.0";
  RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
  std::string persistentDataPath;
  int32_t targetFrameRate = -1;
  bool quitRequested = false;
  bool focused = true;
  std::vector<std::string> openedUrls;
  std::function<void(const std::string&)> urlHandler;
  base::Event<std::string, std::string, LogType> logMessageReceived;
  base::Event<> quitting;
  base::Event<bool> focusChanged;
};

class Application {
 public:
  static const std::string& version();
  static const std::string& engineVersion();
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static bool isEditor() { return false; }
  static bool isPlaying();
  static bool isFocused();
  static const std::string& persistentDataPath();
  static int32_t targetFrameRate();
  static void SetTargetFrameRate(int32_t framesPerSecond);
  // The application quits after the current frame.
  static void Quit();
  // Records the address; only http, https and mailto addresses reach the handler.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static void SetOpenURLHandler(std::function<void(const std::string&)> handler);
  // (message, stack trace, type), raised on the main thread.
  static base::Event<std::string, std::string, LogType>& logMessageReceived();
  // Raised at quit, after OnApplicationQuit and before the scenes unload.
  static base::Event<>& quitting();
  static base::Event<bool>& focusChanged();
};

}  // namespace platform::engine
