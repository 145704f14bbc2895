#pragma once

// FixedQ16 (signed Q16.16 in 32 bits) and FixedQ32 (signed Q32.32 in 64 bits): the numbers of
// every simulation quantity. Raw arithmetic wraps, right shifts round toward negative infinity,
// integer divisions truncate toward zero, and nothing saturates except the conversions from
// floating point, FixedQ32 division and Exp2. Every machine computes the same bits.

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

namespace simulation {

struct FixedQ32;

struct FixedQ16 {
  int32_t raw = 0;

  static const FixedQ16 Zero;
  static const FixedQ16 One;
  static const FixedQ16 Half;
  static const FixedQ16 Pi;
  static const FixedQ16 TwoPi;
  static const FixedQ16 MinValue;
  static const FixedQ16 MaxValue;

  constexpr FixedQ16() = default;
  // The constructor from an int is FromInt (whole numbers), never a raw value.
  constexpr explicit FixedQ16(int32_t value) : raw(WrapShl32(value, 16)) {}
  // Keeps doubles and wider integers from silently turning into whole numbers.
  template <typename T>
  requires std::is_arithmetic_v<T> FixedQ16(T)
  = delete;

  // --- conversions ---
  static constexpr FixedQ16 FromRaw(int32_t r) {
    FixedQ16 v;
    v.raw = r;
    return v;
  }
  // Whole numbers outside -32768..32767 wrap.
  static constexpr FixedQ16 FromInt(int32_t value) { return FixedQ16(value); }
  // Truncates toward zero; beyond the range gives the nearest limit; NaN gives 0.
  static constexpr FixedQ16 FromDouble(double x) {
    const double scaled = x * 65536.0;
    if (scaled != scaled) return FromRaw(0);
    if (scaled >= 2147483647.0) return FromRaw(INT32_MAX);
    if (scaled <= -2147483648.0) return FromRaw(INT32_MIN);
    return FromRaw(static_cast<int32_t>(scaled));
  }
  static constexpr FixedQ16 FromFloat(float x) { return FromDouble(static_cast<double>(x)); }

  constexpr float ToFloat() const { return static_cast<float>(raw) * (1.0f / 65536.0f); }
  constexpr double ToDouble() const { return static_cast<double>(raw) * (1.0 / 65536.0); }
  // The largest int not above the value.
  constexpr int32_t FloorToInt() const { return Sar32(raw, 16); }
  // (raw + 65535) >> 16 with the addition in 32 bits.
  constexpr int32_t CeilToInt() const { return Sar32(WrapAdd32(raw, 65535), 16); }
  constexpr explicit operator int32_t() const { return FloorToInt(); }
  constexpr explicit operator float() const { return ToFloat(); }
  constexpr explicit operator double() const { return ToDouble(); }

  // --- arithmetic ---
  constexpr FixedQ16 operator-() const { return FromRaw(WrapNeg32(raw)); }
  friend constexpr FixedQ16 operator+(FixedQ16 a, FixedQ16 b) {
    return FromRaw(WrapAdd32(a.raw, b.raw));
  }
  friend constexpr FixedQ16 operator-(FixedQ16 a, FixedQ16 b) {
    return FromRaw(WrapSub32(a.raw, b.raw));
  }
  // The 64-bit product shifted right by 16: rounds toward negative infinity, wraps on overflow.
  static constexpr FixedQ16 Mul(FixedQ16 a, FixedQ16 b) {
    return FromRaw(Wrap32(Sar64(static_cast<int64_t>(a.raw) * b.raw, 16)));
  }
  // The full product as a Q32.32 value: exact.
  static constexpr FixedQ32 MulToQ32(FixedQ16 a, FixedQ16 b);
  // Truncated quotient; 0 for a divisor of 0 or of the minimum value.
  static constexpr FixedQ16 Div(FixedQ16 a, FixedQ16 b) {
    if (b.raw == 0 || b.raw == INT32_MIN) return FromRaw(0);
    return FromRaw(Wrap32(static_cast<int64_t>(a.raw) * 65536 / b.raw));
  }
  // Remainder of the truncating division, with the sign of a; by 0 gives a, by -1 raw gives 0.
  static constexpr FixedQ16 Mod(FixedQ16 a, FixedQ16 b) {
    if (b.raw == 0) return a;
    if (b.raw == -1) return FromRaw(0);
    return FromRaw(a.raw % b.raw);
  }
  friend constexpr FixedQ16 operator*(FixedQ16 a, FixedQ16 b) { return Mul(a, b); }
  friend constexpr FixedQ16 operator/(FixedQ16 a, FixedQ16 b) { return Div(a, b); }
  friend constexpr FixedQ16 operator%(FixedQ16 a, FixedQ16 b) { return Mod(a, b); }

  // Mixed with ints: + and - convert the int with FromInt; * multiplies the raw value (no
  // shift); FixedQ16 / int divides the raw value (0 for a divisor of 0).
  friend constexpr FixedQ16 operator+(FixedQ16 a, int32_t b) { return a + FromInt(b); }
  friend constexpr FixedQ16 operator+(int32_t a, FixedQ16 b) { return FromInt(a) + b; }
  friend constexpr FixedQ16 operator-(FixedQ16 a, int32_t b) { return a - FromInt(b); }
  friend constexpr FixedQ16 operator-(int32_t a, FixedQ16 b) { return FromInt(a) - b; }
  friend constexpr FixedQ16 operator*(FixedQ16 a, int32_t b) {
    return FromRaw(WrapMul32(a.raw, b));
  }
  friend constexpr FixedQ16 operator*(int32_t a, FixedQ16 b) {
    return FromRaw(WrapMul32(a, b.raw));
  }
  friend constexpr FixedQ16 operator/(int32_t a, FixedQ16 b) { return Div(FromInt(a), b); }
  friend constexpr FixedQ16 operator/(FixedQ16 a, int32_t b) {
    return b == 0 ? FromRaw(0) : FromRaw(WrapDiv32(a.raw, b));
  }

  constexpr FixedQ16& operator+=(FixedQ16 b) { return *this = *this + b; }
  constexpr FixedQ16& operator-=(FixedQ16 b) { return *this = *this - b; }
  constexpr FixedQ16& operator*=(FixedQ16 b) { return *this = *this * b; }
  constexpr FixedQ16& operator/=(FixedQ16 b) { return *this = *this / b; }
  constexpr FixedQ16& operator+=(int32_t b) { return *this = *this + b; }
  constexpr FixedQ16& operator-=(int32_t b) { return *this = *this - b; }
  constexpr FixedQ16& operator*=(int32_t b) { return *this = *this * b; }
  constexpr FixedQ16& operator/=(int32_t b) { return *this = *this / b; }

  // --- comparisons: by raw value; an int is converted with FromInt (wrapping) first ---
  friend constexpr bool operator==(FixedQ16 a, FixedQ16 b) = default;
  friend constexpr std::strong_ordering operator<=>(FixedQ16 a, FixedQ16 b) = default;
  friend constexpr bool operator==(FixedQ16 a, int32_t b) { return a.raw == FromInt(b).raw; }
  friend constexpr std::strong_ordering operator<=>(FixedQ16 a, int32_t b) {
    return a.raw <=> FromInt(b).raw;
  }

  // --- helpers ---
  // |raw|; the minimum stays the minimum.
  static constexpr FixedQ16 Abs(FixedQ16 v) { return v.raw < 0 ? -v : v; }
  static constexpr int32_t Sign(FixedQ16 v) { return (v.raw > 0) - (v.raw < 0); }
  static constexpr FixedQ16 Min(FixedQ16 a, FixedQ16 b) { return a.raw <= b.raw ? a : b; }
  static constexpr FixedQ16 Max(FixedQ16 a, FixedQ16 b) { return a.raw >= b.raw ? a : b; }
  // max wins over min when the bounds are crossed.
  static constexpr FixedQ16 Clamp(FixedQ16 v, FixedQ16 min, FixedQ16 max) {
    if (v > max) return max;
    if (v < min) return min;
    return v;
  }
  static constexpr FixedQ16 Floor(FixedQ16 v) {
    return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(v.raw) & 0xFFFF0000u));
  }
  // Halves round toward positive infinity.
  static constexpr FixedQ16 Round(FixedQ16 v) { return Floor(FromRaw(WrapAdd32(v.raw, 32768))); }
  static constexpr int32_t FloorToInt(FixedQ16 v) { return v.FloorToInt(); }
  static constexpr int32_t CeilToInt(FixedQ16 v) { return v.CeilToInt(); }

  // --- functions (fixed_point_functions.cpp; Sqrt inline below) ---
  static constexpr int32_t Nlz(int32_t x) { return std::countl_zero(static_cast<uint32_t>(x)); }
  static FixedQ16 Sqrt(FixedQ16 x);
  static FixedQ16 Exp2(FixedQ16 x);
  static FixedQ16 Exp(FixedQ16 x);
  static FixedQ16 Ln(FixedQ16 x);
  static FixedQ16 Pow(FixedQ16 a, FixedQ16 b);
  static FixedQ16 Sin(FixedQ16 x);  // inline below
  static FixedQ16 Cos(FixedQ16 x);  // inline below
  static FixedQ16 Atan2(FixedQ16 y, FixedQ16 x);
  // Q2.30 helpers: a / b for 0 <= a <= b, b > 0; the low 32 bits of (a * b) >> 30; a >> n
  // (arithmetic) for n >= 0 and a << -n for n < 0.
  static int32_t DivQ30(int32_t a, int32_t b);
  // The single polynomials of Exp2 and Sin, in Q2.30: 2^(a / 2^30) for a in [0, 2^30);
  // sin(pi/2 u) / u for z = u^2 in [0, 2^30]; and the sine of the signed Q0.32 turn fraction
  // t (a full turn is 2^32).
  static int32_t Exp2Poly(int32_t a);
  static int32_t SinPoly(int32_t z);
  static int32_t SinTurns(int32_t t);
  static constexpr int32_t MulQ30(int32_t a, int32_t b) {
    return Wrap32(Sar64(static_cast<int64_t>(a) * b, 30));
  }
  static constexpr int32_t ShiftSigned(int32_t a, int32_t n) {
    if (n >= 0) return n >= 32 ? (a < 0 ? -1 : 0) : Sar32(a, n);
    return n <= -32 ? 0 : WrapShl32(a, -n);
  }

  // --- object protocol ---
  constexpr int32_t CompareTo(FixedQ16 other) const {
    return (raw > other.raw) - (raw < other.raw);
  }
  constexpr int32_t GetHashCode() const { return raw; }
  // The value as a double, in the shortest form that reads back to the same double.
  std::string ToString() const;
};

struct FixedQ32 {
  int64_t raw = 0;

  static const FixedQ32 Zero;
  static const FixedQ32 One;
  static const FixedQ32 Pi;
  static const FixedQ32 MaxValue;

  constexpr FixedQ32() = default;
  // Implicit, as whole numbers and FixedQ16 values widen exactly.
  constexpr FixedQ32(int32_t value) : raw(static_cast<int64_t>(value) * (int64_t{1} << 32)) {}
  constexpr FixedQ32(FixedQ16 value) : raw(static_cast<int64_t>(value.raw) * 65536) {}
  template <typename T>
  requires std::is_arithmetic_v<T> FixedQ32(T)
  = delete;

  // --- conversions ---
  static constexpr FixedQ32 FromRaw(int64_t r) {
    FixedQ32 v;
    v.raw = r;
    return v;
  }
  static constexpr FixedQ32 FromInt(int32_t value) { return FixedQ32(value); }
  static constexpr FixedQ32 FromQ16(FixedQ16 value) { return FixedQ32(value); }
  // Truncates toward zero, limited to the 64-bit range; NaN gives 0.
  static constexpr FixedQ32 FromDouble(double x) {
    const double scaled = x * 4294967296.0;
    if (scaled != scaled) return FromRaw(0);
    if (scaled >= 9223372036854775808.0) return FromRaw(INT64_MAX);
    if (scaled <= -9223372036854775808.0) return FromRaw(INT64_MIN);
    return FromRaw(static_cast<int64_t>(scaled));
  }
  static constexpr FixedQ32 FromFloat(float x) { return FromDouble(static_cast<double>(x)); }

  // Bits 16 to 47 of the raw value: rounds toward negative infinity, wraps outside the range.
  constexpr FixedQ16 ToQ16() const { return FixedQ16::FromRaw(Wrap32(Sar64(raw, 16))); }
  constexpr explicit operator FixedQ16() const { return ToQ16(); }
  constexpr float ToFloat() const { return static_cast<float>(raw) * (1.0f / 4294967296.0f); }
  constexpr double ToDouble() const { return static_cast<double>(raw) * (1.0 / 4294967296.0); }
  // The high 32 bits: the largest int not above the value.
  constexpr int32_t FloorToInt() const { return static_cast<int32_t>(Sar64(raw, 32)); }
  constexpr explicit operator int32_t() const { return FloorToInt(); }
  constexpr explicit operator float() const { return ToFloat(); }
  constexpr explicit operator double() const { return ToDouble(); }

  // --- arithmetic ---
  constexpr FixedQ32 operator-() const { return FromRaw(WrapNeg64(raw)); }
  friend constexpr FixedQ32 operator+(FixedQ32 a, FixedQ32 b) {
    return FromRaw(WrapAdd64(a.raw, b.raw));
  }
  friend constexpr FixedQ32 operator-(FixedQ32 a, FixedQ32 b) {
    return FromRaw(WrapSub64(a.raw, b.raw));
  }
  // floor(a * b / 2^32) kept to 64 bits, from 32-bit halves: no 128-bit type needed.
  static constexpr FixedQ32 Mul(FixedQ32 a, FixedQ32 b) {
    const uint64_t aHi = static_cast<uint64_t>(Sar64(a.raw, 32));
    const uint64_t aLo = static_cast<uint64_t>(a.raw) & 0xFFFFFFFFu;
    const uint64_t bHi = static_cast<uint64_t>(Sar64(b.raw, 32));
    const uint64_t bLo = static_cast<uint64_t>(b.raw) & 0xFFFFFFFFu;
    const uint64_t r = aHi * static_cast<uint64_t>(b.raw) + bHi * aLo + ((aLo * bLo) >> 32);
    return FromRaw(static_cast<int64_t>(r));
  }
  // Truncated quotient with the sign of a * b; MaxValue when the magnitude does not fit or b
  // is 0, whatever the signs.
  static constexpr FixedQ32 Div(FixedQ32 a, FixedQ32 b);
  friend constexpr FixedQ32 operator*(FixedQ32 a, FixedQ32 b) { return Mul(a, b); }
  friend constexpr FixedQ32 operator/(FixedQ32 a, FixedQ32 b) { return Div(a, b); }

  // Mixed with ints: * multiplies the raw value (no shift), / divides it (0 for a divisor of
  // 0); + and - go through the implicit conversion (FromInt).
  friend constexpr FixedQ32 operator*(FixedQ32 a, int32_t b) {
    return FromRaw(WrapMul64(a.raw, b));
  }
  friend constexpr FixedQ32 operator/(FixedQ32 a, int32_t b) {
    return b == 0 ? FromRaw(0) : FromRaw(WrapDiv64(a.raw, b));
  }

  constexpr FixedQ32& operator+=(FixedQ32 b) { return *this = *this + b; }
  constexpr FixedQ32& operator-=(FixedQ32 b) { return *this = *this - b; }
  constexpr FixedQ32& operator*=(FixedQ32 b) { return *this = *this * b; }
  constexpr FixedQ32& operator/=(FixedQ32 b) { return *this = *this / b; }
  constexpr FixedQ32& operator*=(int32_t b) { return *this = *this * b; }
  constexpr FixedQ32& operator/=(int32_t b) { return *this = *this / b; }

  // --- comparisons: by raw value, ints and FixedQ16 values widened exactly ---
  friend constexpr bool operator==(FixedQ32 a, FixedQ32 b) = default;
  friend constexpr std::strong_ordering operator<=>(FixedQ32 a, FixedQ32 b) = default;
  friend constexpr bool operator==(FixedQ32 a, int32_t b) { return a.raw == FromInt(b).raw; }
  friend constexpr std::strong_ordering operator<=>(FixedQ32 a, int32_t b) {
    return a.raw <=> FromInt(b).raw;
  }
  friend constexpr bool operator==(FixedQ32 a, FixedQ16 b) { return a.raw == FromQ16(b).raw; }
  friend constexpr std::strong_ordering operator<=>(FixedQ32 a, FixedQ16 b) {
    return a.raw <=> FromQ16(b).raw;
  }

  // --- helpers ---
  static constexpr FixedQ32 Abs(FixedQ32 v) { return v.raw < 0 ? -v : v; }
  static constexpr int32_t Sign(FixedQ32 v) { return (v.raw > 0) - (v.raw < 0); }
  static constexpr FixedQ32 Min(FixedQ32 a, FixedQ32 b) { return a.raw <= b.raw ? a : b; }
  static constexpr FixedQ32 Max(FixedQ32 a, FixedQ32 b) { return a.raw >= b.raw ? a : b; }
  static constexpr int32_t FloorToInt(FixedQ32 v) { return v.FloorToInt(); }

  // --- functions (fixed_point_functions.cpp; Sqrt and SqrtToQ16 inline below) ---
  static constexpr int32_t Nlz(int64_t x) { return std::countl_zero(static_cast<uint64_t>(x)); }
  static FixedQ32 Sqrt(FixedQ32 x);
  // Sqrt(square).ToQ16() for every square; from 1 to 2^62 - 1 raw (the squared distances of
  // values below 2^15) by a shorter path with no call.
  static FixedQ16 SqrtToQ16(FixedQ32 square);
  static FixedQ32 Exp2(FixedQ32 x);
  static FixedQ32 Exp(FixedQ32 x);
  static FixedQ32 Ln(FixedQ32 x);
  static FixedQ32 Pow(FixedQ32 a, FixedQ32 b);

  // --- object protocol ---
  constexpr int32_t CompareTo(FixedQ32 other) const {
    return (raw > other.raw) - (raw < other.raw);
  }
  constexpr int32_t GetHashCode() const {
    const uint64_t u = static_cast<uint64_t>(raw);
    return static_cast<int32_t>(static_cast<uint32_t>(u) | static_cast<uint32_t>(u >> 32));
  }
  std::string ToString() const;
};

inline constexpr FixedQ16 FixedQ16::Zero = FixedQ16::FromRaw(0);
inline constexpr FixedQ16 FixedQ16::One = FixedQ16::FromRaw(65536);
inline constexpr FixedQ16 FixedQ16::Half = FixedQ16::FromRaw(32768);
inline constexpr FixedQ16 FixedQ16::Pi = FixedQ16::FromRaw(205887);
inline constexpr FixedQ16 FixedQ16::TwoPi = FixedQ16::FromRaw(411774);
inline constexpr FixedQ16 FixedQ16::MinValue = FixedQ16::FromRaw(INT32_MIN);
inline constexpr FixedQ16 FixedQ16::MaxValue = FixedQ16::FromRaw(INT32_MAX);
inline constexpr FixedQ32 FixedQ32::Zero = FixedQ32::FromRaw(0);
inline constexpr FixedQ32 FixedQ32::One = FixedQ32::FromRaw(int64_t{1} << 32);
inline constexpr FixedQ32 FixedQ32::Pi = FixedQ32::FromRaw(13493037705);
inline constexpr FixedQ32 FixedQ32::MaxValue = FixedQ32::FromRaw(INT64_MAX);

constexpr FixedQ32 FixedQ16::MulToQ32(FixedQ16 a, FixedQ16 b) {
  return FixedQ32::FromRaw(static_cast<int64_t>(a.raw) * b.raw);
}

// The ordering between the two widths: a FixedQ16 widens exactly.
constexpr bool operator==(FixedQ16 a, FixedQ32 b) { return FixedQ32::FromQ16(a).raw == b.raw; }
constexpr std::strong_ordering operator<=>(FixedQ16 a, FixedQ32 b) {
  return FixedQ32::FromQ16(a).raw <=> b.raw;
}

// The long division of the 128-bit dividend (hi, lo) by a 64-bit divisor in two 32-bit digits
// (normalised so the divisor's top bit is set); requires hi < divisor. Returns the truncated
// quotient, which then fits in 64 bits.
constexpr uint64_t DivideU128ByU64(uint64_t hi, uint64_t lo, uint64_t divisor) {
  constexpr uint64_t kBase = uint64_t{1} << 32;
  const int s = std::countl_zero(divisor);
  const uint64_t v = divisor << s;
  const uint64_t vHi = v >> 32;
  const uint64_t vLo = v & 0xFFFFFFFFu;
  const uint64_t top = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
  const uint64_t low = lo << s;
  const uint64_t lowHi = low >> 32;
  const uint64_t lowLo = low & 0xFFFFFFFFu;

  uint64_t q1 = top / vHi;
  uint64_t rHat = top - q1 * vHi;
  while (q1 >= kBase || q1 * vLo > kBase * rHat + lowHi) {
    --q1;
    rHat += vHi;
    if (rHat >= kBase) break;
  }
  const uint64_t rem = top * kBase + lowHi - q1 * v;  // wraps to the true remainder (< v)
  uint64_t q0 = rem / vHi;
  rHat = rem - q0 * vHi;
  while (q0 >= kBase || q0 * vLo > kBase * rHat + lowLo) {
    --q0;
    rHat += vHi;
    if (rHat >= kBase) break;
  }
  return q1 * kBase + q0;
}

constexpr FixedQ32 FixedQ32::Div(FixedQ32 a, FixedQ32 b) {
  const uint64_t magA =
      a.raw < 0 ? 0u - static_cast<uint64_t>(a.raw) : static_cast<uint64_t>(a.raw);
  const uint64_t magB =
      b.raw < 0 ? 0u - static_cast<uint64_t>(b.raw) : static_cast<uint64_t>(b.raw);
  // Also covers b = 0.
  if ((magA >> 32) >= magB) return MaxValue;
  const uint64_t q = DivideU128ByU64(magA >> 32, magA << 32, magB);
  // A magnitude of 2^63 or more has no value; its low 64 bits are kept, then the sign.
  return FromRaw(static_cast<int64_t>((a.raw < 0) != (b.raw < 0) ? 0u - q : q));
}

// The square roots, inline so that callers computing many (distances over a grid) pay no call
// and overlap their work. A positive value is normalised by its count of leading zero bits to
// the Q30 argument a in [0, 2^30) of its mantissa 1 + a / 2^30 and an exponent e; the square-root
// table's polynomial of a is scaled by sqrt(2) for odd exponents and shifted by floor(e / 2).
// fit_fixed_tables checks every argument of the table: no Horner value leaves 32 bits and no
// polynomial value exceeds SquareRootLimit, so the steps below need no wrapping of their own.
namespace fixed_sqrt {

inline constexpr int64_t kQ30One = int64_t{1} << 30;
inline constexpr int64_t kQ32One = int64_t{1} << 32;
inline constexpr int64_t kSqrt2Q30 = 1518500249;  // sqrt(2) in Q2.30, truncated
inline constexpr int64_t kSqrt2Q32 = 6074000996;  // sqrt(2) in Q32.32, two lowest bits cleared
static_assert(kSqrt2Q32 <= INT64_MAX / FixedPointTables::SquareRootLimit);
static_assert(kSqrt2Q30 * FixedPointTables::SquareRootLimit >> 30 <= INT32_MAX);

// 2^30 sqrt(1 + a / 2^30) for a in [0, 2^30): segment a >> 27, t = c + ((t * a) >> 30). The
// segment's byte offset is given apart (16 x segment), so that its load need not wait for a.
inline int64_t Polynomial(uint32_t a, uint32_t segmentOffset) {
  const int32_t* const c = reinterpret_cast<const int32_t*>(
      reinterpret_cast<const char*>(FixedPointTables::SquareRoot.data()) + segmentOffset);
  const int64_t x = a;
  int64_t t = c[0];
  t = c[1] + Sar64(t * x, 30);
  t = c[2] + Sar64(t * x, 30);
  return c[3] + Sar64(t * x, 30);
}
inline int64_t Polynomial(uint32_t a) { return Polynomial(a, (a >> 27) * 16); }

// The factor and the final shift of each count n of leading zero bits, apart so that each is
// one indexed load: the factor is sqrt(2) for odd exponents, and the shift takes the product
// f * p down by 2^30 and the scales of f and of the result, and up by floor(e / 2).
template <int Width>
struct Scales {
  std::array<int64_t, Width> factor{};
  std::array<uint8_t, Width> shift{};
};
// FixedQ16: e = 15 - n, f in Q2.30, the result (f * p) >> (44 - floor(e / 2)).
inline constexpr Scales<32> kQ16Scales = [] {
  Scales<32> scales;
  for (int n = 1; n < 32; ++n) {
    const int e = 15 - n;
    scales.factor[static_cast<std::size_t>(n)] = (e & 1) != 0 ? kSqrt2Q30 : kQ30One;
    scales.shift[static_cast<std::size_t>(n)] = static_cast<uint8_t>(44 - (e >> 1));
  }
  return scales;
}();
// FixedQ32: e = 31 - n, f in Q32.32, the Q16 result (f * p) >> (46 - floor(e / 2)).
inline constexpr Scales<64> kQ32Scales = [] {
  Scales<64> scales;
  for (int n = 1; n < 64; ++n) {
    const int e = 31 - n;
    scales.factor[static_cast<std::size_t>(n)] = (e & 1) != 0 ? kSqrt2Q32 : kQ32One;
    scales.shift[static_cast<std::size_t>(n)] = static_cast<uint8_t>(46 - (e >> 1));
  }
  return scales;
}();

// FixedQ16::Sqrt of the raw value x in [1, 2^31): (f * p) >> 30 fits in 32 bits, then the
// shift by 14 - floor(e / 2).
inline int32_t Q16OfPositive(uint32_t x) {
  const auto n = static_cast<std::size_t>(std::countl_zero(x));  // 1 to 31
  const uint32_t v = x << n;  // the leading one at bit 31, the segment in bits 28 to 30
  const int64_t p = Polynomial((v >> 1) & 0x3FFFFFFFu, (v >> 24) & 0x70u);
  return static_cast<int32_t>(Sar64(kQ16Scales.factor[n] * p, kQ16Scales.shift[n]));
}

// f * p (below 2^63) for the raw value u in [1, 2^63), and the shift of its Q16 result.
struct Q32Root {
  int64_t product;
  int shift;
};
inline Q32Root Q32Scaled(uint64_t u) {
  const auto n = static_cast<std::size_t>(std::countl_zero(u));  // 1 to 63
  const uint64_t v = u << n;  // the leading one at bit 63, the segment in bits 60 to 62
  const int64_t p = Polynomial(static_cast<uint32_t>(v >> 33) & 0x3FFFFFFFu,
                               static_cast<uint32_t>(v >> 56) & 0x70u);
  return {kQ32Scales.factor[n] * p, kQ32Scales.shift[n]};
}

// FixedQ32::Sqrt of the raw value u in [1, 2^63): r = (f * p) >> 30 with its two lowest bits
// cleared, then r << h, or r >> -h for a negative h (r < 2^34, the shift 16 - h in [1, 32]).
inline int64_t Q32OfPositive(uint64_t u) {
  const Q32Root root = Q32Scaled(u);
  const int64_t r = Sar64(root.product, 30) & ~int64_t{3};
  return Sar64(r << 16, root.shift - 30);
}

// FixedQ32::Sqrt(u).ToQ16() for u in [1, 2^62): e is at most 29, so h <= 14 and the shift of
// r by 16 - h >= 2 drops the two cleared bits anyway; the result is below 2^31.
inline int32_t Q16OfSquare(uint64_t u) {
  const Q32Root root = Q32Scaled(u);
  return static_cast<int32_t>(Sar64(root.product, root.shift));
}

// The non-positive arguments: 0 for each, negative ones reported (fixed_point_functions.cpp).
FixedQ16 NonPositive(FixedQ16 x);
FixedQ32 NonPositive(FixedQ32 x);

}  // namespace fixed_sqrt

inline FixedQ16 FixedQ16::Sqrt(FixedQ16 x) {
  if (x.raw > 0) [[likely]] {
    return FromRaw(fixed_sqrt::Q16OfPositive(static_cast<uint32_t>(x.raw)));
  }
  return fixed_sqrt::NonPositive(x);
}

inline FixedQ32 FixedQ32::Sqrt(FixedQ32 x) {
  if (x.raw > 0) [[likely]] {
    return FromRaw(fixed_sqrt::Q32OfPositive(static_cast<uint64_t>(x.raw)));
  }
  return fixed_sqrt::NonPositive(x);
}

inline FixedQ16 FixedQ32::SqrtToQ16(FixedQ32 square) {
  const uint64_t u = static_cast<uint64_t>(square.raw);
  if (u - 1 < (uint64_t{1} << 62) - 1) [[likely]] {
    return FixedQ16::FromRaw(fixed_sqrt::Q16OfSquare(u));
  }
  return Sqrt(square).ToQ16();
}

// Sin and Cos, inline: the turn fraction t of the angle (a full turn is 2^32), reflected into
// [-2^30, 2^30] about the quarter turns, and sin(pi/2 u) / u as the polynomial of z = u^2 in
// [0, 2^30], times u. These are FixedQ16::SinTurns and SinPoly for those arguments: on them no
// step wraps (the bounds below are checked at compile time), so the steps stay in 64 bits.
namespace fixed_sin {

inline constexpr int64_t kTurnsPerRadianQ32 = 683565276;  // 2^32 / (2 pi), rounded
inline constexpr int64_t kHalfPiQ16 = 102943;             // pi/2 in Q16.16, truncated
// SinPoly's coefficients, highest first; the first step's product is shifted by 32, the others
// by 30.
inline constexpr int64_t kC0 = 650716;
inline constexpr int64_t kC1 = -5018587;
inline constexpr int64_t kC2 = 85566362;
inline constexpr int64_t kC3 = -693598342;
inline constexpr int64_t kC4 = 1686629713;

// The ranges of the Horner values over z in [0, 2^30] (each step's product z * t lies between
// 0 and 2^30 * t, so its floor stays within those ends): they alternate in sign and all fit in
// 32 bits, as SinPoly's 32-bit steps need for the two to agree.
inline constexpr int64_t kT1Low = kC1;
inline constexpr int64_t kT1High = kC1 + Sar64((int64_t{1} << 30) * kC0, 32);
inline constexpr int64_t kT2Low = kC2 + kT1Low;
inline constexpr int64_t kT2High = kC2;
inline constexpr int64_t kT3Low = kC3;
inline constexpr int64_t kT3High = kC3 + kT2High;
inline constexpr int64_t kPLow = kC4 + kT3Low;
inline constexpr int64_t kPHigh = kC4;
static_assert(kT1High < 0 && kT2Low > 0 && kT3High < 0 && kPLow > 0);
// Also the final (p * u) >> 30, as |u| <= 2^30.
static_assert(kT1Low >= INT32_MIN && kT2High <= INT32_MAX && kT3Low >= INT32_MIN &&
              kPHigh <= INT32_MAX);

// FixedQ16::SinTurns(t) >> 14, for every t.
inline int32_t TurnsQ16(int32_t t) {
  const auto bits = static_cast<uint32_t>(t);
  // Second or third quarter turn: reflect about the quarter, 2^31 - t in 32 bits.
  // Bit 31 of bits ^ (bits << 1) is bit 31 xor bit 30: its sign.
  const bool reflect = static_cast<int32_t>(bits ^ (bits << 1)) < 0;
  const int64_t u = static_cast<int32_t>(reflect ? 0x80000000u - bits : bits);  // |u| <= 2^30
  const int64_t z = Sar64(u * u, 30);                                           // [0, 2^30]
  int64_t p = kC1 + Sar64(z * kC0, 32);
  p = kC2 + Sar64(z * p, 30);
  p = kC3 + Sar64(z * p, 30);
  p = kC4 + Sar64(z * p, 30);
  // (p * u) >> 30 fits in 32 bits, so its floor by 2^14 more is one shift.
  return static_cast<int32_t>(Sar64(p * u, 44));
}

}  // namespace fixed_sin

inline FixedQ16 FixedQ16::Sin(FixedQ16 x) {
  return FromRaw(
      fixed_sin::TurnsQ16(Wrap32(Sar64(int64_t{x.raw} * fixed_sin::kTurnsPerRadianQ32, 16))));
}

// Sin(x + pi/2) with the sum kept in 64 bits: a 32-bit sum wraps by 65536 radians near the top
// of the range, which is no whole number of turns. Elsewhere the bits are the same.
inline FixedQ16 FixedQ16::Cos(FixedQ16 x) {
  const int64_t shifted = int64_t{x.raw} + fixed_sin::kHalfPiQ16;
  return FromRaw(fixed_sin::TurnsQ16(Wrap32(Sar64(shifted * fixed_sin::kTurnsPerRadianQ32, 16))));
}

// Prints the value and the raw value, for test failures and logs.
std::ostream& operator<<(std::ostream& out, FixedQ16 v);
std::ostream& operator<<(std::ostream& out, FixedQ32 v);

// The static report callbacks of the functions: out-of-domain arguments are passed here and
// the function gives 0. Empty (the default) means nothing is reported.
struct FixedMathReports {
  using Report =
      std::function<void(std::string_view operation, std::string_view argument, int32_t value)>;
  using Reports = std::function<void(std::string_view operation, std::string_view argument,
                                     int32_t value1, int32_t value2)>;
  using Report64 =
      std::function<void(std::string_view operation, std::string_view argument, int64_t value)>;
  using Reports64 = std::function<void(std::string_view operation, std::string_view argument,
                                       int64_t value1, int64_t value2)>;
  static Report ReportInvalidArgument;
  static Reports ReportInvalidArguments;
  static Report64 ReportInvalidArgument64;
  static Reports64 ReportInvalidArguments64;
};

}  // namespace simulation

template <>
struct std::hash<simulation::FixedQ16> {
  std::size_t operator()(simulation::FixedQ16 v) const noexcept {
    return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
  }
};
template <>
struct std::hash<simulation::FixedQ32> {
  std::size_t operator()(simulation::FixedQ32 v) const noexcept {
    return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
  }
};
