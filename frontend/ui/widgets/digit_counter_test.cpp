/*
 * Tests the counter and stamp prefabs through the texts, sizes and angles they end up with. The
 * fixture registers the prefabs and picks the domestic region, Counter adapts the prefab to a
 * wanted number of slots, and Shown joins the slot texts into one string to compare. The stamp
 * test uses the same fixture under another name.
 */
#include "frontend/ui/widgets/digit_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/mathf.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Text;

class DigitCounterTest : public CanvasTest {
 protected:
  // The region belongs to a shared instance and one test changes it, so it is set again for each
  // test. Registration has to come before Make can find a prefab by its key.
  DigitCounterTest() {
    RegisterWidgetPrefabs();
    QuorvelSdkBase::Instance().SetRegionCode("1001");  // domestic: the lead is "¥"
  }
  // A counter with `count` slots (the prefab's row, cut or extended).
  Ref<DigitCounter> Counter(std::size_t count) {
    // Slots are dropped from the right. Their text objects stay under the counter; they merely
    // leave the list that it writes to.
    Ref<DigitCounter> counter = Make<DigitCounter>(widget_prefabs::kDigitCounter);
    while (counter->slots.size() > count) counter->slots.pop_back();
    // Extra slots get no position, which does not matter to tests that compare texts.
    while (counter->slots.size() < count)
      counter->slots.push_back(prefab_parts::Add<Text>(counter->gameObject(), "Extra"));
    return counter;
  }
  static std::string Shown(const Ref<DigitCounter>& counter) {
    std::string shown;
    for (const auto& slot : counter->slots) shown += (shown.empty() ? "" : "|") + slot->text();
    return shown;
  }
};

TEST_F(DigitCounterTest, TheDigitsStandRightAlignedAfterTheLead) {
  struct Case {
    std::size_t slots;
    float value;
    const char* shown;
  };
  // Each case pairs a slot count with a value. In the last one "1.234568E+07" has 12 characters,
  // so 13 slots leave exactly the first one for the lead.
  const Case cases[] = {
      {6, 1234.7f, "\u00A5||1|2|3|4"},  // the whole part only
      {4, 1234.0f, "1|2|3|4"},          // as many characters as slots: no lead
      {3, 1234.0f, "-|-|-"},            // one too many: the overflow text
      {6, -5.0f, "\u00A5||||-|5"},      // the minus sign takes a slot
      {6, -4.5f, "\u00A5||||-|5"},      // the floor, not the truncation
      {6, 0.9f, "\u00A5|||||0"},
      {13, 12345678.0f, "\u00A5|1|.|2|3|4|5|6|8|E|+|0|7"},  // from 10^7 on, the exponent
  };
  for (const Case& c : cases) {
    Ref<DigitCounter> counter = Counter(c.slots);
    counter->SetDigits(c.value);
    EXPECT_EQ(Shown(counter), c.shown) << c.value << " in " << c.slots << " slots";
  }
}

// The prefab's slots stand one digit apart, so "2000" reads as one number and not as spread
// digits: each slot is as wide as the widest digit at the slot's font size, no wider.
TEST_F(DigitCounterTest, ThePrefabsSlotsStandOneDigitApart) {
  Ref<DigitCounter> counter = Make<DigitCounter>(widget_prefabs::kDigitCounter);
  ASSERT_EQ(counter->slots.size(), static_cast<std::size_t>(kDigitCounterSlots));
  float widest = 0.0f;
  // Measures through the slot's own text instead of the font metrics that the prefab used, so the
  // two ways have to agree.
  for (const char* digit : {"0", "1", "4", "8"}) {
    counter->slots[1]->SetText(digit);
    widest = std::max(widest, counter->slots[1]->preferredWidth());
  }
  for (std::size_t i = 0; i < counter->slots.size(); ++i) {
    const auto& rect = *counter->slots[i]->rectTransform();
    EXPECT_EQ(counter->slots[i]->fontSize(), kDigitCounterFontSize);
    EXPECT_FLOAT_EQ(rect.rect().width, std::ceil(widest)) << "slot " << i;
    if (i > 0) {
      const auto& previous = *counter->slots[i - 1]->rectTransform();
      // The step from slot to slot equals the slot's width, so the slots neither overlap nor leave
      // a gap.
      EXPECT_FLOAT_EQ(rect.anchoredPosition().x - previous.anchoredPosition().x, std::ceil(widest));
    }
  }
}

TEST_F(DigitCounterTest, TheGeneralFormatKeepsSevenSignificantDigits) {
  // The largest value shown plainly; the next line is the first one with an exponent.
  EXPECT_EQ(DigitCounter::FormatWhole(9999999.0f), "9999999");
  EXPECT_EQ(DigitCounter::FormatWhole(10000000.0f), "1E+07");
  EXPECT_EQ(DigitCounter::FormatWhole(12345678.0f), "1.234568E+07");
  EXPECT_EQ(DigitCounter::FormatWhole(-12345678.0f), "-1.234568E+07");
  // A float cannot hold 99999999, and the nearest one is 100000000, so the mantissa shrinks to a
  // bare 1.
  EXPECT_EQ(DigitCounter::FormatWhole(99999999.0f), "1E+08");
  EXPECT_EQ(DigitCounter::FormatWhole(-0.0f), "0");
  EXPECT_EQ(DigitCounter::FormatWhole(3.0e38f), "3E+38");
}

TEST_F(DigitCounterTest, ClearShowsTheLeadAndTheClearTextAndOneSlotShowsOnlyTheClearText) {
  Ref<DigitCounter> counter = Counter(6);
  // Puts "4" and "2" in the last two slots, so Clear has to blank the first of them and replace
  // the second.
  counter->SetDigits(42.0f);
  counter->Clear();
  EXPECT_EQ(Shown(counter), "\u00A5|||||0");
  Ref<DigitCounter> single = Counter(1);
  single->Clear();
  EXPECT_EQ(Shown(single), "0");
}

TEST_F(DigitCounterTest, TheLeadFollowsTheRegion) {
  Ref<DigitCounter> counter = Counter(4);
  // Changed after the counter was made, which shows that the lead is looked up when the value is
  // set and not when the counter is created.
  QuorvelSdkBase::Instance().SetRegionCode("2001");
  counter->SetValue(7.0f);
  EXPECT_EQ(Shown(counter), "$|||7");
}

TEST_F(DigitCounterTest, ACounterWithoutSlotsLogsAnErrorAndShowsNothing) {
  Ref<DigitCounter> counter = Counter(0);
  counter->SetValue(3.0f);
  counter->Clear();
  // SetValue and Clear log one error each.
  EXPECT_EQ(logs().Count(LogType::Error), 2u);
  EXPECT_TRUE(logs().Contains(LogType::Error, DigitCounter::kNoSlotsError));
}

using StampLabelTest = DigitCounterTest;

TEST_F(StampLabelTest, TheStampShowsItsNumbersTextTrimmedAndTiltsByOneOfItsAngles) {
  UseTestLanguage({{"campaign.stamp3", "  Approved{name}  "}});
  Ref<StampLabel> stamp = Make<StampLabel>(widget_prefabs::kStampLabel);
  // Set between creation and the first frame, because Start reads the number once.
  stamp->number = 3;
  StepFrames(1);  // it refreshes when it starts
  EXPECT_EQ(stamp->text->text(), "Approved");
  const float z = stamp->tiltedPart->transform()->localEulerAngles().z;
  // Compared as a difference of angles, since a tilt of -12 may be read back as 348.
  const bool oneOfThem = std::any_of(
      StampLabel::kAngles.begin(), StampLabel::kAngles.end(),
      [&](float a) { return std::fabs(platform::engine::Mathf::DeltaAngle(a, z)) < 1e-3f; });
  EXPECT_TRUE(oneOfThem) << z;

  // Equal angles make the random pick predictable. The result is 20 and not 20 on top of the
  // earlier tilt, so Refresh replaces the angle.
  stamp->angles = {20.0f, 20.0f, 20.0f, 20.0f};
  stamp->Refresh();
  EXPECT_NEAR(stamp->tiltedPart->transform()->localEulerAngles().z, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace frontend
