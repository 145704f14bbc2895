// The finger's gestures and round 1's two waiting routines: the date hint at period 1, day 14,
// and the price hints when market 0's price falls to 0.55 (the watch ends at 0.51).

#include "frontend/level/tutorial_market_hints.h"

#include "frontend/level/level_script.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_texts.h"
#include "platform/engine/render/animator.h"
#include "simulation/model/market.h"

namespace frontend {

namespace texts = tutorial_texts;

const std::array<int32_t, 9>& TutorialGestures::Ids() {
  // Hashed once, on the first call, and then shared. Slot i holds the hash of kNames[i], so kNames
  // may have at most nine entries.
  static const std::array<int32_t, 9> ids = [] {
    std::array<int32_t, 9> out{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      out[i] = platform::engine::Animator::StringToHash(kNames[i]);
    }
    return out;
  }();
  return ids;
}

// Passes -1 through unchanged and turns other values outside kNames into entry 0, so the index
// below is in range: -5 and 200 both give Ids()[0].
int32_t TutorialGestures::Resolve(int32_t entry) {
  if (entry == -1) return -1;
  if (entry < 0 || entry >= static_cast<int32_t>(kNames.size())) entry = 0;
  return Ids()[static_cast<std::size_t>(entry)];
}

namespace {

// Market 0's selling price, or none without a level or market.
std::optional<float> FirstMarketPrice(const LevelScript* level) {
  // The null test must come first, since Query() is called through the pointer.
  if (level == nullptr || !level->Query().HasLevel()) return std::nullopt;
  const auto& markets = level->Query().State().Markets;
  if (markets.empty()) return std::nullopt;
  return markets.front()->SellingPrice().ToFloat();
}

}  // namespace

// Checks once per resume and yields in between; without a level it simply keeps waiting.
platform::engine::IEnumerator TutorialController::WatchDate() {
  while (true) {
    if (levelScript && levelScript->Query().HasLevel()) {
      const LevelQuery& q = levelScript->Query();
      if (q.PeriodNumber() == kDateHintPeriod && levelScript->PeriodDay() == kDateHintDay) break;
      // A level started past the day never sees it.
      if (q.PeriodNumber() > kDateHintPeriod ||
          (q.PeriodNumber() == kDateHintPeriod && levelScript->PeriodDay() > kDateHintDay)) {
        // Ends without a hint: day 15 of the hint period stops here, while day 13 keeps polling.
        co_return;
      }
    }
    co_yield nullptr;
  }
  auto hint = MakeHint(texts::kStandard, texts::kDateHint);
  hint->PauseGame = true;
  hint->ShowFirstButton = true;
  // The callbacks capture this, so the controller must still exist when they run.
  hint->OnShown = [this] {
    if (!hudButtonG) return;
    hudButtonG->gameObject()->SetActive(true);
    if (const auto rect = hudButtonG->transform().As<platform::engine::RectTransform>()) {
      PointAtRect(*rect, 8, 1.0f);
    }
  };
  hint->OnHidden = [this] { HideTutorialObject(); };
  Enqueue(hint);
}

platform::engine::IEnumerator TutorialController::WatchPrice() {
  while (true) {
    const std::optional<float> price = FirstMarketPrice(levelScript.get());
    // A missing price counts as not yet, so the wait goes on until a market exists.
    if (price && *price <= kPriceHintLevel) break;
    co_yield nullptr;
  }
  auto depot = MakeHint(texts::kStandard, texts::kPriceHintDepot);
  depot->PauseGame = depot->ZoomOut = true;
  depot->OnShown = [this] { DepotButtonStep(); };
  Enqueue(depot);
  // Queued after the depot hint; the free spot is looked up when OnShown runs, not now.
  auto place = MakeHint(texts::kStandard, texts::kPriceHintPlace);
  place->PauseGame = place->ZoomOut = true;
  place->OnShown = [this] { PlaceAtFreeSpot(); };
  Enqueue(place);
  while (true) {
    const std::optional<float> price = FirstMarketPrice(levelScript.get());
    // Here a missing price ends the routine, unlike in the first loop. At 0.53 it keeps yielding;
    // if the price was already 0.50 when the hints were queued, it ends at once.
    if (!price || *price <= kPriceWatchEnd) co_return;
    co_yield nullptr;
  }
}

}  // namespace frontend
