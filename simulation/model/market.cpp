/*
 * Builds a market with its price waves zeroed, replaces the whole wave set in one step, and copies
 * a market. Both ways of setting the waves keep the three lists equally long, and each refuses bad
 * input by throwing before a field has changed.
 */
#include "simulation/model/market.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace simulation {

namespace {

// Runs inside the member initialisers, so a negative count throws before a list is sized; cast
// unchecked, -1 would become the largest size_t.
std::size_t WaveCount(int32_t waveCount) {
  if (waveCount < 0) {
    throw std::invalid_argument("Market: negative wave count " + std::to_string(waveCount));
  }
  return static_cast<std::size_t>(waveCount);
}

}  // namespace

Market::Market(const LevelConfig& configuration, int32_t waveCount)
    : Amplitudes(WaveCount(waveCount)),
      Periods(WaveCount(waveCount)),
      Phases(WaveCount(waveCount)),
      Configuration(&configuration) {}

void Market::SetWaves(FixedQ16 basePrice, std::vector<FixedQ16> amplitudes,
                      std::vector<FixedQ16> periods, std::vector<FixedQ16> phases) {
  // The price step walks the three lists together.
  if (periods.size() != amplitudes.size() || phases.size() != amplitudes.size()) {
    throw std::invalid_argument(
        "Market::SetWaves: wave lists of " + std::to_string(amplitudes.size()) + ", " +
        std::to_string(periods.size()) + " and " + std::to_string(phases.size()) + " entries");
  }
  BasePrice = basePrice;
  Amplitudes = std::move(amplitudes);
  Periods = std::move(periods);
  Phases = std::move(phases);
}

std::unique_ptr<Market> Market::Clone() const { return std::make_unique<Market>(*this); }

}  // namespace simulation
