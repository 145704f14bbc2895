#pragma once

// Two's-complement wrapping arithmetic without signed overflow: the rules of the simulation
// keep the low 32 or 64 bits of sums, differences, products and left shifts, so every such
// operation is done on the unsigned type and converted back (a modular conversion in C++20).

#include <cstdint>

namespace simulation {

constexpr int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
constexpr int32_t WrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t WrapNeg32(int32_t a) {
  return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
// a << n keeping the low 32 bits; n in [0, 31].
constexpr int32_t WrapShl32(int32_t a, int n) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) << n);
}

constexpr int64_t WrapAdd64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t WrapSub64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t WrapMul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t WrapNeg64(int64_t a) {
  return static_cast<int64_t>(0u - static_cast<uint64_t>(a));
}
// a << n keeping the low 64 bits; n in [0, 63].
constexpr int64_t WrapShl64(int64_t a, int n) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) << n);
}

// Truncating divisions whose one overflowing case (minimum / -1) gives the wrapped result,
// the minimum itself, instead of undefined behaviour.
constexpr int32_t WrapDiv32(int32_t a, int32_t b) { return b == -1 ? WrapNeg32(a) : a / b; }
constexpr int64_t WrapDiv64(int64_t a, int64_t b) { return b == -1 ? WrapNeg64(a) : a / b; }

// Arithmetic right shift (toward negative infinity); C++20 defines >> on negative values so.
constexpr int32_t Sar32(int32_t a, int n) { return a >> n; }
constexpr int64_t Sar64(int64_t a, int n) { return a >> n; }

}  // namespace simulation
