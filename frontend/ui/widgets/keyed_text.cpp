#include "frontend/ui/widgets/keyed_text.h"

#include <stdexcept>

#include "frontend/core/localization.h"

namespace frontend {

namespace {

// The label Attach is adding: on a shown object AddComponent enables the component before it
// returns, so a label filled afterwards would have refreshed without its text (an error) and
// never subscribed. The constructor takes its fields from here instead.
struct PendingLabel {
  platform::engine::Ref<platform::engine::Text> text;
  std::string_view key;
};
thread_local const PendingLabel* pendingLabel = nullptr;

}  // namespace

KeyedText::KeyedText() {
  if (pendingLabel == nullptr) return;
  text = pendingLabel->text;
  key = std::string(pendingLabel->key);
  followLanguageChanges = true;
  pendingLabel = nullptr;
}

platform::engine::Ref<KeyedText> KeyedText::Attach(
    const platform::engine::Ref<platform::engine::Text>& label, std::string_view key) {
  const PendingLabel pending{label, key};
  pendingLabel = &pending;
  struct Clear {
    ~Clear() { pendingLabel = nullptr; }
  } clear;
  return label->gameObject()->AddComponent<KeyedText>();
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
