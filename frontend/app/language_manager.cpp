/*
 * Chooses the start-up language in a coroutine and lets a toggle panel change it later. Both paths
 * end in LanguageManager::SetLanguage, which makes the table's asset current and stores its code.
 * The player preference is the link between the two classes: the panel reads its selection from
 * there, not from the manager. The table must be filled before start-up reaches its choice, and
 * the manager must exist before the panel starts.
 */
#include "frontend/app/language_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::IEnumerator;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::SystemLanguage;

// Lookups and insertions both go through this key, so "ja" is filed and found as "ja.language".
std::string LanguageManager::KeyOf(std::string_view code) {
  std::string key(code);
  key += kKeySuffix;
  return key;
}

std::string LanguageManager::GetDefaultCode() {
  return std::string(PlatformHelpers::IsOverseas() ? kChinese : kEnglish);
}

std::string LanguageManager::CodeFor(SystemLanguage language) {
  switch (language) {
    // The game has one Chinese asset, so simplified and traditional devices share its code.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return std::string(kChinese);
    case SystemLanguage::Dutch:
      return std::string(kDutch);
    case SystemLanguage::English:
      return std::string(kEnglish);
    case SystemLanguage::French:
      return std::string(kFrench);
    case SystemLanguage::German:
      return std::string(kGerman);
    case SystemLanguage::Italian:
      return std::string(kItalian);
    case SystemLanguage::Japanese:
      return std::string(kJapanese);
    case SystemLanguage::Korean:
      return std::string(kKorean);
    case SystemLanguage::Polish:
      return std::string(kPolish);
    case SystemLanguage::Portuguese:
      return std::string(kPortuguese);
    case SystemLanguage::Russian:
      return std::string(kRussian);
    case SystemLanguage::Spanish:
      return std::string(kSpanish);
    case SystemLanguage::Turkish:
      return std::string(kTurkish);
    case SystemLanguage::Unknown:
      // A neutral desktop locale (C, POSIX, C.UTF-8) or one the engine cannot name says nothing
      // of the player: English, wherever the player is (it gave the region's default, Chinese
      // abroad and wherever the region was not known yet).
      return std::string(kEnglish);
    // A known language without an asset follows the region: Swedish gives "en" at home and "zh"
    // overseas.
    default:
      return GetDefaultCode();
  }
}

std::string LanguageManager::StoredCode(std::string_view fallback) {
  return PlayerPrefs::GetString(std::string(kPreferenceKey), std::string(fallback));
}

Ref<LanguageManager> LanguageManager::EnsureCreated() {
  // An existing manager is returned as it stands; the shipped languages are not added to its
  // table.
  if (Ref<LanguageManager> existing = platform::engine::Object::FindObjectOfType<LanguageManager>())
    return existing;
  const Ref<platform::engine::GameObject> go =
      platform::engine::GameObject::Create(std::string(kObjectName));
  const Ref<LanguageManager> manager = go->AddComponent<LanguageManager>();
  // Filling the table here rather than in Start lets the caller use SetLanguage as soon as this
  // returns.
  manager->AddShippedLanguages();
  platform::engine::Object::DontDestroyOnLoad(Ref<platform::engine::Object>(go));
  return manager;
}

void LanguageManager::AddShippedLanguages() {
  for (const std::string_view code : kShippedCodes) {
    std::string path(kResourceFolder);
    path += code;
    Ref<LocalizationLanguage> language =
        platform::engine::Resources::Load<LocalizationLanguage>(path);
    if (!language) {
      platform::engine::Debug::LogError("LanguageManager: the language '" + path +
                                        "' cannot be loaded");
      // A failed load skips one code, and the remaining languages are still added.
      continue;
    }
    LanguageTable[KeyOf(code)] = language;
  }
}

bool LanguageManager::HasLanguage(std::string_view code) const {
  return LanguageTable.find(KeyOf(code)) != LanguageTable.end();
}

void LanguageManager::SetLanguage(std::string_view code) {
  // The lookup comes before both changes, so an unknown code throws with the language and
  // preference untouched.
  const auto entry = LanguageTable.find(KeyOf(code));
  if (entry == LanguageTable.end()) {
    throw std::out_of_range("no language is set up for the code \"" + std::string(code) + "\"");
  }
  Localization::SetLanguage(entry->second);
  PlayerPrefs::SetString(std::string(kPreferenceKey), std::string(code));
}

void LanguageManager::Start() { StartCoroutine(StartUp()); }

IEnumerator LanguageManager::StartUp() {
  const platform::engine::WaitUntil located([] { return QuorvelSdkReceiver::IsLocated(); });
  // IsOverseas is read after this wait, because the region decides which branch below is taken.
  // When the user is already located, the coroutine goes on without suspending.
  if (!QuorvelSdkReceiver::IsLocated()) co_await located;
  std::string code;
  if (PlatformHelpers::IsOverseas()) {
    code = std::string(kChinese);
  } else {
    // Worked out even when a code is stored, since a stored code that has no language falls back
    // to it.
    const std::string firstStartCode = CodeFor(platform::engine::Application::systemLanguage());
    std::string fallback = GetDefaultCode();
    if (!PlayerPrefs::HasKey(std::string(kPreferenceKey))) fallback = firstStartCode;
    code = StoredCode(fallback);
    // With "sv" stored, no Swedish entry and a Japanese device, the code becomes "ja", and
    // SetLanguage below overwrites the stored "sv".
    if (!HasLanguage(code)) {
      platform::engine::Debug::LogWarning("LanguageManager: no language for the stored code \"" +
                                          code + "\"; \"" + firstStartCode + "\" instead");
      code = firstStartCode;
    }
  }
  SetLanguage(code);
}

void LanguagePanel::Start() {
  Manager = platform::engine::Object::FindObjectOfType<LanguageManager>();
  if (Group)
    Group->SelectionChanged.AddListener(Ref<LanguagePanel>(this), &LanguagePanel::OnSelected);
  // The listener is attached before this call, so a change event raised by the first selection
  // reaches OnSelected too.
  ShowCurrent();
}

void LanguagePanel::ShowCurrent() {
  const std::string code = LanguageManager::StoredCode(LanguageManager::GetDefaultCode());
  const auto found = std::find(Codes.begin(), Codes.end(), code);
  // The position in Codes is the toggle index: with en, ja, fr a stored "fr" selects 2, and "ko"
  // selects 0.
  Group->Select(found == Codes.end() ? 0 : static_cast<int32_t>(found - Codes.begin()));
}

void LanguagePanel::OnSelected(Ref<platform::engine::Toggle> /*toggle*/, int32_t index) {
  // Codes is filled separately from the toggles and may be shorter; with three codes, index 3
  // throws.
  if (index < 0 || static_cast<std::size_t>(index) >= Codes.size()) {
    throw std::out_of_range("the language panel has no code for toggle " + std::to_string(index));
  }
  // Start looks the manager up once, so one created afterwards is not noticed unless Manager is
  // assigned.
  if (!Manager) throw std::logic_error("the language panel found no language manager");
  Manager->SetLanguage(Codes[static_cast<std::size_t>(index)]);
}

}  // namespace frontend
