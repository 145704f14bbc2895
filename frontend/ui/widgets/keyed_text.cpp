#include "frontend/ui/widgets/keyed_text.h"

#include <stdexcept>

#include "frontend/core/localization.h"

namespace frontend {

platform::engine::Ref<KeyedText> KeyedText::Attach(
    const platform::engine::Ref<platform::engine::Text>& label, std::string_view key) {
  const platform::engine::Ref<KeyedText> keyed = label->gameObject()->AddComponent<KeyedText>();
  keyed->text = label;
  keyed->key = std::string(key);
  keyed->followLanguageChanges = true;
  return keyed;
}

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
  text->SetText(TextOf(key, parameters));
}

std::string KeyedText::TextOf(std::string_view key,
                              const std::optional<std::vector<std::string>>& parameters) {
  if (!parameters) return Localization::GetWithParams(key);
  if (!parameters->empty()) return Localization::GetWithParams(key, *parameters);
  return Localization::Get(key);
}

}  // namespace frontend
