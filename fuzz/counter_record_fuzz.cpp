// The counter record (counters.json of the save-file store) over arbitrary bytes: a record or
// CounterRecordException, never a crash; a record read writes back to text that reads to the
// same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/core/counter_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  frontend::CounterRecord record;
  try {
    record = frontend::CounterRecord::FromJson(text);
  } catch (const frontend::CounterRecordException&) {
    return 0;
  }
  try {
    if (frontend::CounterRecord::FromJson(record.ToJson()) != record) __builtin_trap();
  } catch (const frontend::CounterRecordException&) {
    __builtin_trap();
  }
  return 0;
}
