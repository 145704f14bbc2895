#pragma once

// CounterRecord: how often each counted thing happened on this device for this server and user
// (a count per text), and the texts seen at least once. The current record is loaded at start
// and saved whenever a count changes; the save-file store keeps it as JSON text.
//
//   CounterRecord::Current().Counts["notice.daily"] += 1;
//   std::string text = CounterRecord::Current().ToJson();   // {"Counts":{...},"Texts":[...]}
//   CounterRecord back = CounterRecord::FromJson(text);
//
// FromJson reads outside bytes: anything but an object whose "Counts" (when present) is an object
// of whole numbers in the 32-bit range and whose "Texts" (when present) is an array of texts is
// refused with CounterRecordException; other keys are ignored.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace frontend {

class CounterRecordException : public std::runtime_error {
 public:
  explicit CounterRecordException(const std::string& message) : std::runtime_error(message) {}
};

struct CounterRecord {
  // The largest JSON text read: far above what the counts of one player reach.
  static constexpr std::size_t MaxJsonBytes = std::size_t{1} << 20;

  std::map<std::string, int32_t> Counts;
  std::set<std::string> Texts;

  std::string ToJson() const;
  static CounterRecord FromJson(std::string_view text);

  // The current record: a new empty one until the store loads one.
  static CounterRecord& Current();
  static void SetCurrent(CounterRecord record);

  friend bool operator==(const CounterRecord&, const CounterRecord&) = default;
};

}  // namespace frontend
