// The transcendental functions of FixedQ16 and FixedQ32, in integer arithmetic only: a
// normalisation by the count of leading zero bits, then piecewise (fixed_point_tables.cpp) or
// single polynomials evaluated in Q2.30. Every step keeps the bits it is meant to keep through
// the wrapping helpers, so no input reaches undefined behaviour and every machine computes the
// same result.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "simulation/core/fixed_point.h"
#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

namespace simulation {

namespace {

constexpr int32_t kQ30One = int32_t{1} << 30;
constexpr int32_t kHalfPiQ16 = 102943;              // pi/2 in Q16.16, truncated
constexpr int32_t kPiQ16 = 205887;                  // pi in Q16.16
constexpr int32_t kLog2EQ16 = 94548;                // log2(e) in Q16.16
constexpr int32_t kLn2Q16 = 45426;                  // ln 2 in Q16.16, truncated
constexpr int64_t kLn2Q32 = 2977044471;             // ln 2 in Q32.32, truncated
constexpr int64_t kLog2EQ32 = 6196328018;           // log2(e) in Q32.32
constexpr int32_t kExp2Q16Saturation = 15 << 16;    // 2^15.0 no longer fits
constexpr int32_t kExp2Q16Underflow = -(16 << 16);  // 2^-16.0 rounds to nothing
// FixedQ32 Exp2 of 31.0 and above exceeds the range; its shift v << 31 would overflow.
constexpr int64_t kExp2Q32Saturation = int64_t{31} << 32;
constexpr int64_t kExp2Q32Underflow = -(int64_t{32} << 32);
// |x| of at least 2^30 (value) gives an exponent beyond any Exp2 bound, and keeps the product
// x * log2(e) of FixedQ32 Exp and Pow from wrapping.
constexpr int64_t kExpQ32Bound = int64_t{1} << 62;

// The polynomial of segment a >> 27 of a table, evaluated from the highest coefficient:
// t = c + ((t * a) >> 30) with the 64-bit product, low 32 bits and 32-bit additions. The
// segment is bounded so that an argument outside the table's domain cannot read past it.
template <int32_t Segments, int32_t Coefficients>
int32_t Polynomial(const std::array<int32_t, Segments * Coefficients>& table, int32_t a) {
  const uint32_t segment =
      std::min(static_cast<uint32_t>(a) >> 27, static_cast<uint32_t>(Segments - 1));
  const int32_t* c = table.data() + segment * Coefficients;
  int32_t t = c[0];
  for (int32_t j = 1; j < Coefficients; ++j) t = WrapAdd32(c[j], FixedQ16::MulQ30(t, a));
  return t;
}

int32_t ReciprocalPolynomial(int32_t a) {
  return Polynomial<FixedPointTables::ReciprocalSegments, FixedPointTables::ReciprocalCoefficients>(
      FixedPointTables::Reciprocal, a);
}
int32_t LogarithmPolynomial(int32_t a) {
  return Polynomial<FixedPointTables::LogarithmSegments, FixedPointTables::LogarithmCoefficients>(
      FixedPointTables::Logarithm, a);
}
int32_t ArcTangentPolynomial(int32_t a) {
  return Polynomial<FixedPointTables::ArcTangentSegments, FixedPointTables::ArcTangentCoefficients>(
      FixedPointTables::ArcTangent, a);
}

// A positive value split into its exponent e (floor of log2 of the value) and the Q30
// polynomial argument of its mantissa in [1, 2), minus 1.
struct Normalised {
  int32_t exponent;
  int32_t argument;
};

Normalised NormaliseQ16(int32_t x) {
  const int32_t n = FixedQ16::Nlz(x);  // 1 to 31
  const int32_t m = WrapShl32(x, n - 1);
  return {15 - n, WrapSub32(m, kQ30One)};
}

Normalised NormaliseQ32(int64_t x) {
  const int32_t n = FixedQ32::Nlz(x);  // 1 to 63
  const int32_t e = 31 - n;
  const uint64_t y = e >= 0 ? static_cast<uint64_t>(x) >> e : static_cast<uint64_t>(x) << (n - 31);
  return {e, WrapSub32(static_cast<int32_t>(static_cast<uint32_t>(y >> 2)), kQ30One)};
}

// An exponent computed in 64 bits, limited to the 32-bit range before it reaches Exp2: beyond
// it Exp2 saturates anyway, and a wrapped exponent would turn a huge power into 0 or noise.
FixedQ16 Exp2OfWide(int64_t exponent) {
  return FixedQ16::Exp2(
      FixedQ16::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(exponent, INT32_MIN, INT32_MAX))));
}

void Report(std::string_view operation, std::string_view argument, int32_t value) {
  if (FixedMathReports::ReportInvalidArgument) {
    FixedMathReports::ReportInvalidArgument(operation, argument, value);
  }
}
void Report(std::string_view operation, std::string_view argument, int32_t value1, int32_t value2) {
  if (FixedMathReports::ReportInvalidArguments) {
    FixedMathReports::ReportInvalidArguments(operation, argument, value1, value2);
  }
}
void Report64(std::string_view operation, std::string_view argument, int64_t value) {
  if (FixedMathReports::ReportInvalidArgument64) {
    FixedMathReports::ReportInvalidArgument64(operation, argument, value);
  }
}

// The argument texts of the reports.
constexpr std::string_view kValueArgument = "x";
constexpr std::string_view kBaseArgument = "a";
constexpr std::string_view kPointArguments = "y, x";

}  // namespace

// --- Sqrt (inline in fixed_point.h) ---

FixedQ16 fixed_sqrt::NonPositive(FixedQ16 x) {
  if (x.raw < 0) Report("Sqrt", kValueArgument, x.raw);
  return FixedQ16::Zero;
}

FixedQ32 fixed_sqrt::NonPositive(FixedQ32 x) {
  if (x.raw < 0) Report64("Sqrt", kValueArgument, x.raw);
  return FixedQ32::Zero;
}

// --- FixedQ16 ---

int32_t FixedQ16::Exp2Poly(int32_t a) {
  const int64_t a64 = a;
  int32_t t = WrapAdd32(9654007, Wrap32(Sar64(a64 * 8071612, 32)));
  t = WrapAdd32(59934847, Wrap32(Sar64(WrapMul64(4 * a64, t), 32)));
  t = WrapAdd32(257869054, Wrap32(Sar64(WrapMul64(4 * a64, t), 32)));
  t = WrapAdd32(744266012, Wrap32(Sar64(WrapMul64(4 * a64, t), 32)));
  return WrapAdd32(1073741824, MulQ30(t, a));
}

FixedQ16 FixedQ16::Exp2(FixedQ16 x) {
  if (x.raw >= kExp2Q16Saturation) return MaxValue;
  if (x.raw <= kExp2Q16Underflow) return Zero;
  const int32_t f = WrapShl32(x.raw & 0xFFFF, 14);
  const int32_t p = Exp2Poly(f);
  const int32_t i = Sar32(x.raw, 16);  // -16 to 14
  return FromRaw(Sar32(p, 14 - i));
}

FixedQ16 FixedQ16::Exp(FixedQ16 x) { return Exp2OfWide(Sar64(int64_t{x.raw} * kLog2EQ16, 16)); }

FixedQ16 FixedQ16::Ln(FixedQ16 x) {
  if (x.raw <= 0) {
    Report("Ln", kValueArgument, x.raw);
    return Zero;
  }
  const Normalised n = NormaliseQ16(x.raw);
  const int32_t p = LogarithmPolynomial(n.argument);
  return FromRaw(WrapAdd32(WrapMul32(n.exponent, kLn2Q16), Sar32(p, 14)));
}

FixedQ16 FixedQ16::Pow(FixedQ16 a, FixedQ16 b) {
  if (a.raw <= 0) {
    if (a.raw < 0) Report("Pow", kBaseArgument, a.raw);
    return Zero;
  }
  const int32_t l = Ln(a).raw;
  // b * l and the exponent stay in 64 bits: |t| < 2^46, so t * log2(e) fits.
  const int64_t t = Sar64(int64_t{b.raw} * l, 16);
  return Exp2OfWide(Sar64(t * kLog2EQ16, 16));
}

int32_t FixedQ16::SinPoly(int32_t z) {
  const int64_t z64 = z;
  int32_t t = WrapAdd32(-5018587, Wrap32(Sar64(z64 * 650716, 32)));
  t = WrapAdd32(85566362, Wrap32(Sar64(WrapMul64(4 * z64, t), 32)));
  t = WrapAdd32(-693598342, Wrap32(Sar64(WrapMul64(4 * z64, t), 32)));
  return WrapAdd32(1686629713, MulQ30(t, z));
}

int32_t FixedQ16::SinTurns(int32_t t) {
  const uint32_t bits = static_cast<uint32_t>(t);
  // Second or third quarter turn: reflect about the quarter, 2^31 - t in 32 bits.
  if (((bits >> 31) ^ (bits >> 30)) & 1u) t = static_cast<int32_t>(0x80000000u - bits);
  const int32_t z = MulQ30(t, t);
  return MulQ30(SinPoly(z), t);
}

int32_t FixedQ16::DivQ30(int32_t a, int32_t b) {
  if (b <= 0) return 0;      // outside the domain; no table segment serves it
  const int32_t n = Nlz(b);  // 1 to 31, so b moves left (or stays) to put its top bit at 30
  const int32_t r = ReciprocalPolynomial(WrapSub32(WrapShl32(b, n - 1), kQ30One));
  return MulQ30(WrapShl32(a, n - 1), r);
}

// floor(atan(a / b) * 2^16) for 0 <= a <= b, b > 0, the arc-tangent table at DivQ30(a, b):
// Atan2's exact path, apart so that its quick path stays small.
[[gnu::noinline]] int32_t ArcTangentOfRatio(int32_t a, int32_t b) {
  return Sar32(ArcTangentPolynomial(FixedQ16::DivQ30(a, b)), 14);
}

// Atan2 on the y axis; (0, 0) is reported.
[[gnu::noinline]] int32_t Atan2OfZeroX(int32_t y) {
  if (y > 0) return kHalfPiQ16;
  if (y < 0) return -kHalfPiQ16;
  Report("Atan2", kPointArguments, y, 0);
  return 0;
}

// What Atan2 adds to the octant's angle v, or to -v - 1, by (steep, x > 0, y < 0); see there.
constexpr std::array<int32_t, 8> kAtan2Bases = {
    kPiQ16, -kPiQ16, 0, 0, kHalfPiQ16 + 1, -kHalfPiQ16, kHalfPiQ16, -kHalfPiQ16 + 1};

FixedQ16 FixedQ16::Atan2(FixedQ16 y, FixedQ16 x) {
  if (x.raw == 0) [[unlikely]] {
    return FromRaw(Atan2OfZeroX(y.raw));
  }
  // Magnitudes as unsigned: |MinValue| is 2^31, which int32 cannot hold.
  const uint32_t magX =
      x.raw < 0 ? 0u - static_cast<uint32_t>(x.raw) : static_cast<uint32_t>(x.raw);
  const uint32_t magY =
      y.raw < 0 ? 0u - static_cast<uint32_t>(y.raw) : static_cast<uint32_t>(y.raw);
  // The octant's ratio a / b <= 1; b > 0, as magX is. They are swapped by masks, for no
  // branch may depend on steep (all ones when |x| < |y|), which is as likely as not.
  const uint32_t steep = 0u - static_cast<uint32_t>(magX < magY);
  const uint32_t swap = (magX ^ magY) & steep;
  const uint32_t a = magY ^ swap;
  const uint32_t b = magX ^ swap;
  // v = floor(atan(a / b) * 2^16) as the arc-tangent table gives it at DivQ30(a, b): the
  // estimate at the exact quotient q decides it for all but about 0.7 % of the ratios
  // (fixed_point_tables.h), the table itself gives the others. q is that of the halved a and b
  // that DivQ30 takes when b is 2^31 (a >> 1 over 2^30 floors to the same q).
  constexpr int kShift = FixedPointTables::ArcTangentEstimateShift;
  const uint64_t q = (uint64_t{a} << 30) / b;  // [0, 2^30]
  const int64_t e = FixedPointTables::ArcTangentEstimateAt(
      FixedPointTables::ArcTangentEstimate.data() +
          (q >> kShift) * FixedPointTables::ArcTangentEstimateCoefficients,
      static_cast<int64_t>(q & ((uint64_t{1} << kShift) - 1)));
  int32_t v = static_cast<int32_t>(e >> 14);
  if (!FixedPointTables::ArcTangentEstimateDecides(e)) [[unlikely]] {
    const uint32_t halve = b >> 31;  // |MinValue| halved with the other keeps their ratio
    v = ArcTangentOfRatio(static_cast<int32_t>(a >> halve), static_cast<int32_t>(b >> halve));
  }
  // The octant's angle placed in its octant, with m = -1 where the signs differ:
  //   |x| >= |y|: (v ^ m) - m (-v where the signs differ), plus pi, -pi or 0 by quadrant;
  //   |x| < |y|:  +-pi/2 by the sign of y, minus v ^ m (-v, or v + 1 where the signs differ).
  // Both are (v ^ k) - k, with k = m, or ~m when steep, plus a base from the table.
  const int32_t m = Sar32(x.raw ^ y.raw, 31);
  const int32_t k = m ^ static_cast<int32_t>(steep);
  const uint32_t index = (steep & 4u) | (x.raw > 0 ? 2u : 0u) | static_cast<uint32_t>(y.raw) >> 31;
  return FromRaw((v ^ k) + (kAtan2Bases[index] - k));
}

// --- FixedQ32 ---

FixedQ32 FixedQ32::Exp2(FixedQ32 x) {
  if (x.raw >= kExp2Q32Saturation) return MaxValue;
  if (x.raw <= kExp2Q32Underflow) return Zero;
  const int32_t f = static_cast<int32_t>((static_cast<uint64_t>(x.raw) >> 2) & 0x3FFFFFFFu);
  const int64_t v = int64_t{FixedQ16::Exp2Poly(f)} * 4;      // [2^32, 2^33)
  const int32_t i = static_cast<int32_t>(Sar64(x.raw, 32));  // -32 to 30
  return FromRaw(i >= 0 ? WrapShl64(v, i) : Sar64(v, -i));
}

FixedQ32 FixedQ32::Exp(FixedQ32 x) {
  if (x.raw >= kExpQ32Bound) return MaxValue;
  if (x.raw <= -kExpQ32Bound) return Zero;
  return Exp2(Mul(x, FromRaw(kLog2EQ32)));
}

FixedQ32 FixedQ32::Ln(FixedQ32 x) {
  if (x.raw <= 0) {
    Report64("Ln", kValueArgument, x.raw);
    return Zero;
  }
  const Normalised n = NormaliseQ32(x.raw);
  const int64_t p = LogarithmPolynomial(n.argument);
  return FromRaw(WrapAdd64(WrapMul64(n.exponent, kLn2Q32), 4 * p));
}

FixedQ32 FixedQ32::Pow(FixedQ32 a, FixedQ32 b) {
  if (a.raw <= 0) {
    if (a.raw < 0) Report64("Pow", kBaseArgument, a.raw);
    return Zero;
  }
  const FixedQ32 l = Ln(a);  // |l| < 23
  // Mul(b, l) wraps once |b * l| reaches 2^31; from 2^30 on, Exp saturates either way. As
  // |l| < 2^5, any |b| up to 2^25 stays below 2^30, and so does any b when |l| <= 2^-1;
  // otherwise |b| is compared with 2^30 / |l|.
  const uint64_t magB =
      b.raw < 0 ? 0u - static_cast<uint64_t>(b.raw) : static_cast<uint64_t>(b.raw);
  const FixedQ32 magL = Abs(l);
  FixedQ32 product = Mul(b, l);
  if (magB > (uint64_t{1} << 57) && magL.raw > (int64_t{1} << 31) &&
      magB > static_cast<uint64_t>(Div(FromRaw(kExpQ32Bound), magL).raw)) {
    product = FromRaw((b.raw < 0) != (l.raw < 0) ? -kExpQ32Bound : kExpQ32Bound);
  }
  return Exp(product);
}

}  // namespace simulation
