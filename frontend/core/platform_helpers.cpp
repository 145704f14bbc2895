/*
 * Implements the front end's stateless helpers for numbers, money, angles, transforms, coroutines,
 * dates, strings, cultures and record descriptions. The grouped formatters share one path: a
 * magnitude becomes plain digits, Group inserts the language's separator from the right, and the
 * sign and currency go in front last, so grouping never meets them. The AppendMember overloads are
 * called from the header's description templates, and ForDisplay indents the finished text.
 * Arguments without a meaningful result are refused with exceptions in Modulo, RandomExcept,
 * ReplaceAllOverFrames and FromUnixSecondsText.
 */
#include "frontend/core/platform_helpers.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/utf16.h"
#include "frontend/core/localization.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/core/wait_cache.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/gui_utility.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/random.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector3;

namespace {

// The digits of a non-negative value with `decimals` decimals, from the C locale's rules. A
// value that is not finite has no digits to group and keeps its name.
std::string Digits(double magnitude, int decimals) {
  if (std::isnan(magnitude)) return "NaN";
  if (std::isinf(magnitude)) return "Infinity";
  magnitude += 0.0;  // -0 shows as 0
  // The largest double has 309 whole digits and the callers ask for at most 2 decimals, so the
  // conversion cannot run out of room. std::to_chars writes no terminator, hence the end pointer
  // below.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// Tells numbers from the names "NaN" and "Infinity"; without it the latter would be grouped as
// "In,fin,ity".
bool HasDigits(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// Inserts the thousands separator every three digits, leftwards from `p` (the separator is
// asked once: nothing can change the language between two insertions).
std::string Group(std::string text, std::ptrdiff_t p) {
  if (p <= 0) return text;
  const std::string separator = PlatformHelpers::GetThousandsSeparator();
  // Working leftwards keeps the positions still to come valid after each insertion. For "1234567"
  // p is 4, then 1, then -2: "1234,567", then "1,234,567".
  while (p > 0) {
    text.insert(static_cast<std::size_t>(p), separator);
    p -= 3;
  }
  return text;
}

std::string GroupWhole(std::string text) {
  if (!HasDigits(text)) return text;
  // Signed, because a text of one or two digits gives a negative position, which Group returns
  // unchanged; an unsigned subtraction would wrap to a huge one.
  const auto p = static_cast<std::ptrdiff_t>(text.size()) - 3;
  return Group(std::move(text), p);
}

// ceil(|x|) as a 64-bit count: NaN gives 0, values past the range the largest one.
uint64_t CeilMagnitude(float x) {
  if (std::isnan(x)) return 0;
  const double m = std::ceil(std::fabs(static_cast<double>(x)));
  constexpr double kLimit = 9223372036854775807.0;  // rounds to 2^63
  // Infinity ends here too, so the rounded formatters show the digits of the largest 64-bit value
  // for it and not a name.
  if (m >= kLimit) return static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return static_cast<uint64_t>(m);
}

// The callers pass x < 0, which is false for zero, -0 and NaN, so those get the non-negative text.
std::string Sign(bool negative) {
  return std::string(negative ? PlatformHelpers::kNegativeSign : PlatformHelpers::kNonNegativeSign);
}

double RoundHalfToEven(double y) {
  const double r = std::round(y);  // halves away from zero
  // An exact half that std::round took to an odd number goes one step back towards zero: 2.5 gives
  // 3, then 2, while 3.5 gives 4 and stays. The remainder is compared with 0 and not 1 because
  // fmod(-3, 2) is -1.
  if (std::fabs(y - std::trunc(y)) == 0.5 && std::fmod(r, 2.0) != 0.0)
    return r - std::copysign(1.0, y);
  return r;
}

}  // namespace

bool PlatformHelpers::UsesMouse() {
  // The order matters: the mouse is asked about only once an engine is known to run on this
  // thread.
  return platform::engine::Engine::CurrentOnThisThread() != nullptr &&
         platform::engine::Input::mousePresent();
}

bool PlatformHelpers::IsOverseas() {
  return !QuorvelSdkRegion::IsDomestic(QuorvelSdkBase::Instance());
}

std::string PlatformHelpers::PickByRegion() {
  return PickByRegion(kDomesticCurrency, kOverseasCurrency);
}

std::string PlatformHelpers::PickByRegion(std::string_view domestic, std::string_view overseas) {
  return std::string(IsOverseas() ? overseas : domestic);
}

std::string PlatformHelpers::GetThousandsSeparator() {
  return std::string(Localization::LanguageCode() == kSeparatorALanguage ? kSeparatorA
                                                                         : kSeparatorB);
}

std::string PlatformHelpers::FormatMoney(bool withCents, float x) {
  // The floor is taken on the signed value and the sign dropped afterwards. With cents, -2.345 is
  // scaled to about -234.5, floored to -235 and shown as 2.35 behind the sign.
  const float b = withCents ? std::floor(x * 100.0f) / 100.0f : std::floor(x);
  const float magnitude = x < 0 ? -b : b;
  std::string digits = Digits(magnitude, withCents ? 2 : 0);
  if (HasDigits(digits)) {
    // Without cents the groups are counted from the end of the text, with cents from the decimal
    // point: in "1234.56" the point is at 4, so p becomes 1 and the result is "1,234.56".
    std::ptrdiff_t p = static_cast<std::ptrdiff_t>(digits.size()) - 3;
    if (withCents) {
      const std::size_t point = digits.rfind(kDecimalPoint);
      if (point != std::string::npos) p = static_cast<std::ptrdiff_t>(point) - 3;
    }
    digits = Group(std::move(digits), p);
  }
  return Sign(x < 0) + PickByRegion() + digits;
}

std::string PlatformHelpers::FormatMoneyRounded(float x) {
  return Sign(x < 0) + PickByRegion() + GroupWhole(std::to_string(CeilMagnitude(x)));
}

// NaN shows as 0 here, by way of CeilMagnitude, whereas FormatMoney shows its name after the
// currency.
std::string PlatformHelpers::FormatGroupedRounded(float x) {
  return Sign(x < 0) + GroupWhole(std::to_string(CeilMagnitude(x)));
}

std::string PlatformHelpers::FormatGrouped(int64_t x) {
  // The magnitude in unsigned arithmetic: |INT64_MIN| has no signed form.
  const uint64_t magnitude = x < 0 ? 0u - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  return Sign(x < 0) + GroupWhole(std::to_string(magnitude));
}

std::string PlatformHelpers::FloorToText(float x) {
  // The sign is written by hand because Digits takes a magnitude: -0.5 floors to -1 and gives "-"
  // and "1". Both -0 and NaN fail the test below zero and reach the last return, where Digits
  // turns them into "0" and "NaN".
  const double f = std::floor(static_cast<double>(x));
  if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
  if (f < 0) return std::string(kNegativeSign) + Digits(-f, 0);
  return Digits(f, 0);
}

float PlatformHelpers::RoundTo(int32_t n, float x) {
  // A negative n rounds to tens and above. RoundTo(1, 0.25) scales to 2.5, rounds to 2 and gives
  // 0.2; RoundTo(-1, 25) also scales to 2.5 and gives 20.
  const double scale = std::pow(10.0, n);
  return static_cast<float>(RoundHalfToEven(static_cast<double>(x) * scale) / scale);
}

float PlatformHelpers::RoundHalfEven(float x, float digits) {
  const float scale = std::pow(10.0f, digits);
  const float y = x * scale;
  const float whole = std::trunc(y);
  const float fraction = y - whole;
  float rounded;
  // Away from an exact half this is rounding to the nearest: 2.7 gives floor(3.2) = 3 and -2.7
  // gives ceil(-3.2) = -3. On a half the even neighbour wins: 2.5 keeps its whole part 2, 3.5 has
  // the odd whole part 3 and moves to 4, and -3.5 moves to -4.
  if (std::fabs(fraction) != 0.5f) {
    rounded = y >= 0 ? std::floor(y + 0.5f) : std::ceil(y - 0.5f);
  } else if (std::fmod(whole, 2.0f) == 0.0f) {
    rounded = whole;
  } else {
    rounded = whole + (y < 0 ? -1.0f : 1.0f);
  }
  return rounded / scale;
}

bool PlatformHelpers::IsNaN(float x) { return std::isnan(x); }
// Infinities pass this test; AnyNotFinite3 catches them as well as NaN.
bool PlatformHelpers::HasNoNaN(float x, float y, float z) {
  return !std::isnan(x) && !std::isnan(y) && !std::isnan(z);
}
bool PlatformHelpers::AnyNotFinite3(float x, float y, float z) {
  return !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z);
}
bool PlatformHelpers::AnyNotFinite4(float x, float y, float z, float w) {
  return AnyNotFinite3(x, y, z) || !std::isfinite(w);
}
// A difference equal to the tolerance counts here but not in IsWithinStrict. Both answer false
// when a value is NaN, and also for two equal infinities, whose difference is NaN.
bool PlatformHelpers::IsWithin(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}
bool PlatformHelpers::IsWithinStrict(float a, float b, float tolerance) {
  return std::fabs(b - a) < tolerance;
}

// Adding b turns a remainder of the wrong sign into the right one, and the second remainder brings
// the others back into range. For -7 and 3: -1, then 2, then 2. For 7 and 3: 1, then 4, then 1.
// For 7 and -3: 1, then -2, then -2.
int32_t PlatformHelpers::Modulo(int32_t a, int32_t b) {
  if (b == 0) throw std::invalid_argument("PlatformHelpers::Modulo: the divisor is 0");
  // In 64 bits: INT32_MIN rem -1 and (a rem b) + b both leave the 32-bit range.
  const int64_t wide = ((static_cast<int64_t>(a) % b) + b) % b;
  return static_cast<int32_t>(wide);
}

bool PlatformHelpers::LayerInMask(int32_t layer, int32_t mask) {
  // The layer is cut to 0..31 because shifting by 32 or more is undefined, so layer 32 tests bit 0
  // and layer -1 tests bit 31.
  const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
  return (static_cast<uint32_t>(mask) & bit) != 0;
}

int32_t PlatformHelpers::RandomExcept(int32_t min, int32_t max, int32_t excluded) {
  // An excluded value outside min..max - 1 takes nothing away from the range. The count is made in
  // 64 bits since max - min can exceed the 32-bit range.
  const bool excludes = excluded >= min && excluded < max;
  const int64_t count = static_cast<int64_t>(max) - min - (excludes ? 1 : 0);
  if (count <= 0) {
    throw std::invalid_argument("PlatformHelpers::RandomExcept: no integer in " +
                                std::to_string(min) + ".." + std::to_string(max) + " but " +
                                std::to_string(excluded));
  }
  // Draws from a range one shorter and steps over the gap, which keeps the chances equal without
  // drawing again. For 0..5 without 2 the draw is one of 0..3, and 2 and 3 become 3 and 4. This
  // relies on Range leaving out its upper bound.
  int32_t pick = platform::engine::Random::Range(min, excludes ? max - 1 : max);
  if (excludes && pick >= excluded) ++pick;
  return pick;
}

// Only the upper side is folded: 540 becomes 180 and stays there, and -270 is returned as it is
// although 90 is the same direction. Callers that need one value per direction must fold the lower
// side themselves.
float PlatformHelpers::WrapAngle(float x) {
  const float r = std::fmod(x, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

// Takes off one turn at most before the bounds apply: 400 becomes 40, but 800 becomes 440. Exactly
// 360 and -360 are not moved. The lower bound is tested first, so it wins for a value below both
// if min is above max.
float PlatformHelpers::ClampAngle(float a, float min, float max) {
  if (a < -360.0f) a += 360.0f;
  if (a > 360.0f) a -= 360.0f;
  if (a < min) return min;
  if (a > max) return max;
  return a;
}

// A t outside 0..1 extrapolates along the line: 2 gives 2b - a.
Vector3 PlatformHelpers::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return a * (1.0f - t) + b * t;
}

void PlatformHelpers::SetScaleKeepingChildren(const Ref<Transform>& t, float s) {
  // The children are collected before any is detached, because detaching changes childCount and
  // the indexes GetChild goes by.
  std::vector<Ref<Transform>> children;
  children.reserve(static_cast<std::size_t>(t->childCount()));
  for (int32_t i = 0; i < t->childCount(); ++i) children.push_back(t->GetChild(i));
  for (const Ref<Transform>& child : children) child->SetParent(nullptr, true);
  t->SetLocalScale(Vector3(s, s, s));
  // Passing true keeps the world placement across both changes of parent, so the children's local
  // values absorb the new scale. Attaching them in the collected order restores their order.
  for (const Ref<Transform>& child : children) child->SetParent(t, true);
}

platform::engine::IEnumerator PlatformHelpers::WaitThenInvoke(std::function<void()> action,
                                                              float seconds) {
  // This reference lives in the coroutine's frame and keeps the shared wait alive while the
  // coroutine is suspended on it.
  const std::shared_ptr<const platform::engine::WaitForSeconds> wait =
      WaitCache::ForSeconds(seconds);
  co_await *wait;
  if (action) action();
}

namespace {

std::string ReplaceEvery(const std::string& text, const std::string& oldText,
                         const std::string& newText) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(oldText); at != std::string::npos; at = text.find(oldText, from)) {
    out.append(text, from, at - from).append(newText);
    // The search goes on behind the match in the source text, so inserted text is not scanned in
    // this pass. It advances only because oldText is not empty, which ReplaceAllOverFrames has
    // checked.
    from = at + oldText.size();
  }
  return out.append(text, from, std::string::npos);
}

// The parameters are taken by value because the coroutine outlives the call that made it;
// references would dangle after the first suspension.
platform::engine::IEnumerator ReplaceOverFrames(std::string text, std::string oldText,
                                                std::string newText,
                                                std::function<void(const std::string&)> callback) {
  // One pass can join its surroundings into a new match: removing "ab" from "aabb" leaves "ab",
  // which the next frame's pass removes.
  while (text.find(oldText) != std::string::npos) {
    text = ReplaceEvery(text, oldText, newText);
    co_yield nullptr;
  }
  if (callback) callback(text);
  co_yield nullptr;
}

}  // namespace

// A plain function and not a coroutine, so bad arguments throw at the call itself, no matter when
// the returned coroutine is first resumed.
platform::engine::IEnumerator PlatformHelpers::ReplaceAllOverFrames(
    std::string text, std::string oldText, std::string newText,
    std::function<void(const std::string&)> callback) {
  if (oldText.empty()) {
    throw std::invalid_argument("ReplaceAllOverFrames: the text to replace is empty");
  }
  if (newText.find(oldText) != std::string::npos) {
    throw std::invalid_argument(
        "ReplaceAllOverFrames: the replacement holds the text it replaces, so it never ends");
  }
  return ReplaceOverFrames(std::move(text), std::move(oldText), std::move(newText),
                           std::move(callback));
}

// The system clock can be set back, so a later call may return a smaller number; do not measure
// durations with it.
int64_t PlatformHelpers::UnixNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

base::DateTime PlatformHelpers::FromUnixSecondsText(std::optional<std::string_view> text) {
  const base::DateTime epoch = base::DateTime::FromTicks(base::DateTime::UnixEpochTicks);
  // Only a missing text reads as the epoch. An empty or blank one has no digits left after
  // trimming and is refused below.
  if (!text) return epoch;
  std::string_view t = *text;
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  // Quotes at most 40 characters, so that a long input does not fill the message.
  const std::string bad = "PlatformHelpers::FromUnixSecondsText: not a number: \"" +
                          std::string(text->substr(0, 40)) + "\"";
  // Group separators may stand between the whole digits; they are dropped before reading.
  std::string plain;
  plain.reserve(t.size());
  bool inWhole = true;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' || c == 'e' || c == 'E') inWhole = false;
    // The spacing of the groups is not checked: "1,234" reads as 1234 and "1,2" as 12. A comma
    // before the first digit, after the point or in the exponent is kept, and makes the checks
    // below refuse the text.
    if (c == ',' && inWhole && !plain.empty() && plain.back() >= '0' && plain.back() <= '9')
      continue;
    plain += c;
  }
  std::string_view digits = plain;
  bool negative = false;
  // std::from_chars takes no leading plus, so the sign is removed by hand. The test that follows
  // then refuses a second sign, and also words such as "inf" and "nan", which std::from_chars
  // would accept.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() ||
      !((digits.front() >= '0' && digits.front() <= '9') || digits.front() == '.')) {
    throw std::invalid_argument(bad);
  }
  double seconds = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), seconds,
                                      std::chars_format::general);
  // The end pointer must reach the end of the text, so "12abc" is refused although 12 was read. A
  // number too large for a double is still matched to its end and goes on to the next test.
  if (result.ec == std::errc::invalid_argument || result.ptr != digits.data() + digits.size()) {
    throw std::invalid_argument(bad);
  }
  if (result.ec == std::errc::result_out_of_range) {
    throw std::out_of_range(bad + " is beyond the range of a double");
  }
  if (negative) seconds = -seconds;
  // Whole milliseconds, as the date type keeps them; the range test is made before converting.
  const double milliseconds = std::round(seconds * 1000.0);
  constexpr double kMaxMilliseconds =
      static_cast<double>(base::DateTime::MaxTicks / base::DateTime::TicksPerMillisecond);
  // Converting a double outside the int64_t range is undefined, so the size is tested first. A
  // text of 1e306 fits a double but becomes infinite when multiplied by 1000, and is stopped here.
  if (!(std::fabs(milliseconds) <= kMaxMilliseconds)) {
    throw std::out_of_range(bad + " leaves the years 1..9999");
  }
  return epoch.AddTicks(static_cast<int64_t>(milliseconds) * base::DateTime::TicksPerMillisecond);
}

std::string PlatformHelpers::TitleCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Runs after the lower-casing, so capitals inside a word are lost, and only a space starts a new
  // word: "hello WORLD-wide" gives "Hello World-wide".
  for (std::size_t i = 0; i < out.size(); ++i) {
    if ((i == 0 || out[i - 1] == ' ') && out[i] >= 'a' && out[i] <= 'z') {
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
  }
  return out;
}

std::string PlatformHelpers::UnescapeUnicode(std::string_view text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Collected as UTF-16 units so that a surrogate pair written as two escapes stands side by side
  // before the final conversion; converted one at a time, neither half would be a character.
  std::u16string units;
  std::size_t copied = 0;
  std::size_t i = 0;
  // An escape is six characters long, so this bound keeps text[i + 5] in range. A shorter tail
  // cannot hold one and is copied after the loop.
  while (i + 6 <= text.size()) {
    if (text[i] == '\\' && text[i + 1] == 'u' && hex(text[i + 2]) >= 0 && hex(text[i + 3]) >= 0 &&
        hex(text[i + 4]) >= 0 && hex(text[i + 5]) >= 0) {
      units += base::ToUtf16(text.substr(copied, i - copied));
      // Each hex digit supplies four bits: the digits 0041 give (4 << 4) | 1 = 0x41, the letter A.
      units += static_cast<char16_t>((hex(text[i + 2]) << 12) | (hex(text[i + 3]) << 8) |
                                     (hex(text[i + 4]) << 4) | hex(text[i + 5]));
      i += 6;
      copied = i;
    } else {
      ++i;
    }
  }
  units += base::ToUtf16(text.substr(copied));
  return base::FromUtf16(units);
}

// ---- Text, enumerations, clipboard, cultures and descriptions ----

bool PlatformHelpers::IsNullOrEmpty(std::optional<std::string_view> text) {
  return !text || text->empty();
}

std::string PlatformHelpers::SplitAndJoin(std::string_view text) {
  const auto isSmall = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  const auto isBreak = [](char c) {
    return c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  std::string joined;
  bool pending = false;  // a word has ended: the next character starts a new one
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isBreak(c)) {
      // A run of breaks only sets the flag, and the space is written when a further character
      // comes. So "a__b" gives "a b", and breaks at either end leave nothing behind.
      pending = !joined.empty() || pending;
      continue;
    }
    // Looks at the previous source character, not at the joined text. A capital after a capital
    // starts no word: "HTTPServer" stays whole, while "level2Boss" gives "level2 Boss".
    if (i > 0 && isCapital(c) && isSmall(text[i - 1])) pending = true;
    if (pending && !joined.empty()) joined += ' ';
    pending = false;
    joined += c;
  }
  return joined;
}

std::string PlatformHelpers::RemovePattern(std::string_view text) {
  std::string kept;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // Stopping at another '<' as well lets a stray one survive in front of a real tag: "a<b<i>c"
      // gives "a<bc".
      const std::size_t close = text.find_first_of("<>", i + 1);
      if (close != std::string_view::npos && text[close] == '>') {
        i = close + 1;
        continue;
      }
    }
    kept += text[i++];
  }
  return kept;
}

void PlatformHelpers::CopyToClipboard(std::string_view text) {
  platform::engine::GUIUtility::SetSystemCopyBuffer(std::string(text));
}

namespace {

// The runtime's neutral cultures by the English names of the device languages, with the
// specific culture each one makes.
struct CultureRow {
  platform::engine::SystemLanguage language;
  std::string_view englishName;
  // CultureForLanguage answers with this name, SystemLanguageCulture with `specific`. Neither can
  // be derived from the other: Norwegian has "no" and "nb-NO".
  std::string_view neutral;
  std::string_view specific;
};
constexpr CultureRow kCultures[] = {
    {platform::engine::SystemLanguage::Afrikaans, "Afrikaans", "af", "af-ZA"},
    {platform::engine::SystemLanguage::Arabic, "Arabic", "ar", "ar-SA"},
    {platform::engine::SystemLanguage::Basque, "Basque", "eu", "eu-ES"},
    {platform::engine::SystemLanguage::Belarusian, "Belarusian", "be", "be-BY"},
    {platform::engine::SystemLanguage::Bulgarian, "Bulgarian", "bg", "bg-BG"},
    {platform::engine::SystemLanguage::Catalan, "Catalan", "ca", "ca-ES"},
    {platform::engine::SystemLanguage::Chinese, "Chinese", "zh", "zh-CN"},
    {platform::engine::SystemLanguage::Czech, "Czech", "cs", "cs-CZ"},
    {platform::engine::SystemLanguage::Danish, "Danish", "da", "da-DK"},
    {platform::engine::SystemLanguage::Dutch, "Dutch", "nl", "nl-NL"},
    {platform::engine::SystemLanguage::English, "English", "en", "en-US"},
    {platform::engine::SystemLanguage::Estonian, "Estonian", "et", "et-EE"},
    {platform::engine::SystemLanguage::Faroese, "Faroese", "fo", "fo-FO"},
    {platform::engine::SystemLanguage::Finnish, "Finnish", "fi", "fi-FI"},
    {platform::engine::SystemLanguage::French, "French", "fr", "fr-FR"},
    {platform::engine::SystemLanguage::German, "German", "de", "de-DE"},
    {platform::engine::SystemLanguage::Greek, "Greek", "el", "el-GR"},
    {platform::engine::SystemLanguage::Hebrew, "Hebrew", "he", "he-IL"},
    {platform::engine::SystemLanguage::Hungarian, "Hungarian", "hu", "hu-HU"},
    {platform::engine::SystemLanguage::Icelandic, "Icelandic", "is", "is-IS"},
    {platform::engine::SystemLanguage::Indonesian, "Indonesian", "id", "id-ID"},
    {platform::engine::SystemLanguage::Italian, "Italian", "it", "it-IT"},
    {platform::engine::SystemLanguage::Japanese, "Japanese", "ja", "ja-JP"},
    {platform::engine::SystemLanguage::Korean, "Korean", "ko", "ko-KR"},
    {platform::engine::SystemLanguage::Latvian, "Latvian", "lv", "lv-LV"},
    {platform::engine::SystemLanguage::Lithuanian, "Lithuanian", "lt", "lt-LT"},
    {platform::engine::SystemLanguage::Norwegian, "Norwegian", "no", "nb-NO"},
    {platform::engine::SystemLanguage::Polish, "Polish", "pl", "pl-PL"},
    {platform::engine::SystemLanguage::Portuguese, "Portuguese", "pt", "pt-BR"},
    {platform::engine::SystemLanguage::Romanian, "Romanian", "ro", "ro-RO"},
    {platform::engine::SystemLanguage::Russian, "Russian", "ru", "ru-RU"},
    {platform::engine::SystemLanguage::Slovak, "Slovak", "sk", "sk-SK"},
    {platform::engine::SystemLanguage::Slovenian, "Slovenian", "sl", "sl-SI"},
    {platform::engine::SystemLanguage::Spanish, "Spanish", "es", "es-ES"},
    {platform::engine::SystemLanguage::Swedish, "Swedish", "sv", "sv-SE"},
    {platform::engine::SystemLanguage::Thai, "Thai", "th", "th-TH"},
    {platform::engine::SystemLanguage::Turkish, "Turkish", "tr", "tr-TR"},
    {platform::engine::SystemLanguage::Ukrainian, "Ukrainian", "uk", "uk-UA"},
    {platform::engine::SystemLanguage::Vietnamese, "Vietnamese", "vi", "vi-VN"},
};

// The pointer leads into the constant table and stays valid for the whole run. Null means that the
// language has no row, which both callers turn into std::nullopt. The first match wins, so a
// second row for a language would not be reached.
const CultureRow* CultureRowFor(platform::engine::SystemLanguage language) {
  for (const CultureRow& row : kCultures) {
    if (row.language == language) return &row;
  }
  return nullptr;
}

}  // namespace

std::optional<CultureInfo> PlatformHelpers::CultureForLanguage(
    platform::engine::SystemLanguage language) {
  const CultureRow* row = CultureRowFor(language);
  if (!row) return std::nullopt;
  return CultureInfo{std::string(row->neutral), std::string(row->englishName)};
}

std::optional<CultureInfo> PlatformHelpers::SystemLanguageCulture() {
  const CultureRow* row = CultureRowFor(platform::engine::Application::systemLanguage());
  if (!row) return std::nullopt;
  // Only the name is the specific one; the English name remains that of the language, so "ja-JP"
  // comes with "Japanese".
  return CultureInfo{std::string(row->specific), std::string(row->englishName)};
}

// The member's name is already in the text when an overload runs. The unnamed flag matters only to
// the lists; scalars take it so that the header's std::visit can call all overloads alike.
void PlatformHelpers::AppendMember(std::string& text, simulation::FixedQ16 value, bool) {
  text += kNameValueSeparator;
  text += value.ToString();
}
void PlatformHelpers::AppendMember(std::string& text, simulation::FixedQ32 value, bool) {
  text += kNameValueSeparator;
  text += value.ToString();
}
// Without this overload a bool would be promoted to int32_t and show as 1 or 0.
void PlatformHelpers::AppendMember(std::string& text, bool value, bool) {
  text += kNameValueSeparator;
  text += value ? "True" : "False";
}
void PlatformHelpers::AppendMember(std::string& text, int32_t value, bool) {
  text += kNameValueSeparator;
  text += std::to_string(value);
}
void PlatformHelpers::AppendMember(std::string& text, int64_t value, bool) {
  text += kNameValueSeparator;
  text += std::to_string(value);
}

namespace {

template <typename Element, typename ToText>
void AppendList(std::string& text, const std::vector<Element>& values, bool indexedMarker,
                ToText toText) {
  // The marker follows the name and value separator, whereas a written list follows the name
  // directly: "ids: [indexed]" against "ids[1 2]". An empty list gives "[]" in the written form.
  if (indexedMarker) {
    text += PlatformHelpers::kNameValueSeparator;
    text += PlatformHelpers::kIndexedMarker;
    return;
  }
  text += PlatformHelpers::kListOpen;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += PlatformHelpers::kElementSeparator;
    text += PlatformHelpers::kElementPrefix;
    text += toText(values[i]);
  }
  text += PlatformHelpers::kListClose;
}

}  // namespace

void PlatformHelpers::AppendMember(std::string& text,
                                   const std::vector<simulation::FixedQ16>& values,
                                   bool indexedMarker) {
  AppendList(text, values, indexedMarker, [](simulation::FixedQ16 v) { return v.ToString(); });
}
void PlatformHelpers::AppendMember(std::string& text, const std::vector<int32_t>& values,
                                   bool indexedMarker) {
  AppendList(text, values, indexedMarker, [](int32_t v) { return std::to_string(v); });
}

std::string PlatformHelpers::ForDisplay(const std::string& description) {
  std::string text(kDisplayOpen);
  std::size_t from = 0;
  // Continues behind each line break in the source, so inserted indents are not searched again.
  // The opening text already indents the first line, and every later line gets its indent from the
  // replaced break in front of it.
  for (std::size_t at; (at = description.find(kDisplayFind, from)) != std::string::npos;) {
    text.append(description, from, at - from);
    text += kDisplayReplace;
    from = at + kDisplayFind.size();
  }
  // Adds what follows the last line break, or the whole description if it has none.
  text.append(description, from);
  text += kDisplayClose;
  return text;
}

}  // namespace frontend
