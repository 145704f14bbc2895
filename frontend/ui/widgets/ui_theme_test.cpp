/*
 * Holds the theme's colour pairs to the contrast minimum of ScreenRules, without drawing a screen.
 * Bytes turns the float colours into the 8-bit form that Contrast takes; the test then walks
 * kTextPairs and, separately, the participants' cards.
 */
#include "frontend/ui/widgets/ui_theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "base/screen_record.h"
#include "testing/screen_check/screen_rules.h"

namespace frontend {
namespace {

// Alpha is written as 255 whatever c.a holds, so the result can't reveal a translucent colour; the
// loop over kTextPairs checks alpha on the floats instead.
base::ScreenColor Bytes(const platform::engine::Color& c) {
  const auto byte = [](float v) {
    // The clamp comes first so that the rounded value fits a uint8_t. 0.5 gives 127.5, which
    // lround takes to 128.
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// The same measure the screen crawl applies to the drawn pixels, here over the whole theme.
TEST(UiThemeTest, EveryTextColourReadsOnEveryBackgroundItIsDrawnOn) {
  for (const UiTheme::TextPair& pair : UiTheme::kTextPairs) {
    EXPECT_EQ(pair.text.a, 1.0f) << pair.name << ": a see-through text takes its background's hue";
    EXPECT_EQ(pair.background.a, 1.0f) << pair.name;
    const double contrast =
        testing_support::ScreenRules::Contrast(Bytes(pair.text), Bytes(pair.background));
    EXPECT_GE(contrast, testing_support::ScreenRules::kMinContrast) << pair.name;
  }
  // Card texts aren't in kTextPairs; they are crossed with the seats here, 8 colours by 3 texts,
  // 24 pairs.
  for (std::size_t seat = 0; seat < std::size(UiTheme::kParticipants); ++seat) {
    for (std::size_t text = 0; text < std::size(UiTheme::kCardTexts); ++text) {
      EXPECT_GE(testing_support::ScreenRules::Contrast(Bytes(UiTheme::kCardTexts[text]),
                                                       Bytes(UiTheme::kParticipants[seat])),
                testing_support::ScreenRules::kMinContrast)
          << "card text " << text << " on participant " << seat;
    }
  }
}

}  // namespace
}  // namespace frontend
