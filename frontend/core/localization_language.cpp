/*
 * Holds a language's texts in the order they were added, and finds its fallback and fonts by
 * loading them on first use. Chain is the base for the rest: the language code and the collected
 * texts both come from walking it from the deepest fallback back to the language. The two
 * serialisation hooks move the texts between the lookup table and the plain entry list.
 */
#include "frontend/core/localization_language.h"

#include <algorithm>
#include <unordered_set>

#include "base/atomic_file.h"
#include "base/utf16.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::TMP_FontAsset;

namespace {

// Both references are fields of the asset. A loaded font is kept in the first, and a failed load
// clears the name, so later calls return null at the empty-name test without a second load or
// error.
Ref<TMP_FontAsset> LoadFont(Ref<TMP_FontAsset>& font, std::string& name, const char* role,
                            const std::string& language) {
  if (font) return font;
  if (name.empty()) return nullptr;
  font = Resources::Load<TMP_FontAsset>(std::string(Localization::kFontFolder) + name);
  if (!font) {
    Debug::LogError("LocalizationLanguage: the " + std::string(role) + " '" + name + "' of '" +
                    language + "' cannot be loaded");
    name.clear();
  }
  return font;
}

}  // namespace

// The index maps each key to its position in the entries. Add and Set only append or change a text
// in place, so those positions stay valid.
LanguageTextTable::LanguageTextTable(std::size_t capacity) {
  entries_.reserve(capacity);
  index_.reserve(capacity);
}

void LanguageTextTable::Add(std::string key, std::string text) {
  // Tested before either container is touched, so a refused duplicate leaves the table as it was.
  if (index_.count(key) != 0) {
    throw DuplicateKeyException("An item with the same key has already been added. Key: " + key);
  }
  // The size before the append is the new entry's position: 0 for the first. The key is copied
  // here, before the next line moves it away.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(text));
}

// A known key keeps its place in the order and only its text changes.
void LanguageTextTable::Set(std::string key, std::string text) {
  const auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(text);
    return;
  }
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(text));
}

// Null means the key is absent, while an empty text gives a valid pointer. Use the pointer before
// the table changes, as an append can move the entries.
const std::string* LanguageTextTable::Find(std::string_view key) const {
  const auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Ref<LocalizationLanguage> LocalizationLanguage::Fallback() {
  if (FallbackLanguage) return FallbackLanguage;
  if (FallbackLanguagePath.empty()) return nullptr;
  FallbackLanguage = Resources::Load<LocalizationLanguage>(FallbackLanguagePath);
  if (!FallbackLanguage) {
    Debug::LogError("LocalizationLanguage: the fallback '" + FallbackLanguagePath + "' of '" +
                    name() + "' cannot be loaded");
    // Asked once: the path stays in the asset for tools, but the chain ends here.
    FallbackLanguagePath.clear();
  }
  return FallbackLanguage;
}

Ref<TMP_FontAsset> LocalizationLanguage::MainFont() {
  return LoadFont(Font, FontName, "font", name());
}

Ref<TMP_FontAsset> LocalizationLanguage::AlternativeFontAsset() {
  return LoadFont(AlternativeFont, AlternativeFontName, "alternative font", name());
}

// Always holds at least the language itself. If A falls back to B and B to A, the result is {A, B}
// and an error is logged; without that test the loop would not end.
std::vector<Ref<LocalizationLanguage>> LocalizationLanguage::Chain() {
  std::vector<Ref<LocalizationLanguage>> chain;
  Ref<LocalizationLanguage> current(this);
  while (current) {
    if (std::find(chain.begin(), chain.end(), current) != chain.end()) {
      Debug::LogError("LocalizationLanguage: the fallback chain of '" + name() +
                      "' comes back to '" + current->name() + "'; it ends before it");
      break;
    }
    chain.push_back(current);
    current = current->Fallback();
  }
  return chain;
}

// With the chain {de-AT, de} and a code on each, the result is the code of de.
std::optional<std::string> LocalizationLanguage::GetLanguageCode() {
  const std::vector<Ref<LocalizationLanguage>> chain = Chain();
  // The deepest language that has a code wins.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->LanguageCode) return (*it)->LanguageCode;
  }
  return std::nullopt;
}

// Copies the texts and leaves the table alone, so the language stays usable after it is saved.
void LocalizationLanguage::OnBeforeSerialize() {
  std::vector<LocalizationEntry> entries;
  entries.reserve(Texts.size());
  for (const auto& [key, text] : Texts) entries.emplace_back(key, text);
  Entries = std::move(entries);
}

void LocalizationLanguage::OnAfterDeserialize() {
  if (!Entries) return;
  // The entries read before a duplicate stay in the table when it fails.
  Texts = LanguageTextTable(Entries->size());
  for (LocalizationEntry& entry : *Entries) Texts.Add(std::move(entry.Key), std::move(entry.Text));
  // The strings were moved out, so the list is dropped; another call then returns at the top and
  // keeps the table.
  Entries.reset();
}

// Appends to what the caller passes in. Fallback texts that the language overrides are included
// too.
void LocalizationLanguage::CollectAllTexts(const Ref<LocalizationLanguage>& language,
                                           std::string& text) {
  if (!language) return;
  const std::vector<Ref<LocalizationLanguage>> chain = language->Chain();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& [key, value] : (*it)->Texts) text += value;
  }
}

void LocalizationLanguage::ExportCharacterSet(const std::filesystem::path& file) {
  std::string all;
  CollectAllTexts(Ref<LocalizationLanguage>(this), all);
  std::string distinct;
  std::unordered_set<char32_t> seen;
  std::size_t pos = 0;
  while (pos < all.size()) {
    // Decoding moves the position past the character, which is what ends the loop.
    const char32_t cp = base::DecodeUtf8(all, pos);
    // Each character is kept at its first appearance only: "abca" gives "abc".
    if (seen.insert(cp).second) base::AppendUtf8(distinct, cp);
  }
  base::WriteFileAtomically(file, distinct);
}

}  // namespace frontend
