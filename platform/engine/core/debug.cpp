#include "platform/engine/core/debug.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <optional>

#include "base/logging.h"
#include "platform/engine/core/engine_local.h"

#ifndef DEPOSITS_DEBUG_BUILD
#error "DEPOSITS_DEBUG_BUILD must be defined by the build (0 or 1)"
#endif

namespace platform::engine {

namespace detail {
void RouteLogLine(LogType type, const std::string& message);
}  // namespace detail

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

void Debug::Write(LogType type, std::string_view message, const Ref<Object>& context) {
  const std::string text(message);
  // Found once, and kept past the end of the program's statics (a line may come that late):
  // loggers stay registered and are rerouted in place, and finding one by name takes the
  // registry's lock on every line.
  static const base::LoggerPtr& logger = *new base::LoggerPtr(base::GetLogger("engine"));
  // The context's name is read only on the main thread, where handles live.
  (void)context;
  switch (type) {
    case LogType::Log:
      logger->info("{}", text);
      break;
    case LogType::Warning:
      logger->warn("{}", text);
      break;
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception:
      logger->error("{}", text);
      break;
  }
  detail::RouteLogLine(type, text);
}

void Debug::Log(std::string_view message, const Ref<Object>& context) {
  Write(LogType::Log, message, context);
}
void Debug::LogWarning(std::string_view message, const Ref<Object>& context) {
  Write(LogType::Warning, message, context);
}
void Debug::LogError(std::string_view message, const Ref<Object>& context) {
  Write(LogType::Error, message, context);
}
void Debug::LogException(const std::exception& exception, const Ref<Object>& context) {
  Write(LogType::Exception, exception.what(), context);
}
void Debug::LogException(std::exception_ptr exception, const Ref<Object>& context) {
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    Write(LogType::Exception, "unknown exception", context);
  }
}

namespace {

// -1: as built; 0 or 1: a test's choice.
std::atomic<int> debugBuildOverride{-1};

struct ConsoleState {
  std::optional<bool> visible;
};

}  // namespace

bool Debug::isDebugBuild() {
  const int chosen = debugBuildOverride.load();
  if (chosen >= 0) return chosen == 1;
  return DEPOSITS_DEBUG_BUILD != 0;
}

void Debug::SetDebugBuildForTesting(bool debugBuild) { debugBuildOverride = debugBuild ? 1 : 0; }
void Debug::ResetDebugBuildForTesting() { debugBuildOverride = -1; }

bool Debug::developerConsoleVisible() {
  const ConsoleState& state = EngineLocal<ConsoleState>::Get();
  return state.visible.value_or(isDebugBuild());
}

void Debug::SetDeveloperConsoleVisible(bool visible) {
  EngineLocal<ConsoleState>::Get().visible = visible;
}

}  // namespace platform::engine
