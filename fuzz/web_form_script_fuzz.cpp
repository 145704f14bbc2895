// The web page's form script: any eight values (any bytes) give exactly eight statements, each
// value staying inside its one double-quoted string, with no raw line break in a string.
//
// Input: the eight values separated by 0xFF bytes (missing ones are empty).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "accountsdk/ui/qv_web_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> v(8);
  std::size_t i = 0;
  for (std::size_t k = 0; k < size && i < 8; ++k) {
    if (data[k] == 0xFF) {
      ++i;
      continue;
    }
    v[i].push_back(static_cast<char>(data[k]));
  }
  const platform::phone::Value params = {{"roleId", v[3]},
                                         {"roleName", v[4]},
                                         {"zoneId", v[5]},
                                         {"zoneName", v[6]},
                                         {"notifyUrl", v[7]}};
  const std::string script = accountsdk::QVWebView::FormScript(v[0], v[1], v[2], params);
  std::size_t statements = 0;
  std::size_t strings = 0;
  char quote = 0;
  for (std::size_t k = 0; k < script.size(); ++k) {
    const char c = script[k];
    if (quote != 0) {
      if (c == '\\') {
        ++k;  // the escaped character
        continue;
      }
      if (c == '\n' || c == '\r') __builtin_trap();
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      ++strings;
      continue;
    }
    if (c == ';') ++statements;
  }
  if (quote != 0 || statements != 8) __builtin_trap();
  // Per statement the selector (single-quoted, the name inside it) and the value.
  if (strings != 16) __builtin_trap();
  return 0;
}
