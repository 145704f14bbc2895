#pragma once

// HintIcon: an icon of the campaign screen that shows its localised hint in the screen's hint
// line while the pointer is over it, and clears the line when the pointer leaves.
//
//   icon->Setup("loan_rate", sprite);   // the hint is kKeyPrefix + "loan_rate"
//
// Main thread only.

#include <string>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class HintIcon final : public platform::engine::MonoBehaviour,
                       public platform::engine::IPointerEnterHandler,
                       public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(HintIcon);

  static constexpr const char* kKeyPrefix = "campaign.icon_hint.";

  std::string HintKey;
  platform::engine::Ref<platform::engine::Image> IconImage;

  // The key and the icon's sprite; the icon image itself is switched off (the object shows it).
  void Setup(std::string key, const platform::engine::Ref<platform::engine::Sprite>& sprite);
  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;
};

}  // namespace frontend
