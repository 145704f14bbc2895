#pragma once

// An orthographic camera. With v = (p.xy − pixelRect.min) / pixelRect.size:
//   ScreenToWorldPoint(p) = position + right·(2v.x − 1)·size·aspect + up·(2v.y − 1)·size
//                           + forward·p.z
// and WorldToScreenPoint is its inverse (z: the distance along forward). So a 2048 x 1536
// screen at size 5 sees 13.33 units across and 10 up.
//
//   auto cam = go->AddComponent<Camera>();             // tag the object "MainCamera" for main()
//   cam->SetOrthographicSize(5);
//   Vector3 world = Camera::main()->ScreenToWorldPoint(Input::mousePosition());

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/matrix4x4.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Camera);

  // The first enabled camera, in instance order, whose object is tagged "MainCamera".
  static Ref<Camera> main();
  static std::vector<Ref<Camera>> allCameras();
  static int32_t allCamerasCount();

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  bool orthographic() const { return true; }  // the only projection headless
  // Width over height of the pixel rect unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // The viewport in 0..1 of the target.
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  Rect pixelRect() const;
  void SetPixelRect(Rect r);
  int32_t pixelWidth() const { return static_cast<int32_t>(pixelRect().width); }
  int32_t pixelHeight() const { return static_cast<int32_t>(pixelRect().height); }
  const Ref<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(Ref<RenderTexture> t) { targetTexture_ = std::move(t); }

  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int32_t cullingMask = -1;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  Vector3 ScreenToWorldPoint(Vector3 p) const;
  Vector3 WorldToScreenPoint(Vector3 p) const;
  Vector3 ScreenToViewportPoint(Vector3 p) const;
  Vector3 ViewportToScreenPoint(Vector3 p) const;
  Vector3 ViewportToWorldPoint(Vector3 p) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(p));
  }
  Vector3 WorldToViewportPoint(Vector3 p) const {
    return ScreenToViewportPoint(WorldToScreenPoint(p));
  }
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // The world rectangle the camera sees (x, y).
  Rect ViewRect() const;

  // Renders now into the target texture (or the screen) through the renderer.
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5.0f;
  float aspect_ = 0.0f;
  float depth_ = 0.0f;
  Rect rect_{0, 0, 1, 1};
  Ref<RenderTexture> targetTexture_;
};

}  // namespace platform::engine
