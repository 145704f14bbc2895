#pragma once

// The running application: version and platform, the persistent data folder, quitting, opened
// links and the log event. Static members forward to the running engine.
//
//   if (Application::platform() == RuntimePlatform::IPhonePlayer) { ... }   // the default
//   auto folder = Application::persistentDataPath();                       // <userRoot>/persistent
//   if (Application::systemLanguage() == SystemLanguage::Japanese) { ... } // English by default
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

// The device's language, numbered as the engine numbers it (the values are stable).
enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

struct ApplicationState {
  std::string version;
  std::string engineVersion = "1.0";
  // The build's identifier, set by the player from its build (empty headless).
  std::string buildGuid;
  // Runs without a window (the player's window backend clears it).
  bool batchMode = true;
  RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
  SystemLanguage systemLanguage = SystemLanguage::English;
  // The clipboard's text (GUIUtility).
  std::string systemCopyBuffer;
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
  static const std::string& buildGUID();
  static void SetBuildGUID(std::string guid);
  static bool isBatchMode();
  static void SetBatchMode(bool batchMode);
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static SystemLanguage systemLanguage();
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
