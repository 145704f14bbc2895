#pragma once

// The system clipboard's text (headless: kept by the running engine, empty at start).
//
//   GUIUtility::SetSystemCopyBuffer(seedText);
//   std::string pasted = GUIUtility::systemCopyBuffer();

#include <string>

namespace platform::engine {

class GUIUtility {
 public:
  static const std::string& systemCopyBuffer();
  static void SetSystemCopyBuffer(std::string text);
};

}  // namespace platform::engine
