#pragma once

// Small UI scenes for tests (header only: include it from tests that link the UI layer). An
// overlay canvas covers the screen at scale 1, so its units are screen pixels from the
// bottom-left corner.
//
//   EventSystem* events = CanvasFixture::MakeEventSystem();
//   Ref<Canvas> canvas = CanvasFixture::MakeCanvas("HUD");
//   Ref<Image> button = CanvasFixture::AddBox(canvas, "Play", Rect(100, 100, 200, 80));
//   Tap({150, 140});
//   Tap(CanvasFixture::ScreenCenter(prefabButton));   // a control placed by a prefab
//
// CanvasTest is an EngineFixture that starts with both, and instantiates prefabs under the canvas:
//
//   class PanelTest : public CanvasTest {};
//   Ref<Panel> panel = Make<Panel>("UI/Panel");

#include <array>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raycasters.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {

class CanvasFixture {
 public:
  static constexpr int32_t kUiLayer = 5;

  static EventSystem* MakeEventSystem() {
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>().get();
  }

  // A root canvas with a graphic raycaster, on the UI layer.
  static Ref<Canvas> MakeCanvas(std::string name = "Canvas", int32_t sortingOrder = 0,
                                RenderMode mode = RenderMode::ScreenSpaceOverlay,
                                Ref<Camera> camera = nullptr) {
    auto go = GameObject::Create(std::move(name));
    go->SetLayer(kUiLayer);
    auto canvas = go->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = std::move(camera);
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
    canvas->FollowScreen();
    return canvas;
  }

  // An image covering `rect`, given in the parent's units from its bottom-left corner.
  template <class P>
  static Ref<Image> AddBox(const Ref<P>& parent, std::string name, Rect rect) {
    auto go = GameObject::Create(std::move(name));
    go->SetLayer(kUiLayer);
    go->transform()->SetParent(parent->transform(), false);
    auto image = go->AddComponent<Image>();
    RectTransform& rt = *image->rectTransform();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(rect.size());
    rt.SetAnchoredPosition(rect.position());
    return image;
  }

  // The screen point at the middle of a component's rectangle on an overlay canvas (whose world
  // units are screen pixels, whatever its scaler's factor).
  template <class C>
  static Vector2 ScreenCenter(const Ref<C>& component) {
    std::array<Vector3, 4> corners;
    component->transform().template As<RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
};

class CanvasTest : public EngineFixture {
 protected:
  CanvasTest()
      : events(CanvasFixture::MakeEventSystem()), canvas(CanvasFixture::MakeCanvas("Screen")) {}

  // An instance of the prefab at `path` under the canvas, seen as its component T; null when
  // the path has no prefab.
  template <class T>
  Ref<T> Make(const std::string& path) {
    const Ref<Prefab> prefab = Resources::Load<Prefab>(path);
    if (!prefab) return nullptr;
    return Object::Instantiate(prefab->As<T>(), canvas->transform());
  }

  EventSystem* events;
  Ref<Canvas> canvas;
};

}  // namespace platform::engine
