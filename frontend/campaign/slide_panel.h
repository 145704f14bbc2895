#pragma once

// SlidePanel: the campaign shop's details drawer. It grows open from height 0 to OpenHeight and
// shrinks shut again in Duration seconds (the height always ends exactly at its limit; Open and
// Close interrupt each other where the height stands), and shows one shop item: title,
// description, price, its picture and linked object, and a buy button that shows only while the
// player can pay (else the too-expensive note).
//
//   drawer->ShowItem(item, &icons->Variants[0], {[] { buy(); }});
//   drawer->Open();   // an inactive drawer starts nothing; Close on it snaps shut
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "frontend/menus/language_dropdown.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

// One frame of the drawer's animation: the height moved by speed × dt towards the limit, and
// exactly the limit once it is reached or passed.
float SlideStep(float height, float limit, float speed, float dt);

class SlidePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SlidePanel);

  static constexpr const char* kTitleKey = "campaign.shop.drawer.title";
  static constexpr const char* kTitleValue = "item";

  platform::engine::Ref<platform::engine::RectTransform> Frame;
  platform::engine::Ref<platform::engine::Text> TitleText;
  platform::engine::Ref<platform::engine::Text> DescriptionText;
  platform::engine::Ref<platform::engine::Text> PriceText;
  platform::engine::Ref<platform::engine::Button> BuyButton;
  platform::engine::Ref<platform::engine::GameObject> TooExpensive;
  platform::engine::Ref<platform::engine::Image> ItemImage;
  // Shows the item's linked object while it has one.
  platform::engine::Ref<platform::engine::GameObject> Follower;
  // The region's variant of the item's picture, when it has one.
  platform::engine::Ref<platform::engine::GameObject> RegionImage;
  float OpenHeight = 300.0f;
  float Duration = 0.25f;
  float Speed = 0.0f;
  bool Opening = false;
  bool Closing = false;

  void Open();
  void Close();
  void CloseFromButton() { Close(); }
  bool IsOpen() const;
  bool IsClosed() const;
  bool IsMoving() const { return Opening || Closing; }
  float Height() const;
  // Fills the drawer. buyActions are the buy button's listeners while the player can pay (the
  // drawer closes after them).
  void ShowItem(const simulation::ShopItem& item, const RegionalVariant* record,
                std::vector<std::function<void()>> buyActions);

 protected:
  void Awake() override;

 private:
  platform::engine::IEnumerator OpenRoutine();
  platform::engine::IEnumerator CloseRoutine();
  void SetHeight(float height);
  void ShowAttachments(bool show);

  platform::engine::Ref<platform::engine::GameObject> linked_;
  platform::engine::Ref<platform::engine::GameObject> region_;
};

}  // namespace frontend
