/*
 * Converts a CounterRecord to and from JSON text and holds the process's current record. ToJson
 * writes both members even when empty; FromJson checks size, syntax, shape and number range in
 * that order and throws at the first failure, so a caller never gets a half-filled record. Current
 * and SetCurrent work on one static object.
 */
#include "frontend/core/counter_record.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace frontend {
namespace {

constexpr const char* kCounts = "Counts";
constexpr const char* kTexts = "Texts";

[[noreturn]] void Refuse(const std::string& why) {
  throw CounterRecordException("counter record: " + why);
}

}  // namespace

std::string CounterRecord::ToJson() const {
  nlohmann::json counts = nlohmann::json::object();
  for (const auto& [text, count] : Counts) counts[text] = count;
  nlohmann::json texts = nlohmann::json::array();
  for (const std::string& text : Texts) texts.push_back(text);
  // A text that is not UTF-8 is written with replacement characters rather than failing the save.
  return nlohmann::json{{kCounts, std::move(counts)}, {kTexts, std::move(texts)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CounterRecord CounterRecord::FromJson(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parse; a text of exactly MaxJsonBytes is
  // accepted.
  if (text.size() > MaxJsonBytes) Refuse("the text is larger than " + std::to_string(MaxJsonBytes));
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    Refuse(std::string("not JSON: ") + e.what());
  }
  if (!json.is_object()) Refuse("the top is not an object");
  CounterRecord record;
  // A missing key and an explicit null both leave the map empty.
  if (const auto counts = json.find(kCounts); counts != json.end() && !counts->is_null()) {
    if (!counts->is_object()) Refuse("Counts is not an object");
    for (const auto& [key, value] : counts->items()) {
      if (!value.is_number_integer()) Refuse("the count of \"" + key + "\" is not a whole number");
      // Unsigned numbers are compared as uint64_t, because one above the int64_t maximum would
      // change its value if read as signed. So 2147483647 passes and 2147483648 does not.
      const bool inRange =
          value.is_number_unsigned()
              ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
              : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (!inRange) Refuse("the count of \"" + key + "\" is outside the 32-bit range");
      record.Counts.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
    }
  }
  if (const auto texts = json.find(kTexts); texts != json.end() && !texts->is_null()) {
    if (!texts->is_array()) Refuse("Texts is not an array");
    for (const auto& value : *texts) {
      if (!value.is_string()) Refuse("an entry of Texts is not a text");
      // Repeated texts collapse into one entry of the set.
      record.Texts.insert(value.get<std::string>());
    }
  }
  return record;
}

namespace {
CounterRecord& CurrentRecord() {
  static CounterRecord current;
  return current;
}
}  // namespace

CounterRecord& CounterRecord::Current() { return CurrentRecord(); }
// Assigns into the same object, so a reference obtained from Current earlier stays valid and sees
// the new contents.
void CounterRecord::SetCurrent(CounterRecord record) { CurrentRecord() = std::move(record); }

}  // namespace frontend
