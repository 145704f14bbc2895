#pragma once

// The engine log. Every line goes to the spdlog logger "engine" and is raised on the main thread
// as Application::logMessageReceived (lines logged on other threads are raised at the next
// frame's step 3; lines a handler of that event writes are not raised again). These calls are
// thread-safe.
//
//   Debug::Log("loaded " + name);
//   Debug::LogWarning("no sprite for " + key, gameObject());   // a context object
//   catch (const std::exception& e) { Debug::LogException(e); }
//
// isDebugBuild is the build option DEPOSITS_DEBUG_BUILD (on, except in Release builds): debug-only
// content and developer tools exist only where it is true. The developer console's visibility is
// plain state of the running engine (no console is drawn here); it starts visible in a debug build.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Debug {
 public:
  static void Log(std::string_view message, const Ref<Object>& context = nullptr);
  static void LogWarning(std::string_view message, const Ref<Object>& context = nullptr);
  static void LogError(std::string_view message, const Ref<Object>& context = nullptr);
  static void LogException(const std::exception& exception, const Ref<Object>& context = nullptr);
  // For `catch (...)`: the current exception, whatever its type.
  static void LogException(std::exception_ptr exception, const Ref<Object>& context = nullptr);
  static void Write(LogType type, std::string_view message, const Ref<Object>& context = nullptr);

  static bool isDebugBuild();
  // For tests of a release build's behaviour in a debug build (and back); thread-safe.
  static void SetDebugBuildForTesting(bool debugBuild);
  static void ResetDebugBuildForTesting();

  static bool developerConsoleVisible();
  static void SetDeveloperConsoleVisible(bool visible);
};

}  // namespace platform::engine
