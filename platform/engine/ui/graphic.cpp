/*
 * Base behaviour for drawable UI elements: it turns a rectangle, color, texture and material into
 * data on the object's CanvasRenderer. Changes don't redraw at once; SetVerticesDirty queues the
 * graphic with UiSystem, and Rebuild later generates the mesh and hands it over. The dirtyQueued_
 * flag keeps a graphic from being queued twice, so it has to be cleared whenever the graphic
 * leaves the queue.
 */
#include "platform/engine/ui/graphic.h"

#include "platform/engine/core/engine_local.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {
namespace {

struct DefaultUiMaterial {
  Ref<Material> material;
};

}  // namespace

void Graphic::AddRequiredComponents(GameObject& go) {
  go.EnsureRectTransform();
  if (!go.GetComponent<CanvasRenderer>()) go.AddComponent<CanvasRenderer>();
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

// Without a material of its own, the graphic uses a default that is created on first use and
// shared through EngineLocal.
Ref<Material> Graphic::material() const {
  if (material_) return material_;
  auto& cached = EngineLocal<DefaultUiMaterial>::Get().material;
  if (!cached) cached = Material::Create(Shader::Find("UI/Default"));
  return cached;
}

void Graphic::SetMaterial(Ref<Material> m) {
  material_ = std::move(m);
  SetMaterialDirty();
}

Ref<Texture> Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

Ref<RectTransform> Graphic::rectTransform() const {
  return Ref<RectTransform>(ComponentCast<RectTransform>(transform().get()));
}

Ref<CanvasRenderer> Graphic::canvasRenderer() const { return GetComponent<CanvasRenderer>(); }

// Searches from this object upwards and returns the nearest active, enabled canvas; disabled ones
// are passed over.
Ref<Canvas> Graphic::canvas() const {
  for (GameObject* go = gameObject().get(); go != nullptr; go = go->parentObject()) {
    if (Ref<Canvas> c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

int32_t Graphic::depth() const {
  const Ref<CanvasRenderer> cr = canvasRenderer();
  return cr ? cr->absoluteDepth : -1;
}

void Graphic::SetVerticesDirty() {
  if (!isActiveAndEnabled() || dirtyQueued_) return;
  dirtyQueued_ = true;
  UiSystem::Get().MarkGraphicDirty(this);
}

void Graphic::SetLayoutDirty() {
  if (!isActiveAndEnabled()) return;
  if (const GameObject* go = gameObjectPointer()) {
    LayoutRebuilder::MarkLayoutForRebuild(ComponentCast<RectTransform>(go->transformPointer()));
  }
}

// Corners run lower left, upper left, upper right, lower right. For a rect from (0, 0) to (100,
// 50), vertex 2 is (100, 50) with UV (1, 1), and the two triangles share the edge between vertices
// 0 and 2.
void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = color_;
  vh.Clear();
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::Rebuild() {
  // Cleared before the renderer check and the mesh callbacks, so an early return doesn't block
  // later requests and a change made while rebuilding can queue again.
  dirtyQueued_ = false;
  const Ref<CanvasRenderer> cr = canvasRenderer();
  if (!cr) return;
  VertexHelper vh;
  OnPopulateMesh(vh);
  // Effects run in sequence on the same mesh, each seeing the result of the one before.
  for (const Ref<BaseMeshEffect>& effect : GetComponents<BaseMeshEffect>()) {
    if (effect->isActiveAndEnabled()) effect->ModifyMesh(vh);
  }
  cr->SetVertices(std::move(vh.vertices()), std::move(vh.indices()));
  cr->SetTexture(mainTexture());
  // Raises the count only from zero, so extra material slots survive a rebuild.
  if (cr->materialCount() == 0) cr->SetMaterialCount(1);
  cr->SetMaterial(material(), 0);
}

bool Graphic::Raycast(Vector2, const Camera*) const { return true; }

Rect Graphic::GetPixelAdjustedRect() const {
  const Ref<RectTransform> rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRgb) {
  const Ref<CanvasRenderer> cr = canvasRenderer();
  if (!cr) return;
  UiSystem::Get().StartColorTween(cr.get(), target, duration, ignoreTimeScale, useAlpha, useRgb);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() {
  // Must go with ForgetGraphic: if the flag stayed set, SetVerticesDirty would return early after
  // the next enable and the graphic would not be queued.
  dirtyQueued_ = false;
  UiSystem::Get().ForgetGraphic(this);
  if (const Ref<CanvasRenderer> cr = canvasRenderer()) cr->absoluteDepth = -1;
  // Marks the parent directly because SetLayoutDirty does nothing for an inactive graphic.
  if (const Ref<RectTransform> rt = rectTransform(); rt && rt->parent()) {
    LayoutRebuilder::MarkLayoutForRebuild(
        Ref<RectTransform>(ComponentCast<RectTransform>(rt->parent().get())));
  }
}

void Graphic::OnDestroy() {
  dirtyQueued_ = false;
  UiSystem::Get().ForgetGraphic(this);
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }
void Graphic::OnTransformParentChanged() { SetAllDirty(); }

}  // namespace platform::engine
