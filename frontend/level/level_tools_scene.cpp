#include "frontend/level/level_tools_scene.h"

#include <string>

#include "frontend/core/localization.h"
#include "frontend/level/area_marker_button.h"
#include "frontend/level/cost_popup_listener.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_scene_links.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/link_upgrade_tooltip.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/pointer_preview_lens.h"
#include "frontend/level/tier_button.h"
#include "frontend/level/tooltip_placer.h"
#include "frontend/level/world_pointer.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/large_text_override.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::SpriteRenderer;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// Under the pause menu's HUD, over the level.
constexpr int32_t kToolsSortingOrder = 40;
constexpr Vector2 kBarPosition{0.0f, -470.0f};
constexpr Vector2 kButtonSize{180.0f, 110.0f};
constexpr float kButtonStep = 195.0f;
constexpr int32_t kNameFontSize = 26;
constexpr float kPriceFontSize = 24.0f;  // kLargePriceFontSize with large text
// Drawn over the level's views.
constexpr int32_t kCursorSortingOrder = 100;
constexpr Color kRingColour{1.0f, 1.0f, 1.0f, 0.25f};
// The cost tooltip: canvas units at 32 to the world unit, as the level's reference picture.
constexpr float kTooltipScale = 1.0f / 32.0f;
constexpr float kTooltipHeight = 90.0f;
constexpr float kTooltipFontSize = 40.0f;
// Dark on the button, which takes the level's palette colour (white by default).
constexpr Color kTooltipTextColour{0.1f, 0.1f, 0.1f, 1.0f};
// The world pointer's price label (canvas units, the tooltip's scale).
constexpr float kPointerPriceWidth = 320.0f;
// Where the tier tooltip stands: above the middle of the surface.
constexpr Vector3 kTierTooltipAt{0.0f, 8.0f, 0.0f};
// The pointer lens: its picture in reference pixels, its texture's pixels, the preview camera's
// half height in world units (about twice as close as the level at its usual zoom), and how far
// above the pointer it stands, in reference pixels, so that the cursor does not cover what it
// shows.
constexpr Vector2 kLensSize{320.0f, 160.0f};
constexpr int32_t kLensTextureWidth = 320;
constexpr int32_t kLensTextureHeight = 160;
constexpr float kLensViewHalfHeight = 2.5f;
constexpr float kLensRaise = 140.0f;
constexpr float kLensFrameWidth = 5.0f;
constexpr Color kLensFrameColour{0.93f, 0.9f, 0.8f, 1.0f};

std::string ToolsLabelText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string();
}

Ref<SpriteRenderer> Disc(const Ref<GameObject>& parent, const char* name, float scale,
                         Color colour) {
  const Ref<GameObject> go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
  const Ref<SpriteRenderer> renderer = go->AddComponent<SpriteRenderer>();
  renderer->SetSprite(LevelSprites::Disc());
  renderer->SetSortingOrder(kCursorSortingOrder);
  renderer->color = colour;
  return renderer;
}

Ref<platform::engine::TMP_Text> PriceText(const Ref<GameObject>& parent, Vector2 position) {
  const Ref<GameObject> go = popup_parts::Child(parent, "Price");
  popup_parts::PlaceCentred(go, position, {kButtonSize.x, 40.0f});
  const Ref<platform::engine::TMP_Text> text =
      go->AddComponent<platform::engine::TextMeshProUGUI>();
  text->SetFontSize(kPriceFontSize);
  text->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  text->raycastTarget = false;
  // The level's small texts grow with the large-text option.
  go->AddComponent<LargeTextOverride>()->largeFontSize = level_tools_scene::kLargePriceFontSize;
  return text;
}

// The tool T as the bar's index-th button, with its name over it and its price label under it.
template <class T>
Ref<T> MakeTool(const Ref<GameObject>& bar, const Ref<LevelControlRefs>& refs, const char* name,
                int index, const char* nameKey) {
  const Ref<GameObject> go = popup_parts::Child(bar, name);
  popup_parts::PlaceCentred(go, {(static_cast<float>(index) - 3.0f) * kButtonStep, 0.0f},
                            kButtonSize);
  const Ref<Image> face = go->AddComponent<Image>();
  face->SetColor(popup_parts::kButtonColour);
  const Ref<T> tool = go->AddComponent<T>();
  tool->targetGraphic = face;
  tool->Refs = refs;
  popup_parts::CentredText(go, "Name", {0.0f, 18.0f}, kButtonSize, kNameFontSize)
      ->SetText(ToolsLabelText(nameKey));
  tool->PriceLabel = PriceText(go, {0.0f, -30.0f});
  // Over the bar, clear of the marker's price label.
  AddHotkeyTooltip(tool, {0.0f, 150.0f}, std::string(nameKey) + level_tools_scene::kTooltipSuffix);
  return tool;
}

// The level's cost tooltip: a world-space panel (a button with its label, the two side arrows
// and the indicator) scaled from its canvas units into world units; and the pipe's upgrade
// tooltip over it, which a tap on a pipe opens.
Ref<TooltipPlacer> BuildCostTooltip(const Ref<GameObject>& level,
                                    const Ref<platform::engine::Camera>& camera,
                                    const Ref<LevelScript>& script) {
  using namespace platform::engine;
  const Ref<GameObject> root = popup_parts::Child(level, "CostTooltip");
  const Ref<Canvas> canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldCamera = camera;
  root->AddComponent<GraphicRaycaster>();
  const Ref<GameObject> face = popup_parts::Child(root, "Button");
  popup_parts::PlaceCentred(face, {0.0f, 0.0f}, {TooltipPlacer::kButtonPadding, kTooltipHeight});
  const Ref<Image> image = face->AddComponent<Image>();
  const Ref<Button> button = face->AddComponent<Button>();
  button->targetGraphic = image;
  const Ref<GameObject> labelObject = popup_parts::Child(face, "Label");
  const Ref<TMP_Text> label = labelObject->AddComponent<TextMeshProUGUI>();
  label->SetFontSize(kTooltipFontSize);
  label->SetAlignment(TextAlignmentOptions::Center);
  label->SetColor(kTooltipTextColour);
  label->raycastTarget = false;
  const auto arrow = [&](const char* name, float x) {
    const Ref<GameObject> go = popup_parts::Child(root, name);
    popup_parts::PlaceCentred(go, {x, 0.0f}, {kTooltipHeight / 2.0f, kTooltipHeight / 2.0f});
    go->AddComponent<Image>()->raycastTarget = false;
    return go;
  };
  const Ref<TooltipPlacer> tooltip = root->AddComponent<TooltipPlacer>();
  tooltip->button = button;
  tooltip->labelText = label;
  tooltip->arrowSide1 = arrow("ArrowLeft", -TooltipPlacer::kButtonPadding / 2.0f);
  tooltip->arrowSide2 = arrow("ArrowRight", TooltipPlacer::kButtonPadding / 2.0f);
  tooltip->indicatorObject = arrow("Indicator", 0.0f);
  tooltip->indicatorObject->transform().As<RectTransform>()->SetAnchoredPosition(
      {0.0f, -kTooltipHeight});
  tooltip->normalScale = kTooltipScale;
  tooltip->zoomedScale = kTooltipScale * 0.5f;
  tooltip->levelScript = script;
  root->SetActive(false);

  const Ref<GameObject> pipeObject = GameObject::Create("PipeTooltip");
  pipeObject->transform()->SetParent(level->transform(), false);
  const Ref<LinkUpgradeTooltip> pipeTooltip = pipeObject->AddComponent<LinkUpgradeTooltip>();
  pipeTooltip->tooltip = tooltip;
  pipeTooltip->upgradeButton = button;
  pipeTooltip->levelScript = script;
  pipeTooltip->levelCamera = camera;
  return tooltip;
}

// The lens that follows the pointer below the surface with the scanner (and the marker while its
// preference is on) and while a link is dragged: a world canvas with the picture of its own
// preview camera, which renders the level under the pointer into the lens's texture.
void BuildPointerLens(const Ref<GameObject>& level, const Ref<platform::engine::Camera>& camera,
                      const Ref<WorldPointer>& pointer) {
  using namespace platform::engine;
  const Ref<GameObject> previewObject = GameObject::Create("LensCamera");
  previewObject->transform()->SetParent(level->transform(), false);
  previewObject->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, kLevelCameraZ));
  const Ref<Camera> preview = previewObject->AddComponent<Camera>();
  preview->SetOrthographicSize(kLensViewHalfHeight);
  preview->backgroundColor = kLevelBackground;
  const Ref<RenderTexture> texture = RenderTexture::Create(kLensTextureWidth, kLensTextureHeight);
  preview->SetTargetTexture(texture);
  previewObject->SetActive(false);

  const Ref<GameObject> lensObject = GameObject::Create(level_tools_scene::kLensName);
  lensObject->transform()->SetParent(level->transform(), false);
  const Ref<Canvas> canvas = lensObject->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->worldCamera = camera;
  canvas->overrideSorting = true;
  canvas->SetSortingOrder(PointerPreviewLens::kSortingOrder);
  lensObject->transform().As<RectTransform>()->SetSizeDelta(kLensSize);
  // A light frame around the picture, so that the lens reads as one over the ground.
  const Ref<Image> frame = lensObject->AddComponent<Image>();
  frame->SetColor(kLensFrameColour);
  frame->raycastTarget = false;
  const Ref<GameObject> pictureObject = popup_parts::Child(lensObject, "Picture");
  popup_parts::PlaceCentred(
      pictureObject, {0.0f, 0.0f},
      {kLensSize.x - 2.0f * kLensFrameWidth, kLensSize.y - 2.0f * kLensFrameWidth});
  const Ref<RawImage> picture = pictureObject->AddComponent<RawImage>();
  picture->SetTexture(texture);
  picture->raycastTarget = false;
  const Ref<PointerPreviewLens> lens = lensObject->AddComponent<PointerPreviewLens>();
  lens->levelScript = level->GetComponent<LevelScript>();
  lens->levelCamera = camera;
  lens->pointer = pointer;
  lens->previewObject = previewObject;
  lens->previewTexture = texture;
  lens->screenOffset = Vector3(0.0f, kLensRaise, 0.0f);
  // Parked until the first frame that needs it.
  lensObject->transform()->SetPosition(Vector3(
      PointerPreviewLens::kParkedAt, PointerPreviewLens::kParkedAt, PointerPreviewLens::kParkedAt));
}

}  // namespace

void BuildLevelTools(const Ref<GameObject>& level, const Ref<platform::engine::Camera>& camera) {
  namespace names = level_tools_scene;
  const Ref<LevelScript> script = level->GetComponent<LevelScript>();

  // The pointer and the marker live in the level's world.
  const Ref<GameObject> pointerObject = GameObject::Create("Pointer");
  pointerObject->transform()->SetParent(level->transform(), false);
  const Ref<WorldPointer> pointer = pointerObject->AddComponent<WorldPointer>();
  pointer->levelScript = script;
  pointer->LevelCamera = camera;
  pointer->Cursor = Disc(pointerObject, "Cursor", 0.6f, Color::white());
  // The price over the cursor, on a world canvas at the tooltip's scale (a text outside a
  // canvas is not drawn).
  const Ref<GameObject> priceCanvas = GameObject::Create("PriceCanvas");
  priceCanvas->transform()->SetParent(pointerObject->transform(), false);
  priceCanvas->transform()->SetLocalPosition(Vector3(0.0f, 1.2f, 0.0f));
  priceCanvas->transform()->SetLocalScale(Vector3(kTooltipScale, kTooltipScale, 1.0f));
  const Ref<platform::engine::Canvas> priceWorld =
      priceCanvas->AddComponent<platform::engine::Canvas>();
  priceWorld->renderMode = platform::engine::RenderMode::WorldSpace;
  priceWorld->worldCamera = camera;
  const Ref<GameObject> priceObject = popup_parts::Child(priceCanvas, "Price");
  popup_parts::PlaceCentred(priceObject, {0.0f, 0.0f}, {kPointerPriceWidth, kTooltipHeight});
  pointer->PriceLabel = priceObject->AddComponent<platform::engine::TextMeshProUGUI>();
  pointer->PriceLabel->SetFontSize(kTooltipFontSize);
  pointer->PriceLabel->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  pointer->PriceLabel->raycastTarget = false;
  pointerObject->SetActive(false);
  BuildPointerLens(level, camera, pointer);
  const Ref<GameObject> marker = Disc(level, "AreaMarker", 0.6f, Color::white())->gameObject();
  marker->SetActive(false);
  const Ref<GameObject> ring = Disc(level, "AreaMarkerRing", 1.0f, kRingColour)->gameObject();
  ring->SetActive(false);

  const Ref<GameObject> hud = popup_parts::OverlayCanvas(names::kCanvasName, kToolsSortingOrder);
  hud->transform()->SetParent(level->transform(), false);
  const Ref<GameObject> bar = popup_parts::Child(hud, "ToolBar");
  popup_parts::PlaceCentred(bar, kBarPosition, {7.0f * kButtonStep + 20.0f, kButtonSize.y + 20.0f});
  popup_parts::Panel(bar);
  bar->AddComponent<HudMarker>();
  const Ref<LevelControlRefs> refs = bar->AddComponent<LevelControlRefs>();
  refs->levelScript = script;
  refs->pointer = pointer;
  refs->areaMarker = marker;
  refs->areaMarkerRing = ring;

  MakeTool<PlaceWalkerButton>(bar, refs, "Walker", 0, names::kWalkerKey);
  MakeTool<PlaceMovingObjectButton>(bar, refs, "Scanner", 1, names::kScannerKey);
  MakeTool<PlaceStorageAttachmentButton>(bar, refs, "Attachment", 2, names::kAttachmentKey);
  MakeTool<PlaceDepotButton>(bar, refs, "Depot", 3, names::kDepotKey);
  MakeTool<PlaceTimedObjectButton>(bar, refs, "Wagon", 4, names::kWagonKey);
  const Ref<AreaMarkerButton> markerTool =
      MakeTool<AreaMarkerButton>(bar, refs, "Marker", 5, names::kMarkerKey);
  // The charge's price over the marker's button, its savings meter under the bar's edge.
  refs->areaMarkerPriceLabel = PriceText(markerTool->gameObject(), {0.0f, 80.0f});
  refs->areaMarkerPriceLabel->SetEnabled(false);
  const Ref<GameObject> savings = popup_parts::Child(markerTool->gameObject(), "Savings");
  popup_parts::PlaceCentred(savings, {0.0f, -50.0f}, {kButtonSize.x, 10.0f});
  refs->areaMarkerSavings = savings->AddComponent<Image>();
  refs->areaMarkerSavings->raycastTarget = false;
  savings->SetActive(false);
  const Ref<TierButton> tier = MakeTool<TierButton>(bar, refs, "Tier", 6, names::kTierKey);
  tier->costTooltip = BuildCostTooltip(level, camera, script);
  const Ref<GameObject> tierAnchor = GameObject::Create("TierTooltipAnchor");
  tierAnchor->transform()->SetParent(level->transform(), false);
  tierAnchor->transform()->SetLocalPosition(kTierTooltipAt);
  tier->tooltipAnchor = tierAnchor->transform();

  // The level's floating money texts (costs, incomes), taken from the level's pool.
  if (script) {
    if (!script->LevelPool) {
      script->LevelPool = level->GetComponent<ObjectPool>();
      if (!script->LevelPool) script->LevelPool = level->AddComponent<ObjectPool>();
    }
    if (!level->GetComponent<FloatingTextSpawner>()) {
      const Ref<FloatingTextSpawner> texts = level->AddComponent<FloatingTextSpawner>();
      texts->levelScript = script;
      texts->textPrefab = platform::engine::Resources::Load<platform::engine::Prefab>(
          level_view_prefabs::kFloatingText);
    }
    // Every placement floats its price where it was placed.
    if (!level->GetComponent<CostPopupListener>()) {
      level->AddComponent<CostPopupListener>()->textSpawner =
          level->GetComponent<FloatingTextSpawner>();
    }
  }

  // A recorded level replays without the tools.
  const Ref<LevelSceneLinks> links = level->AddComponent<LevelSceneLinks>();
  links->normalOnlyObjects = {hud, pointerObject};
}

}  // namespace frontend
