/*
 * Stores the ranking a challenge had when first shown, starts the reveal and hands back to the
 * account lists on closing. Setup replaces whatever the panel showed before, so it can be called
 * again on the same panel. The profile's CollectionLayouts, keyed by challenge id, decides whether
 * a showing is the first.
 */
#include "frontend/ui/menus/collection_panel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "frontend/app/save_manager.h"
#include "frontend/ui/menus/account_lists_panel.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

std::vector<ValuePair> CollectionPanel::RankingOf(
    const std::vector<ChallengeResultEntry>& entries) {
  // Sorts indices rather than entries, so each place can be written back to the entry's own
  // position. Scores 300, 500, 300, 100 give the order 1, 0, 2, 3 and so the places 1, 0, 2, 3 in
  // list order; the stable sort keeps the first 300 ahead of the second.
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
    return entries[a].score > entries[b].score;
  });
  std::vector<ValuePair> ranking(entries.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    const std::size_t at = order[place];
    ranking[at] = {entries[at].entryId, static_cast<int32_t>(place)};
  }
  return ranking;
}

void CollectionPanel::Start() {
  random = simulation::LcgRandom::CreateFromInt(platform::engine::Random::Range(0, 2147483646));
  if (const Ref<platform::engine::Canvas> canvas =
          gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
}

void CollectionPanel::Setup(ChallengeResults challengeResults, int32_t id, std::string text,
                            Ref<AccountListsPanel> returnTo) {
  challengeId = id;
  challengeText = std::move(text);
  returnPanel = std::move(returnTo);
  results = std::move(challengeResults);
  for (const Ref<GameObject>& row : rows) {
    // Slots may still be null, since a new set-up fills them all with null.
    if (row) Object::Destroy(row);
  }
  rows.assign(results.entries.size(), nullptr);
  SaveProfile& profile = SaveProfile::Current();
  // The first showing of a challenge is kept; later ones are compared with it.
  if (!profile.CollectionLayouts.contains(challengeId)) {
    profile.CollectionLayouts[challengeId] = RankingOf(results.entries);
    SaveManager::SaveProfileRecord(profile);
  }
  StartCoroutine(Reveal());
}

platform::engine::IEnumerator CollectionPanel::Reveal() {
  ++revealCount_;
  co_yield nullptr;
}

void CollectionPanel::Close() {
  Object::Destroy(gameObject());
  // A panel opened without lists to return to is simply destroyed.
  if (!returnPanel) return;
  returnPanel->gameObject()->SetActive(true);
  returnPanel->RefreshAndForget();
}

}  // namespace frontend
