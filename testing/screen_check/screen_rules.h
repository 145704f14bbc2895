#pragma once

// The rules every screen of the game is checked by, over the engine's record of what a frame drew
// (base/screen_record.h) and, for contrast, the window's pixels of that frame. Each finding names
// the screen, the language, the element (its path in the tree), the rule and the numbers:
//
//   ScreenRules::Context context{"pause menu", "de", &englishKeys};
//   for (const ScreenFinding& f : ScreenRules::Check(record, &pixels, context))
//     std::cout << f.Line() << '\n';   // "pause menu / de / .../Borrow: overlap: ... by 24 px"
//
// The rules (their names are the `rule` of a finding):
//   text-fit       a text's glyphs run past its rectangle
//   text-size      a text smaller than kMinReferencePixels at the reference height
//   lone-char      a text wrapped onto two or more lines whose last line (of the text, or of one
//                  of its paragraphs) is one character: a single letter or digit, ideograph, kana
//                  or hangul syllable, with any punctuation beside it
//   line-start     a line a wrap started that begins with a character no line may start with
//                  (base::MayStartLine: closing punctuation, a small kana, the prolonged sound
//                  mark)
//   overlap        two controls that take input overlap
//   text-overlap   two texts drawn over each other (no opaque panel between hides the lower)
//   outside-panel  a control or text runs past the panel it lies in
//   outside-window a control or text runs past the window
//   no-label       a button (a tab too) with neither a text nor an image of its own, nor a
//                  label a screen reader says
//   raw-key        a text that is a localisation key ("#key" for a missing one, or the bare key)
//   contrast       a text against the pixels behind it below 4.5:1 (WCAG 2.1), unless an image
//                  drawn later covers it whole
//   see-through    a panel over the whole window, holding content, drawn translucent
// The missing-key rule reads the game's log, not a frame: MissingKeys below.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_record.h"

namespace testing_support {

struct ScreenFinding {
  std::string screen;
  std::string language;
  std::string element;  // the element's path in its scene's tree
  std::string rule;
  std::string detail;  // what and by how much

  // "screen / language / element: rule: detail"
  std::string Line() const;
  friend bool operator==(const ScreenFinding&, const ScreenFinding&) = default;
};

// A frame's pixels, rows from the top, four bytes (RGBA) a pixel.
struct ScreenPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

class ScreenRules {
 public:
  struct Context {
    std::string screen;
    std::string language;
    // The keys of the English texts: a shown text equal to one of them is a raw key.
    const std::set<std::string, std::less<>>* keys = nullptr;
  };

  // The height of the layout's reference screen: font sizes are compared at it.
  static constexpr float kReferenceHeight = 1080.0f;
  static constexpr float kMinReferencePixels = 10.0f;
  static constexpr double kMinContrast = 4.5;
  // An image drawn later over the whole of a text hides it from the contrast rule: a panel at
  // least kCoverAlpha opaque, or a modal screen's shade over the whole window at least
  // kShadeAlpha opaque (it is meant to dim what it covers).
  static constexpr uint8_t kCoverAlpha = 200;
  static constexpr uint8_t kShadeAlpha = 128;
  // Rectangles may meet or run past by this much (rounding of the layout).
  static constexpr float kSlack = 1.5f;

  // Every finding of the frame, in the rules' order above; elements of one path (the rows a
  // list clones) are one finding, the first, with how many more are like it.
  static std::vector<ScreenFinding> Check(const base::ScreenRecord& record,
                                          const ScreenPixels* pixels, const Context& context);

  // WCAG 2.1: the relative luminance of an sRGB colour, and the contrast ratio of two.
  static double Luminance(uint8_t r, uint8_t g, uint8_t b);
  static double Contrast(const base::ScreenColor& a, const base::ScreenColor& b);

  // The colour most of a rectangle's pixels have (each channel taken to 16 levels when counting),
  // as the background a text is drawn on; nothing when the rectangle shows no pixel.
  static std::optional<base::ScreenColor> Background(const ScreenPixels& pixels,
                                                     const base::ScreenRect& rect);

  // The keys a log names as missing ("Localization: missing key K"), each once, in order.
  static std::vector<std::string> MissingKeys(std::string_view log);
};

}  // namespace testing_support
