#pragma once

// The base of everything a canvas draws. A graphic builds its vertices in OnPopulateMesh (the
// default: its rect as one quad in its colour); the mesh effects on its object then change them
// in component order, and the result goes to its CanvasRenderer. This happens at frame step 13,
// and only for graphics marked dirty (a change of colour, size, sprite, text or effect).
//
//   class ChartLine final : public Graphic {
//    public:
//     ENGINE_COMPONENT(ChartLine);
//    protected:
//     void OnPopulateMesh(VertexHelper& vh) override { ... }
//   };
//   image->CrossFadeAlpha(0.0f, 0.25f, true);   // the canvas renderer's alpha, over real time
//
// Adding a graphic gives the object a RectTransform and a CanvasRenderer.

#include <cstdint>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/vertex_helper.h"

namespace platform::engine {

class Canvas;

class Graphic : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Graphic);
  static void AddRequiredComponents(GameObject& go);

  Color color() const { return color_; }
  void SetColor(Color c);
  bool raycastTarget = true;
  // The material set, else the default UI material.
  Ref<Material> material() const;
  void SetMaterial(Ref<Material> m);
  virtual Ref<Texture> mainTexture() const;

  Ref<RectTransform> rectTransform() const;
  Ref<CanvasRenderer> canvasRenderer() const;
  // The nearest enabled canvas above (or on) this object.
  Ref<Canvas> canvas() const;
  // The drawing place in the root canvas (later is on top), -1 when not drawn.
  int32_t depth() const;

  void SetVerticesDirty();
  void SetMaterialDirty() { SetVerticesDirty(); }
  void SetLayoutDirty();
  void SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
  }
  // Builds the vertices now (the canvas update does this for dirty graphics).
  void Rebuild();

  // Whether a raycast at the screen point may hit this graphic (the rect test is the
  // raycaster's); overrides refine it.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Fades the canvas renderer's colour or alpha; duration 0 sets it at once.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                      bool useRgb = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

 protected:
  Graphic() = default;
  virtual void OnPopulateMesh(VertexHelper& vh);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override;
  // The rect, in local units.
  Rect GetPixelAdjustedRect() const;

 private:
  friend class UiSystem;
  Color color_ = Color::white();
  Ref<Material> material_;
  bool dirtyQueued_ = false;
};

}  // namespace platform::engine
