/*
 * Shows one market's price each frame while the level camera is deep enough, and hides it
 * otherwise. Start rejects an index without a view slot, then a coroutine looks at the view itself
 * a frame later; either can disable the component, which also stops Update.
 */
#include "frontend/level/market_price_indicator.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/market.h"

namespace frontend {

void MarketPriceIndicator::SwitchOff() {
  // Hiding the object alone would not last, since Update sets its visibility again each frame.
  SetEnabled(false);
  if (indicator) indicator->SetActive(false);
}

void MarketPriceIndicator::Start() {
  const std::size_t views =
      levelScript ? LevelViews::For(*levelScript).MarketViews.size() : std::size_t{0};
  // The sign is tested before the cast, which would turn -1 into a huge index. CheckView relies on
  // this test and casts directly.
  if (marketIndex >= 0 && static_cast<std::size_t>(marketIndex) < views) {
    StartCoroutine(CheckView(), "CheckView");
  } else {
    SwitchOff();
  }
}

platform::engine::IEnumerator MarketPriceIndicator::CheckView() {
  co_yield nullptr;
  if (!levelScript) co_return;
  const auto& views = LevelViews::For(*levelScript).MarketViews;
  const auto index = static_cast<std::size_t>(marketIndex);
  if (index >= views.size() || !views[index] || !views[index]->activeInHierarchy()) SwitchOff();
}

void MarketPriceIndicator::Update() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const platform::engine::Camera* camera = LevelViews::For(*levelScript).Camera();
  if (camera == nullptr) return;
  const auto& markets = levelScript->Query().State().Markets;
  // At camera height -10 and size 10 the sum is 8 - 10 = -2, so the price shows; at height -5 it
  // is 3 and stays hidden.
  const bool shown =
      IsBelowSurface(camera->transform()->position().y, camera->orthographicSize()) &&
      marketIndex >= 0 && static_cast<std::size_t>(marketIndex) < markets.size();
  if (indicator) indicator->SetActive(shown);
  if (shown && priceText) {
    priceText->SetText(PlatformHelpers::FormatMoney(
        true, markets[static_cast<std::size_t>(marketIndex)]->Price.ToFloat()));
  }
}

}  // namespace frontend
