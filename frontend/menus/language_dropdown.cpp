/*
 * Holds the language row and three small helpers that do not depend on it. The row looks up the
 * scene's LanguageManager once in Awake, listens to its selector only while enabled, and selects
 * the stored language in Start. A selection comes back as an index into Codes, and the code found
 * there goes to the manager.
 */
#include "frontend/menus/language_dropdown.h"

#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Ref;

Ref<platform::engine::GameObject> RegionalVariant::GetActive() const {
  return PlatformHelpers::IsOverseas() && Overseas ? Overseas : Default;
}

void MaterialTimeAnimator::Start() {
  // Looked up once, so that Update can write the property each frame without a search by name.
  PropertyId = platform::engine::Shader::PropertyToID(kPropertyName);
}

void MaterialTimeAnimator::Update() {
  Value += platform::engine::Time::deltaTime() * Speed;
  if (Target) Target->SetFloat(PropertyId, Value);
}

void LanguageDropdown::Awake() {
  Manager = platform::engine::Object::FindObjectOfType<LanguageManager>();
}

void LanguageDropdown::OnEnable() {
  // Without a selector the flag stays false, so a later enable tries again.
  if (!Selector || listening_) return;
  // The listener captures this directly, so it must be removed before the component goes away;
  // OnDisable does that with the id kept here.
  selectionListener_ = Selector->SelectionChanged.AddListener(
      [this](const Ref<platform::engine::Toggle>&, int32_t index) { OnSelected(index); });
  listening_ = true;
}

void LanguageDropdown::OnDisable() {
  if (Selector && listening_) Selector->SelectionChanged.RemoveListener(selectionListener_);
  listening_ = false;
}

int32_t LanguageDropdown::StoredIndex() const {
  const std::string stored = LanguageManager::StoredCode(LanguageManager::GetDefaultCode());
  for (std::size_t i = 0; i < Codes.size(); ++i) {
    if (Codes[i] == stored) return static_cast<int32_t>(i);
  }
  return 0;
}

void LanguageDropdown::Start() {
  if (Selector) Selector->Select(StoredIndex());
}

void LanguageDropdown::OnSelected(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Codes.size()) {
    platform::engine::Debug::LogWarning("LanguageDropdown: no language code for option " +
                                        std::to_string(index));
    return;
  }
  if (Manager) Manager->SetLanguage(Codes[static_cast<std::size_t>(index)]);
}

void ObjectActivator::Activate() {
  if (Target) Target->SetActive(true);
}

}  // namespace frontend
