#pragma once

// The render layer's per-engine state: the renderer, the enabled cameras, renderers and 2D
// colliders, and the draw sources of higher layers (UI canvases). It builds the frame's draw
// lists at frame step 14 when the renderer wants them, and sends the colliders' pointer messages
// (OnMouseEnter, OnMouseDown, ...) at step 7. Game code uses Rendering and the components.
//
//   Rendering::SetRenderer(std::make_shared<MyBackend>());

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/renderer_interface.h"

namespace platform::engine {

class Camera;
class Renderer;
class Collider2D;
class GameObject;

// Something that adds items to the draw lists (a canvas).
class IDrawSource {
 public:
  virtual ~IDrawSource() = default;
  // Items for one camera's list, or (camera null) for the overlay.
  virtual void CollectDrawItems(const Camera* camera, std::vector<DrawItem>& out) = 0;
};

class RenderSystem {
 public:
  RenderSystem();
  static RenderSystem& Get();

  void SetRenderer(std::shared_ptr<IRenderer> renderer);
  IRenderer& renderer() { return *renderer_; }

  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Adding a renderer twice keeps one entry; removing one costs the same however long the list.
  void AddRenderer(Renderer* r);
  void RemoveRenderer(Renderer* r);
  // The enabled renderers in instance-id order: the order the draw lists take them in.
  std::vector<Renderer*> renderers() const;
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  void AddDrawSource(IDrawSource* s);
  void RemoveDrawSource(IDrawSource* s);

  // The list one camera would draw now.
  CameraView BuildCameraView(const Camera& camera);
  FrameView BuildFrame();
  void RenderNow(const Camera& camera);
  // An item drawn by this camera only, at its next render in this frame (Graphics::DrawMesh);
  // what a camera did not render by the frame's render step is dropped.
  void QueueForCamera(const Camera& camera, DrawItem item);
  std::size_t QueuedCount() const { return queued_.size(); }
  void ReadPixels(RenderTexture* source, Rect area, Texture2D& destination, int32_t x, int32_t y);
  // Raised at the render step with the frame's draw lists, after the renderer drew them, in
  // every frame while someone listens (the screen probe), whether or not the renderer wants
  // frames.
  base::Event<FrameView>& frameBuilt() { return frameBuilt_; }
  // Frame step 7: the colliders' pointer messages, after the main camera.
  void SendMouseMessages();

 private:
  std::shared_ptr<IRenderer> renderer_;
  std::vector<Camera*> cameras_;
  // The enabled renderers in instance-id order, with holes: a renderer knows its entry, so
  // disabling it clears that entry (keeping its id, so that the list stays searchable by id)
  // instead of shifting the rest, and the holes are closed once they are half the list. A scene
  // that closes with thousands of renderers does not shift the list once for each.
  struct RendererEntry {
    int32_t id = 0;
    Renderer* renderer = nullptr;
  };
  std::vector<RendererEntry> renderers_;
  std::size_t rendererHoles_ = 0;
  void CloseRendererHoles();
  std::vector<Collider2D*> colliders_;
  std::vector<IDrawSource*> sources_;
  struct Queued {
    int32_t camera = 0;
    DrawItem item;
  };
  std::vector<Queued> queued_;
  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  base::Event<FrameView> frameBuilt_;
  base::Subscription renderHook_;
  base::Subscription mouseHook_;
};

class Rendering {
 public:
  static void SetRenderer(std::shared_ptr<IRenderer> renderer) {
    RenderSystem::Get().SetRenderer(std::move(renderer));
  }
};

}  // namespace platform::engine
