/*
 * Runs the UI's share of a frame and supplies its draw items. The layout hook advances colour
 * tweens, fits root canvases to the screen, rebuilds dirty layouts and then dirty meshes, in that
 * order because meshes are built from the rects that layout sets. Changes during the frame only
 * queue work in the dirty lists. The event hook drives the current event system, and the renderer
 * calls CollectDrawItems to turn canvases into draw items.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/instance_id_list.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/sorting_layer.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/raycasters.h"

namespace platform::engine {
namespace {

// A disabled layout group does not count, so the layout passes do not descend through it.
bool HasLayoutGroup(const GameObject& go) {
  for (const auto& c : go.components()) {
    const auto* g = ComponentCast<const ILayoutGroup>(c.get());
    const auto* b = ComponentCast<const Behaviour>(c.get());
    if (g != nullptr && b != nullptr && b->isActiveAndEnabled()) return true;
  }
  return false;
}

// Gathers the active components as Refs before calling f, since a callback may add, remove or
// destroy components. One destroyed meanwhile yields null and is skipped. Components that are not
// Behaviours have no enabled state and count as active.
template <class F>
void ForActive(GameObject& go, F&& f) {
  std::vector<Ref<Component>> list;
  for (const auto& c : go.components()) {
    const auto* b = ComponentCast<const Behaviour>(c.get());
    if (b == nullptr || b->isActiveAndEnabled()) list.emplace_back(c.get());
  }
  for (const Ref<Component>& c : list) {
    if (Component* live = c.get()) f(*live);
  }
}

// Bottom-up: children (of the root and of layout groups) before their parents.
void CalculateInputs(RectTransform& rect, bool horizontal, bool isRoot) {
  GameObject& go = *rect.gameObject();
  if (!go.activeInHierarchy()) return;
  // The children of an object without a layout group have no say in its size, so the walk stops
  // there. The root is always entered.
  if (isRoot || HasLayoutGroup(go)) {
    // The children are copied so that a change to the hierarchy during the walk does not
    // invalidate the loop.
    for (Transform* child : std::vector<Transform*>(rect.children())) {
      if (auto* rt = ComponentCast<RectTransform>(child)) CalculateInputs(*rt, horizontal, false);
    }
  }
  ForActive(go, [&](Component& c) {
    if (auto* e = ComponentCast<ILayoutElement>(&c)) {
      Engine::current().Guard(&c, [&] {
        if (horizontal) {
          e->CalculateLayoutInputHorizontal();
        } else {
          e->CalculateLayoutInputVertical();
        }
      });
    }
  });
}

// Top-down: fitters, then groups, then the children of groups.
void Control(RectTransform& rect, bool horizontal, bool isRoot) {
  GameObject& go = *rect.gameObject();
  if (!go.activeInHierarchy()) return;
  auto run = [&](bool selfControllers) {
    ForActive(go, [&](Component& c) {
      auto* ctl = ComponentCast<ILayoutController>(&c);
      if (ctl == nullptr) return;
      // Lets each controller through in just one of the two passes: self controllers in the first,
      // all others in the second.
      if ((ComponentCast<ILayoutSelfController>(&c) != nullptr) != selfControllers) return;
      Engine::current().Guard(&c, [&] {
        if (horizontal) {
          ctl->SetLayoutHorizontal();
        } else {
          ctl->SetLayoutVertical();
        }
      });
    });
  };
  // A fitter must settle the rect's own size before a group divides that size among the children.
  run(true);
  run(false);
  if (isRoot || HasLayoutGroup(go)) {
    for (Transform* child : std::vector<Transform*>(rect.children())) {
      if (auto* rt = ComponentCast<RectTransform>(child)) Control(*rt, horizontal, false);
    }
  }
}

// The character a text quad's vertex carries (Text's quads), 0 for any other vertex.
char32_t GlyphOf(const UIVertex& v) {
  // The range test is written as a negation so that NaN fails it too; casting a float outside the
  // target's range would be undefined.
  const float c = v.uv1.x;
  if (v.uv1.w != 1.0f || !(c >= 0.0f && c <= 1114111.0f)) return 0;
  return static_cast<char32_t>(c);
}

// The running engine's UI state, found without the engine's table of states (every change of
// a graphic asks for it). One engine runs at a time, and its state goes with it.
UiSystem* g_currentUi = nullptr;
// The cached pointer counts only while this matches the current engine, so one engine never gets
// another's UI state.
const Engine* g_currentUiEngine = nullptr;

}  // namespace

UiSystem::UiSystem() {
  Engine& engine = Engine::current();
  g_currentUi = this;
  g_currentUiEngine = &engine;
  uiHook_ = engine.frameHook(FrameHook::UiLayout).Subscribe([this] {
    RunTweens();
    UpdateCanvases();
  });
  // The event system is looked up on each run rather than captured, so it may change or vanish
  // between frames.
  eventHook_ = engine.frameHook(FrameHook::EventSystem).Subscribe([this] {
    if (EventSystem* es = currentEventSystem()) es->Process();
  });
  RenderSystem::Get().AddDrawSource(this);
}

UiSystem::~UiSystem() {
  // Clears the cache only if it still points here, so that the entry of another instance survives.
  if (g_currentUi == this) {
    g_currentUi = nullptr;
    g_currentUiEngine = nullptr;
  }
}

// Takes the cached pointer when it belongs to the current engine and otherwise asks EngineLocal.
// The constructor fills the cache.
UiSystem& UiSystem::Get() {
  const Engine& engine = Engine::current();  // also refuses other threads
  if (g_currentUi != nullptr && g_currentUiEngine == &engine) return *g_currentUi;
  return EngineLocal<UiSystem>::Get();
}

void UiSystem::AddCanvas(Canvas* c) { InsertByInstanceId(canvases_, c); }
void UiSystem::RemoveCanvas(Canvas* c) { EraseFromList(canvases_, c); }
void UiSystem::AddRaycaster(BaseRaycaster* r) { InsertByInstanceId(raycasters_, r); }
void UiSystem::RemoveRaycaster(BaseRaycaster* r) { EraseFromList(raycasters_, r); }
void UiSystem::AddEventSystem(EventSystem* e) { InsertByInstanceId(eventSystems_, e); }
void UiSystem::RemoveEventSystem(EventSystem* e) { EraseFromList(eventSystems_, e); }
// Only the event system at the front of the list is processed; the others stay idle while it is
// there.
EventSystem* UiSystem::currentEventSystem() const {
  return eventSystems_.empty() ? nullptr : eventSystems_.front();
}

// Duplicates are not checked here; RunMeshes relies on the graphic's dirtyQueued_ flag to skip
// stale entries.
void UiSystem::MarkGraphicDirty(Graphic* g) { dirtyGraphics_.emplace_back(g); }

void UiSystem::ForgetGraphic(Graphic* g) {
  // The dirty list keeps its entry: RunMeshes skips a graphic that is gone or no longer queued
  // (its caller cleared the flag), and scanning the list here made destroying a list of
  // hundreds of rows, while as many new ones wait to be built, quadratic.
  std::erase_if(tweens_, [g](const Tween& t) {
    // A tween knows only its renderer, so the graphic's tweens are found by comparing game
    // objects. Tweens whose renderer is gone are dropped along the way.
    return !t.renderer || t.renderer->gameObject().get() == g->gameObject().get();
  });
}

void UiSystem::MarkLayoutDirty(RectTransform* rect) {
  // The insert both tests and records the id, so a rect marked many times is queued once without a
  // scan of the list.
  if (rect == nullptr || !dirtyLayoutIds_.insert(rect->GetInstanceID()).second) return;
  dirtyLayouts_.emplace_back(rect);
}

// A new tween replaces the renderer's running one and starts from the colour shown now, so nothing
// jumps. Channels not asked for keep their start value: from (1, 0.5, 0.2, 1), an alpha-only fade
// to 0 ends at (1, 0.5, 0.2, 0).
void UiSystem::StartColorTween(CanvasRenderer* renderer, Color target, float duration,
                               bool ignoreTimeScale, bool useAlpha, bool useRgb) {
  StopColorTween(renderer);
  const Color start = renderer->GetColor();
  Color end = start;
  if (useRgb) {
    end.r = target.r;
    end.g = target.g;
    end.b = target.b;
  }
  if (useAlpha) end.a = target.a;
  // Besides applying the colour at once, this keeps a zero duration out of the division in
  // RunTweens.
  if (duration <= 0.0f) {
    renderer->SetColor(end);
    return;
  }
  tweens_.push_back({Ref<CanvasRenderer>(renderer), start, end, duration, 0.0f, ignoreTimeScale,
                     useAlpha, useRgb});
}

void UiSystem::StopColorTween(CanvasRenderer* renderer) {
  std::erase_if(tweens_, [renderer](const Tween& t) { return t.renderer.get() == renderer; });
}

void UiSystem::RunTweens() {
  if (tweens_.empty()) return;
  const float scaled = Time::deltaTime();
  const float real = Time::unscaledDeltaTime();
  for (Tween& t : tweens_) {
    CanvasRenderer* r = t.renderer.get();
    if (r == nullptr) continue;
    t.elapsed += t.ignoreTimeScale ? real : scaled;
    // Capping at 1 lands the last step exactly on the target: 0.12 s into a 0.1 s tween gives 1,
    // not 1.2. The finished tween is erased below.
    const float k = std::min(1.0f, t.elapsed / t.duration);
    r->SetColor(Color::Lerp(t.start, t.target, k));
  }
  std::erase_if(tweens_, [](const Tween& t) { return !t.renderer || t.elapsed >= t.duration; });
}

void UiSystem::UpdateCanvases() {
  // Root canvases take the screen's size first, so that the layouts below work with current rects.
  for (Canvas* c : std::vector<Canvas*>(canvases_)) {
    if (c->isRootCanvas()) c->FollowScreen();
  }
  RunLayout();
  RunMeshes();
}

void UiSystem::RunLayout() {
  // A rebuild may mark more (a fitter resizing its parent's child): take them in rounds.
  for (int round = 0; round < 8 && !dirtyLayouts_.empty(); ++round) {
    // Swapping the list out and clearing the ids lets a rebuild mark any rect again, even one in
    // this batch, for the next round. Whatever is left after eight rounds stays queued for the
    // next call.
    std::vector<Ref<RectTransform>> batch;
    batch.swap(dirtyLayouts_);
    dirtyLayoutIds_.clear();
    for (const Ref<RectTransform>& r : batch) {
      if (RectTransform* live = r.get();
          live != nullptr && live->gameObject()->activeInHierarchy()) {
        RebuildLayout(*live);
      }
    }
  }
}

// The horizontal axis is finished before the vertical one starts, because heights can depend on
// widths: a wrapped text's preferred height is measured at its rect's current width.
void UiSystem::RebuildLayout(RectTransform& root) {
  // Only the outermost call clears the flag, so a nested rebuild does not end the state early.
  const bool outer = !rebuildingLayout_;
  rebuildingLayout_ = true;
  CalculateInputs(root, true, true);
  Control(root, true, true);
  CalculateInputs(root, false, true);
  Control(root, false, true);
  if (outer) rebuildingLayout_ = false;
  ++layoutRebuilds_;
}

void UiSystem::RunMeshes() {
  if (dirtyGraphics_.empty()) return;
  std::vector<Ref<Graphic>> batch;
  // Graphics marked during a rebuild land in the emptied list and wait for the next call.
  batch.swap(dirtyGraphics_);
  for (const Ref<Graphic>& g : batch) {
    Graphic* live = g.get();
    if (live == nullptr || !live->dirtyQueued_) continue;
    if (!live->isActiveAndEnabled()) {
      // Clearing the flag drops the queued request of an inactive graphic, and any further entry
      // for it in this batch is skipped.
      live->dirtyQueued_ = false;
      continue;
    }
    Engine::current().Guard(live, [&] { live->Rebuild(); });
    ++meshRebuilds_;
  }
}

namespace {

// Starts at the object itself and passes over disabled canvases on the way up.
Ref<Canvas> NearestCanvas(GameObject& start) {
  for (GameObject* go = &start; go != nullptr; go = go->parentObject()) {
    if (Ref<Canvas> c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace

// A null camera collects the overlay canvases, and a real one the others that it may see. Each
// root canvas is walked parent first with an explicit stack, giving at most one item per renderer.
void UiSystem::CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) {
  for (Canvas* canvas : canvases_) {
    if (!canvas->isRootCanvas()) continue;
    const bool overlay = canvas->isOverlay();
    if (camera == nullptr ? !overlay : overlay) continue;
    if (camera != nullptr && canvas->renderMode == RenderMode::ScreenSpaceCamera &&
        canvas->eventCamera() != camera) {
      continue;
    }
    // The canvas's own layer decides for all it holds: layer 5 is tested against bit 32 of the
    // mask.
    if (camera != nullptr && (camera->cullingMask & (1 << canvas->gameObject()->layer())) == 0) {
      continue;
    }
    int32_t depth = 0;
    std::vector<GameObject*> stack{canvas->gameObject().get()};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      // Skipping here, before the children are pushed, leaves out the whole subtree. The checks
      // further down drop only this object's own item.
      if (!go->activeInHierarchy()) continue;
      const auto& children = go->transform()->children();
      // Pushed in reverse so that the first child is popped first: with children A and B, A and
      // everything below it get smaller depths than B.
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        stack.push_back((*it)->gameObject().get());
      }
      const Ref<CanvasRenderer> cr = go->GetComponent<CanvasRenderer>();
      if (!cr || cr->cull) continue;
      const Ref<Graphic> g = go->GetComponent<Graphic>();
      if (g && !g->isActiveAndEnabled()) continue;
      // The depth is taken before the mask test, so a mask with a hidden graphic still uses up a
      // number although it adds no item.
      const int32_t myDepth = depth++;
      cr->absoluteDepth = myDepth;
      if (const Ref<Mask> m = go->GetComponent<Mask>();
          m && m->MaskEnabled() && !m->showMaskGraphic) {
        continue;
      }
      DrawItem item;
      item.kind = DrawKind::Canvas;
      item.instanceId = canvas->GetInstanceID();
      item.source = Ref<GameObject>(go);
      // A mesh without a graphic (a chart's UI mesh) sorts with its nearest canvas too.
      Ref<Canvas> own = g ? g->canvas() : NearestCanvas(*go);
      if (!own) own = Ref<Canvas>(canvas);
      item.sortingLayer = SortingLayer::GetLayerValueFromID(own->sortingLayerID());
      item.sortingOrder = own->sortingOrder();
      item.depth = myDepth;
      item.material = cr->GetMaterial(0);
      item.texture = cr->texture();
      // The group's alpha scales only the alpha channel. The tint is multiplied into each vertex
      // colour below as well as stored on the item.
      const Color tint = cr->GetColor() * Color(1, 1, 1, CanvasGroup::AlphaOf(*go));
      item.color = tint;
      const Ref<Transform> t = go->transform();
      if (camera != nullptr) {
        item.distance = Vector3::Dot(t->position() - camera->transform()->position(),
                                     camera->transform()->forward());
      }
      if (cr->mesh()) {
        const Mesh& mesh = *cr->mesh();
        const auto& colors = mesh.colors();
        for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
          // Vertices beyond the end of the colour list count as white and show the plain tint.
          const Color c = (i < colors.size() ? colors[i] : Color::white()) * tint;
          item.vertices.push_back({t->TransformPoint(mesh.vertices()[i]), c, {}});
        }
        item.indices = mesh.triangles();
      } else {
        const std::vector<UIVertex>& vertices = cr->vertices();
        // The first vertex decides for the whole item. For text, glyphs gets one entry per vertex
        // and so stays parallel to vertices, with the same character repeated for the four corners
        // of a quad.
        const bool text = !vertices.empty() && vertices.front().uv1.w == 1.0f;
        for (const UIVertex& v : vertices) {
          const Color c = Color(v.color) * tint;
          item.vertices.push_back({t->TransformPoint(v.position), c, {v.uv0.x, v.uv0.y}});
          if (text) item.glyphs.push_back(GlyphOf(v));
        }
        item.indices = cr->indices();
      }
      if (item.vertices.empty()) continue;
      Rect clip;
      if (Mask::ClipRectFor(*go, false, clip)) {
        item.clipped = true;
        item.clipRect = clip;
      }
      out.push_back(std::move(item));
    }
  }
}

}  // namespace platform::engine
