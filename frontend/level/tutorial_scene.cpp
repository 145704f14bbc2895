/*
 * Gives a level's TutorialController the objects it draws with and the components it talks to.
 * BuildTutorialScene looks up the controller, the focus mask and the level script on the level
 * object, so these must be there before it runs; without a controller it builds nothing. It fills
 * the hint queue's styles through LoadTutorialTemplates, which turns a JSON list into one style
 * per usable entry. A small adapter passes the controller's frame calls on to the mask. A missing
 * mask or queue prefab leaves that one field unset and the rest is still built.
 */
#include "frontend/level/tutorial_scene.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/level/cell_frame.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_texts.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/hint_style.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Ref;

namespace {

// Over the tools and the pause menu's HUD, under the hint queue's bubbles.
constexpr int32_t kOverlaySortingOrder = 60;
constexpr platform::engine::Vector2 kFingerSize{96.0f, 96.0f};
constexpr platform::engine::Color kFingerColour{1.0f, 1.0f, 1.0f, 0.9f};
// Where the hints' pointer travels between (world units): the anchors' starting places.
constexpr platform::engine::Vector3 kAnchorStart{0.0f, 4.0f, 0.0f};
constexpr platform::engine::Vector3 kAnchorEnd{0.0f, 2.0f, 0.0f};
constexpr platform::engine::Vector2 kGuidePosition{0.0f, 500.0f};
constexpr platform::engine::Vector2 kGuideSize{340.0f, 60.0f};

// The tutorial's frame calls on the HUD's focus mask.
class MaskCellFrame final : public TutorialCellFrame {
 public:
  explicit MaskCellFrame(Ref<CellFrame> mask) : mask_(std::move(mask)) {}
  // The middle argument of the interface has no counterpart in the mask and is dropped.
  void MoveTo(int64_t position, float, float size) override {
    if (mask_) mask_->MoveTo(position, size);
  }
  // x and y arrive in canvas units, already divided by canvasScale in
  // TutorialController::FrameRect, and must not be scaled again.
  void FrameScreenPoint(float x, float y, float size) override {
    if (mask_) mask_->ShowAt(x, y, size);
  }
  void Hide() override {
    if (mask_) mask_->Hide();
  }
  void CoverPanel() override {
    if (mask_) mask_->ShowFull();
  }

 private:
  Ref<CellFrame> mask_;
};

}  // namespace

Ref<HintStyleSet> LoadTutorialTemplates() {
  const Ref<HintStyleSet> styles =
      platform::engine::ScriptableObject::CreateInstance<HintStyleSet>();
  const Ref<platform::engine::TextAsset> text =
      platform::engine::Resources::Load<platform::engine::TextAsset>(
          tutorial_texts::kTemplatesAsset);
  if (!text) {
    platform::engine::Debug::LogWarning("Tutorial: no hint templates (levels/tutorial)");
    return styles;
  }
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so ends at the warning below with an empty set.
  const nlohmann::json root = nlohmann::json::parse(text->text(), nullptr, false);
  const Ref<platform::engine::Prefab> finger =
      platform::engine::Resources::Load<platform::engine::Prefab>(popup_prefabs::kFingerPointer);
  if (!root.is_object() || !root.contains("Templates") || !root["Templates"].is_array()) {
    platform::engine::Debug::LogWarning("Tutorial: levels/tutorial has no template list");
    return styles;
  }
  for (const nlohmann::json& entry : root["Templates"]) {
    // An entry without a text Key is left out without a log line; the others still load.
    if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string()) continue;
    HintStyle style;
    style.Key = entry["Key"].get<std::string>();
    style.PointerPrefab = finger;
    // The key is tested first because operator[] on a const object requires it to exist. A missing
    // colour becomes a null value, fails the array test and leaves the style's default colour.
    const nlohmann::json& c = entry.contains("Colour") ? entry["Colour"] : nlohmann::json();
    if (c.is_array() && c.size() == 4) {
      uint8_t channel[4] = {};
      for (std::size_t i = 0; i < 4; ++i) {
        // Whole numbers are clamped and anything else counts as 255: [300, -5, 128, 0.5] becomes
        // 255, 0, 128, 255.
        channel[i] = c[i].is_number_integer()
                         ? static_cast<uint8_t>(std::clamp(c[i].get<int>(), 0, 255))
                         : uint8_t{255};
      }
      style.Colour = platform::engine::Color32{channel[0], channel[1], channel[2], channel[3]};
    }
    styles->Styles.push_back(std::move(style));
  }
  return styles;
}

void BuildTutorialScene(const Ref<GameObject>& level, const Ref<LevelCameraController>& camera) {
  const Ref<TutorialController> tutorial = level->GetComponent<TutorialController>();
  if (!tutorial) return;
  tutorial->cameraController = camera;
  // The argument true also finds a mask whose object is inactive.
  if (const Ref<CellFrame> mask = level->GetComponentInChildren<CellFrame>(true)) {
    tutorial->cellFrame = std::make_shared<MaskCellFrame>(mask);
  }
  const Ref<platform::engine::Prefab> queuePrefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(popup_prefabs::kHintQueue);
  if (queuePrefab) {
    const Ref<HintQueue> queue =
        platform::engine::Object::Instantiate(queuePrefab->As<HintQueue>());
    queue->Styles = LoadTutorialTemplates();
    queue->CameraController = camera;
    // In the sky at the left, under the pause button and the money (which it covered, a little
    // higher); a hint that points at the left sends it to the right (the panel is 700 x 320
    // canvas units on a 1920 x 1080 reference).
    if (queue->DefaultPanel) {
      if (const auto rect = queue->DefaultPanel->transform().As<RectTransform>()) {
        rect->SetAnchoredPosition(TutorialController::kBubbleLeft);
      }
    }
    tutorial->hintQueue = queue;
  }

  namespace names = tutorial_scene;
  const Ref<GameObject> canvas =
      popup_parts::OverlayCanvas(names::kCanvasName, kOverlaySortingOrder);
  canvas->transform()->SetParent(level->transform(), false);
  const Ref<GameObject> overlay = popup_parts::Child(canvas, "Overlay");
  // Stretched over the screen with its pivot at the bottom left: a frame's local position is
  // its screen point in canvas units.
  tutorial->overlayRect = overlay->transform().As<RectTransform>();
  tutorial->overlayRect->SetPivot({0.0f, 0.0f});
  // One material for all frames: DrawHighlight hands it to the renderer of every arrow.
  tutorial->highlightMaterial =
      platform::engine::Material::Create(platform::engine::Shader::Find("UI/Default"));

  const Ref<GameObject> finger = popup_parts::Child(overlay, "Finger");
  // The centred anchor is what ShowPointerAtRect counts on when it subtracts half the overlay's
  // size.
  popup_parts::PlaceCentred(finger, {0.0f, 0.0f}, kFingerSize);
  const Ref<GameObject> icon = popup_parts::Child(finger, "Icon");
  const Ref<platform::engine::Image> iconImage = icon->AddComponent<platform::engine::Image>();
  iconImage->SetColor(kFingerColour);
  // The finger shows where to press: the press goes through it.
  iconImage->raycastTarget = false;
  tutorial->fingerPointer = finger;
  tutorial->fingerAnimator = finger->AddComponent<platform::engine::Animator>();
  // Stays hidden until ShowPointerAt or ShowPointerAtRect activates it.
  finger->SetActive(false);

  const Ref<GameObject> guide = popup_parts::Child(canvas, "Guide");
  // The text is fetched once, here. If the localization is not loaded at this moment the label is
  // built empty, and this function does not fill it later.
  popup_parts::CentredText(guide, "Label", kGuidePosition, kGuideSize, 30)
      ->SetText(Localization::IsLoaded() ? Localization::Get("hint.title.tutorial") : "");
  // StartScriptedLevel shows it; round 1 also reads its position as a place for the finger.
  guide->SetActive(false);
  tutorial->tutorialObject = guide;

  for (const auto& [name, at, field] :
       {std::tuple{"HintStart", kAnchorStart, &TutorialController::hintAnchorStart},
        std::tuple{"HintEnd", kAnchorEnd, &TutorialController::hintAnchorEnd}}) {
    const Ref<GameObject> anchor = GameObject::Create(name);
    anchor->transform()->SetParent(level->transform(), false);
    // Sets the world position after parenting, so the level object's own place does not shift the
    // anchor. The member pointer in the tuple says which controller field receives the transform.
    anchor->transform()->SetPosition(at);
    (*tutorial).*field = anchor->transform();
  }
  tutorial->levelScript = level->GetComponent<LevelScript>();
}

}  // namespace frontend
