// A stored display language (a data asset's JSON text) read, made current and looked up: any
// bytes give a language, a refused one, or a language whose lookups answer; never a crash.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/logging.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/scriptable_object.h"

namespace {

using frontend::Localization;
using frontend::LocalizationLanguage;
using platform::engine::Ref;

platform::engine::Engine& TheEngine() {
  static auto* engine = new platform::engine::Engine();
  return *engine;
}

}  // namespace

// Lookups warn about texts without their placeholders; a line for nearly every input would
// slow the runs down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  base::GetLogger("engine")->set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  platform::engine::Engine& engine = TheEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Ref<LocalizationLanguage> language =
      platform::engine::ScriptableObject::CreateInstance<LocalizationLanguage>();
  try {
    platform::engine::JsonUtility::FromJsonOverwrite(text, *language);
  } catch (const std::invalid_argument&) {
    // Not a JSON object, or a key stored twice: the entries before it stay.
  }
  language->FallbackLanguagePath.clear();  // no resources folder here
  try {
    Localization::SetLanguage(language);
    for (const auto& [key, value] : language->Texts) {
      (void)Localization::Get(key);
      (void)Localization::GetWithParams(key, {key, value, "money", "1"});
    }
    (void)Localization::GetNumberedKeys(language->Texts.empty() ? "k"
                                                                : language->Texts.begin()->first);
  } catch (const std::invalid_argument&) {
    // No language code.
  }
  engine.DestroyAsset(*language);
  return 0;
}
