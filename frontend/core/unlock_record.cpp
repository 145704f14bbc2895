#include "frontend/core/unlock_record.h"

#include <algorithm>
#include <utility>

namespace frontend {
namespace {

// One record for the process, so a reference taken from Instance stays valid; a new loader
// makes the next Instance load into it again.
struct Cache {
  UnlockRecord::Loader loader;
  UnlockRecord record;
  bool loaded = false;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

void UnlockRecord::MergeFrom(const UnlockRecord& other) {
  for (const SeedBestEntry& theirs : other.SeedBests) {
    const auto mine = std::find_if(SeedBests.begin(), SeedBests.end(),
                                   [&](const SeedBestEntry& e) { return e.Seed == theirs.Seed; });
    if (mine == SeedBests.end()) {
      SeedBests.push_back(theirs);
    } else {
      mine->BestProfit = std::max(mine->BestProfit, theirs.BestProfit);
    }
  }
  for (const ChallengeBestEntry& theirs : other.ChallengeBests) {
    const auto mine = std::find_if(ChallengeBests.begin(), ChallengeBests.end(),
                                   [&](const ChallengeBestEntry& e) {
                                     return e.Name == theirs.Name && e.Options == theirs.Options;
                                   });
    if (mine == ChallengeBests.end()) {
      ChallengeBests.push_back(theirs);
    } else {
      mine->BestMoney = std::max(mine->BestMoney, theirs.BestMoney);
    }
  }
}

UnlockRecord& UnlockRecord::Instance() {
  Cache& cache = TheCache();
  if (!cache.loaded) {
    cache.record = cache.loader ? cache.loader() : UnlockRecord();
    cache.loaded = true;
  }
  return cache.record;
}

void UnlockRecord::SetLoader(Loader loader) {
  Cache& cache = TheCache();
  cache.loader = std::move(loader);
  cache.loaded = false;
}

}  // namespace frontend
