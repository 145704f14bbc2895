#include "accountsdk/ui/sdk_theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "base/screen_record.h"
#include "testing/screen_check/screen_rules.h"

namespace accountsdk {
namespace {

base::ScreenColor ThemeBytes(const platform::phone::Color& c) {
  const auto byte = [](double v) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255.0));
  };
  return {byte(c.red), byte(c.green), byte(c.blue), 255};
}

// The measure the screen crawl applies to the drawn panels, here over every pairing at once.
TEST(SdkThemeTest, EveryTextColourReadsOnEveryBackgroundItIsDrawnOn) {
  for (const SdkTheme::TextPair& pair : SdkTheme::kTextPairs) {
    EXPECT_EQ(pair.text.alpha, 1.0)
        << pair.name << ": a see-through text takes its background's hue";
    EXPECT_EQ(pair.background.alpha, 1.0) << pair.name;
    EXPECT_GE(::testing_support::ScreenRules::Contrast(ThemeBytes(pair.text),
                                                       ThemeBytes(pair.background)),
              ::testing_support::ScreenRules::kMinContrast)
        << pair.name;
  }
}

}  // namespace
}  // namespace accountsdk
