// JsonUtility reading into a record with nested records, lists and numbers of several widths:
// any bytes give a record or ArgumentException, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/json_utility.h"

namespace {

using platform::engine::JsonField;

// Record holds this type both directly, in single, and as the element of a list, in items, so the
// same fields are reached by two paths.
struct Inner {
  bool on = false;
  uint8_t level = 0;
  std::vector<std::string> tags;
  // Each entry pairs a JSON key with a member pointer. The pointer carries the member's type, so
  // changing a field's width changes what is tested with no edit here.
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("on", &Inner::on), JsonField("level", &Inner::level),
                           JsonField("tags", &Inner::tags));
  }
};

struct Record {
  std::string name;
  int32_t count = 0;
  int64_t big = 0;
  float ratio = 0.0f;
  double exact = 0.0;
  std::vector<Inner> items;
  // A list whose elements are lists, as in [[1,2],[3]], puts two levels of nesting above the
  // 16-bit numbers.
  std::vector<std::vector<int16_t>> grid;
  Inner single;
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("name", &Record::name), JsonField("count", &Record::count),
                           JsonField("big", &Record::big), JsonField("ratio", &Record::ratio),
                           JsonField("exact", &Record::exact), JsonField("items", &Record::items),
                           JsonField("grid", &Record::grid), JsonField("single", &Record::single));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Reading and writing share this try: ArgumentException from either ends the input normally,
  // while another exception escapes and stops the fuzzer.
  try {
    Record r = platform::engine::JsonUtility::FromJson<Record>(text);
    (void)platform::engine::JsonUtility::ToJson(r);
  } catch (const platform::engine::ArgumentException&) {
  }
  return 0;
}
