#pragma once

// CollectionPanel (EventResultView is the same panel): the panel that lists the results of one
// challenge, one row per result entry. Its set-up keeps, the first time a challenge's results
// are shown, the ranking they had then (per entry: its id and its place by score, highest first,
// equal scores in list order) in the save profile, so that every later showing is revealed
// against the first one. It is opened from the account lists (an event's list entry), and
// closing it shows and reloads those lists. The reveal and the rows it builds belong to this
// class too.
//
//   panel->Setup(results, challengeId, challengeText, accountLists);
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/save_profile.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

class AccountListsPanel;

struct ChallengeResultEntry {
  int32_t entryId = 0;
  int32_t score = 0;
};

struct ChallengeResults {
  std::vector<ChallengeResultEntry> entries;
};

class CollectionPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CollectionPanel);

  // The rows' objects (one per entry; empty slots until the reveal fills them).
  std::vector<platform::engine::Ref<platform::engine::GameObject>> rows;
  std::optional<simulation::LcgRandom> random;
  // The lists shown and reloaded again on Close.
  platform::engine::Ref<AccountListsPanel> returnPanel;
  ChallengeResults results;
  int32_t challengeId = 0;
  std::string challengeText;

  void Setup(ChallengeResults challengeResults, int32_t id, std::string text,
             platform::engine::Ref<AccountListsPanel> returnTo);
  void Close();
  // Each entry's id and its place by score (highest first; ties keep their order), in list order.
  static std::vector<ValuePair> RankingOf(const std::vector<ChallengeResultEntry>& entries);
  // How many times the reveal started.
  int32_t RevealCount() const { return revealCount_; }

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator Reveal();

  int32_t revealCount_ = 0;
};

// The same panel under the name its opener, an event's list entry, knows it by.
using EventResultView = CollectionPanel;

}  // namespace frontend
