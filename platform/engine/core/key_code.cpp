/*
 * Translates keys to names and back by linear scans of one table, generated from the same key list
 * as the enum.
 */
#include "platform/engine/core/key_code.h"

#include <array>
#include <utility>

namespace platform::engine {
namespace {

struct KeyName {
  KeyCode key;
  std::string_view name;
};

constexpr KeyName kNames[] = {
#define ENGINE_KEY_NAME(name, number) {KeyCode::name, #name},
    ENGINE_KEY_CODES(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  for (const KeyName& k : kNames) {
    if (k.key == key) return k.name;
  }
  return {};
}

// The match is exact and case-sensitive: "Space" is found, "space" gives nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const KeyName& k : kNames) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

}  // namespace platform::engine
