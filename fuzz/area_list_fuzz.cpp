// The area-code list over arbitrary bytes: the readers' parse keeps only entries of two texts,
// and a list the download accepts parses into exactly its entries, each a code of digits with a
// name.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "accountsdk/foundation/stores/area_list.h"
#include "platform/phone/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = accountsdk::AreaList::Parse(text);
  if (accountsdk::AreaList::Validate(text)) {
    const auto list = platform::phone::ParseJsonBounded(text, accountsdk::AreaList::kMaxBytes);
    if (!list || !list->is_array() || list->size() != entries.size() || entries.empty()) {
      __builtin_trap();
    }
    for (const auto& e : entries) {
      if (e.area.empty() || e.area.size() > 6 || e.name.empty()) __builtin_trap();
      for (const char c : e.area) {
        if (c < '0' || c > '9') __builtin_trap();
      }
    }
  }
  return 0;
}
