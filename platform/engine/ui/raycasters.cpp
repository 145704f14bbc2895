#include "platform/engine/ui/raycasters.h"

#include <algorithm>

#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting_layer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/ui_system.h"

namespace platform::engine {

void BaseRaycaster::OnEnable() { UiSystem::Get().AddRaycaster(this); }
void BaseRaycaster::OnDisable() { UiSystem::Get().RemoveRaycaster(this); }

void GraphicRaycaster::AddRequiredComponents(GameObject& go) {
  if (!go.GetComponent<Canvas>()) go.AddComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
  const Ref<Canvas> canvas = GetComponent<Canvas>();
  return canvas ? canvas->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  const Ref<Canvas> canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  const Camera* cam = eventCamera();
  const Vector2 sp = data.position;
  const int32_t layer = SortingLayer::GetLayerValueFromID(canvas->sortingLayerID());
  const int32_t order = canvas->sortingOrder();
  std::vector<RaycastResult> mine;
  int32_t depth = 0;
  // Pre-order over this canvas's own elements (nested canvases have their own raycasters).
  std::vector<GameObject*> stack{gameObject().get()};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy()) continue;
    if (go != gameObject().get()) {
      if (const Ref<Canvas> nested = go->GetComponent<Canvas>();
          nested && nested->isActiveAndEnabled()) {
        continue;
      }
    }
    const auto& children = go->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back((*it)->gameObject().get());
    }
    const Ref<Graphic> g = go->GetComponent<Graphic>();
    if (!g || !g->isActiveAndEnabled()) continue;
    const int32_t myDepth = depth++;
    if (const Ref<CanvasRenderer> cr = g->canvasRenderer()) {
      cr->absoluteDepth = myDepth;
      if (cr->cull) continue;
    }
    if (!g->raycastTarget) continue;
    const Ref<Transform> t = g->transform();
    float distance = 0.0f;
    Vector3 world(sp.x, sp.y, 0.0f);
    if (cam != nullptr) {
      const Ref<Transform> ct = cam->transform();
      distance = Vector3::Dot(t->position() - ct->position(), ct->forward());
      if (distance < 0.0f) continue;  // behind the camera
      world = cam->ScreenToWorldPoint({sp.x, sp.y, distance});
    }
    if (ignoreReversedGraphics) {
      const Vector3 towards = cam != nullptr ? cam->transform()->forward() : Vector3::forward();
      if (Vector3::Dot(towards, t->forward()) <= 0.0f) continue;
    }
    const Vector3 local = t->InverseTransformPoint(world);
    const Rect r = g->rectTransform()->rect();
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) {
      continue;
    }
    Rect clip;
    if (Mask::ClipRectFor(*go, false, clip) && (world.x < clip.xMin() || world.x > clip.xMax() ||
                                                world.y < clip.yMin() || world.y > clip.yMax())) {
      continue;
    }
    if (!CanvasGroup::AllowsRaycasts(*go)) continue;
    if (!g->Raycast(sp, cam)) continue;
    RaycastResult hit;
    hit.gameObject = go->transform()->gameObject();
    hit.module = this;
    hit.distance = distance;
    hit.depth = myDepth;
    hit.sortingLayer = layer;
    hit.sortingOrder = order;
    hit.worldPosition = world;
    hit.screenPosition = sp;
    mine.push_back(std::move(hit));
  }
  std::stable_sort(mine.begin(), mine.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.depth > b.depth;
  });
  for (std::size_t i = 0; i < mine.size(); ++i) {
    mine[i].index = static_cast<int32_t>(i);
    results.push_back(std::move(mine[i]));
  }
}

Camera* Physics2DRaycaster::eventCamera() const { return GetComponent<Camera>().get(); }

void Physics2DRaycaster::Raycast(const PointerEventData& data,
                                 std::vector<RaycastResult>& results) {
  const Camera* cam = eventCamera();
  if (cam == nullptr || !cam->isActiveAndEnabled()) return;
  const Vector3 world = cam->ScreenToWorldPoint({data.position.x, data.position.y, 0.0f});
  const Ref<Transform> ct = cam->transform();
  std::vector<RaycastResult> mine;
  for (Collider2D* c : RenderSystem::Get().colliders()) {
    const int32_t bit = 1 << c->gameObject()->layer();
    if ((eventMask & bit) == 0 || (cam->cullingMask & bit) == 0) continue;
    if (!c->OverlapPoint(world)) continue;
    RaycastResult hit;
    hit.gameObject = c->gameObject();
    hit.module = this;
    hit.distance = Vector3::Dot(c->transform()->position() - ct->position(), ct->forward());
    if (const Ref<Renderer> r = c->GetComponent<Renderer>()) {
      hit.sortingLayer = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
      hit.sortingOrder = r->sortingOrder();
    }
    hit.worldPosition = {world.x, world.y, c->transform()->position().z};
    hit.screenPosition = data.position;
    mine.push_back(std::move(hit));
  }
  std::stable_sort(mine.begin(), mine.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.distance < b.distance;
  });
  for (std::size_t i = 0; i < mine.size(); ++i) {
    mine[i].index = static_cast<int32_t>(i);
    results.push_back(std::move(mine[i]));
  }
}

}  // namespace platform::engine
