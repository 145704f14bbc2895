#pragma once

// The desktop's language as the engine's device language: the POSIX locale of the messages
// (LC_ALL, else LC_MESSAGES, else LANG, the first that is set and not empty). The player sets it
// when it opens the window, as a phone reports its language setting.
//
//   SystemLanguageOfLocale("ja_JP.UTF-8");    // SystemLanguage::Japanese
//   SystemLanguageOfLocale("zh_TW");          // SystemLanguage::ChineseTraditional
//   engine.application().systemLanguage = DesktopLanguage();

#include <string_view>

#include "platform/engine/core/application.h"

namespace platform::engine::sdl {

// The language of a locale name "language[_territory][.codeset][@modifier]": Chinese is
// traditional for the territories TW, HK and MO, simplified for any other and plain Chinese
// without one; "C", "POSIX", an empty name and languages the engine does not number give Unknown.
SystemLanguage SystemLanguageOfLocale(std::string_view locale);

// The language of the process's message locale (see above); Unknown when none is set.
SystemLanguage DesktopLanguage();

}  // namespace platform::engine::sdl
