#pragma once

// The UI layer's per-engine state: the enabled canvases, raycasters, event systems and
// selectables, and the work of frame step 13 (graphic cross-fades, canvases following the
// screen, layout rebuilds, then mesh rebuilds: each only when something is dirty). At step 7 it
// lets the current event system dispatch the pointers. Internal to the layer.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/render_system.h"

namespace platform::engine {

class Canvas;
class Graphic;
class BaseRaycaster;
class EventSystem;
class Selectable;
class RectTransform;
class CanvasRenderer;

class UiSystem final : public IDrawSource {
 public:
  UiSystem();
  ~UiSystem() override;
  static UiSystem& Get();

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void AddRaycaster(BaseRaycaster* r);
  void RemoveRaycaster(BaseRaycaster* r);
  const std::vector<BaseRaycaster*>& raycasters() const { return raycasters_; }
  void AddEventSystem(EventSystem* e);
  void RemoveEventSystem(EventSystem* e);
  EventSystem* currentEventSystem() const;
  std::vector<Selectable*>& selectables() { return selectables_; }

  void MarkGraphicDirty(Graphic* g);
  void ForgetGraphic(Graphic* g);
  void MarkLayoutDirty(RectTransform* rect);
  bool rebuildingLayout() const { return rebuildingLayout_; }
  // Fades a canvas renderer's colour towards `target` over `duration` seconds.
  void StartColorTween(CanvasRenderer* renderer, Color target, float duration, bool ignoreTimeScale,
                       bool useAlpha, bool useRgb);
  void StopColorTween(CanvasRenderer* renderer);

  // Step 13's work, also run by Canvas::ForceUpdateCanvases.
  void UpdateCanvases();
  // The layout rebuild of one subtree, now.
  void RebuildLayout(RectTransform& root);
  // How many layout roots and graphics were rebuilt so far (for benchmarks and tests).
  int64_t layoutRebuilds() const { return layoutRebuilds_; }
  int64_t meshRebuilds() const { return meshRebuilds_; }

  void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) override;

 private:
  struct Tween {
    Ref<CanvasRenderer> renderer;
    Color start;
    Color target;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool ignoreTimeScale = false;
    bool useAlpha = true;
    bool useRgb = true;
  };
  void RunTweens();
  void RunLayout();
  void RunMeshes();

  std::vector<Canvas*> canvases_;
  std::vector<BaseRaycaster*> raycasters_;
  std::vector<EventSystem*> eventSystems_;
  std::vector<Selectable*> selectables_;
  std::vector<Ref<Graphic>> dirtyGraphics_;
  std::vector<Ref<RectTransform>> dirtyLayouts_;
  // The instance ids of dirtyLayouts_, so that marking stays constant time however many rects a
  // frame marks (a list of hundreds of rows marks one per graphic).
  std::unordered_set<int32_t> dirtyLayoutIds_;
  std::vector<Tween> tweens_;
  bool rebuildingLayout_ = false;
  int64_t layoutRebuilds_ = 0;
  int64_t meshRebuilds_ = 0;
  base::Subscription uiHook_;
  base::Subscription eventHook_;
};

}  // namespace platform::engine
