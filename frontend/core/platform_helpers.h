#pragma once

// The static helpers the whole front end calls: the region and platform tests, the money and
// number texts, rounding, numeric tests, angles, times, texts, the clipboard, cultures, the
// descriptions of records and enumeration values, and two small coroutines.
//
//   PlatformHelpers::FormatMoney(false, -1000.5f);   // "-¥1,001": the floor comes before the sign
//   PlatformHelpers::FormatMoney(true, 1234.567f);   // "¥1,234.56"
//   PlatformHelpers::FormatMoneyRounded(-0.2f);      // "-¥1": the ceiling of the magnitude
//   PlatformHelpers::WrapAngle(270.0f);              // -90
//
// Money is the sign text, the region's currency text and the digits grouped by three from the
// right of the whole part with the current language's thousands separator. Every text is built
// from the C locale's digits: the process locale never changes a number.
//
// Main thread only (the region test reaches the SDK manager, the separator the localisation).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/field_table.h"

namespace frontend {

// One member of an enumeration for PlatformHelpers::EnumDescription. An enumeration lists its
// members by declaring, in its own namespace next to it,
//   std::span<const EnumMember<E>> GetEnumMembers(std::type_identity<E>);
template <typename E>
struct EnumMember {
  E Value;
  std::string_view Name;
  // Empty for none.
  std::string_view Description;
};

template <typename E>
concept HasEnumMembers = std::is_enum_v<E> && requires {
  {
    GetEnumMembers(std::type_identity<E>{})
    } -> std::convertible_to<std::span<const EnumMember<E>>>;
};

// A culture of the runtime's list: its name ("ja", or "ja-JP" for a specific one) and its
// English name.
struct CultureInfo {
  std::string Name;
  std::string EnglishName;
};

class PlatformHelpers {
 public:
  // The fixed texts of the formats.
  static constexpr std::string_view kNegativeSign = "-";
  static constexpr std::string_view kNonNegativeSign = "";
  static constexpr std::string_view kDomesticCurrency = "\u00A5";  // ¥
  static constexpr std::string_view kOverseasCurrency = "$";
  // Separator A (a no-break space) for the language kSeparatorALanguage, separator B otherwise.
  static constexpr std::string_view kSeparatorA = "\u00A0";
  static constexpr std::string_view kSeparatorB = ",";
  static constexpr std::string_view kSeparatorALanguage = "ru";
  static constexpr std::string_view kDecimalPoint = ".";

  // Region and platform.
  static bool IsMobile() { return true; }
  // The player points with a mouse (the game in a desktop window): texts then name the mouse's
  // inputs (click, wheel, drag) instead of touches. False without a running engine.
  static bool UsesMouse();
  // The SDK manager's region is not domestic (an empty region code counts as overseas).
  static bool IsOverseas();
  // The region's currency text.
  static std::string PickByRegion();
  // `overseas` when IsOverseas, else `domestic`.
  static std::string PickByRegion(std::string_view domestic, std::string_view overseas);
  static std::string GetThousandsSeparator();

  // Money without cents: floor(x); with cents: floor(x * 100) / 100 with two decimals. The sign
  // is dropped after the floor, so negative amounts round away from zero (-2.5 shows 3).
  static std::string FormatMoney(bool withCents, float x);
  // The ceiling of |x| (0.2 shows 1), computed in 64 bits and held at the largest 64-bit value.
  static std::string FormatMoneyRounded(float x);
  static std::string FormatGroupedRounded(float x);
  // |x| grouped, with the sign; every 64-bit value (the smallest included) has its digits.
  static std::string FormatGrouped(int64_t x);
  // floor(x) with its sign, ungrouped.
  static std::string FloorToText(float x);

  // round(10^n * x) / 10^n in double precision, halves to even.
  static float RoundTo(int32_t n, float x);
  // x * 10^digits in single precision, halves to even, divided back.
  static float RoundHalfEven(float x, float digits);
  static bool IsNaN(float x);
  static bool HasNoNaN(float x, float y, float z);
  static bool AnyNotFinite3(float x, float y, float z);
  static bool AnyNotFinite4(float x, float y, float z, float w);
  static bool IsWithin(float a, float b, float tolerance);
  static bool IsWithinStrict(float a, float b, float tolerance);
  // ((a rem b) + b) rem b: the result has the sign of b. b == 0 throws std::invalid_argument.
  static int32_t Modulo(int32_t a, int32_t b);
  static bool LayerInMask(int32_t layer, int32_t mask);
  // One of min .. max - 1 other than `excluded`, uniformly, from the engine's random generator;
  // std::invalid_argument when there is no such integer.
  static int32_t RandomExcept(int32_t min, int32_t max, int32_t excluded);

  // fmod(x, 360), less 360 when above 180: in (-360, 180].
  static float WrapAngle(float x);
  static float ClampAngle(float a, float min, float max);
  static platform::engine::Vector3 LerpUnclamped(platform::engine::Vector3 a,
                                                 platform::engine::Vector3 b, float t);
  // Scales the transform without scaling its children: they keep their world placement and order.
  static void SetScaleKeepingChildren(const platform::engine::Ref<platform::engine::Transform>& t,
                                      float s);

  // A coroutine for the caller to start: waits the shared wait of `seconds` (scaled time), then
  // runs the action when there is one.
  static platform::engine::IEnumerator WaitThenInvoke(std::function<void()> action, float seconds);
  // A coroutine for the caller to start: while the text holds `oldText`, replaces every
  // occurrence (left to right, not overlapping) by `newText` and waits a frame; then calls the
  // callback (when there is one) with the text, waits a frame and ends. Refuses at once, with
  // std::invalid_argument, an empty `oldText` and a `newText` that holds `oldText` (the text
  // would never be free of it).
  static platform::engine::IEnumerator ReplaceAllOverFrames(
      std::string text, std::string oldText, std::string newText,
      std::function<void(const std::string&)> callback);

  // Whole seconds since 1970-01-01 UTC, truncated toward zero.
  static int64_t UnixNow();
  // 1970-01-01 plus the seconds the text holds, read as an invariant decimal number (digits,
  // optional sign, '.', exponent, ',' between whole digits); no text reads as 0. Throws
  // std::invalid_argument for any other text and std::out_of_range past the years 1..9999.
  static base::DateTime FromUnixSecondsText(std::optional<std::string_view> text);

  // Lower-cased, then the first character and each one after a space upper-cased (ASCII letters;
  // other characters are kept).
  static std::string TitleCase(std::string_view text);
  // Each \uXXXX escape replaced by its UTF-16 unit (a pair of escapes makes one character;
  // an unpaired surrogate becomes U+FFFD).
  static std::string UnescapeUnicode(std::string_view text);

  // The texts of the object descriptions (logs and the debug overlay).
  static constexpr std::string_view kNameValueSeparator = ": ";
  static constexpr std::string_view kListOpen = "[";
  static constexpr std::string_view kElementPrefix = "";
  static constexpr std::string_view kElementSeparator = kSeparatorA;
  static constexpr std::string_view kListClose = "]";
  // Stands for the value of a member that is read by index (a list) in DescribeProperties.
  static constexpr std::string_view kIndexedMarker = "[indexed]";
  // DescribeObjectForDisplay: the opening and closing texts, and each line break indented.
  static constexpr std::string_view kDisplayOpen = "{\n  ";
  static constexpr std::string_view kDisplayClose = "\n}";
  static constexpr std::string_view kDisplayFind = "\n";
  static constexpr std::string_view kDisplayReplace = "\n  ";

  // Text: true for no text and for the empty text.
  static bool IsNullOrEmpty(std::optional<std::string_view> text);
  // The text split into words where a capital letter follows a small letter or a digit, and at
  // every run of '_' and white space, the words joined by one space: "FirstStoreShallow" and
  // "first_store  shallow" give "First Store Shallow" and "first store shallow".
  static std::string SplitAndJoin(std::string_view text);
  // The text with every markup tag ('<', then anything but '<' and '>', then '>') removed;
  // a '<' that no '>' closes is kept.
  static std::string RemovePattern(std::string_view text);
  // The description of an enumeration value from its member table (GetEnumMembers), when the
  // member has one; else the member's name; a value that is no member gives its number.
  template <HasEnumMembers E>
  static std::string EnumDescription(E value) {
    for (const EnumMember<E>& member : GetEnumMembers(std::type_identity<E>{})) {
      if (member.Value != value) continue;
      return std::string(member.Description.empty() ? member.Name : member.Description);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }
  // Puts the text on the system clipboard.
  static void CopyToClipboard(std::string_view text);

  // Cultures: the neutral culture whose English name is the name of the device language (none
  // for a language without one, such as Unknown), and the specific culture of the device's own
  // language (Application::systemLanguage).
  static std::optional<CultureInfo> CultureForLanguage(platform::engine::SystemLanguage language);
  static std::optional<CultureInfo> SystemLanguageCulture();

  // The members of a record with a field table, in declaration order: "<name>: <value>" lines
  // joined by line breaks (none after the last); a list as "<name>[<e0> <e1> ...]" with
  // kElementSeparator between its elements. A field table lists no constants.
  template <simulation::HasFieldTable T>
  static std::string DescribeObject(const T& object) {
    std::string text;
    const auto& entries = GetFieldTable(std::type_identity<T>{}).Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) text += '\n';
      text += entries[i].Name;
      std::visit([&](auto member) { AppendMember(text, object.*member, false); },
                 entries[i].Pointer);
    }
    return text;
  }
  // kDisplayOpen, the description with each line break indented, kDisplayClose.
  template <simulation::HasFieldTable T>
  static std::string DescribeObjectForDisplay(const T& object) {
    return ForDisplay(DescribeObject(object));
  }
  // One "<name>: <value>" line per member, each ended by a line break; a list's value is
  // kIndexedMarker.
  template <simulation::HasFieldTable T>
  static std::string DescribeProperties(const T& object) {
    std::string text;
    for (const auto& entry : GetFieldTable(std::type_identity<T>{}).Entries()) {
      text += entry.Name;
      std::visit([&](auto member) { AppendMember(text, object.*member, true); }, entry.Pointer);
      text += '\n';
    }
    return text;
  }

 private:
  // The value of one member after its name, in the form of DescribeObject (a list as a list) or
  // DescribeProperties (a list as kIndexedMarker).
  static void AppendMember(std::string& text, simulation::FixedQ16 value, bool indexedMarker);
  static void AppendMember(std::string& text, simulation::FixedQ32 value, bool indexedMarker);
  static void AppendMember(std::string& text, bool value, bool indexedMarker);
  static void AppendMember(std::string& text, int32_t value, bool indexedMarker);
  static void AppendMember(std::string& text, int64_t value, bool indexedMarker);
  static void AppendMember(std::string& text, const std::vector<simulation::FixedQ16>& values,
                           bool indexedMarker);
  static void AppendMember(std::string& text, const std::vector<int32_t>& values,
                           bool indexedMarker);
  static std::string ForDisplay(const std::string& description);
};

}  // namespace frontend
