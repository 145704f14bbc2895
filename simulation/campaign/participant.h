#pragma once

// Participant: one contestant of a campaign, the human player (always the first of the
// campaign's list) or a computer participant: its money and share points, the level slot it
// holds this round, its loans, purchases and artifacts.
//
//   Participant p("Lena");
//   base::Subscription s = p.Changed.Subscribe([] { RefreshMoneyLabel(); });
//   p.SetMoney(p.Money() - 500);   // raises Changed

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/event.h"

namespace simulation {

class Participant {
 public:
  // The record reader's form; LevelIndex is -1 in both.
  Participant() = default;
  explicit Participant(std::string name) : Name(std::move(name)) {}

  std::string Name;

  int32_t Money() const { return money_; }
  // Stores the value and raises Changed, also when the value is the same.
  void SetMoney(int32_t money) {
    money_ = money;
    if (Changed.HasSubscribers()) Changed.Raise();
  }

  // Set and read only by the front end.
  int32_t ExtraValue = 0;
  int32_t ExtensionsLeft = 0;
  bool ExtensionUsed = false;
  // Index into the campaign's Levels of the slot held this round; -1 for none.
  int32_t LevelIndex = -1;
  // Number of the level slot released last.
  int32_t LastLevelNumber = 0;
  // The last level profit (player) or computed income (others).
  float LastResult = 0.0f;
  // Share points won in parcels; above 50 wins.
  int32_t Share = 0;
  bool IsOut = false;
  // Campaign loan units taken in the current round.
  int32_t LoanUnits = 0;
  // Ids of the shop items bought, in purchase order.
  std::vector<std::string> OwnedItems;
  // Artifacts held, by key. Ordered by key, so the stored form does not depend on the order in
  // which they were found.
  std::map<std::string, int32_t> ArtifactCounts;
  // Numbers of the current round's offers paid for.
  std::vector<int32_t> AcceptedOffers;

  // Raised by every SetMoney.
  base::Event<> Changed;

  bool HasLevel() const { return LevelIndex != -1; }

 private:
  int32_t money_ = 0;
};

}  // namespace simulation
