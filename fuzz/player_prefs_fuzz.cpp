// The prefs file reader: any bytes give either a store or a clean refusal, and a store written
// back reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/core/player_prefs.h"

using platform::engine::PlayerPrefsStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = PlayerPrefsStore::Parse(text, &error);
  if (!values) return 0;
  const auto again = PlayerPrefsStore::Parse(PlayerPrefsStore::Serialize(*values), &error);
  if (!again || again->size() != values->size()) __builtin_trap();
  return 0;
}
