/*
 * Builds one label string from keyed and plain parts and writes it to the target, on enable and,
 * if asked, at language changes.
 */
#include "frontend/ui/widgets/localized_composite_text.h"

#include <stdexcept>

#include "frontend/core/localization.h"
#include "frontend/ui/widgets/keyed_text.h"

namespace frontend {

std::string LocalizedCompositeText::Compose(const std::vector<TextPart>& parts,
                                            std::string_view separator) {
  std::string joined;
  bool first = true;
  for (const TextPart& part : parts) {
    // A flag rather than a test for empty joined text, so an empty first part still gets its
    // separator.
    if (!first) joined += separator;
    first = false;
    joined += part.isPlain ? part.text : KeyedText::TextOf(part.text, part.parameters);
  }
  return joined;
}

void LocalizedCompositeText::Refresh() {
  if (!target) throw std::logic_error(std::string(kMissingTargetError) + gameObject()->name());
  target->SetText(Compose(parts, separator));
}

void LocalizedCompositeText::OnEnable() {
  // Catches up with a language change made while disabled, when no listener was held.
  Refresh();
  if (followLanguage) {
    languageListener_ = Localization::AddLanguageChangedListener([this] { Refresh(); });
  }
}

void LocalizedCompositeText::OnDisable() {
  if (followLanguage) Localization::RemoveLanguageChangedListener(languageListener_);
}

}  // namespace frontend
