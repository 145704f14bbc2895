#pragma once

// Property lists (XML or binary) read into and written from `Value`, through libplist: the
// application's own property list and the SDK's cached online configuration.
//
//   std::optional<Value> config = ReadPropertyList(path, 1 << 20);
//   WritePropertyList(path, Value{{"loginUrl", "https://login.svc.test/"}});   // XML, atomic
//
// Mapping: dictionaries ↔ objects (in file order), arrays, texts, booleans, integers, reals;
// dates read as ISO 8601 texts ("2001-01-01T00:00:00Z"), data as Base64 texts; nulls are not
// written. Nesting deeper than kMaxJsonDepth is refused.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/phone/expected.h"
#include "platform/phone/types.h"

namespace platform::phone {

std::optional<Value> ReadPropertyList(const std::filesystem::path& path, std::size_t maxBytes);
// Nothing for bytes that are no property list, or too large or deep.
std::optional<Value> ParsePropertyList(std::span<const uint8_t> bytes, std::size_t maxBytes);
Expected<void> WritePropertyList(const std::filesystem::path& path, const Value& value);
// The XML text of a value.
std::string PropertyListXml(const Value& value);

}  // namespace platform::phone
