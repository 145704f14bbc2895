#pragma once

// Presentation randomness over lists and arrays: a random element, two Fisher-Yates shuffles
// and a reversal in place. Nothing here is part of the simulation or its replays, so nothing
// draws from the seeded LcgRandom: the forms without a generator use the engine's global
// random generator, one seeded from the clock or the platform's cryptographic random source,
// and every draw can be given a generator of the caller's (a seeded one makes the result
// repeatable).
//
//   CollectionExtensions::Shuffle(std::span(cards));                       // fresh generator
//   CollectionExtensions::Shuffle(std::span(cards), CollectionExtensions::SharedRandom());
//   std::mt19937 seeded(7);
//   CollectionExtensions::Shuffle(std::span(cards), seeded);               // repeatable
//   CollectionExtensions::ShuffleSecure(deck);                             // unpredictable

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/core/random.h"

namespace frontend {

struct CollectionExtensions {
  // One element chosen uniformly by the engine's global random generator (so repeatable under
  // the engine's seed); an empty list is std::out_of_range.
  template <typename T>
  static const T& RandomElement(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("RandomElement: the list is empty");
    if (list.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw std::length_error("RandomElement: the list is too long");
    }
    const int32_t index = platform::engine::Random::Range(0, static_cast<int32_t>(list.size()));
    return list.at(static_cast<std::size_t>(index));
  }
  // The same by another generator.
  template <typename T, std::uniform_random_bit_generator G>
  static const T& RandomElement(const std::vector<T>& list, G& generator) {
    if (list.empty()) throw std::out_of_range("RandomElement: the list is empty");
    std::uniform_int_distribution<std::size_t> index(0, list.size() - 1);
    return list[index(generator)];
  }

  // The forward shuffle driven by draws x in [0, 1): position i is exchanged with
  // i + floor(x * (n - i)).
  template <typename T, std::size_t E, std::uniform_random_bit_generator G>
  static void Shuffle(std::span<T, E> items, G& generator) {
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double x =
          std::generate_canonical<double, std::numeric_limits<double>::digits>(generator);
      std::size_t j = i + static_cast<std::size_t>(std::floor(x * static_cast<double>(n - i)));
      // generate_canonical may round up to 1.
      if (j > n - 1) j = n - 1;
      std::swap(items[i], items[j]);
    }
  }
  // The same with a new generator seeded from the clock for this call.
  template <typename T, std::size_t E>
  static void Shuffle(std::span<T, E> items) {
    std::mt19937 generator = ClockSeeded();
    Shuffle(items, generator);
  }
  // The one shared generator, seeded from the clock on first use (main thread only).
  static std::mt19937& SharedRandom();

  // The backward shuffle driven by uniform 32-bit draws from the platform's cryptographic
  // random source, with rejection of the draws that would bias the result.
  template <typename T>
  static void ShuffleSecure(std::vector<T>& list) {
    ShuffleSecure(list, &SecureRandom32);
  }
  // The same with another source of uniform 32-bit values.
  template <typename T>
  static void ShuffleSecure(std::vector<T>& list, const std::function<uint32_t()>& draw) {
    if (list.size() > std::numeric_limits<uint32_t>::max()) {
      throw std::length_error("ShuffleSecure: the list is too long");
    }
    auto n = static_cast<uint32_t>(list.size());
    while (n > 1) {
      // The largest multiple of n that 32 bits hold: draws at or above it are drawn again.
      const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % n);
      uint32_t value = draw();
      while (value >= limit) value = draw();
      const uint32_t k = value % n;
      --n;
      T saved = std::move(list[k]);
      list[k] = std::move(list[n]);
      list[n] = std::move(saved);
    }
  }
  // A uniform value from the platform's cryptographic random source; std::system_error when
  // the source fails.
  static uint32_t SecureRandom32();

  // Exchanges position i with length - 1 - i for i below length / 2.
  template <typename T, std::size_t E>
  static void ReverseInPlace(std::span<T, E> items) {
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(items[i], items[n - 1 - i]);
  }

 private:
  static std::mt19937 ClockSeeded();
};

}  // namespace frontend
