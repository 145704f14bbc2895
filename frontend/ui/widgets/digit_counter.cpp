/*
 * Shows numbers in rows of one-character text slots and localised stamp texts with a random tilt,
 * and builds the prefabs for both. A counter turns its value into text with FormatWhole and
 * spreads it over the slots from the right; SetValue and Clear first check that there are slots. A
 * stamp reads its number when Refresh runs, so a later change needs another Refresh.
 */
#include "frontend/ui/widgets/digit_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/util/collection_extensions.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/ui/font_metrics.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Text;

namespace {
constexpr float kSlotHeight = 40.0f;

// The slots stand one digit apart: as wide as the font's widest digit, so that the number
// reads as one word (wider slots spread its digits apart).
float SlotWidth() {
  const platform::engine::IFontMetrics& metrics = platform::engine::FontMetrics::Get();
  float widest = 0.0f;
  for (char32_t digit = U'0'; digit <= U'9'; ++digit) {
    widest = std::max(widest, metrics.Advance(digit, static_cast<float>(kDigitCounterFontSize)));
  }
  // Rounded up to a whole unit: a widest digit of 17.3 gives slots 18 wide, placed at 0, 18, 36
  // and so on.
  return std::ceil(widest);
}
}  // namespace

// The region is read at each call, so a region change shows at the next SetValue or Clear.
std::string DigitCounter::LeadText() {
  return PlatformHelpers::PickByRegion(kDomesticLead, kOverseasLead);
}

bool DigitCounter::HasSlots() const {
  if (!slots.empty()) return true;
  Debug::LogError(kNoSlotsError, gameObject());
  return false;
}

void DigitCounter::SetValue(float value) {
  if (HasSlots()) SetDigits(value);
}

std::string DigitCounter::FormatWhole(float value) {
  // Floor, not truncation: -4.5 becomes -5.
  const double whole = std::floor(static_cast<double>(value));
  if (std::isnan(whole)) return "NaN";
  if (std::isinf(whole)) return whole > 0 ? "Infinity" : "-Infinity";
  if (whole == 0.0) return "0";  // also -0
  // Seven significant digits: "d.ddddddE+XX" rounded, trailing zeros of the mantissa dropped.
  char buffer[32];
  // The exponent is read from the rounded text, so a carry is already in it: 99999999.0f is stored
  // as 100000000 and gives "1.000000e+08".
  std::snprintf(buffer, sizeof buffer, "%.6e", whole);
  std::string text(buffer);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  if (exponent < 7) {
    // Below 10^7 the whole number has at most seven digits: plain, exact.
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return buffer;
  }
  // "1.000000" shrinks to "1." and then to "1"; the point stops the loop before it can reach the
  // leading digit.
  std::string mantissa = text.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  std::snprintf(buffer, sizeof buffer, "E+%02d", exponent);
  return mantissa + buffer;
}

void DigitCounter::SetDigits(float value) {
  const std::string digits = FormatWhole(value);
  const std::size_t n = slots.size();
  const std::size_t k = digits.size();
  // FormatWhole returns at least one character, so a counter without slots ends here and slots[0]
  // below is not reached.
  if (n < k) {
    for (const Ref<Text>& slot : slots) slot->SetText(std::string(kOverflowText));
    return;
  }
  // Blank everything first, or digits of a longer earlier number would stay on the left.
  for (const Ref<Text>& slot : slots) slot->SetText("");
  // The lead goes in before the digits, so a number that fills all slots overwrites it. With 6
  // slots and "1234" the digits start at slot 2.
  slots[0]->SetText(LeadText());
  for (std::size_t j = 0; j < k; ++j) slots[n - k + j]->SetText(std::string(1, digits[j]));
}

void DigitCounter::Clear() {
  if (!HasSlots()) return;
  for (const Ref<Text>& slot : slots) slot->SetText("");
  slots.front()->SetText(LeadText());
  // Written after the lead, because with a single slot front and back are the same.
  slots.back()->SetText(std::string(kClearText));
}

void StampLabel::Refresh() {
  const std::string key = std::string(kKeyPrefix) + std::to_string(number);
  std::string shown = Localization::GetWithParams(key, {std::string(kParamName), ""});
  // Trimming follows the filling of the placeholder, so blanks left around it go too. "  Approved
  // " has first 2 and last 9, hence 8 characters.
  const std::size_t first = shown.find_first_not_of(" \t\r\n");
  const std::size_t last = shown.find_last_not_of(" \t\r\n");
  // A blank text has no first character, and substr would throw on npos.
  text->SetText(first == std::string::npos ? "" : shown.substr(first, last - first + 1));
  const float angle = CollectionExtensions::RandomElement(angles);
  // Sets the angle instead of adding to it, so repeated refreshes do not pile up tilts.
  tiltedPart->transform()->SetLocalEulerAngles({0, 0, angle});
}

Ref<GameObject> BuildDigitCounterPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("DigitCounter");
  Ref<DigitCounter> counter = root->AddComponent<DigitCounter>();
  const float width = SlotWidth();
  for (int32_t i = 0; i < kDigitCounterSlots; ++i) {
    Ref<Text> slot = prefab_parts::Add<Text>(root, "Slot" + std::to_string(i));
    prefab_parts::Place(*slot->rectTransform(), {width * static_cast<float>(i), 0},
                        {width, kSlotHeight});
    slot->SetFontSize(kDigitCounterFontSize);
    slot->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
    // SetDigits relies on this order matching the positions from left to right.
    counter->slots.push_back(slot);
  }
  return root;
}

Ref<GameObject> BuildStampLabelPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("StampLabel");
  Ref<StampLabel> stamp = root->AddComponent<StampLabel>();
  Ref<GameObject> tilted = prefab_parts::UiObject("Stamp", root);
  stamp->tiltedPart = tilted->transform();
  // The text sits under the tilted part, so it turns with it.
  stamp->text = prefab_parts::Add<Text>(tilted, "Text");
  return root;
}

}  // namespace frontend
