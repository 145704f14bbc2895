#pragma once

// The static helpers the whole front end calls: the region and platform tests, the money and
// number texts, rounding, numeric tests, angles, times and two small coroutines.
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

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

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
};

}  // namespace frontend
