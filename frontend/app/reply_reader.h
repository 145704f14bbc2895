#pragma once

// ReplyReader: the fields of one JSON object from the online service, each read by name as its
// own type and range. A missing field gives its zero value; a field of another type, or a whole
// number outside the target type, throws std::invalid_argument naming the record and the field,
// so a reply never reaches a launch half-read. ReadStoredReplay is the replay record the service
// hands out next (the tutorial's and a watched replay's follow-up).
//
//   const ReplyReader reader(reply, "StoredReplay");
//   replay.Seed = reader.Int<uint64_t>("Seed");
//   replay.Caption = reader.Text("Caption");

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "frontend/app/scene_loader.h"

namespace frontend {

class ReplyReader {
 public:
  // A reply that is not an object throws std::invalid_argument.
  ReplyReader(const nlohmann::json& object, std::string_view record);

  std::string Text(std::string_view name) const;
  bool Bool(std::string_view name) const;
  // A nested object; none when the field is missing or null.
  const nlohmann::json* Object(std::string_view name) const;
  // A list; none when the field is missing or null.
  const nlohmann::json* Array(std::string_view name) const;

  // A missing field gives the fallback.
  template <typename T>
  T Int(std::string_view name, T fallback = T{}) const {
    return OptionalInt<T>(name).value_or(fallback);
  }

  // None when the field is missing or null.
  template <typename T>
  std::optional<T> OptionalInt(std::string_view name) const {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return std::nullopt;
    if (!value->is_number_integer()) Fail(name, "is not a whole number");
    if (value->is_number_unsigned()) {
      const uint64_t v = value->get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail(name, "is out of range");
      return static_cast<T>(v);
    }
    const int64_t v = value->get<int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        Fail(name, "is out of range");
      }
    } else {
      if (v < 0 || static_cast<uint64_t>(v) > std::numeric_limits<T>::max()) {
        Fail(name, "is out of range");
      }
    }
    return static_cast<T>(v);
  }

 private:
  // The field, or none when it is missing or null.
  const nlohmann::json* Find(std::string_view name) const;
  [[noreturn]] void Fail(std::string_view name, std::string_view why) const;

  const nlohmann::json& object_;
  std::string record_;
};

// The stored replay of a reply, its fields by their own names.
StoredReplay ReadStoredReplay(const nlohmann::json& reply);

}  // namespace frontend
