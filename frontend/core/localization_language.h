#pragma once

// One display language: a table from text key to text, a numeric id, a language code, a main and
// an alternative font, and an optional fallback language that supplies the keys this one lacks.
//
// Languages are data assets, data/localization/<name>.asset.json (the README there gives the key
// scheme). The fallback is named by its resource path and loaded when the chain is first walked;
// the fonts are named by font asset name, found in Localization::kFontFolder when first asked:
//
//   { "LanguageId": 7, "LanguageCode": "pt-br", "Font": "NotoSans", "AlternativeFont": "",
//     "FallbackLanguage": "localization/pt",
//     "Entries": [ { "Key": "menu.start", "Text": "Começar" } ] }
//
//   Ref<LocalizationLanguage> pt = Resources::Load<LocalizationLanguage>("localization/pt-br");
//   Localization::SetLanguage(pt);
//
// A key stored twice makes the asset's reading fail (the engine logs it and the table keeps the
// entries before the duplicate). A fallback chain that comes back to a language it passed is
// cut there, with an error, instead of being walked forever.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/ui/tmp_font_asset.h"

namespace frontend {

// One stored key/text pair of a language.
struct LocalizationEntry {
  std::string Key;
  std::string Text;

  LocalizationEntry() = default;
  LocalizationEntry(std::string key, std::string text)
      : Key(std::move(key)), Text(std::move(text)) {}

  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("Key", &LocalizationEntry::Key),
                           platform::engine::JsonField("Text", &LocalizationEntry::Text));
  }
};

// Adding a key that a table holds already.
class DuplicateKeyException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A language's own key -> text table, enumerated in the order the keys were added.
class LanguageTextTable {
 public:
  LanguageTextTable() = default;
  explicit LanguageTextTable(std::size_t capacity);

  // Throws DuplicateKeyException when the key is there already.
  void Add(std::string key, std::string text);
  // Adds or replaces.
  void Set(std::string key, std::string text);
  const std::string* Find(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

class LocalizationLanguage final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "LocalizationLanguage"; }

  int32_t LanguageId = 0;
  // The main font and the one shown while the alternative-font option is on; set in code or
  // loaded on first use by the names below.
  platform::engine::Ref<platform::engine::TMP_FontAsset> Font;
  platform::engine::Ref<platform::engine::TMP_FontAsset> AlternativeFont;
  // Their font asset names in the stored asset ("Font", "AlternativeFont"); empty for none.
  std::string FontName;
  std::string AlternativeFontName;
  // The fallback, set in code or loaded from FallbackLanguagePath on first use.
  platform::engine::Ref<LocalizationLanguage> FallbackLanguage;
  // Its resource path in the stored asset ("FallbackLanguage"); empty for none.
  std::string FallbackLanguagePath;
  LanguageTextTable Texts;
  // Absent (not empty) when the language names no code of its own.
  std::optional<std::string> LanguageCode;
  // The stored form of Texts; exists only while the asset is written or just read.
  std::optional<std::vector<LocalizationEntry>> Entries;

  // The fallback language: FallbackLanguage when it is alive, else the asset at
  // FallbackLanguagePath (kept in FallbackLanguage), else none.
  platform::engine::Ref<LocalizationLanguage> Fallback();
  // The fonts: the field when it is alive, else the asset of that name (kept in the field), else
  // none. A name without an asset is logged once and then forgotten.
  platform::engine::Ref<platform::engine::TMP_FontAsset> MainFont();
  platform::engine::Ref<platform::engine::TMP_FontAsset> AlternativeFontAsset();

  // The deepest code of the fallback chain: the fallback's code when it has one (an empty code
  // counts), else this language's own code.
  std::optional<std::string> GetLanguageCode();

  void OnBeforeSerialize();
  // Throws DuplicateKeyException for a key stored twice.
  void OnAfterDeserialize();

  // Appends the texts of the fallback chain first (deepest first), then this language's own, in
  // table order.
  static void CollectAllTexts(const platform::engine::Ref<LocalizationLanguage>& language,
                              std::string& text);
  // Writes the distinct characters of all texts of the chain, in first-occurrence order, as UTF-8
  // without a byte-order mark (for building font atlases).
  void ExportCharacterSet(const std::filesystem::path& file);

  // The chain from this language through its fallbacks, each language once; a language that
  // comes back ends the chain with an error logged.
  std::vector<platform::engine::Ref<LocalizationLanguage>> Chain();

  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(
        JsonField("LanguageId", &LocalizationLanguage::LanguageId),
        JsonField("Font", &LocalizationLanguage::FontName),
        JsonField("AlternativeFont", &LocalizationLanguage::AlternativeFontName),
        JsonField("FallbackLanguage", &LocalizationLanguage::FallbackLanguagePath),
        JsonField("LanguageCode", &LocalizationLanguage::LanguageCode),
        JsonField("Entries", &LocalizationLanguage::Entries));
  }
};

}  // namespace frontend
