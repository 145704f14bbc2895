/*
 * Checks the size, then the nesting in one pass without allocating, and only then lets the JSON
 * library build a value.
 */
#include "platform/phone/json_reader.h"

namespace platform::phone {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      // Stray closers must not push the count below zero, or they would buy extra depth for later
      // openers.
      if (depth > 0) --depth;
    }
  }
  return true;
}

std::optional<Value> ParseJsonBounded(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes || !JsonDepthWithin(text, kMaxJsonDepth)) return std::nullopt;
  Value value = Value::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace platform::phone
