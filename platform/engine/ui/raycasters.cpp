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

namespace {

// What the walk down a canvas carries from a parent to its children: the masks above (their
// world rects met) and whether the groups above let raycasts through.
struct WalkState {
  bool clipped = false;
  Rect clip;
  bool raycastsAllowed = true;
};

WalkState Below(const WalkState& above, const GameObject& go) {
  WalkState s = above;
  for (const auto& c : go.components()) {
    const auto* m = ComponentCast<const Mask>(c.get());
    if (m == nullptr || !m->MaskEnabled()) continue;
    const Rect r = m->WorldClipRect();
    s.clip = !s.clipped ? r
                        : Rect::MinMaxRect(
                              std::max(s.clip.xMin(), r.xMin()), std::max(s.clip.yMin(), r.yMin()),
                              std::min(s.clip.xMax(), r.xMax()), std::min(s.clip.yMax(), r.yMax()));
    s.clipped = true;
  }
  return s;
}

// The groups of one object decide first (in component order), else the parent's answer holds.
bool GroupsAllowRaycasts(const GameObject& go, bool parentAllows) {
  for (const auto& c : go.components()) {
    const auto* g = ComponentCast<const CanvasGroup>(c.get());
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    if (!g->blocksRaycasts()) return false;
    if (g->ignoreParentGroups()) return true;
  }
  return parentAllows;
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  const Ref<Canvas> canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  const Camera* cam = eventCamera();
  const Vector2 sp = data.position;
  const int32_t layer = SortingLayer::GetLayerValueFromID(canvas->sortingLayerID());
  const int32_t order = canvas->sortingOrder();
  Vector3 camPosition, camForward = Vector3::forward();
  if (cam != nullptr) {
    const Ref<Transform> ct = cam->transform();
    camPosition = ct->position();
    camForward = ct->forward();
  }
  GameObject* self = gameObject().get();
  std::vector<RaycastResult> mine;
  int32_t depth = 0;
  // Pre-order over this canvas's own elements (nested canvases have their own raycasters). The
  // masks and groups above an element are carried down the walk, not looked up per element.
  struct Entry {
    GameObject* go;
    WalkState state;
  };
  WalkState top;
  if (GameObject* parent = self->parentObject()) {
    top.clipped = Mask::ClipRectFor(*self, false, top.clip);
    top.raycastsAllowed = CanvasGroup::AllowsRaycasts(*parent);
  }
  std::vector<Entry> stack{{self, top}};
  while (!stack.empty()) {
    const Entry entry = stack.back();
    stack.pop_back();
    GameObject* go = entry.go;
    if (!go->activeInHierarchy()) continue;
    Graphic* g = nullptr;
    CanvasRenderer* cr = nullptr;
    bool nestedCanvas = false;
    for (const auto& c : go->components()) {
      if (g == nullptr) g = ComponentCast<Graphic>(c.get());
      if (cr == nullptr) cr = ComponentCast<CanvasRenderer>(c.get());
      if (go != self) {
        if (const auto* nested = ComponentCast<const Canvas>(c.get());
            nested != nullptr && nested->isActiveAndEnabled()) {
          nestedCanvas = true;
        }
      }
    }
    if (nestedCanvas) continue;
    WalkState state = entry.state;
    state.raycastsAllowed = GroupsAllowRaycasts(*go, state.raycastsAllowed);
    const Ref<Transform> transform = go->transform();
    const auto& children = transform->children();
    if (!children.empty()) {
      const WalkState below = Below(state, *go);
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        stack.push_back({(*it)->gameObject().get(), below});
      }
    }
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    const int32_t myDepth = depth++;
    if (cr != nullptr) {
      cr->absoluteDepth = myDepth;
      if (cr->cull) continue;
    }
    if (!g->raycastTarget) continue;
    const Transform& t = *transform;
    float distance = 0.0f;
    Vector3 world(sp.x, sp.y, 0.0f);
    if (cam != nullptr) {
      distance = Vector3::Dot(t.position() - camPosition, camForward);
      if (distance < 0.0f) continue;  // behind the camera
      world = cam->ScreenToWorldPoint({sp.x, sp.y, distance});
    }
    if (ignoreReversedGraphics && Vector3::Dot(camForward, t.forward()) <= 0.0f) continue;
    const Vector3 local = t.InverseTransformPoint(world);
    const auto* rt = ComponentCast<const RectTransform>(&t);
    const Rect r = rt != nullptr ? rt->rect() : Rect();
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) {
      continue;
    }
    if (state.clipped && (world.x < state.clip.xMin() || world.x > state.clip.xMax() ||
                          world.y < state.clip.yMin() || world.y > state.clip.yMax())) {
      continue;
    }
    if (!state.raycastsAllowed) continue;
    if (!g->Raycast(sp, cam)) continue;
    RaycastResult hit;
    hit.gameObject = Ref<GameObject>(go);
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
