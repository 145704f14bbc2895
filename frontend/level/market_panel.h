#pragma once

// MarketPanel: the world view of one of the level's two markets: the building, its price
// (blinking while goods flow in, with a looping selling sound and particles on a sale), the
// number of wagons serving it, and, when the player taps the market, controls that send wagons
// to it or call them back. Every change is a market action (151 to 154) that the tick's queue
// takes; the panel keeps no game state.
//
//   Ref<MarketPanel> panel = object->GetComponent<MarketPanel>();
//   panel->Bind(level, 0);          // the level's first market
//
// The level's views make one per market (LevelViews, from the left or the right prefab by the
// market's side). The number labels beside the count show the count in the middle and, when
// the player's neighbour-number preference is on, the counts one and two steps away that the
// level's wagons allow. Holding + or - repeats: a press acts once, and a hold of T seconds acts
// floor((T + 1)^4) - 1 times more; a frame's repeats stop at the first action the queue
// refuses.
//
// A panel with a picker (hasPicker) shows a sideways list of the counts 0 to the level's wagons
// instead of the + and - buttons: dragging it moves the number labels, and letting go on a count
// sends or calls back wagons until the market has that many. The picker grows with every wagon
// bought. The building's sprite follows the level's palette and the region (the sprites the
// prefab gives; a missing one keeps the renderer's own), and a panel without a picker hides its
// hint once the player has seen it (kHintSeenPreference). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/ui/widgets/snapping_scroll_list.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace simulation {
class Market;
}

namespace frontend {

class LevelScript;

class MarketPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MarketPanel);

  // The neighbour-number preference (an integer, non-zero shows them; 1 by default).
  static constexpr const char* kNeighbourNumbersPreference = "market.neighbour_numbers";
  // Unlocked by a sale below this price, outside replays.
  static constexpr const char* kCheapSaleAchievement = "market_cheap_sale";
  static constexpr float kCheapSalePrice = 0.25f;
  // Goods flowing in above this make the price blink.
  static constexpr float kSellingFlow = 0.01f;
  // The price's prefix at home and overseas.
  static constexpr const char* kDomesticPricePrefix = "¥";
  static constexpr const char* kOverseasPricePrefix = "$";
  // Set once the player has seen the market's hint: panels without a picker hide it from then on.
  static constexpr const char* kHintSeenPreference = "market.hint_seen";
  // Seconds a picker item left over (fewer wagons) stays before it goes.
  static constexpr float kPickerItemLinger = 0.2f;

  // ---- Settings (the prefab's) ----
  platform::engine::Ref<platform::engine::TMP_Text> countLabel;
  platform::engine::Ref<platform::engine::TMP_Text> priceLabel;
  platform::engine::Ref<platform::engine::ParticleSystem> saleParticles;
  platform::engine::Ref<platform::engine::Button> plusButton;
  platform::engine::Ref<platform::engine::Button> minusButton;
  platform::engine::Ref<platform::engine::SpriteRenderer> buildingRenderer;
  platform::engine::Ref<platform::engine::AudioSource> changeSound;
  platform::engine::Ref<platform::engine::AudioSource> sellingSound;
  // The number labels (an odd count; the middle one is the count).
  std::vector<platform::engine::Ref<platform::engine::TMP_Text>> labels;
  platform::engine::Ref<platform::engine::Image> panelBackground;
  platform::engine::Ref<platform::engine::Image> panelIcon;
  platform::engine::Ref<platform::engine::GameObject> openObject;
  float blinkInterval = 0.1f;
  float dragFactorMin = 1.0f;
  float dragFactorMax = 15.0f;
  float dragFactorScale = 0.1f;
  platform::engine::Ref<platform::engine::GameObject> hintObject;
  // The building's sprites for the alternative palette and for overseas builds.
  platform::engine::Ref<platform::engine::Sprite> altSpriteA;
  platform::engine::Ref<platform::engine::Sprite> overseasSprite;
  platform::engine::Ref<platform::engine::Sprite> altSpriteB;
  platform::engine::Ref<platform::engine::Sprite> altOverseasSprite;
  // The collapsed icon's sprite for the normal and the alternative palette (picker panels).
  platform::engine::Ref<platform::engine::Sprite> iconSprite;
  platform::engine::Ref<platform::engine::Sprite> iconAltSprite;
  bool hasPicker = false;
  platform::engine::Ref<SnappingScrollList> picker;
  platform::engine::Ref<platform::engine::Prefab> pickerItemPrefab;

  // Whether the labels show the neighbouring counts (from the preference at start).
  static bool ShowNeighbourNumbers();
  static void SetShowNeighbourNumbers(bool show);

  // floor((t + 1)^4), clamped to the int32 range (a very long hold stays finite).
  static int64_t HoldCurve(float t);
  // The labels' texts for the market's count c and the level's wagons t.
  static std::vector<std::string> LabelTexts(int32_t labelCount, int32_t c, int32_t t,
                                             bool neighbours);

  void Bind(platform::engine::Ref<LevelScript> level, int32_t marketIndex);
  // A tap on the market: the controls expand, unless a node lies under the tap.
  void OpenAtPointer(platform::engine::Vector3 screenPoint);
  void Close() { isOpen_ = false; }
  bool IsOpen() const { return isOpen_; }
  // Market actions until the market's count reaches the target (while open).
  void SetCount(int32_t target);
  void SendWagon();
  void CallBackWagon();
  void SetPlusHeld(bool held);
  void SetMinusHeld(bool held);
  void BeginDrag(platform::engine::Vector3 pointer) { dragStart_ = pointer; }
  float GetDragFactor(platform::engine::Vector3 pointer) const;
  platform::engine::Color GetColor() const;
  void UpdateLabels();
  // The picker: its events bound, its items made, its growth with the level's wagons followed.
  void EnablePicker();
  // One item per count from 0 to the level's wagons, then centred on the market's count.
  void RebuildPicker();
  // Each item named and labelled with its count, in the panel's colour.
  void NumberPickerItems();
  void RebuildIfMobile();
  // The building sprite for the palette and region (null: the renderer's own).
  platform::engine::Ref<platform::engine::Sprite> BuildingSprite(bool altPalette,
                                                                 bool overseas) const;

  // The panel whose market the screen point shows through the camera (its building), or none.
  static platform::engine::Ref<MarketPanel> AtScreenPoint(const platform::engine::Camera& camera,
                                                          platform::engine::Vector2 screenPoint);

  // ---- State ----
  const simulation::Market* BoundMarket() const { return market_; }
  int32_t MarketIndex() const { return marketIndex_; }
  int32_t WagonCount() const;
  bool IsBlinking() const { return blinking_; }
  int32_t CountAtMarket() const { return countAtMarket_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseUpAsButton() override;

 private:
  // Issues one action of the mode when the queue takes it; whether it did.
  bool Act(int32_t mode);
  void OnWagonChanged();
  void OnSale(float revenue);
  void ShowCount();
  void Collapse();
  bool Muted() const;
  platform::engine::IEnumerator Blink();
  float IncomingFlow() const;

  platform::engine::Ref<LevelScript> levelScript_;
  simulation::Market* market_ = nullptr;
  int32_t marketIndex_ = -1;
  std::vector<base::Subscription> subscriptions_;
  bool isOpen_ = false;
  int32_t openCount_ = 0;
  bool plusHeld_ = false;
  bool minusHeld_ = false;
  float heldTime_ = 0.0f;
  platform::engine::Vector3 dragStart_;
  platform::engine::Color priceColour_ = platform::engine::Color::white();
  bool blinking_ = false;
  int32_t countAtMarket_ = 0;
  base::Subscription wagonAdded_;
};

}  // namespace frontend
