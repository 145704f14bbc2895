#include "frontend/level/pointer_preview_lens.h"

#include <cmath>

#include "frontend/core/pointer_util.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/level/area_marker_button.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/ui/canvas.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Screen;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// The angle between two vectors in degrees; 0 when either is too short to have a direction.
float AngleDegrees(Vector3 a, Vector3 b) {
  const float lengths =
      std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
  if (lengths < 1e-15f) return 0.0f;
  float cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / lengths;
  cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
  return std::acos(cosine) * 57.29578f;
}

}  // namespace

PointerPreviewLens::PointerPreviewLens()
    : firstTool(typeid(PlaceMovingObjectButton)), secondTool(typeid(AreaMarkerButton)) {}

void PointerPreviewLens::Start() {
  lens_ = GetComponent<platform::engine::RectTransform>();
  canvas_ = GetComponent<platform::engine::Canvas>();
  if (canvas_) worldCanvas_ = canvas_->renderMode == platform::engine::RenderMode::WorldSpace;
  if (previewObject) preview_ = previewObject->GetComponent<platform::engine::Camera>();
  // A viewer-mode level plays no sounds and takes no player input: no lens.
  if (levelScript && levelScript->ViewerMode) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
  }
}

bool PointerPreviewLens::ShouldShow() const {
  const auto tool = pointer ? pointer->ActiveToolType : std::nullopt;
  if (tool && *tool == firstTool) return true;
  if (tool && *tool == secondTool && PrefsHelper::GetBool(kAreaMarkerLensPreference, 1)) {
    return true;
  }
  return target && target->activeSelf();
}

float PointerPreviewLens::SideShift() const {
  if (!anchor_ || !target) return 0.0f;
  const Vector3 t = target->transform()->position();
  const Vector3 a = anchor_->position();
  const float angle = AngleDegrees(Vector3(t.x - a.x, t.y - a.y, 0.0f), Vector3::up());
  if (!(angle <= maxShiftAngle) || maxShiftAngle <= 0.0f) return 0.0f;
  const float shift = maxShift * (1.0f - angle / maxShiftAngle);
  return t.x < a.x ? -shift : shift;
}

void PointerPreviewLens::GetViewBounds(const platform::engine::Camera& camera, Vector3& centre,
                                       Vector3& size) {
  centre = camera.transform()->position();
  const float height = static_cast<float>(Screen::height());
  const float aspect = height > 0.0f ? static_cast<float>(Screen::width()) / height : 0.0f;
  size = Vector3(2.0f * camera.orthographicSize() * aspect, 2.0f * camera.orthographicSize(), 0.0f);
}

void PointerPreviewLens::Update() {
  isFlipped_ = false;
  const bool show = ShouldShow();
  if (previewObject && show != previewObject->activeSelf()) {
    previewObject->SetActive(show);
    if (show && previewTexture) previewTexture->Release();
  }
  const Ref<platform::engine::Camera> camera =
      levelCamera ? levelCamera : platform::engine::Camera::main();
  if (!camera) return;
  const Vector2 mouse = platform::engine::Input::mousePosition();
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0.0f));
  const bool below =
      simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(world.x, world.y)).Y >
          simulation::FixedQ16::Zero &&
      !PointerUtil::IsPointerOverUi();
  // Parked, the lens is not drawn: its picture, a texture that a camera draws into, would make
  // every frame of the level one to draw again, however still the level stands.
  if (canvas_ && canvas_->enabled() != (show && below)) canvas_->SetEnabled(show && below);
  if (!(show && below)) {
    transform()->SetPosition(Vector3(kParkedAt, kParkedAt, kParkedAt));
    return;
  }

  // A lens drawn on a world canvas of its own keeps its size on the screen at any zoom: one
  // canvas unit is one reference pixel.
  if (worldCanvas_ && referenceResolution.y > 0.0f) {
    const float scale = 2.0f * camera->orthographicSize() / referenceResolution.y;
    transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
  }
  const float screenWidth = static_cast<float>(Screen::width());
  const float screenHeight = static_cast<float>(Screen::height());
  const float factor = screenHeight / referenceResolution.y;
  const Vector3 offset(screenOffset.x * factor, screenOffset.y * factor, screenOffset.z * factor);
  const float lensWidth = lens_ ? lens_->rect().width : 0.0f;
  const float lensHeight = lens_ ? lens_->rect().height : 0.0f;
  const float w = (lensWidth * 0.5f - offset.x) * (screenWidth / referenceResolution.x);
  const float h = (lensHeight * 0.5f - offset.y) * (screenHeight / referenceResolution.y);

  float shift = 0.0f;
  if ((mouse.x < w || mouse.x > screenWidth - w) && w != 0.0f) {
    const float limit = mouse.x < w ? w : screenWidth - w;
    if (lens_) lens_->SetPivot(Vector2(0.5f - (limit - mouse.x) / w * 0.5f, lens_->pivot().y));
  } else if (mouse.y > h + screenHeight - screenOffset.y) {
    isFlipped_ = true;
  } else {
    if (lens_) lens_->SetPivot(Vector2(0.5f, 0.5f));
    if (target && target->activeSelf()) shift = SideShift();
  }

  const Vector3 at =
      camera->ScreenToWorldPoint(Vector3(mouse.x + offset.x, mouse.y + offset.y, 0.0f));
  transform()->SetPosition(Vector3(at.x + shift, at.y, -10.0f));

  if (!preview_ || !previewObject) return;
  Vector3 centre, size;
  GetViewBounds(*preview_, centre, size);
  // Half the view's extents, as the lens has always measured them.
  const float extentX = size.x * 0.5f, extentY = size.y * 0.5f;
  float x = world.x, y = world.y;
  const Vector3 current = previewObject->transform()->position();
  if (x - extentX * 0.5f < -previewLimits.x || previewLimits.x < x + extentX * 0.5f) {
    x = current.x;
  } else if (previewLimits.y > y - extentY) {
    y = current.y;
  }
  previewObject->transform()->SetPosition(Vector3(x, y, world.z));
  // A camera with a target texture draws when asked: once a frame while the lens shows.
  if (preview_->isActiveAndEnabled()) preview_->Render();
}

}  // namespace frontend
