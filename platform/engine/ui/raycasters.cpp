#include "platform/engine/ui/raycasters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "platform/engine/core/engine.h"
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

// What the walk down a canvas carries from a parent to its children: the masks above (their
// world rects met) and whether the groups above let raycasts through. Outside the unnamed
// namespace, as the walk kept by GraphicRaycaster holds it.
struct RaycastWalkState {
  bool clipped = false;
  Rect clip;
  bool raycastsAllowed = true;
};

namespace {

// What a component is to the walk: its roles as bits, and where the graphic, canvas renderer and
// rect transform lie inside it (from the component's address, fixed for one concrete type).
enum Role : uint8_t {
  kRoleGraphic = 1,
  kRoleCanvasRenderer = 2,
  kRoleCanvas = 4,
  kRoleCanvasGroup = 8,
  kRoleMask = 16,
  kRoleRectTransform = 32,
};

struct TypeRoles {
  const std::type_info* type = nullptr;
  uint8_t roles = 0;
  std::ptrdiff_t graphic = 0;
  std::ptrdiff_t renderer = 0;
  std::ptrdiff_t rect = 0;
};

template <class T>
std::ptrdiff_t OffsetOf(const Component* c, const T* cast) {
  return static_cast<const char*>(static_cast<const void*>(cast)) -
         static_cast<const char*>(static_cast<const void*>(c));
}

template <class T>
T* At(const Component* c, std::ptrdiff_t offset) {
  return static_cast<T*>(static_cast<void*>(
      const_cast<char*>(static_cast<const char*>(static_cast<const void*>(c))) + offset));
}

TypeRoles RolesOfType(const Component* c) {
  TypeRoles r;
  r.type = &typeid(*c);
  if (const Graphic* g = ComponentCast<Graphic>(c)) {
    r.roles |= kRoleGraphic;
    r.graphic = OffsetOf(c, g);
  }
  if (const CanvasRenderer* cr = ComponentCast<CanvasRenderer>(c)) {
    r.roles |= kRoleCanvasRenderer;
    r.renderer = OffsetOf(c, cr);
  }
  if (const RectTransform* rt = ComponentCast<RectTransform>(c)) {
    r.roles |= kRoleRectTransform;
    r.rect = OffsetOf(c, rt);
  }
  if (ComponentCast<Canvas>(c) != nullptr) r.roles |= kRoleCanvas;
  if (ComponentCast<CanvasGroup>(c) != nullptr) r.roles |= kRoleCanvasGroup;
  if (ComponentCast<Mask>(c) != nullptr) r.roles |= kRoleMask;
  return r;
}

// The roles of a component's type, remembered per concrete type in an open-addressed table per
// thread, as ComponentCast remembers its casts: one lookup per component instead of a cast per
// role. Were the table ever full, roles would simply be worked out each time.
const TypeRoles& RolesOf(const Component* c) {
  constexpr std::size_t kSlots = 256;
  thread_local TypeRoles slots[kSlots];
  thread_local TypeRoles unremembered;
  const std::type_info* type = &typeid(*c);
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
  std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 56);
  for (std::size_t probes = 0; probes < kSlots; ++probes, i = (i + 1) % kSlots) {
    TypeRoles& slot = slots[i];
    if (slot.type == type) return slot;
    if (slot.type != nullptr) continue;
    slot = RolesOfType(c);
    return slot;
  }
  unremembered = RolesOfType(c);
  return unremembered;
}

// Bit for bit (a negative zero takes the long way).
bool IsIdentity(Quaternion q) {
  static constexpr Quaternion kIdentity = Quaternion::identity();
  return std::memcmp(&q, &kIdentity, sizeof q) == 0;
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// As Transform::InverseTransformPoint divides by the scale.
Vector3 Divide(Vector3 a, Vector3 b) {
  return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f,
          b.z != 0.0f ? a.z / b.z : 0.0f};
}

RaycastWalkState Below(const RaycastWalkState& above, const GameObject& go) {
  RaycastWalkState s = above;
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

// The canvas's own elements (nested canvases have their own raycasters) in pre-order, as of one
// shape of the object tree.
struct GraphicRaycaster::Walk {
  struct Element {
    GameObject* go = nullptr;
    Ref<GameObject> handle;  // what a hit reports
    const Transform* transform = nullptr;
    Graphic* graphic = nullptr;  // the object's first graphic, its first canvas renderer
    CanvasRenderer* renderer = nullptr;
    const RectTransform* rect = nullptr;  // the object's transform, when a RectTransform
    int32_t parent = -1;                  // the element whose children's state it starts from
    // The drawing place among the canvas's active and enabled graphics; -1 without one. Enabled
    // flags and activation are part of the shape.
    int32_t depth = -1;
    uint8_t roles = 0;  // of all its components (groups, masks)
    bool hasChildren = false;
  };
  uint64_t version = 0;
  bool built = false;
  std::vector<Element> elements;
  std::vector<RaycastWalkState> below;  // per element, the state its children start from
  struct Hit {
    int32_t element;
    float distance;
    Vector3 world;
  };
  std::vector<Hit> hits;  // of one raycast, in drawing order
};

GraphicRaycaster::GraphicRaycaster() : walk_(std::make_unique<Walk>()) {}
GraphicRaycaster::~GraphicRaycaster() = default;

void GraphicRaycaster::BuildWalk() {
  Walk& walk = *walk_;
  walk.elements.clear();
  GameObject* self = gameObjectPointer();
  struct Pending {
    GameObject* go;
    int32_t parent;
  };
  std::vector<Pending> stack{{self, -1}};
  int32_t depth = 0;
  while (!stack.empty()) {
    const Pending pending = stack.back();
    stack.pop_back();
    GameObject* go = pending.go;
    if (go == nullptr || !go->activeInHierarchy()) continue;  // null: a child already destroyed
    Walk::Element e;
    e.go = go;
    e.handle = Ref<GameObject>(go);
    e.transform = go->transformPointer();
    e.parent = pending.parent;
    bool nestedCanvas = false;
    for (const auto& c : go->components()) {
      const Component* component = c.get();
      const TypeRoles& roles = RolesOf(component);
      if (roles.roles == 0) continue;
      e.roles |= roles.roles;
      if (e.graphic == nullptr && (roles.roles & kRoleGraphic) != 0) {
        e.graphic = At<Graphic>(component, roles.graphic);
      }
      if (e.renderer == nullptr && (roles.roles & kRoleCanvasRenderer) != 0) {
        e.renderer = At<CanvasRenderer>(component, roles.renderer);
      }
      if ((roles.roles & kRoleRectTransform) != 0 && component == go->transformPointer()) {
        e.rect = At<const RectTransform>(component, roles.rect);
      }
      if (go != self && (roles.roles & kRoleCanvas) != 0 &&
          ComponentCast<const Canvas>(component)->isActiveAndEnabled()) {
        nestedCanvas = true;
      }
    }
    if (nestedCanvas) continue;
    if (e.graphic != nullptr && e.graphic->isActiveAndEnabled()) e.depth = depth++;
    const auto& children = go->transformPointer()->children();
    e.hasChildren = !children.empty();
    const auto index = static_cast<int32_t>(walk.elements.size());
    walk.elements.push_back(std::move(e));
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back({(*it)->gameObjectPointer(), index});
    }
  }
  walk.below.resize(walk.elements.size());
  walk.version = Engine::current().structureVersion();
  walk.built = true;
}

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
  GameObject* self = gameObjectPointer();
  // The masks and groups above an element are carried down the walk, not looked up per element;
  // those above the canvas are looked up here.
  RaycastWalkState top;
  if (GameObject* parent = self->parentObject()) {
    top.clipped = Mask::ClipRectFor(*self, false, top.clip);
    top.raycastsAllowed = CanvasGroup::AllowsRaycasts(*parent);
  }
  if (!walk_->built || walk_->version != Engine::current().structureVersion()) BuildWalk();
  const std::vector<Walk::Element>& elements = walk_->elements;
  std::vector<RaycastWalkState>& below = walk_->below;
  std::vector<Walk::Hit>& hits = walk_->hits;
  hits.clear();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Walk::Element& e = elements[i];
    const RaycastWalkState* inherited =
        e.parent < 0 ? &top : &below[static_cast<std::size_t>(e.parent)];
    RaycastWalkState grouped;
    if ((e.roles & kRoleCanvasGroup) != 0) {
      grouped = *inherited;
      grouped.raycastsAllowed = GroupsAllowRaycasts(*e.go, grouped.raycastsAllowed);
      inherited = &grouped;
    }
    const RaycastWalkState& state = *inherited;
    if (e.hasChildren) below[i] = (e.roles & kRoleMask) != 0 ? Below(state, *e.go) : state;
    if (e.depth < 0) continue;
    Graphic* g = e.graphic;
    const int32_t myDepth = e.depth;
    CanvasRenderer* cr = e.renderer;
    if (cr != nullptr) {
      cr->absoluteDepth = myDepth;
      if (cr->cull) continue;
    }
    if (!g->raycastTarget) continue;
    const Transform& t = *e.transform;
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    // An unrotated graphic (most are) skips the rotations; only the signs of zeros could differ,
    // and the tests below only compare.
    const bool unrotated = IsIdentity(rotation);
    float distance = 0.0f;
    Vector3 world(sp.x, sp.y, 0.0f);
    if (cam != nullptr) {
      distance = Vector3::Dot(position - camPosition, camForward);
      if (distance < 0.0f) continue;  // behind the camera
      world = cam->ScreenToWorldPoint({sp.x, sp.y, distance});
    }
    if (ignoreReversedGraphics &&
        Vector3::Dot(camForward, unrotated ? Vector3::forward() : t.forward()) <= 0.0f) {
      continue;
    }
    const Vector3 offset = world - position;
    const Vector3 local = unrotated && IsFinite(offset) ? Divide(offset, t.lossyScale())
                                                        : t.InverseTransformPoint(world);
    const Rect r = e.rect != nullptr ? e.rect->rect() : Rect();
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) {
      continue;
    }
    if (state.clipped && (world.x < state.clip.xMin() || world.x > state.clip.xMax() ||
                          world.y < state.clip.yMin() || world.y > state.clip.yMax())) {
      continue;
    }
    if (!state.raycastsAllowed) continue;
    if (!g->Raycast(sp, cam)) continue;
    hits.push_back({static_cast<int32_t>(i), distance, world});
  }
  // Hits were found in drawing order, each deeper than the last: the top-most is the last found.
  int32_t index = 0;
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    const Walk::Element& e = elements[static_cast<std::size_t>(it->element)];
    // Braces: clang 14 has no parenthesised aggregate initialisation.
    results.push_back(
        RaycastResult{e.handle, this, it->distance, index++, e.depth, layer, order, it->world, sp});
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
