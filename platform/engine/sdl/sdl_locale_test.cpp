// The desktop's locale as the engine's device language.
#include "platform/engine/sdl/sdl_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::engine::sdl {
namespace {

TEST(LocaleTest, ALocaleNameGivesItsLanguage) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  const Case cases[] = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"de_AT", SystemLanguage::German},
      {"pt_BR.utf8", SystemLanguage::Portuguese},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"EN_gb", SystemLanguage::English},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"eo", SystemLanguage::Unknown},
      {"j", SystemLanguage::Unknown},
      {"_JP", SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    // The quotes keep the empty locale visible in a failure message.
    EXPECT_EQ(SystemLanguageOfLocale(c.locale), c.language) << '"' << c.locale << '"';
  }
}

// Sets an environment variable for the test's length.
class ScopedVariable {
 public:
  // A null value removes the variable for the scope, while "" sets it to an empty string; the
  // cases below need both.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept and the destructor reads it, so the name has to outlive this object;
  // the tests pass literals.
  const char* name_;
  // Empty when the variable was not set, which the destructor restores by unsetting it rather than
  // by leaving an empty string.
  std::optional<std::string> old_;
};

TEST(LocaleTest, TheMessageLocaleIsTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    SystemLanguage language;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "de_DE", "ja_JP", SystemLanguage::French},
      {"", "de_DE", "ja_JP", SystemLanguage::German},
      {nullptr, nullptr, "ja_JP", SystemLanguage::Japanese},
      {nullptr, "", "", SystemLanguage::Unknown},
      {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    // All three variables are set or removed in each case, so that nothing from the environment
    // the test runs in decides the result. The objects need names: an unnamed temporary would
    // restore its variable before DesktopLanguage runs. They go at the end of each iteration, so
    // the next case starts from the original environment.
    const ScopedVariable all("LC_ALL", c.all);
    const ScopedVariable messages("LC_MESSAGES", c.messages);
    const ScopedVariable lang("LANG", c.lang);
    EXPECT_EQ(DesktopLanguage(), c.language)
        << (c.all ? c.all : "-") << ' ' << (c.messages ? c.messages : "-") << ' '
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace platform::engine::sdl
