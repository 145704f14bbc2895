// Attributed texts under arbitrary UTF-8 and arbitrary UTF-16 ranges: a range is accepted
// exactly when it fits the text, substrings are the units asked for, and the runs cover the
// text once, in order, with the attributes that hold at each unit.
//
// Input: two bytes of text length, the text (any bytes), then operations of five bytes each:
// the kind, then location and length as 16-bit numbers (far past the end on purpose).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/phone/attributed_string.h"

namespace {

using platform::phone::AttributedString;
using platform::phone::TextAttributes;
using platform::phone::Utf16Range;

void CheckRuns(const AttributedString& s) {
  std::size_t at = 0;
  const auto runs = s.Runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& run = runs[i];
    if (run.range.location != at || run.range.length == 0) __builtin_trap();
    if (i > 0 && runs[i - 1].attributes == run.attributes) __builtin_trap();
    if (!(s.AttributesAt(run.range.location) == run.attributes)) __builtin_trap();
    if (!(s.AttributesAt(run.range.End() - 1) == run.attributes)) __builtin_trap();
    at = run.range.End();
  }
  if (at != s.Length()) __builtin_trap();
  if (s.LinkAt(s.Length()).has_value()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::size_t textBytes = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % 1024;
  data += 2;
  size -= 2;
  if (textBytes > size) textBytes = size;
  AttributedString s(std::string(reinterpret_cast<const char*>(data), textBytes));
  data += textBytes;
  size -= textBytes;
  int ops = 0;
  while (size >= 5 && ops++ < 64) {
    const uint8_t kind = data[0];
    const Utf16Range range{static_cast<std::size_t>(data[1]) << 8 | data[2],
                           static_cast<std::size_t>(data[3]) << 8 | data[4]};
    data += 5;
    size -= 5;
    const bool fits = range.Fits(s.Length());
    switch (kind % 5) {
      case 0: {
        TextAttributes a;
        a.link = std::to_string(kind);
        if (s.AddAttributes(range, a) != fits) __builtin_trap();
        break;
      }
      case 1: {
        TextAttributes a;
        a.underline = (kind & 8) != 0;
        if (s.AddAttributes(range, a) != fits) __builtin_trap();
        break;
      }
      case 2: {
        auto sub = s.Substring(range);
        if (sub.has_value() != fits) __builtin_trap();
        if (sub) {
          if (sub->Utf16() != s.Utf16().substr(range.location, range.length)) __builtin_trap();
          CheckRuns(*sub);
          s.Append(*sub);
        }
        break;
      }
      case 3:
        s.Append(AttributedString::WithAttachment({}));
        break;
      case 4: {
        auto sub = s.Substring(range);
        if (sub && sub->Length() > 0) {
          auto found = s.RangeOf(sub->String());
          // A substring that split a surrogate pair reads back as U+FFFD and may be absent.
          if (found && !found->Fits(s.Length())) __builtin_trap();
        }
        break;
      }
    }
    if (s.Length() > 1 << 16) break;
  }
  CheckRuns(s);
  return 0;
}
