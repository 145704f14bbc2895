/*
 * Looks up the panel's shop item by its kind and loads its prefab in a coroutine that leaves one
 * inactive copy in instance. Load and Open meet only through instance, so either may come first.
 * The badge is worked out again with each visibility update, and Open hides it.
 */
#include "frontend/campaign/campaign_item_panel.h"

#include <algorithm>
#include <memory>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;

void CampaignItemPanel::Start() {
  // The item has to be found before UpdateVisibility, which counts it among the player's items.
  if (const auto definition = GameSession::CampaignDefinition()) {
    item = definition->FindShopItem(KindId(kind));
  }
  UpdateVisibility();
  StartCoroutine(Load());
}

platform::engine::IEnumerator CampaignItemPanel::Load() {
  const std::shared_ptr<platform::engine::ResourceRequest> request =
      platform::engine::Resources::LoadAsync<Prefab>(prefabPath);
  while (!request->isDone()) co_yield nullptr;
  const Ref<Prefab> prefab = request->asset().As<Prefab>();
  if (!prefab) co_return;
  instance = Object::Instantiate(prefab->As<GameObject>(),
                                 screen != nullptr ? screen->transform() : nullptr);
  // No yield lies between creating the copy and hiding it, so a waiting ShowWhenReady activates it
  // afterwards.
  if (instance) instance->SetActive(false);
}

bool CampaignItemPanel::PlayerHoldsItemTwice() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (item == nullptr || !campaign || campaign->Participants.empty()) return false;
  const auto& owned = campaign->Player().OwnedItems;
  // Owned items cards, shop, cards give 2 for the item cards, hence true; a single one gives
  // false.
  return std::count(owned.begin(), owned.end(), item->Id) > 1;
}

void CampaignItemPanel::UpdateVisibility() {
  CampaignPanel::UpdateVisibility();
  // Comes after the base call, which may deactivate the tile and so change activeInHierarchy.
  UpdateForParticipant(PlayerHoldsItemTwice() && gameObject()->activeInHierarchy());
}

platform::engine::IEnumerator CampaignItemPanel::ShowWhenReady() {
  const platform::engine::WaitUntil ready([this] { return static_cast<bool>(instance); });
  co_await ready;
  instance->SetActive(true);
}

void CampaignItemPanel::Open(Kind target) {
  if (instance) {
    instance->SetActive(true);
  } else {
    StartCoroutine(ShowWhenReady());
  }
  if (screen != nullptr) {
    screen->ShowPanelWithAnimation(target, false);
    screen->UnmuteAll();
  }
  UpdateForParticipant(false);
}

}  // namespace frontend
