#pragma once

// LogHelpers: one-line notes in the engine log, built the same way everywhere:
//
//   LogHelpers::LogValue("volume", "0.5");       // "volume = 0.5."
//   LogHelpers::LogChange("language", "fr");     // "language: fr (language changed)."
//   LogHelpers::LogNote("menu opened");          // "[menu opened]"
//
// Each writes its line as a plain log line and returns it. Never pass a secret: the log is
// readable. Main thread only (the engine log).

#include <string>
#include <string_view>

namespace frontend {

class LogHelpers {
 public:
  static std::string LogValue(std::string_view name, std::string_view value);
  static std::string LogChange(std::string_view name, std::string_view value);
  static std::string LogNote(std::string_view text);
};

}  // namespace frontend
