#pragma once

// PointerPreviewLens: the lens that follows the pointer while the player works below the
// surface: it shows a preview camera's picture (a render texture) of the world point under the
// pointer. It shows with the moving-object tool, with the area-marker tool while the player's
// lens preference for it is on (default on), and otherwise while the target object (a link being
// dragged) is active; and only while the pointer is below the surface and not over the UI. Else
// it parks at (2000, 2000, 2000), its canvas off (nothing of it is drawn).
//
//   Ref<PointerPreviewLens> lens = lensObject->AddComponent<PointerPreviewLens>();
//   lens->levelScript = level;  lens->pointer = worldPointer;  lens->previewObject = preview;
//   lens->SetAnchor(node->transform());   // the node views, as a drag starts
//
// Near the left and right edges it shifts its pivot to stay on screen; near the top it reports
// IsFlipped for that frame. A dragged target standing nearly straight above its anchor pushes
// the lens sideways by up to maxShift. The preview camera follows the pointer but keeps its x
// where its view would pass the level's sides and its y where it would pass the bottom; the lens
// has it draw into its texture each frame it shows (a camera with a target texture draws only
// when asked).
// On a world-space canvas of its own the lens keeps its size on the screen whatever the zoom (a
// canvas unit is a reference pixel). A viewer
// mode level (no sounds, no player) has no lens. Main thread only.

#include <cstdint>
#include <typeindex>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

class LevelScript;
class WorldPointer;

class PointerPreviewLens final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PointerPreviewLens);

  // ---- Values chosen once ----
  // The preference of the area-marker tool's lens (on unless stored as 0).
  static constexpr const char* kAreaMarkerLensPreference = "level.lens.area_marker";
  static constexpr float kParkedAt = 2000.0f;
  // The sorting order of the level's lens canvas: over the level's views; the link drag's price
  // is drawn over it.
  static constexpr int32_t kSortingOrder = 60;

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  // The level camera: screen to world.
  platform::engine::Ref<platform::engine::Camera> levelCamera;
  // Holds the armed tool's type.
  platform::engine::Ref<WorldPointer> pointer;
  // The preview camera's object.
  platform::engine::Ref<platform::engine::GameObject> previewObject;
  // Shown while the player drags it (a link's end).
  platform::engine::Ref<platform::engine::GameObject> target;
  // In reference pixels.
  platform::engine::Vector3 screenOffset;
  platform::engine::Vector2 referenceResolution{1920.0f, 1080.0f};
  // Horizontal half range and lowest y of the preview camera, in world units.
  platform::engine::Vector2 previewLimits{60.0f, -46.0f};
  // Degrees from the vertical within which the side shift applies, and the shift at 0.
  float maxShiftAngle = 30.0f;
  float maxShift = 2.0f;
  platform::engine::Ref<platform::engine::RenderTexture> previewTexture;
  // The two tools with a lens: the first always, the second by the preference.
  std::type_index firstTool;
  std::type_index secondTool;

  PointerPreviewLens();

  void SetAnchor(platform::engine::Ref<platform::engine::Transform> anchor) {
    anchor_ = std::move(anchor);
  }
  bool IsFlipped() const { return isFlipped_; }
  bool ShouldShow() const;
  float SideShift() const;
  // Centre the camera's position, size the orthographic view at the screen's aspect.
  static void GetViewBounds(const platform::engine::Camera& camera,
                            platform::engine::Vector3& centre, platform::engine::Vector3& size);

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::engine::Ref<platform::engine::RectTransform> lens_;
  platform::engine::Ref<platform::engine::Camera> preview_;
  platform::engine::Ref<platform::engine::Transform> anchor_;
  platform::engine::Ref<platform::engine::Canvas> canvas_;
  bool isFlipped_ = false;
  bool worldCanvas_ = false;
};

}  // namespace frontend
