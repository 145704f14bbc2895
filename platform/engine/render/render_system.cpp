/*
 * Turns the registered cameras, renderers and draw sources into sorted draw lists, and the
 * colliders into targets for pointer messages. Two frame hooks drive it: the render hook builds a
 * FrameView and passes it to the renderer and then to the listeners, and the event hook runs
 * SendMouseMessages. BuildFrame calls BuildCameraView for each camera that has no target texture,
 * while RenderNow takes the same path for one camera at once. Items in queued_ wait until
 * RenderNow or the render hook drops them.
 */
#include "platform/engine/render/render_system.h"

#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/instance_id_list.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/camera_render_event.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting_layer.h"

namespace platform::engine {

base::Event<Ref<Camera>>& CameraRenderEvent::preRender() {
  static base::Event<Ref<Camera>> event;
  return event;
}

namespace {

void RaisePreRender(const Camera& camera) {
  base::Event<Ref<Camera>>& event = CameraRenderEvent::preRender();
  if (event.HasSubscribers()) event.Raise(Ref<Camera>(const_cast<Camera*>(&camera)));
}

}  // namespace
namespace {

// Collects the targets before sending anything, because a handler may add or remove components and
// so disturb the list being walked. Each reference is looked up again just before its call, and
// one that no longer gives an object is skipped.
void SendToObject(GameObject& go, MouseMessage message) {
  std::vector<Ref<MonoBehaviour>> targets;
  for (const auto& c : go.components()) {
    auto* b = dynamic_cast<MonoBehaviour*>(c.get());
    if (b != nullptr && b->isActiveAndEnabled() && (b->callbackMask() & kCallbackOnMouse) != 0) {
      targets.emplace_back(b);
    }
  }
  for (const Ref<MonoBehaviour>& b : targets) {
    if (MonoBehaviour* live = b.get()) detail::SendMouseMessage(*live, message);
  }
}

}  // namespace

void SortDrawItems(std::vector<DrawItem>& items) {
  // A key counts only when those before it tie, and items equal in all five keep the order they
  // were collected in. Distances are compared exactly: a tolerance would break the consistent
  // ordering that the sort relies on.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;  // far first
    if (a.instanceId != b.instanceId) return a.instanceId < b.instanceId;
    return a.depth < b.depth;
  });
}

RenderSystem::RenderSystem() : renderer_(std::make_shared<NullRenderer>()) {
  Engine& engine = Engine::current();
  renderHook_ = engine.frameHook(FrameHook::Render).Subscribe([this] {
    const bool draws = renderer_->WantsFrames();
    // With neither a drawing renderer nor a listener no lists are built, so preRender is not
    // raised by this step either.
    if (draws || frameBuilt_.HasSubscribers()) {
      const FrameView frame = BuildFrame();
      if (draws) renderer_->RenderFrame(frame);
      frameBuilt_.Raise(frame);
    }
    // Runs even when no frame was built, so that queued items do not pile up or show in a later
    // frame.
    queued_.clear();
  });
  mouseHook_ = engine.frameHook(FrameHook::EventSystem).Subscribe([this] { SendMouseMessages(); });
}

RenderSystem& RenderSystem::Get() { return EngineLocal<RenderSystem>::Get(); }

void RenderSystem::SetRenderer(std::shared_ptr<IRenderer> renderer) {
  // A null argument installs the NullRenderer, so renderer_ can be dereferenced without a check
  // everywhere else.
  renderer_ = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
}

void RenderSystem::AddCamera(Camera* c) { InsertByInstanceId(cameras_, c); }
void RenderSystem::RemoveCamera(Camera* c) { EraseFromList(cameras_, c); }
// Finds the place by binary search on the id, which works across holes because they keep theirs.
// With ids 3, 7 and 9, adding 8 inserts at index 2, and the entries now at 2 and 3 have their
// stored index written.
void RenderSystem::AddRenderer(Renderer* r) {
  const int32_t id = r->GetInstanceID();
  const auto at =
      std::lower_bound(renderers_.begin(), renderers_.end(), id,
                       [](const RendererEntry& entry, int32_t value) { return entry.id < value; });
  if (at != renderers_.end() && at->id == id) {
    if (at->renderer == r) return;
    // A renderer enabled again takes back its hole.
    if (at->renderer == nullptr) {
      at->renderer = r;
      r->renderListIndex_ = at - renderers_.begin();
      --rendererHoles_;
      return;
    }
  }
  const auto index = at - renderers_.begin();
  renderers_.insert(at, RendererEntry{id, r});
  // The entries after it moved up by one (none, for a renderer newer than all the others).
  for (auto i = static_cast<std::size_t>(index); i < renderers_.size(); ++i) {
    if (Renderer* moved = renderers_[i].renderer) moved->renderListIndex_ = static_cast<int64_t>(i);
  }
}

void RenderSystem::RemoveRenderer(Renderer* r) {
  const int64_t index = r->renderListIndex_;
  // Covers a renderer that is not in the list (index -1) and an index that does not lead back to
  // this renderer; removing twice therefore counts one hole.
  if (index < 0 || static_cast<std::size_t>(index) >= renderers_.size() ||
      renderers_[static_cast<std::size_t>(index)].renderer != r) {
    return;
  }
  renderers_[static_cast<std::size_t>(index)].renderer = nullptr;
  r->renderListIndex_ = -1;
  ++rendererHoles_;
  // In a list of four, the first removal leaves one hole (2 < 4) and the second closes both (4 >=
  // 4). Waiting for half the list spreads the cost of moving entries over many removals.
  if (rendererHoles_ * 2 >= renderers_.size()) CloseRendererHoles();
}

void RenderSystem::CloseRendererHoles() {
  // Erasing keeps the remaining entries in id order but moves them, so each stored index must be
  // rewritten before the next RemoveRenderer uses it.
  std::erase_if(renderers_, [](const RendererEntry& entry) { return entry.renderer == nullptr; });
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    renderers_[i].renderer->renderListIndex_ = static_cast<int64_t>(i);
  }
  rendererHoles_ = 0;
}

std::vector<Renderer*> RenderSystem::renderers() const {
  std::vector<Renderer*> live;
  live.reserve(renderers_.size() - rendererHoles_);
  for (const RendererEntry& entry : renderers_) {
    if (entry.renderer != nullptr) live.push_back(entry.renderer);
  }
  return live;
}

void RenderSystem::AddCollider(Collider2D* c) { InsertByInstanceId(colliders_, c); }
void RenderSystem::RemoveCollider(Collider2D* c) { EraseFromList(colliders_, c); }

void RenderSystem::AddDrawSource(IDrawSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void RenderSystem::RemoveDrawSource(IDrawSource* s) { EraseFromList(sources_, s); }

CameraView RenderSystem::BuildCameraView(const Camera& camera) {
  CameraView view;
  view.camera = &camera;
  view.pixelRect = camera.pixelRect();
  view.position = camera.transform()->position();
  view.orthographicSize = camera.orthographicSize();
  view.aspect = camera.aspect();
  view.backgroundColor = camera.backgroundColor;
  const Vector3 forward = camera.transform()->forward();
  for (const RendererEntry& entry : renderers_) {
    const Renderer* r = entry.renderer;
    if (r == nullptr) continue;
    // Bit n of the mask stands for layer n: layer 3 is tested with 8.
    if ((camera.cullingMask & (1 << r->gameObject()->layer())) == 0) continue;
    DrawItem item;
    if (!r->BuildDrawItem(item)) continue;
    // These fields are set after BuildDrawItem, so they replace whatever it put there. The
    // material is different: the shared one is filled in only if the item has none.
    item.instanceId = r->GetInstanceID();
    item.source = r->gameObject();
    // Items sort by the layer's value, not its id, since ids follow definition order with
    // "Default" first.
    item.sortingLayer = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
    item.sortingOrder = r->sortingOrder();
    // Depth along the view direction, not straight-line distance. For a camera at z = -10 facing
    // +z, objects at z = 0 and z = 5 get 10 and 15 wherever they are in x and y, and the second is
    // drawn first.
    item.distance = Vector3::Dot(r->transform()->position() - view.position, forward);
    if (!item.material) item.material = r->sharedMaterial();
    view.items.push_back(std::move(item));
  }
  // Walks a copy, since a source that registers or removes one while collecting would invalidate
  // iterators into sources_.
  for (IDrawSource* s : std::vector<IDrawSource*>(sources_))
    s->CollectDrawItems(&camera, view.items);
  for (const Queued& q : queued_) {
    // Copied, not moved: building a list leaves the queue as it was, and RenderNow or the render
    // hook empties it.
    if (q.camera == camera.GetInstanceID()) view.items.push_back(q.item);
  }
  SortDrawItems(view.items);
  return view;
}

FrameView RenderSystem::BuildFrame() {
  FrameView frame;
  frame.frame = Engine::current().timeState().frameCount;
  frame.screenWidth = Screen::width();
  frame.screenHeight = Screen::height();
  std::vector<Camera*> byDepth;
  for (Camera* c : cameras_) {
    if (!c->targetTexture()) byDepth.push_back(c);
  }
  // Cameras of equal depth keep their order from cameras_.
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  for (Camera* c : byDepth) {
    // Raised just before this camera's list is built, so what a handler changes shows in it.
    RaisePreRender(*c);
    frame.cameras.push_back(BuildCameraView(*c));
  }
  for (IDrawSource* s : std::vector<IDrawSource*>(sources_)) {
    s->CollectDrawItems(nullptr, frame.overlay);
  }
  // Overlay canvases are drawn by their sorting order as well: a popup kept from the previous
  // scene stays above the canvases of the scene made after it.
  SortDrawItems(frame.overlay);
  return frame;
}

void RenderSystem::RenderNow(const Camera& camera) {
  RaisePreRender(camera);
  if (renderer_->WantsFrames()) {
    renderer_->RenderCamera(BuildCameraView(camera), camera.targetTexture().get());
  }
  const int32_t id = camera.GetInstanceID();
  // Dropped even if the renderer wants no frames, so the frame's own render step does not draw
  // them again.
  std::erase_if(queued_, [id](const Queued& q) { return q.camera == id; });
}

void RenderSystem::QueueForCamera(const Camera& camera, DrawItem item) {
  queued_.push_back({camera.GetInstanceID(), std::move(item)});
}

void RenderSystem::ReadPixels(RenderTexture* source, Rect area, Texture2D& destination, int32_t x,
                              int32_t y) {
  renderer_->ReadPixels(source, area, destination, x, y);
}

void RenderSystem::SendMouseMessages() {
  // A hovered or pressed object keeps this going after the last collider is gone, so it can still
  // get its Exit or Up.
  if (colliders_.empty() && !hovered_ && !pressed_) return;
  const Ref<Camera> cam = Camera::main();
  Ref<GameObject> hit;
  if (cam) {
    const Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
    if (const Ref<Collider2D> c = Physics2D::OverlapPoint(world)) hit = c->gameObject();
  }
  if (!(hit == hovered_)) {
    // The old object hears Exit before the new one hears Enter; either may be absent, as when the
    // pointer moves onto empty space.
    if (GameObject* old = hovered_.get()) SendToObject(*old, MouseMessage::Exit);
    hovered_ = hit;
    if (GameObject* now = hit.get()) SendToObject(*now, MouseMessage::Enter);
  }
  if (Input::GetMouseButtonDown(0) && hit) {
    pressed_ = hit;
    SendToObject(*hit, MouseMessage::Down);
  } else if (Input::GetMouseButton(0)) {
    // Goes to the pressed object even after the pointer has left it. The frame of a press on an
    // object sends Down and no Drag.
    if (GameObject* p = pressed_.get()) SendToObject(*p, MouseMessage::Drag);
  }
  if (Input::GetMouseButtonUp(0) && pressed_) {
    GameObject* p = pressed_.get();
    // Taken before pressed_ is cleared, which would lose the answer. Pressing on A and releasing
    // over B gives A an Up but no UpAsButton.
    const bool same = hit == pressed_;
    pressed_ = nullptr;
    if (p != nullptr) {
      SendToObject(*p, MouseMessage::Up);
      if (same) SendToObject(*p, MouseMessage::UpAsButton);
    }
  }
}

}  // namespace platform::engine
