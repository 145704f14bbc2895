/*
 * Parses JSON text into a top-level object and turns each kind of rejection into an
 * ArgumentException.
 */
#include "platform/engine/core/json_utility.h"

namespace platform::engine {

nlohmann::json JsonUtility::ParseObject(std::string_view json) {
  if (json.size() > kMaxTextBytes) throw ArgumentException("JSON text is too long");
  // The false disables parser exceptions, so malformed text returns a discarded value.
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded())
    throw ArgumentException("JSON parse error: the text is not valid JSON");
  if (!parsed.is_object()) throw ArgumentException("JSON must represent an object type");
  return parsed;
}

}  // namespace platform::engine
