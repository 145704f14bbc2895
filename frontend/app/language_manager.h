#pragma once

// The interface language: LanguageManager picks it at start and applies a language by making its
// LocalizationLanguage asset current and storing its code in the player preferences;
// LanguagePanel shows one toggle per language (a RadioGroup) and applies the one the player picks.
//
//   manager->LanguageTable[LanguageManager::KeyOf("ja")] = Resources::Load<...>("localization/ja");
//   manager->SetLanguage("ja");     // current, and stored under kPreferenceKey
//
// The start-up language, once the publisher SDK has located the user (QuorvelSdkReceiver):
// overseas (PlatformHelpers::IsOverseas), the Chinese code on every start, stored again;
// otherwise the stored code, or on a first start the code of the device's language
// (Application::systemLanguage; one that is not supported gives the default code). The default
// code is Chinese overseas and English otherwise.
//
// A stored code that no language of the table has (a preference left by another version, or
// edited) is passed over for the code a first start would choose, so the game never starts
// without a language.
//
// The game's one manager comes from EnsureCreated: kept across scenes, its table holding the
// shipped languages (kShippedCodes, the assets kResourceFolder + code); the scenes' language
// selectors find it.
//
// SetLanguage with a code that the table lacks throws std::out_of_range and changes neither the
// language nor the stored code. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/localization_language.h"
#include "frontend/ui/widgets/radio_group.h"
#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class LanguageManager final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LanguageManager);

  // The language codes: those of the language assets (data/localization).
  static constexpr std::string_view kChinese = "zh";
  static constexpr std::string_view kDutch = "nl";
  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kFrench = "fr";
  static constexpr std::string_view kGerman = "de";
  static constexpr std::string_view kItalian = "it";
  static constexpr std::string_view kJapanese = "ja";
  static constexpr std::string_view kKorean = "ko";
  static constexpr std::string_view kPolish = "pl";
  static constexpr std::string_view kPortuguese = "pt";
  static constexpr std::string_view kRussian = "ru";
  static constexpr std::string_view kSpanish = "es";
  static constexpr std::string_view kTurkish = "tr";
  // A language's key in LanguageTable: its code and this suffix.
  static constexpr std::string_view kKeySuffix = ".language";
  // The text preference of the last applied code.
  static constexpr std::string_view kPreferenceKey = "language.code";
  // The languages the game ships, and where their assets are.
  static constexpr std::array<std::string_view, 13> kShippedCodes = {
      kEnglish, kChinese, kDutch,      kFrench,  kGerman,  kItalian, kJapanese,
      kKorean,  kPolish,  kPortuguese, kRussian, kSpanish, kTurkish};
  static constexpr std::string_view kResourceFolder = "localization/";
  // The object of the game's manager.
  static constexpr std::string_view kObjectName = "Languages";

  // Filled by the scene: key (KeyOf) to language asset.
  SerializableDictionary<std::string, platform::engine::Ref<LocalizationLanguage>> LanguageTable;

  static std::string KeyOf(std::string_view code);
  static std::string GetDefaultCode();
  // The code of a device language; the default code for one that is not supported.
  static std::string CodeFor(platform::engine::SystemLanguage language);
  // The stored code; `fallback` when none is stored.
  static std::string StoredCode(std::string_view fallback);

  // The game's manager: the one there is, else a new one kept across scenes with the shipped
  // languages in its table.
  static platform::engine::Ref<LanguageManager> EnsureCreated();
  // Puts every shipped language that loads into the table; one that does not is logged and left
  // out.
  void AddShippedLanguages();
  bool HasLanguage(std::string_view code) const;

  void SetLanguage(std::string_view code);

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator StartUp();
};

class LanguagePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LanguagePanel);

  platform::engine::Ref<RadioGroup> Group;
  // Parallel to Group's toggles: the code of toggle i.
  std::vector<std::string> Codes;
  // Found in the scene at start.
  platform::engine::Ref<LanguageManager> Manager;

  // Selects the toggle of the stored code (default: the default code); the first toggle when the
  // code is not among Codes.
  void ShowCurrent();
  void OnSelected(platform::engine::Ref<platform::engine::Toggle> toggle, int32_t index);

 protected:
  void Start() override;
};

}  // namespace frontend
