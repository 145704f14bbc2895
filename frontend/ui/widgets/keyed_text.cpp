#include "frontend/ui/widgets/keyed_text.h"

#include <stdexcept>

#include "frontend/core/localization.h"

namespace frontend {

void KeyedText::OnEnable() {
  Refresh();
  if (followLanguageChanges) {
    languageListener_ = Localization::AddLanguageChangedListener([this] { Refresh(); });
  }
}

void KeyedText::OnDisable() {
  if (followLanguageChanges) Localization::RemoveLanguageChangedListener(languageListener_);
}

void KeyedText::Refresh() {
  if (!text) throw std::logic_error(std::string(kMissingTextError) + gameObject()->name());
  if (!parameters) {
    text->SetText(Localization::GetWithParams(key));
  } else if (!parameters->empty()) {
    text->SetText(Localization::GetWithParams(key, *parameters));
  } else {
    text->SetText(Localization::Get(key));
  }
}

}  // namespace frontend
