#pragma once

// The campaign shop's prefabs (the heading row and the details drawer) and the wiring of the
// screen's shop panel to them and to the screen's entry prefab.
//
//   RegisterShopPrefabs();               // with the campaign scene's other prefabs
//   WireShopPanel(*shop, entryPrefab);   // after the scene builder made the panel

#include "frontend/campaign/shop_panel.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

void RegisterShopPrefabs();
void WireShopPanel(ShopPanel& shop, const platform::engine::Ref<platform::engine::Prefab>& row);

}  // namespace frontend
