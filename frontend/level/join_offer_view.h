#pragma once

// JoinOfferView: a possible join of two depots (202), floating between them: its body sprite
// follows the pointer (normal, over, pressed) and is tinted by whether the player can pay the
// join price; over it, an icon and a price mark show. A click (not while a placement is under
// way) opens the level's cost tooltip on a phone, elsewhere joins at once; a join that cannot be
// paid plays the refusal sound. As soon as either depot is joined (by this offer or another) it
// goes back to the level's pool.
//
//   offer->Init(registry, firstView, secondView);   // the registry does this
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/tooltip_placer.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/event_interfaces.h"

namespace frontend {

class ConnectableObjectRegistry;
class ConnectableObjectView;
class LevelScript;

class JoinOfferView final : public platform::engine::MonoBehaviour,
                            public platform::engine::IPointerEnterHandler,
                            public platform::engine::IPointerExitHandler,
                            public platform::engine::IPointerDownHandler,
                            public platform::engine::IPointerClickHandler {
 public:
  ENGINE_COMPONENT(JoinOfferView);

  static constexpr const char* kTitleKey = "level.depot.join";

  // ---- Settings ----
  // Taken from the object when not set.
  platform::engine::Ref<platform::engine::SpriteRenderer> body;
  platform::engine::Ref<platform::engine::SpriteRenderer> icon;
  platform::engine::Ref<platform::engine::SpriteRenderer> priceMark;
  platform::engine::Ref<platform::engine::Sprite> normalSprite;
  platform::engine::Ref<platform::engine::Sprite> overSprite;
  platform::engine::Ref<platform::engine::Sprite> pressedSprite;
  // The level's cost tooltip; found in the scene at Init when not set.
  platform::engine::Ref<TooltipPlacer> tooltipPlacer;

  void Init(ConnectableObjectRegistry& registry, platform::engine::Ref<ConnectableObjectView> a,
            platform::engine::Ref<ConnectableObjectView> b);
  platform::engine::Color GetTint() const;
  void RefreshTint();
  void OnClick();
  // The join: through the registry when affordable (the tooltip closes), else the refusal.
  void Connect();
  const platform::engine::Ref<ConnectableObjectView>& First() const { return first_; }
  const platform::engine::Ref<ConnectableObjectView>& Second() const { return second_; }
  const TooltipContent& Content() const { return content_; }

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;
  void OnPointerDown(platform::engine::PointerEventData& e) override;
  void OnPointerClick(platform::engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool HasLevel() const;
  void OnJoined();
  void ShowOver(bool over);

  platform::engine::Ref<ConnectableObjectRegistry> registry_;
  platform::engine::Ref<ConnectableObjectView> first_;
  platform::engine::Ref<ConnectableObjectView> second_;
  platform::engine::Ref<LevelScript> levelScript_;
  TooltipContent content_;
  base::Subscription firstJoined_;
  base::Subscription secondJoined_;
};

}  // namespace frontend
