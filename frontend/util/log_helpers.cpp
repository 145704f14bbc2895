/*
 * Builds each kind of line as a string, then passes it through one function that logs it and hands
 * the same text back.
 */
#include "frontend/util/log_helpers.h"

#include "platform/engine/core/debug.h"

namespace frontend {

namespace {

std::string Written(std::string line) {
  platform::engine::Debug::Log(line);
  return line;
}

}  // namespace

std::string LogHelpers::LogValue(std::string_view name, std::string_view value) {
  // The views are copied into strings first, because std::string has no operator+ for a
  // string_view before C++26.
  return Written(std::string(name) + " = " + std::string(value) + ".");
}

std::string LogHelpers::LogChange(std::string_view name, std::string_view value) {
  return Written(std::string(name) + ": " + std::string(value) + " (" + std::string(name) +
                 " changed).");
}

std::string LogHelpers::LogNote(std::string_view text) {
  return Written("[" + std::string(text) + "]");
}

}  // namespace frontend
