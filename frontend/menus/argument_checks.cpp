#include "frontend/menus/argument_checks.h"

namespace frontend::ArgumentChecks {

bool IsBlankText(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = base::DecodeUtf8(text, pos);
    const bool space = cp == U' ' || (cp >= U'\t' && cp <= U'\r') || cp == U'\u00A0' ||
                       cp == U'\u3000' || cp == U'\u2028' || cp == U'\u2029';
    if (!space) return false;
  }
  return true;
}

}  // namespace frontend::ArgumentChecks
