#include "frontend/menus/argument_checks.h"

namespace frontend::ArgumentChecks {

bool IsBlankText(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = base::DecodeUtf8(text, pos);
    // Unicode's White_Space: the separators (Zs, Zl, Zp), the ASCII controls tab to carriage
    // return, and the next-line control.
    const bool space = cp == U' ' || (cp >= U'\t' && cp <= U'\r') || cp == U'\u0085' ||
                       cp == U'\u00A0' || cp == U'\u1680' || (cp >= U'\u2000' && cp <= U'\u200A') ||
                       cp == U'\u2028' || cp == U'\u2029' || cp == U'\u202F' || cp == U'\u205F' ||
                       cp == U'\u3000';
    if (!space) return false;
  }
  return true;
}

}  // namespace frontend::ArgumentChecks
