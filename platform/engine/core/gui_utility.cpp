/*
 * Both calls reach the same string in the current engine's application, so a reference read
 * earlier shows a later set.
 */
#include "platform/engine/core/gui_utility.h"

#include <utility>

#include "platform/engine/core/engine.h"

namespace platform::engine {

const std::string& GUIUtility::systemCopyBuffer() {
  return Engine::current().application().systemCopyBuffer;
}

void GUIUtility::SetSystemCopyBuffer(std::string text) {
  Engine::current().application().systemCopyBuffer = std::move(text);
}

}  // namespace platform::engine
