#pragma once

// Number displays:
// - DigitCounter shows a number one character per text slot, right-aligned in a fixed row of
//   slots, with the region's currency text as the lead in the first slot. A number that needs
//   more slots than there are shows the overflow text in every slot.
// - StampLabel shows the localised text of its number and gives its tilted part a random tilt
//   out of four angles when it starts.
//
//   counter->SetValue(1234.7f);      // 6 slots: "¥", "", "1", "2", "3", "4"
//   counter->SetValue(-5.0f);        // "¥", "", "", "", "-", "5"
//   counter->Clear();                // "¥", "", "", "", "", "0"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class DigitCounter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DigitCounter);

  // The fixed texts: the lead by region, a slot of a number too long, the last slot of an
  // empty display, and the error of a counter without slots.
  static constexpr std::string_view kDomesticLead = "\u00A5";  // ¥
  static constexpr std::string_view kOverseasLead = "$";
  static constexpr std::string_view kOverflowText = "-";
  static constexpr std::string_view kClearText = "0";
  static constexpr std::string_view kNoSlotsError = "DigitCounter: no slots to show a number in";

  // Left to right.
  std::vector<platform::engine::Ref<platform::engine::Text>> slots;

  // Logs an error (and shows nothing) when there are no slots; otherwise SetDigits.
  void SetValue(float value);
  // The whole part of the value, in the general float format (7 significant digits: exponent
  // notation from 10^7 on), one character per slot from the right.
  void SetDigits(float value);
  // The lead text and the clear text in the last slot (with one slot the clear text wins).
  void Clear();
  static std::string LeadText();
  // The text SetDigits shows for the value.
  static std::string FormatWhole(float value);

 private:
  bool HasSlots() const;
};

class StampLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StampLabel);

  // The localisation key is kKeyPrefix followed directly by the number (a numbered key of the
  // language data); its placeholder kParamName is filled with the empty text.
  static constexpr std::string_view kKeyPrefix = "campaign.stamp";
  static constexpr std::string_view kParamName = "name";
  static constexpr std::array<float, 4> kAngles = {-12.0f, -6.0f, 6.0f, 12.0f};

  platform::engine::Ref<platform::engine::Text> text;
  platform::engine::Ref<platform::engine::Component> tiltedPart;
  int32_t number = 0;
  std::vector<float> angles{kAngles.begin(), kAngles.end()};

  // The trimmed text of the number, and a tilt about z picked from the angles.
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

// The prefabs (registered by RegisterWidgetPrefabs): a counter of kDigitCounterSlots slots in a
// row, each as wide as the widest digit at kDigitCounterFontSize (measured by the running
// engine's font metrics when the prefab is made), and a stamp whose tilted part holds its text.
inline constexpr int32_t kDigitCounterSlots = 6;
inline constexpr int32_t kDigitCounterFontSize = 32;
platform::engine::Ref<platform::engine::GameObject> BuildDigitCounterPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildStampLabelPrefab();

}  // namespace frontend
