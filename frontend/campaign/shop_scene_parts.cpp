/*
 * Builds the shop's heading row and its details drawer as object trees in code, and registers both
 * builders under name constants of ShopPanel. The wiring step loads prefabs by those same
 * constants and stores them in a shop panel beside the caller's row prefab. The drawer's builder
 * creates the parts, hides the optional ones and fills in SlidePanel's references; from then on
 * SlidePanel decides what shows.
 */
#include "frontend/campaign/shop_scene_parts.h"

#include "frontend/campaign/campaign_text.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
namespace parts = popup_parts;

namespace {

constexpr const char* kShopBuyKey = "campaign.shop.buy";

Ref<GameObject> BuildShopHeader() {
  const Ref<GameObject> root = prefab_parts::UiObject("ShopHeader");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(44.0f);
  parts::CentredText(root, "Text", {0.0f, 0.0f}, {720.0f, 44.0f}, 28)
      ->SetColor(Color(1.0f, 0.85f, 0.45f, 1.0f));
  return root;
}

Ref<GameObject> BuildDrawer() {
  const Ref<GameObject> root = prefab_parts::UiObject("ShopDrawer");
  // The height of 0 is the shut state that SlidePanel::IsClosed tests for. The width of 760 stays
  // as set here, because the slide changes the height alone.
  parts::PlaceCentred(root, {0.0f, -520.0f}, {760.0f, 0.0f});
  parts::Panel(root);
  // Its parts show within its height only: shut, it shows and takes nothing (its picture stood as
  // a white box under the panel, and its buy button at the window's bottom edge).
  root->AddComponent<platform::engine::RectMask2D>();
  const Ref<SlidePanel> drawer = root->AddComponent<SlidePanel>();
  drawer->Frame = root->GetComponent<platform::engine::RectTransform>();
  // Both values repeat the field defaults, so Awake gets 300 / 0.25 = 1200 units per second
  // whether it runs before or after these lines.
  drawer->OpenHeight = 300.0f;
  drawer->Duration = 0.25f;
  drawer->TitleText = parts::CentredText(root, "Title", {60.0f, 100.0f}, {600.0f, 50.0f}, 30);
  drawer->DescriptionText =
      parts::CentredText(root, "Description", {60.0f, 10.0f}, {600.0f, 120.0f}, 24);
  drawer->PriceText = parts::CentredText(root, "Price", {-200.0f, -100.0f}, {300.0f, 50.0f}, 28);
  const Ref<GameObject> picture = parts::Child(root, "Picture");
  parts::PlaceCentred(picture, {-300.0f, 60.0f}, {120.0f, 120.0f});
  drawer->ItemImage = picture->AddComponent<Image>();
  // Takes the same place and size as the picture. It starts hidden and is switched on only for an
  // item whose record has a linked object.
  const Ref<GameObject> follower = parts::Child(root, "Linked");
  parts::PlaceCentred(follower, {-300.0f, 60.0f}, {120.0f, 120.0f});
  follower->SetActive(false);
  drawer->Follower = follower;
  const Ref<GameObject> region = parts::Child(root, "Region");
  parts::PlaceCentred(region, {-300.0f, -60.0f}, {120.0f, 60.0f});
  region->SetActive(false);
  drawer->RegionImage = region;
  const auto buy = parts::MakeButton(root, "Buy", {200.0f, -100.0f}, {260.0f, 70.0f});
  buy.label->SetText(CampaignText(kShopBuyKey));
  drawer->BuyButton = buy.button;
  // Covers exactly the buy button's place, so the two must not show together: ShowItem turns on
  // one of them, or neither when the price text is empty.
  const Ref<GameObject> expensive = parts::Child(root, "TooExpensive");
  parts::PlaceCentred(expensive, {200.0f, -100.0f}, {260.0f, 70.0f});
  parts::CentredText(expensive, "Text", {0.0f, 0.0f}, {260.0f, 70.0f}, 24)
      ->SetText(CampaignText(ShopPanel::kLockedKey));
  expensive->SetActive(false);
  drawer->TooExpensive = expensive;
  return root;
}

}  // namespace

void RegisterShopPrefabs() {
  PrefabRegistry::Register(ShopPanel::kHeaderPrefab, BuildShopHeader);
  PrefabRegistry::Register(ShopPanel::kDrawerPrefab, BuildDrawer);
}

void WireShopPanel(ShopPanel& shop, const Ref<Prefab>& row) {
  // A row already stored under this key is replaced, so wiring the same panel twice leaves one
  // entry.
  shop.entryPrefabs[ShopPanel::kRowKey] = row;
  shop.headerPrefab = Resources::Load<Prefab>(ShopPanel::kHeaderPrefab);
  shop.drawerPrefab = Resources::Load<Prefab>(ShopPanel::kDrawerPrefab);
}

}  // namespace frontend
