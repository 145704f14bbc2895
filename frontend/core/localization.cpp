/*
 * Keeps the current language as one merged table of key and text, together with its id, code and
 * number culture. SetLanguage prepares all of these aside, swaps them in and then raises the
 * changed event, and the lookups read whatever is in place. Texts with placeholders are built in a
 * shared buffer, one substitution pass per pair, and returned as copies. The state belongs to the
 * running engine and is reached through one accessor.
 */
#include "frontend/core/localization.h"

#include <stdexcept>
#include <unordered_map>

#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;

namespace {

// The table is optional so that no language at all can be told from a language without texts. The
// constructor reserves the work buffers, which keep their capacity between calls because they are
// cleared and not replaced.
struct LocalizationStatics {
  LocalizationStatics() {
    result.reserve(1024);
    placeholder.reserve(64);
  }
  std::optional<std::unordered_map<std::string, std::string>> table;
  NumberCulture culture;
  int32_t languageId = 0;
  Ref<LocalizationLanguage> current;
  std::string code;
  base::Event<> changed;
  // The shared work buffers of GetWithParams and ReplaceTokens.
  std::string result;
  std::string placeholder;
};

LocalizationStatics& TheLocalizationStatics() {
  return platform::engine::EngineLocal<LocalizationStatics>::Get();
}

// For callers that cannot go on without a language: it throws where Get logs and returns an empty
// text. The reference is to the live table, whose contents the next SetLanguage replaces.
const std::unordered_map<std::string, std::string>& RequireTable(const char* caller) {
  const LocalizationStatics& s = TheLocalizationStatics();
  if (!s.table) throw std::logic_error(std::string(caller) + ": no language is loaded");
  return *s.table;
}

// Codes are ASCII tags: lower-cased without the device culture's rules (a Turkish device would
// otherwise turn "IT" into a dotless "ıt").
std::string AsciiLower(std::string text) {
  // Only the bytes A to Z change, so "EN-US" becomes "en-us" and the bytes of other UTF-8
  // characters stay as they are.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The chain starts with the language and ends with its deepest fallback, so it is written
// backwards and the language's own texts come last. With the chain {de, en}, en writes "Yes" for a
// key and de then overwrites it with "Ja". Keys already in the table that the chain lacks are
// kept.
void Fill(std::unordered_map<std::string, std::string>& table,
          const Ref<LocalizationLanguage>& language) {
  const std::vector<Ref<LocalizationLanguage>> chain = language->Chain();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& [key, text] : (*it)->Texts) table[key] = text;
  }
}

// Replaces every occurrence of `token` in `text` from `from` on; inserted values are not searched
// again for the same token.
void ReplaceFrom(std::string& text, std::size_t from, const std::string& token,
                 const std::string& value) {
  // The search resumes behind the inserted value. With "x{a}y{a}" and the value "12", the first
  // hit at 1 gives "x12y{a}", and the search goes on from 3 and hits at 4. An empty token would
  // match for ever; Substitute's tokens have at least the two delimiters.
  std::size_t at = text.find(token, from);
  while (at != std::string::npos) {
    text.replace(at, token.size(), value);
    at = text.find(token, at + value.size());
  }
}

// One substitution pass over the shared result buffer.
void Substitute(LocalizationStatics& s, const std::string& name, const std::string& value,
                const char* what) {
  s.placeholder.clear();
  s.placeholder.append(Localization::kOpenDelimiter);
  s.placeholder.append(name);
  s.placeholder.append(Localization::kCloseDelimiter);
  // The first hit is handed on as the starting point, so the text before it is not searched twice.
  const std::size_t at = s.result.find(s.placeholder);
  if (at == std::string::npos) {
    Debug::LogWarning(std::string("Localization: ") + what + " '" + name +
                      "' is not in the text: " + s.result);
    return;
  }
  ReplaceFrom(s.result, at, s.placeholder, value);
}

}  // namespace

std::string Localization::Get(std::string_view key) {
  const LocalizationStatics& s = TheLocalizationStatics();
  if (!s.table) {
    Debug::LogError("Localization: no language is loaded");
    return std::string();
  }
  // A key that is present with an empty text counts as found and is returned as it is.
  const auto it = s.table->find(std::string(key));
  if (it != s.table->end()) return it->second;
  Debug::LogError("Localization: missing key " + std::string(key));
  return std::string(kMissingKeyPrefix) + std::string(key);
}

std::string Localization::GetWithParams(std::string_view key) { return Get(key); }

std::string Localization::GetWithParams(std::string_view key,
                                        const std::vector<std::string>& pairs) {
  if (pairs.size() % 2 != 0) {
    throw std::invalid_argument(
        "Localization::GetWithParams: the list must hold (name, value) pairs (argument 'pairs')");
  }
  // For a missing key this is the "#" text, and the pairs are still tried on it, so a warning for
  // each absent placeholder can follow the error.
  const std::string text = Get(key);
  LocalizationStatics& s = TheLocalizationStatics();
  s.result.clear();
  s.result.append(text);
  // Later pairs also see values that earlier ones put in: on the text "{a}", the pairs a = "{b}"
  // and b = "1" give "1". The order of the pairs therefore matters.
  for (std::size_t i = 0; i < pairs.size(); i += 2)
    Substitute(s, pairs[i], pairs[i + 1], "placeholder");
  return s.result;
}

std::string Localization::ReplaceTokens(std::string_view templateText,
                                        const std::vector<std::string>& tokens,
                                        const std::vector<std::string>& replacements) {
  if (tokens.size() != replacements.size()) {
    throw std::invalid_argument(
        "Localization::ReplaceTokens: each token needs one replacement (argument "
        "'replacements')");
  }
  LocalizationStatics& s = TheLocalizationStatics();
  s.result.clear();
  s.result.append(templateText);
  for (std::size_t i = 0; i < tokens.size(); ++i)
    Substitute(s, tokens[i], replacements[i], "token");
  return s.result;
}

void Localization::SetLanguage(const Ref<LocalizationLanguage>& language) {
  if (!language) throw std::invalid_argument("Localization::SetLanguage: no language given");
  // Everything that can fail is checked before anything is replaced.
  const std::optional<std::string> code = language->GetLanguageCode();
  if (!code) {
    throw std::invalid_argument("Localization::SetLanguage: '" + language->name() +
                                "' and its fallbacks have no language code");
  }
  // Built apart from the live table, so the old texts stay whole until the new ones are ready and
  // none of the old keys survive the change.
  std::unordered_map<std::string, std::string> table;
  table.reserve(language->Texts.size());
  Fill(table, language);

  NumberCulture culture;
  culture.CurrencyDecimalSeparator = std::string(kDecimalSeparator);
  culture.CurrencyGroupSeparator = std::string(kGroupSeparator);
  // The symbol comes from the platform helper and does not depend on the language being set.
  culture.CurrencySymbol = PlatformHelpers::PickByRegion();
  culture.NumberDecimalSeparator = std::string(kDecimalSeparator);
  culture.NumberGroupSeparator = std::string(kGroupSeparator);

  LocalizationStatics& s = TheLocalizationStatics();
  s.table = std::move(table);
  s.current = language;
  s.languageId = language->LanguageId;
  s.code = AsciiLower(*code);
  s.culture = std::move(culture);
  // Raised last, so a listener that calls Get or reads the code or culture sees the new language
  // throughout.
  s.changed.Raise();
}

// Changes the texts only: the id, code, culture and current language stay, and no event is raised,
// so listeners are not told to refresh.
void Localization::FillFromLanguage(const Ref<LocalizationLanguage>& language) {
  LocalizationStatics& s = TheLocalizationStatics();
  if (!s.table) throw std::logic_error("Localization::FillFromLanguage: no language is loaded");
  if (!language) throw std::invalid_argument("Localization::FillFromLanguage: no language given");
  Fill(*s.table, language);
}

bool Localization::IsLoaded() { return TheLocalizationStatics().table.has_value(); }

bool Localization::HasKey(std::string_view key) {
  return RequireTable("Localization::HasKey").count(std::string(key)) != 0;
}

// With the prefix "tip" and the keys tip1, tip2 and tip4, the missing tip0 is passed over, tip1
// and tip2 are taken, and the gap at 3 ends the list before tip4.
std::vector<std::string> Localization::GetNumberedKeys(std::string_view prefix) {
  const auto& table = RequireTable("Localization::GetNumberedKeys");
  std::vector<std::string> keys;
  for (uint64_t n = 0;; ++n) {
    std::string key = std::string(prefix) + std::to_string(n);
    if (table.count(key) != 0) {
      keys.push_back(std::move(key));
    } else if (n > 0) {
      return keys;
    }
  }
}

base::Subscription Localization::AddLanguageChangedListener(std::function<void()> action) {
  return TheLocalizationStatics().changed.Subscribe([action = std::move(action)] { action(); });
}

void Localization::RemoveLanguageChangedListener(base::Subscription& listener) {
  listener.Unsubscribe();
}

base::Event<>& Localization::LanguageChanged() { return TheLocalizationStatics().changed; }
// This and LanguageCode return references into the live state; a caller that needs the old value
// after a language change must copy it.
const NumberCulture& Localization::Culture() { return TheLocalizationStatics().culture; }
int32_t Localization::LanguageId() { return TheLocalizationStatics().languageId; }
Ref<LocalizationLanguage> Localization::CurrentLanguage() {
  return TheLocalizationStatics().current;
}
const std::string& Localization::LanguageCode() { return TheLocalizationStatics().code; }

}  // namespace frontend
