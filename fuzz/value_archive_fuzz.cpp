// UnarchiveValue over arbitrary bytes: it refuses, or returns a value that archives and reads
// back to itself.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/phone/value_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto value = platform::phone::UnarchiveValue(std::span(data, size));
  if (!value) return 0;
  const auto again = platform::phone::UnarchiveValue(platform::phone::ArchiveValue(*value));
  if (!again || *again != *value) __builtin_trap();
  return 0;
}
