#pragma once

// Tests only: makes a language with the given texts current (code "en").
//
//   UseTestLanguage({{"menu.play", "Play"}});

#include <string>
#include <utility>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

inline void UseTestLanguage(const std::vector<std::pair<std::string, std::string>>& texts) {
  auto language = platform::engine::ScriptableObject::CreateInstance<LocalizationLanguage>();
  language->SetName("test");
  language->LanguageId = 1;
  language->LanguageCode = "en";
  for (const auto& [key, text] : texts) language->Texts.Add(key, text);
  Localization::SetLanguage(language);
}

}  // namespace frontend
