// The world views' prefabs: the pipe with its layers and sound, its dashed route, the drill
// head, the oil segment and the dot of the second content; the deposit with its bands and fill.
// The pipe's layers, the dashes and the segments are a bar one unit long drawn from its left
// end, stretched along x to their length. The colours of the pieces are chosen here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/level/area_mesh_view.h"
#include "frontend/level/connection_mesh_view.h"
#include "frontend/level/dashed_line.h"
#include "frontend/level/drifting_sprite.h"
#include "frontend/level/hud_clearance.h"
#include "frontend/level/hud_drag_relay.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/pipe_view.h"
#include "frontend/level/range_ring.h"
#include "frontend/level/store_link_view.h"
#include "frontend/level/store_view.h"
#include "frontend/level/timed_object_view.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::SpriteRenderer;

namespace {

constexpr int32_t kBarPixels = 16;
// The world layer of the level's views.
constexpr int32_t kWorldViewLayer = 8;
constexpr int32_t kWorldClipFrequency = 44100;

struct BarCache {
  Ref<platform::engine::Sprite> bar;
};

Ref<platform::engine::Sprite> Bar() {
  using namespace platform::engine;
  BarCache& cache = EngineLocal<BarCache>::Get();
  if (!cache.bar) {
    Ref<Texture2D> texture = Texture2D::Create(kBarPixels, kBarPixels);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kBarPixels * kBarPixels),
                                              Color32(255, 255, 255, 255)));
    texture->Apply();
    cache.bar = Sprite::Create(texture, Rect(0, 0, kBarPixels, kBarPixels), {0.0f, 0.5f},
                               static_cast<float>(kBarPixels));
  }
  return cache.bar;
}

// A square of one colour, one unit wide.
Ref<platform::engine::Sprite> Solid(Color colour) {
  using namespace platform::engine;
  Ref<Texture2D> texture = Texture2D::Create(kBarPixels, kBarPixels);
  texture->SetPixels32(std::vector<Color32>(
      static_cast<std::size_t>(kBarPixels * kBarPixels),
      Color32(static_cast<uint8_t>(colour.r * 255.0f), static_cast<uint8_t>(colour.g * 255.0f),
              static_cast<uint8_t>(colour.b * 255.0f), 255)));
  texture->Apply();
  return Sprite::Create(texture, Rect(0, 0, kBarPixels, kBarPixels), {0.5f, 0.5f},
                        static_cast<float>(kBarPixels));
}

Ref<GameObject> Root(const char* name) {
  Ref<GameObject> root = GameObject::Create(name);
  root->SetLayer(kWorldViewLayer);
  return root;
}

Ref<SpriteRenderer> Layer(const Ref<GameObject>& parent, const char* name, bool active) {
  Ref<GameObject> child = GameObject::Create(name);
  child->SetLayer(kWorldViewLayer);
  child->transform()->SetParent(parent->transform(), false);
  Ref<SpriteRenderer> r = child->AddComponent<SpriteRenderer>();
  r->SetSprite(Bar());
  child->SetActive(active);
  return r;
}

Ref<SpriteRenderer> Piece(const Ref<GameObject>& root, Ref<platform::engine::Sprite> sprite,
                          Color colour) {
  Ref<SpriteRenderer> r = root->AddComponent<SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  r->color = colour;
  return r;
}

Ref<platform::engine::Prefab> Load(const char* path) {
  if (!platform::engine::PrefabRegistry::Contains(path)) return nullptr;
  return platform::engine::Resources::Load<platform::engine::Prefab>(path);
}

// The views' own clips (their sources play them, not the level's), by their path.
Ref<platform::engine::AudioClip> WorldClip(const char* name) {
  return platform::engine::AudioClip::Create(std::string("Sounds/Views/") + name, 0, 1,
                                             kWorldClipFrequency);
}

}  // namespace

Ref<GameObject> BuildPipeViewPrefab() {
  Ref<GameObject> root = Root("PipeView");
  Ref<PipeView> view = root->AddComponent<PipeView>();
  view->body3 = Layer(root, "Body3", true);
  // The collider covers the bar, which is drawn from its left end.
  view->body3->gameObject()->AddComponent<platform::engine::BoxCollider2D>()->offset = {0.5f, 0.0f};
  view->body1 = Layer(root, "Body1", true);
  view->body2 = Layer(root, "Body2", true);
  view->endBody3 = Layer(root, "EndBody3", false);
  view->endBody1 = Layer(root, "EndBody1", false);
  view->endBody2 = Layer(root, "EndBody2", false);
  view->digSound = root->AddComponent<platform::engine::AudioSource>();
  view->digClip = WorldClip("pipe_dig");
  view->rockDigClip = WorldClip("pipe_dig_rock");
  view->upgradeClip = WorldClip("pipe_upgrade");
  view->constructionClip = WorldClip("pipe_construction");
  view->dashedLinePrefab = Load(level_view_prefabs::kPipeRoute);
  view->drillHeadPrefab = Load(level_view_prefabs::kDrillHead);
  view->oilSegmentPrefab = Load(level_view_prefabs::kOilSegment);
  view->dotPrefab = Load(level_view_prefabs::kFlowDot);
  return root;
}

Ref<GameObject> BuildPipeRoutePrefab() {
  Ref<GameObject> root = Root("PipeRoute");
  Ref<DashedLine> line = root->AddComponent<DashedLine>();
  line->dashPrefab = Load(level_view_prefabs::kRouteDash);
  return root;
}

Ref<GameObject> BuildRouteDashPrefab() {
  Ref<GameObject> root = Root("RouteDash");
  Piece(root, Bar(), Color::white())->SetSortingOrder(20);
  return root;
}

Ref<GameObject> BuildDrillHeadPrefab() {
  Ref<GameObject> root = Root("DrillHead");
  Piece(root, LevelSprites::Disc(), Color(0.55f, 0.5f, 0.45f, 1.0f));
  root->AddComponent<platform::engine::Animator>();
  root->AddComponent<platform::engine::ParticleSystem>()->main.playOnAwake = false;
  return root;
}

Ref<GameObject> BuildOilSegmentPrefab() {
  Ref<GameObject> root = Root("OilSegment");
  Piece(root, Bar(), Color::white());
  return root;
}

Ref<GameObject> BuildFlowDotPrefab() {
  Ref<GameObject> root = Root("FlowDot");
  Piece(root, LevelSprites::Disc(), Color(0.85f, 0.9f, 1.0f, 1.0f));
  return root;
}

namespace {

// A mesh renderer on the object, with its own material of the colour, drawn at the order.
Ref<platform::engine::MeshRenderer> AddMesh(const Ref<GameObject>& object, Color colour,
                                            int32_t order,
                                            Ref<platform::engine::MeshFilter>& filter) {
  using namespace platform::engine;
  filter = object->AddComponent<MeshFilter>();
  Ref<MeshRenderer> r = object->AddComponent<MeshRenderer>();
  Ref<Material> material = Material::Create(Shader::Find("Sprites/Default"));
  material->SetColor(colour);
  r->SetSharedMaterial(material);
  r->SetSortingOrder(order);
  return r;
}

// The same on a new child of the root.
Ref<platform::engine::MeshRenderer> MeshPart(const Ref<GameObject>& root, const char* name,
                                             Color colour, int32_t order,
                                             Ref<platform::engine::MeshFilter>& filter) {
  Ref<GameObject> child = GameObject::Create(name);
  child->SetLayer(kWorldViewLayer);
  child->transform()->SetParent(root->transform(), false);
  return AddMesh(child, colour, order, filter);
}

Ref<platform::engine::Material> Plain(Color colour) {
  using namespace platform::engine;
  Ref<Material> material = Material::Create(Shader::Find("Sprites/Default"));
  material->SetColor(colour);
  return material;
}

}  // namespace

Ref<GameObject> BuildStoreViewPrefab() {
  Ref<GameObject> root = Root("StoreView");
  // In front of the terrain (-20, -21), behind the pipes and the nodes.
  root->transform()->SetLocalPosition(platform::engine::Vector3(0, 0, 1));
  Ref<StoreView> view = root->AddComponent<StoreView>();
  view->bandRendererA =
      MeshPart(root, "OuterBand", Color(0.36f, 0.27f, 0.2f, 1), -18, view->outerBandFilter);
  view->bandRendererB =
      MeshPart(root, "InnerBand", Color(0.24f, 0.2f, 0.17f, 1), -17, view->innerBandFilter);
  view->bandRendererC =
      MeshPart(root, "DeepBand", Color(0.17f, 0.14f, 0.12f, 1), -16, view->deepBandFilter);
  MeshPart(root, "Fill", Color(0.12f, 0.1f, 0.09f, 1), -15, view->fillFilter);
  view->fillRendererA =
      MeshPart(root, "FillFirst", Color(0.08f, 0.07f, 0.06f, 1), -14, view->fillFilterMapped);
  view->fillRendererB =
      MeshPart(root, "FillSecond", Color(0.25f, 0.4f, 0.95f, 0.8f), -13, view->emitterFilter);
  Ref<platform::engine::ParticleSystem> particles =
      view->emitterFilter->gameObject()->AddComponent<platform::engine::ParticleSystem>();
  particles->main.playOnAwake = false;
  // An empty deposit's bands turn grey.
  view->emptyMaterialA = Plain(Color(0.4f, 0.38f, 0.36f, 1));
  view->emptyMaterialB = Plain(Color(0.3f, 0.29f, 0.28f, 1));
  view->emptyMaterialC = Plain(Color(0.22f, 0.21f, 0.2f, 1));
  return root;
}

// The fan from a node to its deposit's outline: translucent, over the deposit's fill and under
// the pipes and the nodes.
Ref<GameObject> BuildStoreLinkPrefab() {
  Ref<GameObject> root = Root("StoreLink");
  Ref<platform::engine::MeshFilter> filter;
  AddMesh(root, Color(0.55f, 0.75f, 0.95f, 0.35f), -12, filter);
  root->AddComponent<StoreLinkView>();
  return root;
}

Ref<GameObject> BuildEnclosedAreaPrefab() {
  Ref<GameObject> root = Root("EnclosedArea");
  Ref<platform::engine::MeshFilter> filter;
  AddMesh(root, Color(1, 1, 1, 1), -12, filter);
  root->AddComponent<ConnectionMeshView>();
  return root;
}

namespace {

Ref<GameObject> UiChild(const Ref<GameObject>& parent, const char* name,
                        platform::engine::Vector3 at) {
  Ref<GameObject> child = GameObject::Create(name);
  child->SetLayer(kWorldViewLayer);
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(at);
  return child;
}

// Canvas units to the world unit on the market panel's world-space canvas, and its text size.
constexpr float kWorldCanvasUnits = 32.0f;
constexpr float kMarketFontSize = 20.0f;
// The price and the wagon count are read while playing, from the whole level's view: larger than
// the number labels, which stack at 0.6 units.
constexpr float kMarketReadoutFontSize = 30.0f;
// The market canvas's sorting: over the building (5) and the wagons (30 to 33), under the rings
// (40).
constexpr int32_t kMarketCanvasOrder = 35;

// A graphic on the market panel's canvas, given its size in world units.
void SizeInCanvas(const Ref<platform::engine::Graphic>& graphic, float width, float height) {
  if (auto rect = graphic->gameObject()->transform().As<platform::engine::RectTransform>()) {
    rect->SetSizeDelta({width * kWorldCanvasUnits, height * kWorldCanvasUnits});
  }
}

Ref<platform::engine::TMP_Text> WorldText(const Ref<GameObject>& parent, const char* name,
                                          platform::engine::Vector3 at) {
  Ref<platform::engine::TMP_Text> text =
      UiChild(parent, name, at)->AddComponent<platform::engine::TextMeshProUGUI>();
  return text;
}

// + or -: a held press repeats its action.
Ref<platform::engine::Button> HoldButton(const Ref<GameObject>& parent, const char* name,
                                         platform::engine::Vector3 at, MarketPanel& panel,
                                         bool plus) {
  using namespace platform::engine;
  Ref<GameObject> object = UiChild(parent, name, at);
  Ref<Image> image = object->AddComponent<Image>();
  SizeInCanvas(image, 1.0f, 1.0f);
  Ref<Button> button = object->AddComponent<Button>();
  button->targetGraphic = image;
  Ref<EventTrigger> trigger = object->AddComponent<EventTrigger>();
  MarketPanel* owner = &panel;
  trigger->AddEntry(EventTriggerType::PointerDown, [owner, plus](BaseEventData&) {
    plus ? owner->SetPlusHeld(true) : owner->SetMinusHeld(true);
  });
  trigger->AddEntry(EventTriggerType::PointerUp, [owner, plus](BaseEventData&) {
    plus ? owner->SetPlusHeld(false) : owner->SetMinusHeld(false);
  });
  return button;
}

// The market: its building, a world canvas above it with the price, the count and its icon,
// and the controls (+ above, - below, the five number labels between them).
Ref<GameObject> BuildMarketPrefab(const char* name, float side) {
  using namespace platform::engine;
  Ref<GameObject> root = Root(name);
  Ref<SpriteRenderer> building = Piece(root, LevelSprites::Square(), Color(0.6f, 0.45f, 0.3f, 1));
  building->SetSortingOrder(5);
  root->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1));
  root->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
  Ref<MarketPanel> panel = root->AddComponent<MarketPanel>();
  panel->buildingRenderer = building;
  panel->changeSound = root->AddComponent<AudioSource>();
  panel->changeSound->clip = WorldClip("market_change");
  Ref<GameObject> selling = UiChild(root, "SellingSound", Vector3::zero());
  panel->sellingSound = selling->AddComponent<AudioSource>();
  panel->sellingSound->clip = WorldClip("market_selling");
  panel->saleParticles = root->AddComponent<ParticleSystem>();
  panel->saleParticles->main.playOnAwake = false;
  panel->saleParticles->main.loop = false;

  // The panel's canvas is in world space at kWorldCanvasUnits to the world unit, so its texts and
  // images have UI sizes; at a scale of 1 a graphic's default 100 x 100 covers the whole level.
  Ref<GameObject> canvas = UiChild(root, "Canvas", Vector3(0, 2.0f, 0));
  canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // Over the building and the wagons at it: kept clear of the HUD, the readouts may stand on them.
  canvas->GetComponent<Canvas>()->SetSortingOrder(kMarketCanvasOrder);
  canvas->transform()->SetLocalScale(
      Vector3(1.0f / kWorldCanvasUnits, 1.0f / kWorldCanvasUnits, 1.0f));
  const auto at = [](float x, float y) {
    return Vector3(x * kWorldCanvasUnits, y * kWorldCanvasUnits, 0);
  };
  const auto label = [&](const char* name, Vector3 position) {
    Ref<TMP_Text> text = WorldText(canvas, name, position);
    text->SetFontSize(kMarketFontSize);
    text->SetAlignment(TextAlignmentOptions::Center);
    SizeInCanvas(text, 4.0f, 0.8f);
    return text;
  };
  panel->priceLabel = label("Price", at(0, 1.2f));
  panel->countLabel = label("Count", at(side * 0.6f, 0));
  // The price and the count stay clear of the HUD's panels, which the view may put over them.
  const Ref<HudClearance> clearance = canvas->AddComponent<HudClearance>();
  for (const Ref<TMP_Text>& readout : {panel->priceLabel, panel->countLabel}) {
    readout->SetFontSize(kMarketReadoutFontSize);
    SizeInCanvas(readout, 4.0f, 1.0f);
    clearance->readouts.push_back(readout->transform().As<RectTransform>());
  }
  panel->panelIcon = UiChild(canvas, "Icon", at(-side * 0.6f, 0))->AddComponent<Image>();
  SizeInCanvas(panel->panelIcon, 0.8f, 0.8f);
  panel->panelBackground = UiChild(canvas, "Background", Vector3::zero())->AddComponent<Image>();
  SizeInCanvas(panel->panelBackground, side, 5.0f);
  panel->panelBackground->SetColor(Color(0.0f, 0.0f, 0.0f, 0.35f));
  panel->openObject = UiChild(canvas, "Open", Vector3::zero());
  panel->plusButton = HoldButton(canvas, "Plus", at(0, 2.0f), *panel, true);
  panel->minusButton = HoldButton(canvas, "Minus", at(0, -2.0f), *panel, false);
  for (int i = 0; i < 5; ++i) {
    Ref<TMP_Text> text = label("Label", at(0, 1.2f - 0.6f * static_cast<float>(i)));
    text->gameObject()->SetActive(false);
    panel->labels.push_back(text);
  }
  return root;
}

}  // namespace

// The wagon: body, sign, tank bar and wheels; tinted squares and discs, the sign's colour
// telling the market served (the first, the second, none), darker once upgraded.
Ref<GameObject> BuildTimedObjectViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = Root("TimedObjectView");
  Ref<TimedObjectView> view = root->AddComponent<TimedObjectView>();
  view->animator = root->AddComponent<Animator>();
  view->animator->runtimeAnimatorController = RuntimeAnimatorController::Create(
      "Wagon", {AnimationClip::Create(TimedObjectView::kDriveClip),
                AnimationClip::Create(TimedObjectView::kIdleClip)});
  view->altClipA = AnimationClip::Create(std::string(TimedObjectView::kDriveClip) + "Snow");
  view->altClipB = AnimationClip::Create(std::string(TimedObjectView::kIdleClip) + "Snow");
  const auto part = [&root](const char* name, Ref<Sprite> sprite, Color colour, Vector3 at,
                            Vector3 scale, int32_t order) {
    Ref<GameObject> child = UiChild(root, name, at);
    child->transform()->SetLocalScale(scale);
    Ref<SpriteRenderer> r = Piece(child, std::move(sprite), colour);
    r->SetSortingOrder(order);
    return r;
  };
  view->bodyRenderer = part("Body", LevelSprites::Square(), Color::white(), Vector3(0, 1.0f, 0),
                            Vector3(1.2f, 0.6f, 1), 30);
  view->signRenderer = part("Sign", LevelSprites::Disc(), Color::white(), Vector3(0, 1.9f, 0),
                            Vector3(0.3f, 0.3f, 1), 31);
  Ref<SpriteRenderer> fill = part("Fill", Bar(), Color(0.1f, 0.08f, 0.06f, 1),
                                  Vector3(-0.9f, 1.0f, 0), Vector3(1, 0, 1), 32);
  view->fillBar = fill->transform();
  view->fillWidthBasic = view->fillWidthUpgraded = 1.8f;
  view->fillXBasic = view->fillXUpgraded = -0.9f;
  view->fillScale = 0.9f;
  view->basicWheel = part("Wheel", LevelSprites::Disc(), Color(0.2f, 0.2f, 0.2f, 1),
                          Vector3(0, 0.3f, 0), Vector3(0.35f, 0.35f, 1), 33)
                         ->gameObject();
  view->upgradedWheelA = part("WheelA", LevelSprites::Disc(), Color(0.15f, 0.15f, 0.15f, 1),
                              Vector3(-0.6f, 0.3f, 0), Vector3(0.35f, 0.35f, 1), 33)
                             ->gameObject();
  view->upgradedWheelB = part("WheelB", LevelSprites::Disc(), Color(0.15f, 0.15f, 0.15f, 1),
                              Vector3(0.6f, 0.3f, 0), Vector3(0.35f, 0.35f, 1), 33)
                             ->gameObject();
  // One sprite per (look, mode): the body upgraded (steel) or basic (wood), the sign in the
  // served market's colour (the first orange, the second violet, none grey), as the nodes'
  // market inlets are coloured.
  const Color markets[3] = {Color(0.9f, 0.45f, 0.15f, 1), Color(0.6f, 0.3f, 0.85f, 1),
                            Color(0.55f, 0.55f, 0.55f, 1)};
  const Color bodies[2] = {Color(0.55f, 0.6f, 0.68f, 1), Color(0.62f, 0.45f, 0.3f, 1)};
  for (std::size_t look = 0; look < 2; ++look) {
    for (std::size_t mode = 0; mode < 3; ++mode) {
      view->sprites[look * 3 + mode] = Solid(Color::Lerp(bodies[look], markets[mode], 0.25f));
      view->sprites[6 + look * 3 + mode] = Solid(markets[mode]);
    }
  }
  for (const Ref<SpriteRenderer>& r : root->GetComponentsInChildren<SpriteRenderer>(true)) {
    view->renderers.push_back(r);
  }
  return root;
}

// A ring drawn by its vertex colours, over the level's views.
Ref<GameObject> BuildRangeRingPrefab() {
  Ref<GameObject> root = Root("RangeRing");
  Ref<platform::engine::MeshFilter> filter;
  AddMesh(root, Color(1, 1, 1, 1), 40, filter);
  root->AddComponent<RangeRing>();
  return root;
}

// The burst where a reveal timer goes off: one short puff of light green particles, played by
// the effects when it is taken from the pool.
Ref<GameObject> BuildRevealEffectPrefab() {
  Ref<GameObject> root = Root("RevealEffect");
  Ref<platform::engine::ParticleSystem> burst =
      root->AddComponent<platform::engine::ParticleSystem>();
  burst->main.playOnAwake = false;
  burst->main.loop = false;
  burst->main.duration = 1.0f;
  burst->main.startLifetime = 1.5f;
  burst->main.startSize = 0.6f;
  burst->main.startColor = Color(0.6f, 1.0f, 0.65f, 0.8f);
  burst->main.maxParticles = 60;
  burst->emission.rateOverTime = 40.0f;
  return root;
}

// The moving object: a disc that follows it and its cell-edge marker.
Ref<GameObject> BuildAreaViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = Root("AreaView");
  root->transform()->SetLocalScale(Vector3::one());
  Ref<AreaMeshView> view = root->AddComponent<AreaMeshView>();
  Ref<GameObject> extra = UiChild(root, "Body", Vector3::zero());
  extra->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1));
  Piece(extra, LevelSprites::Disc(), Color(0.95f, 0.85f, 0.3f, 1))->SetSortingOrder(18);
  view->extraObject = extra;
  Ref<GameObject> marker = UiChild(root, "Marker", Vector3::zero());
  Ref<MeshFilter> filter;
  AddMesh(marker, Color(0.95f, 0.85f, 0.3f, 0.8f), 17, filter);
  view->markerObject = marker;
  return root;
}

// A cloud: a soft white disc stretched along the sky, just in front of the terrain's margin.
Ref<GameObject> BuildCloudPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = Root("Cloud");
  Ref<DriftingSprite> cloud = root->AddComponent<DriftingSprite>();
  cloud->spriteRenderer = Piece(root, LevelSprites::Disc(), Color(1, 1, 1, 0.8f));
  cloud->spriteRenderer->SetSortingOrder(-19);
  root->transform()->SetLocalScale(Vector3(2.5f, 1.2f, 1));
  cloud->sprites = {LevelSprites::Disc()};
  cloud->SetEnabled(false);
  return root;
}

// The picker variant: the same market with a sideways list of the counts under its price in
// place of the + and - buttons, its number labels in a row under the list. The level builds the
// plain variant (LevelViews::CreateMarketView): the game is played with a mouse, which has the
// buttons (held, they repeat faster) and the wheel; the sideways list is a finger's control.
Ref<GameObject> BuildMarketPickerPrefab(const char* name, float side) {
  using namespace platform::engine;
  Ref<GameObject> root = BuildMarketPrefab(name, side);
  Ref<MarketPanel> panel = root->GetComponent<MarketPanel>();
  panel->hasPicker = true;
  const Ref<GameObject> canvas = panel->priceLabel->transform()->parent()->gameObject();
  const auto at = [](float x, float y) {
    return Vector3(x * kWorldCanvasUnits, y * kWorldCanvasUnits, 0);
  };
  Ref<GameObject> list = UiChild(canvas, "Picker", at(0, 0.4f));
  list->AddComponent<RectTransform>();
  if (auto rect = list->transform().As<RectTransform>()) {
    rect->SetSizeDelta({3.0f * kWorldCanvasUnits, 0.8f * kWorldCanvasUnits});
  }
  // The list takes the drags over its rectangle.
  Ref<Image> area = list->AddComponent<Image>();
  area->SetColor(Color(0, 0, 0, 0.2f));
  panel->picker = list->AddComponent<SnappingScrollList>();
  panel->picker->itemWidth = kWorldCanvasUnits;
  panel->picker->content = UiChild(list, "Content", Vector3::zero())->AddComponent<RectTransform>();
  if (PrefabRegistry::Contains(level_view_prefabs::kMarketPickerItem)) {
    panel->pickerItemPrefab = Resources::Load<Prefab>(level_view_prefabs::kMarketPickerItem);
  }
  for (int i = 0; i < static_cast<int>(panel->labels.size()); ++i) {
    panel->labels[static_cast<std::size_t>(i)]->transform()->SetLocalPosition(
        at(-1.2f + 0.6f * static_cast<float>(i), -0.6f));
  }
  return root;
}

Ref<GameObject> BuildMarketPickerItemPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = Root("MarketPickerItem");
  root->AddComponent<RectTransform>()->SetSizeDelta({kWorldCanvasUnits, 0.8f * kWorldCanvasUnits});
  Ref<TMP_Text> text = root->AddComponent<TextMeshProUGUI>();
  text->SetFontSize(kMarketFontSize);
  text->SetAlignment(TextAlignmentOptions::Center);
  // The item catches the press and its relay drags the list and opens the panel.
  text->raycastTarget = true;
  root->AddComponent<HudDragRelay>();
  return root;
}

Ref<GameObject> BuildMarketLeftPrefab() { return BuildMarketPrefab("MarketViewLeft", -1.0f); }
Ref<GameObject> BuildMarketPickerLeftPrefab() {
  return BuildMarketPickerPrefab("MarketPickerLeft", -1.0f);
}
Ref<GameObject> BuildMarketPickerRightPrefab() {
  return BuildMarketPickerPrefab("MarketPickerRight", 1.0f);
}
Ref<GameObject> BuildMarketRightPrefab() { return BuildMarketPrefab("MarketViewRight", 1.0f); }

}  // namespace frontend
