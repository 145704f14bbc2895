// The prefabs of the level's buildings and finds: the storage attachment's tank with its buttons
// and off-screen marker, the depot with its sprites by level, the join of two depots, the offer
// of a join, and the artifacts with their found effect. Shapes are the level's plain disc and
// square (and a bar drawn from its base), tinted; the colours and sizes are chosen here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/level/artifact_view.h"
#include "frontend/level/buried_item_marker.h"
#include "frontend/level/connectable_object_view.h"
#include "frontend/level/connectable_upgrade_button.h"
#include "frontend/level/found_effect.h"
#include "frontend/level/join_offer_view.h"
#include "frontend/level/join_view.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/object_unlock_button.h"
#include "frontend/level/object_upgrade_button.h"
#include "frontend/level/spring_wobble.h"
#include "frontend/level/upgradable_object_view.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::SpriteRenderer;
using platform::engine::Vector3;

namespace {

// Roots set this layer themselves and Child sets it on what hangs below them. It differs from
// BakedShape::kBakeLayer (9), so these views stay off the layer the bake camera sees.
constexpr int32_t kViewLayer = 8;
constexpr int32_t kClipFrequency = 44100;
// Turns texture pixels into world units: a block of 48 by 64 pixels is drawn 1.5 units wide and 2
// high before the object's own scale.
constexpr float kPixelsPerUnit = 32.0f;
// Canvas units to the world unit on the buildings' world canvases (as the market panel's).
constexpr float kCanvasUnits = 32.0f;

// A white rectangle of the pixel size, its pivot at the middle of its base.
Ref<Sprite> Block(int32_t width, int32_t height) {
  using namespace platform::engine;
  Ref<Texture2D> texture = Texture2D::Create(width, height);
  texture->SetPixels32(
      std::vector<Color32>(static_cast<std::size_t>(width * height), Color32(255, 255, 255, 255)));
  // SetPixels32 only changes the pixels on the CPU side; Apply is what brings them to the texture
  // that is drawn.
  texture->Apply();
  // With the pivot on the base, a larger y scale or a taller sprite grows upwards while the foot
  // stays where the object stands.
  return Sprite::Create(texture, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                        {0.5f, 0.0f}, kPixelsPerUnit);
}

// Sprites shared by the builders below, so that building a prefab again makes no new textures for
// them.
struct BuildingSprites {
  // A bar one unit high, drawn from its base.
  Ref<Sprite> bar;
  // The depot's main sprite by level: taller at each level.
  std::vector<Ref<Sprite>> depotLevels;
};

// Fills the engine's cache on the first call and returns a reference into it. The bar stands for
// the whole cache: it and the depot sprites are made in the same branch, so a set bar means that
// the levels are there too.
BuildingSprites& Sprites() {
  BuildingSprites& cache = platform::engine::EngineLocal<BuildingSprites>::Get();
  if (!cache.bar) {
    // 8 by 32 pixels is 0.25 by 1 unit, so the y scale of an object that shows the bar is the
    // bar's height in units.
    cache.bar = Block(8, static_cast<int32_t>(kPixelsPerUnit));
    // Six heights, 48 to 128 pixels in steps of 16, which is 1.5 to 4 units. The builders index
    // this list directly (0, 1 and 2), so it must not become shorter than three.
    for (int32_t level = 0; level < 6; ++level)
      cache.depotLevels.push_back(Block(48, 48 + 16 * level));
  }
  return cache;
}

// Makes an empty object under the parent. The position is in the parent's space, so under a scaled
// canvas it is in canvas units.
Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name, Vector3 at) {
  Ref<GameObject> child = GameObject::Create(name);
  child->SetLayer(kViewLayer);
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalPosition(at);
  return child;
}

// Adds a tinted sprite as a child and returns its renderer; callers that switch the shape on and
// off take gameObject() from it. The scale applies to this child alone, and a higher order is
// drawn in front.
Ref<SpriteRenderer> Shape(const Ref<GameObject>& parent, const char* name, Ref<Sprite> sprite,
                          Color colour, Vector3 at, Vector3 scale, int32_t order) {
  Ref<GameObject> child = Child(parent, name, at);
  child->transform()->SetLocalScale(scale);
  Ref<SpriteRenderer> r = child->AddComponent<SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  r->color = colour;
  r->SetSortingOrder(order);
  return r;
}

// Puts an audio source on a child of its own. The name serves twice, as the child's name and as
// the end of the clip's path: "depot_upgrade" becomes "Sounds/Views/depot_upgrade".
Ref<platform::engine::AudioSource> Sound(const Ref<GameObject>& parent, const char* name,
                                         bool loop) {
  Ref<platform::engine::AudioSource> source =
      Child(parent, name, Vector3::zero())->AddComponent<platform::engine::AudioSource>();
  source->clip = platform::engine::AudioClip::Create(std::string("Sounds/Views/") + name, 0, 1,
                                                     kClipFrequency);
  source->loop = loop;
  // Without this the source would start as soon as an instance of the prefab becomes active.
  source->playOnAwake = false;
  return source;
}

// The system neither starts by itself nor repeats, so an instance shows no particles until
// something asks it for them.
Ref<platform::engine::ParticleSystem> Particles(const Ref<GameObject>& parent, const char* name) {
  Ref<platform::engine::ParticleSystem> ps =
      Child(parent, name, Vector3::zero())->AddComponent<platform::engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  return ps;
}

// A world-space canvas over the building.
Ref<GameObject> WorldCanvas(const Ref<GameObject>& root, Vector3 at) {
  using namespace platform::engine;
  Ref<GameObject> canvas = Child(root, "Canvas", at);
  canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // Shrinks the canvas so that 32 of its units make one world unit; CanvasItem multiplies by the
  // same constant, and the two cancel out.
  canvas->transform()->SetLocalScale(Vector3(1.0f / kCanvasUnits, 1.0f / kCanvasUnits, 1.0f));
  return canvas;
}

// Adds a UI component on a child of the canvas. Position and size are given in world units: a
// width of 1.2 becomes 38.4 canvas units, which the canvas's scale brings back to 1.2.
template <class T>
Ref<T> CanvasItem(const Ref<GameObject>& canvas, const char* name, float x, float y, float width,
                  float height) {
  Ref<GameObject> object = Child(canvas, name, Vector3(x * kCanvasUnits, y * kCanvasUnits, 0));
  Ref<T> item = object->AddComponent<T>();
  // Only a RectTransform has a size. The cast comes after the component is added, and an object
  // with another transform keeps its position but gets no size.
  if (auto rect = object->transform().As<platform::engine::RectTransform>()) {
    rect->SetSizeDelta({width * kCanvasUnits, height * kCanvasUnits});
  }
  return item;
}

// Makes a button 1.2 by 0.8 units in size. The image and the button share one object, and the
// image is also the graphic that the button tints for its states.
template <class Button>
Ref<Button> WorldButtonAt(const Ref<GameObject>& canvas, const char* name, float x, float y) {
  Ref<platform::engine::Image> image =
      CanvasItem<platform::engine::Image>(canvas, name, x, y, 1.2f, 0.8f);
  Ref<Button> button = image->gameObject()->template AddComponent<Button>();
  button->targetGraphic = image;
  return button;
}

}  // namespace

// The tank: its base shakes when a head of its network hits, its body wobbles with the inflow;
// the fill line rises inside it; above it a world canvas holds its status, charge and buttons.
Ref<GameObject> BuildStorageViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("StorageView");
  root->SetLayer(kViewLayer);
  Ref<UpgradableObjectView> view = root->AddComponent<UpgradableObjectView>();
  view->animator = root->AddComponent<Animator>();
  // Base hangs on the root and Body on Base, each with its own spring: a shake of the base carries
  // the body along, while the body's wobble leaves the base still. Shapes put under Body move with
  // both; the canvas, drill and sounds hang on the root and move with neither.
  Ref<GameObject> base = Child(root, "Base", Vector3::zero());
  view->baseSpring = base->AddComponent<SpringWobble>();
  Ref<GameObject> body = Child(base, "Body", Vector3::zero());
  view->bodySpring = body->AddComponent<SpringWobble>();
  Ref<SpriteRenderer> look =
      Shape(body, "Look", Sprites().depotLevels[1], Color(0.45f, 0.5f, 0.55f, 1), Vector3::zero(),
            Vector3(1.2f, 1.2f, 1), 13);
  view->normalBody = look->gameObject();
  view->visibilityRenderer = look;
  // The second look has the place, scale and order of the first, so the two would cover each other
  // if both were active. It therefore starts switched off.
  view->altBody = Shape(body, "SnowLook", Sprites().depotLevels[1], Color(0.85f, 0.9f, 0.95f, 1),
                        Vector3::zero(), Vector3(1.2f, 1.2f, 1), 13)
                      ->gameObject();
  view->altBody->SetActive(false);
  // The body is a 2 unit sprite scaled by 1.2, so its top is at 2.4 and the cap's 2.5 lies just
  // over it. White leaves a later tint unchanged, as the sprite's colour is multiplied in.
  view->tintedBody = Shape(body, "Cap", LevelSprites::Square(), Color::white(), Vector3(0, 2.5f, 0),
                           Vector3(0.9f, 0.12f, 1), 14);
  view->fillLine = body->AddComponent<LineRenderer>();
  // The line runs from 0.2 to 2.2, so a full tank spans 2 units and a half full one ends at 0.2 +
  // 0.5 * 2 = 1.2. Order 15 puts it in front of the body (13) and the cap (14).
  view->fillLine->SetPositions({Vector3(0, 0.2f, 0), Vector3(0, 2.2f, 0)});
  view->fillLine->SetSortingOrder(15);
  view->fullIndicator = Shape(body, "Full", LevelSprites::Disc(), Color(0.95f, 0.25f, 0.15f, 1),
                              Vector3(0.5f, 2.4f, 0), Vector3(0.15f, 0.15f, 1), 16)
                            ->gameObject();
  view->fullIndicator->SetActive(false);
  // Order 12 puts the drill behind the body's 13, so only what reaches below or beside the body
  // shows.
  view->unlockedVisual = Shape(root, "Drill", LevelSprites::Disc(), Color(0.3f, 0.3f, 0.32f, 1),
                               Vector3(0, -0.3f, 0), Vector3(0.3f, 0.3f, 1), 12)
                             ->gameObject();
  view->unlockedVisual->SetActive(false);
  // The holder is what gets switched on and off, while the spring sits on the Bit below it. The
  // bit can wobble without moving the holder.
  Ref<GameObject> snowDrill = Child(root, "SnowDrill", Vector3(0, -0.3f, 0));
  Shape(snowDrill, "Bit", LevelSprites::Disc(), Color(0.8f, 0.85f, 0.9f, 1), Vector3::zero(),
        Vector3(0.3f, 0.3f, 1), 12)
      ->gameObject()
      ->AddComponent<SpringWobble>();
  snowDrill->SetActive(false);
  view->altUnlocked = snowDrill;
  view->producedParticles = Particles(root, "SpillParticles");
  view->secondParticles = Particles(root, "SecondParticles");
  // This source gets a holder of its own between itself and the root, unlike the sounds that
  // follow.
  Ref<GameObject> producedHolder = Child(root, "SpillSound", Vector3::zero());
  view->producedSound = Sound(producedHolder, "storage_spill", false);
  view->producedClips = {AudioClip::Create("Sounds/Views/storage_spill_1", 0, 1, kClipFrequency),
                         AudioClip::Create("Sounds/Views/storage_spill_2", 0, 1, kClipFrequency)};
  view->fullSound = Sound(root, "storage_full", false);
  // The charging sound and the three inflow sounds loop, so whoever starts one must also stop it;
  // the upgrade sound plays through once.
  view->chargingLoop = Sound(root, "storage_charging", true);
  view->firstInflowLoop = Sound(root, "storage_inflow", true);
  view->secondInflowLoop = Sound(root, "storage_inflow_second", true);
  view->bothInflowsLoop = Sound(root, "storage_inflow_both", true);
  view->upgradeSound = Sound(root, "storage_upgrade", false);
  // The marker is linked only if its prefab is already registered when this builder runs;
  // otherwise markerPrefab stays unset.
  if (PrefabRegistry::Contains(level_view_prefabs::kStorageMarker)) {
    view->markerPrefab = Resources::Load<Prefab>(level_view_prefabs::kStorageMarker);
  }

  // At 3.4 the canvas clears the body's top at 2.4. It hangs on the root, so its text and buttons
  // hold still while the tank wobbles.
  Ref<GameObject> canvas = WorldCanvas(root, Vector3(0, 3.4f, 0));
  view->statusText = CanvasItem<TextMeshProUGUI>(canvas, "Status", 0, 1.1f, 4.0f, 0.6f);
  view->statusText->SetFontSize(16.0f);
  view->statusText->SetAlignment(TextAlignmentOptions::Center);
  view->chargeFill = CanvasItem<Image>(canvas, "Charge", 0, 0.6f, 1.6f, 0.2f);
  // The fill amount has an effect only on an image of the Filled type; a plain image would be
  // drawn whole.
  view->chargeFill->SetType(Image::Type::Filled);
  view->chargeFill->SetColor(Color(0.95f, 0.6f, 0.15f, 1));
  // At 0.7 to either side and 1.2 wide, the buttons cover -1.3 to -0.1 and 0.1 to 1.3, which
  // leaves a gap of 0.2 between them.
  view->unlockButton = WorldButtonAt<ObjectUnlockButton>(canvas, "Unlock", -0.7f, 0);
  view->upgradeButton = WorldButtonAt<ObjectUpgradeButton>(canvas, "Upgrade", 0.7f, 0);
  return root;
}

// The off-screen marker of a tank: a filled image of its charge (its first child).
Ref<GameObject> BuildStorageMarkerPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("StorageMarker");
  root->SetLayer(kViewLayer);
  root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // The root is itself the canvas here, so it needs the scale that WorldCanvas would set;
  // CanvasItem's sizes are right only with it.
  root->transform()->SetLocalScale(Vector3(1.0f / kCanvasUnits, 1.0f / kCanvasUnits, 1.0f));
  // This must stay the first child, because the fill is reached by child index 0 and not by name.
  Ref<Image> fill = CanvasItem<Image>(root, "Fill", 0, 0, 0.8f, 0.8f);
  fill->SetType(Image::Type::Filled);
  fill->SetColor(Color(0.95f, 0.6f, 0.15f, 1));
  return root;
}

// The depot: a main block that grows with its level and a roof, the fill bar in front, the
// upgrade button above.
Ref<GameObject> BuildDepotViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("DepotView");
  root->SetLayer(kViewLayer);
  Ref<ConnectableObjectView> view = root->AddComponent<ConnectableObjectView>();
  // A reference into the engine's cache, not a copy of the list; nothing here may change it.
  const std::vector<Ref<Sprite>>& levels = Sprites().depotLevels;
  view->mainRenderer = Shape(root, "Main", levels[0], Color(0.55f, 0.42f, 0.3f, 1), Vector3::zero(),
                             Vector3(1.5f, 1.5f, 1), 10);
  view->secondRenderer = Shape(root, "Second", LevelSprites::Square(), Color(0.35f, 0.25f, 0.2f, 1),
                               Vector3(0, 2.4f, 0), Vector3(1.3f, 0.25f, 1), 11);
  // The y scale of 0 makes the bar start empty. It then grows from its base, one unit for a scale
  // of 1.
  view->fillBar = Shape(root, "Fill", Sprites().bar, Color(0.12f, 0.1f, 0.08f, 1),
                        Vector3(0.6f, 0.1f, 0), Vector3(1, 0, 1), 12);
  // Lists the whole stack from back to front, orders 10, 11 and 12.
  view->layeredRenderers = {view->mainRenderer, view->secondRenderer, view->fillBar};
  // Makes one set per depot sprite, so a set's index is its level, from 0 to 5. The sprites of the
  // first pair are repeated in the second, so both halves of a set look alike.
  for (std::size_t level = 0; level < levels.size(); ++level) {
    view->spriteSets.push_back(ObjectSpriteSet{LevelSprites::Square(), levels[level],
                                               LevelSprites::Square(), levels[level]});
  }
  view->upgradeSound = Sound(root, "depot_upgrade", false);
  // The canvas stands at the depot's foot and the button brings its own height of 3.2; on the tank
  // it is the canvas that is raised.
  Ref<GameObject> canvas = WorldCanvas(root, Vector3::zero());
  view->upgradeButton = WorldButtonAt<ConnectableUpgradeButton>(canvas, "Upgrade", 0, 3.2f);
  return root;
}

// The join of two depots: a wide block, its roof and a sign, the fill bar in front.
Ref<GameObject> BuildJoinViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("JoinView");
  root->SetLayer(kViewLayer);
  Ref<JoinView> view = root->AddComponent<JoinView>();
  // The sprite is 1.5 by 2.5 units, so the scale makes a block 4.5 wide and 4 high. The bar at x
  // 1.6 lies within its right edge at 2.25.
  view->mainRenderer = Shape(root, "Main", Sprites().depotLevels[2], Color(0.5f, 0.4f, 0.3f, 1),
                             Vector3::zero(), Vector3(3.0f, 1.6f, 1), 10);
  view->secondRenderer = Shape(root, "Second", LevelSprites::Square(), Color(0.3f, 0.22f, 0.18f, 1),
                               Vector3(0, 3.3f, 0), Vector3(2.6f, 0.25f, 1), 11);
  view->thirdRenderer = Shape(root, "Third", LevelSprites::Disc(), Color(0.9f, 0.75f, 0.3f, 1),
                              Vector3(-1.8f, 2.2f, 0), Vector3(0.3f, 0.3f, 1), 11);
  view->fillBar = Shape(root, "Fill", Sprites().bar, Color(0.12f, 0.1f, 0.08f, 1),
                        Vector3(1.6f, 0.1f, 0), Vector3(1, 0, 1), 12);
  // The height of the bar at full contents: half full gives a y scale of 1.5.
  view->fullHeight = 3.0f;
  view->layeredRenderers = {view->mainRenderer, view->secondRenderer, view->thirdRenderer,
                            view->fillBar};
  // The main block keeps its sprite in snow. The sign turns from a disc into a square, and the
  // three other looks of the roof share one disc, so a change of look shows in the shapes.
  view->snowMain = view->mainRenderer->sprite();
  view->snowSecond = view->overseasSecond = view->overseasSnowSecond = LevelSprites::Disc();
  view->snowThird = LevelSprites::Square();
  return root;
}

// The offer of a join: a disc between the two depots, with its icon and price mark over it.
Ref<GameObject> BuildJoinOfferPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("JoinOffer");
  root->SetLayer(kViewLayer);
  // This scale also reaches the collider and the children: the collider's radius of 1 is 0.6 in
  // the world, and the price mark at 1.3 stands 0.78 above the centre.
  root->transform()->SetLocalScale(Vector3(0.6f, 0.6f, 1));
  Ref<SpriteRenderer> body = root->AddComponent<SpriteRenderer>();
  body->SetSprite(LevelSprites::Disc());
  body->SetSortingOrder(45);
  root->AddComponent<CircleCollider2D>()->radius = 1.0f;
  Ref<JoinOfferView> offer = root->AddComponent<JoinOfferView>();
  offer->body = body;
  // The three button states share one disc, so a change of state does not change the shape.
  offer->normalSprite = offer->overSprite = offer->pressedSprite = LevelSprites::Disc();
  offer->icon = Shape(root, "Icon", LevelSprites::Square(), Color::white(), Vector3::zero(),
                      Vector3(0.4f, 0.4f, 1), 46);
  offer->priceMark = Shape(root, "Price", LevelSprites::Disc(), Color::white(), Vector3(0, 1.3f, 0),
                           Vector3(0.3f, 0.3f, 1), 46);
  return root;
}

// A find's sign: a disc that fades.
Ref<GameObject> BuildFoundEffectPrefab() {
  Ref<GameObject> root = GameObject::Create("FoundEffect");
  root->SetLayer(kViewLayer);
  Ref<SpriteRenderer> r = root->AddComponent<SpriteRenderer>();
  r->SetSprite(LevelSprites::Disc());
  // Drawn over the join offers, whose parts use 45 and 46.
  r->SetSortingOrder(47);
  root->AddComponent<FoundEffect>()->spriteRenderer = r;
  return root;
}

// An artifact: a small coloured sign per key of the campaigns' artifacts.
Ref<GameObject> BuildArtifactViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("ArtifactView");
  root->SetLayer(kViewLayer);
  Ref<SpriteRenderer> r = root->AddComponent<SpriteRenderer>();
  r->SetSprite(LevelSprites::Disc());
  r->SetSortingOrder(19);
  Ref<ArtifactView> view = root->AddComponent<ArtifactView>();
  // One row per artifact key. A new artifact needs a row here to get a sprite in the view's
  // mapping.
  struct Look {
    const char* key;
    Color colour;
  };
  const Look looks[] = {{"lamp", Color(0.95f, 0.8f, 0.3f, 1)},
                        {"compass", Color(0.55f, 0.75f, 0.9f, 1)},
                        {"crown", Color(0.95f, 0.65f, 0.1f, 1)}};
  for (const Look& look : looks) {
    Ref<Texture2D> texture = Texture2D::Create(16, 16);
    // The 256 pixels are the 16 by 16 of the texture, and the two must change together. The casts
    // cut off the fraction (0.95 becomes 242) and need channels between 0 and 1, since a larger
    // value would not fit a byte.
    texture->SetPixels32(
        std::vector<Color32>(256, Color32(static_cast<uint8_t>(look.colour.r * 255.0f),
                                          static_cast<uint8_t>(look.colour.g * 255.0f),
                                          static_cast<uint8_t>(look.colour.b * 255.0f), 255)));
    texture->Apply();
    // Half a unit wide and centred on its pivot, unlike Block, which stands on its base.
    view->mapping.Sprites[look.key] =
        Sprite::Create(texture, Rect(0, 0, 16, 16), {0.5f, 0.5f}, kPixelsPerUnit);
  }
  // As with the tank's marker, the effect is linked only if its prefab was registered before this
  // one is built.
  if (PrefabRegistry::Contains(level_view_prefabs::kFoundEffect)) {
    view->foundEffectPrefab = Resources::Load<Prefab>(level_view_prefabs::kFoundEffect);
  }
  view->foundClip = AudioClip::Create("Sounds/Views/artifact_found", 0, 1, kClipFrequency);
  return root;
}

// A buried item: a pale disc that pulses and turns over a darker ring.
Ref<GameObject> BuildBuriedItemMarkerPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("BuriedItemMarker");
  root->SetLayer(kViewLayer);
  Ref<SpriteRenderer> ring = root->AddComponent<SpriteRenderer>();
  ring->SetSprite(LevelSprites::Disc());
  ring->color = Color(0.3f, 0.25f, 0.2f, 0.6f);
  ring->SetSortingOrder(19);
  Ref<BuriedItemMarker> marker = root->AddComponent<BuriedItemMarker>();
  // The turning part is a square because a disc would look the same at any angle. It is drawn at
  // 20, over the half transparent ring at 19, and the marker keeps only its transform.
  marker->spin = Shape(root, "Spin", LevelSprites::Square(), Color(0.95f, 0.9f, 0.7f, 1),
                       Vector3::zero(), Vector3::one(), 20)
                     ->transform();
  // Uses the same effect prefab as the artifacts, under the same condition.
  if (PrefabRegistry::Contains(level_view_prefabs::kFoundEffect)) {
    marker->foundEffect = Resources::Load<Prefab>(level_view_prefabs::kFoundEffect);
  }
  marker->foundSound = AudioClip::Create("Sounds/Views/buried_item_found", 0, 1, kClipFrequency);
  return root;
}

}  // namespace frontend
