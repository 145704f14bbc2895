#pragma once

// The artifact trade between the campaign screen's artifact panel and the campaign's
// controller: the round's offers, and one offer taken.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace frontend {

struct ArtifactOffer {
  // The player sells one held artifact / buys one.
  static constexpr uint8_t kSell = 1;
  static constexpr uint8_t kBuy = 2;

  std::string Key;
  int32_t Price = 0;
  uint8_t Kind = 0;
  bool Taken = false;
  std::string TitleKey;
};

struct OfferListRequestArgs {
  std::function<void(std::vector<ArtifactOffer>)> Callback;
};

// A buy or a sale; the controller has applied it when the event returns, and calls Callback
// then only if it made the trade.
struct ArtifactTradeArgs {
  std::function<void()> Callback;
  std::string Key;
  int32_t Price = 0;
};

}  // namespace frontend
