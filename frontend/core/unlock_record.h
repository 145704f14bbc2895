#pragma once

// UnlockRecord: the player's best results of challenge levels (best profit per level seed) and
// challenge campaigns (best money per campaign and options). One per player, loaded once from
// the save-file store and cached; the store installs the loader at start-up, since it lives
// above this layer.
//
//   UnlockRecord::SetLoader([&store] { return store.LoadUnlockRecord(); });
//   UnlockRecord& bests = UnlockRecord::Instance();
//   bests.MergeFrom(downloaded);   // bests only ever rise

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/unlock_pair_record.h"

namespace frontend {

struct SeedBestEntry {
  // The level set-up's seed.
  uint64_t Seed = 0;
  int32_t BestProfit = 0;

  friend bool operator==(const SeedBestEntry&, const SeedBestEntry&) = default;
};

struct ChallengeBestEntry {
  // The campaign definition's name.
  std::string Name;
  std::optional<ChallengeOptions> Options;
  // The best money with which the player won the challenge campaign.
  int32_t BestMoney = 0;

  friend bool operator==(const ChallengeBestEntry&, const ChallengeBestEntry&) = default;
};

class UnlockRecord {
 public:
  using Loader = std::function<UnlockRecord()>;

  std::vector<SeedBestEntry> SeedBests;
  std::vector<ChallengeBestEntry> ChallengeBests;

  // Takes the other record's bests into this one: an entry of the same seed, or of the same
  // campaign name (ordinal) and options, keeps the larger best; the others are appended in
  // their order. A best is never lowered and never lost.
  void MergeFrom(const UnlockRecord& other);

  // The cached record: on first use, what the loader returns (a new empty record without one).
  static UnlockRecord& Instance();
  // Installs the loader; the next Instance loads again, into the same record. An empty loader
  // removes the hook.
  static void SetLoader(Loader loader);

  friend bool operator==(const UnlockRecord&, const UnlockRecord&) = default;
};

}  // namespace frontend
