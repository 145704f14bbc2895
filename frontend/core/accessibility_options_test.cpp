/*
 * Runs the same on/off checks over three preference-backed options through a table of keys and
 * function pointers, comparing each getter and setter with the value actually stored.
 */
#include "frontend/core/accessibility_options.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/player_prefs.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::PlayerPrefs;

class AccessibilityOptionsTest : public platform::engine::EngineFixture {};

TEST_F(AccessibilityOptionsTest, EachOptionIsAnOnOffPreferenceOffWhenAbsent) {
  struct Option {
    const char* name;
    std::string_view key;
    bool (*get)();
    bool (*set)(bool);
  };
  const Option options[] = {
      {"large text", AccessibilityOptions::kLargeTextPreference, &AccessibilityOptions::LargeText,
       &AccessibilityOptions::SetLargeText},
      {"market scroll off", AccessibilityOptions::kMarketScrollOffPreference,
       &AccessibilityOptions::MarketScrollOff, &AccessibilityOptions::SetMarketScrollOff},
      {"alternative font", AccessibilityOptions::kAlternativeFontPreference,
       &AccessibilityOptions::AlternativeFont, &AccessibilityOptions::SetAlternativeFont},
  };
  for (const Option& o : options) {
    SCOPED_TRACE(o.name);
    // Nothing has been stored for this key yet, so this checks the default.
    EXPECT_FALSE(o.get());
    EXPECT_TRUE(o.set(true));
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(o.key)), 1);
    EXPECT_TRUE(o.get());
    PlayerPrefs::SetInt(std::string(o.key), 2);  // only 1 is on
    EXPECT_FALSE(o.get());
    EXPECT_TRUE(o.set(false));
    // The default of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(o.key), 7), 0);
  }
  // The loop leaves each option at 0, so it would not notice two options sharing one key.
  EXPECT_NE(AccessibilityOptions::kLargeTextPreference,
            AccessibilityOptions::kMarketScrollOffPreference);
}

}  // namespace
}  // namespace frontend
