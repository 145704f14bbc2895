#pragma once

// PanelEntry: one selectable entry of a campaign panel. Its click runs the given listeners (by
// default the owner panel's OnEntryClicked), then makes it the one selected entry of all panels:
// the previous selection gets its normal colours back, this one its selected colours.
//
//   Ref<PanelEntry> entry = Object::Instantiate(prefab->As<PanelEntry>(), container);
//   entry->Setup(panel, 1, "Play the next level", nullptr, "", nullptr, nullptr);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignPanel;

class PanelEntry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PanelEntry);

  platform::engine::Ref<platform::engine::Image> icon;
  platform::engine::Ref<platform::engine::GameObject> highlight;
  platform::engine::Ref<platform::engine::Text> label;
  platform::engine::Ref<platform::engine::Button> button;
  int32_t id = 0;
  platform::engine::ColorBlock selectedColours;
  platform::engine::ColorBlock normalColours;

  // The current selection of all entries, or null.
  static PanelEntry* Selected();

  void Setup(CampaignPanel* owner, int32_t entryId, const std::string& labelText,
             const platform::engine::Ref<platform::engine::Sprite>& iconSprite,
             const std::string& argument, std::function<void()> listener1,
             std::function<void()> listener2);
  void SetHighlighted(bool on);
  void ClearListeners();

 protected:
  void OnDestroy() override;
};

}  // namespace frontend
