#pragma once

// TooltipPlacer: the level's cost tooltip, a world-space panel with a label followed by a price,
// one button whose width follows the text, standing at an anchor (followed every frame) or at a
// point, and scaled by the level camera's zoom. The price is marked when the player cannot
// afford it (price above the money; a price equal to the money is affordable). One content is
// current: a new Show replaces it and its click action, so the button never runs an earlier
// content's action.
//
//   TooltipContent content;
//   content.label = Localization::Get("level.link.upgrade");
//   content.cost = 240.0f;
//   content.onClick = [this] { OnUpgradeClicked(); };
//   content.position = world;
//   tooltip->Show(content);
//
// While active it refreshes itself every frame (price from costSource and the money, position
// from the anchor, scale from the zoom). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class LevelScript;
class LevelCameraController;

// What a tooltip shows; copied whole into the tooltip.
struct TooltipContent {
  std::string label;
  // The price when costSource is not set.
  float cost = 0.0f;
  // Evaluated at every refresh instead of cost.
  std::function<float()> costSource;
  // Runs on the tooltip button's click while this content is shown.
  std::function<void()> onClick;
  // The tooltip stands at its world position when set.
  platform::engine::Ref<platform::engine::Transform> anchor;
  platform::engine::Vector3 position;
  // Always normalScale, whatever the zoom.
  bool fixedScale = false;
};

class TooltipPlacer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TooltipPlacer);

  // ---- Values chosen once ----
  // Between the label and the price: affordable, and marked as unaffordable (the tier button's
  // label uses the affordable one too).
  static constexpr const char* kAffordableSeparator = " ";
  static constexpr const char* kUnaffordableSeparator = " <color=#FF3A2A>";
  // The button is this much wider than its text.
  static constexpr float kButtonPadding = 410.0f;

  // ---- Settings ----
  float normalScale = 1.0f;
  float zoomedScale = 0.5f;
  platform::engine::Ref<platform::engine::GameObject> arrowSide1;
  platform::engine::Ref<platform::engine::GameObject> arrowSide2;
  platform::engine::Ref<platform::engine::GameObject> indicatorObject;
  platform::engine::Ref<platform::engine::TMP_Text> labelText;
  float pivotXSide1 = 0.0f;
  float pivotXSide2 = 1.0f;
  platform::engine::Ref<platform::engine::Button> button;
  // Set in the scene or by the caller before Show.
  platform::engine::Ref<LevelScript> levelScript;
  // The level camera's controller; found in the scene when not set.
  platform::engine::Ref<LevelCameraController> cameraController;

  void Show(const TooltipContent& content);
  void Refresh();
  void SetIndicatorVisible(bool visible);
  // 0: centred, no arrow; 1 and 2: that side's arrow and pivot x; anything else: nothing.
  void SetSide(int32_t side);
  // The text and the button's width for it.
  void SetLabel(const std::string& text);
  // The label, the separator for the price against the money, and the rounded price.
  static std::string CostText(const std::string& label, float price, float money);

  const TooltipContent& Content() const { return content_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  const platform::engine::Ref<platform::engine::RectTransform>& ButtonRect();

  platform::engine::Ref<platform::engine::RectTransform> buttonRect_;
  platform::engine::Ref<platform::engine::Image> buttonImage_;
  TooltipContent content_;
  std::optional<platform::engine::ListenerId> clickListener_;
};

}  // namespace frontend
