/*
 * Builds the node, walker, badge, marker and floating text prefabs in code and registers the whole
 * prefab list with the running engine. Each builder assembles a fresh object tree and returns its
 * root, with the view component's references already filled in where it has one. The pictures come
 * from two shared white shapes, a disc and a square, which are drawn pixel by pixel on first use
 * and then tinted and scaled by the renderers. Sorting orders are spread over the builders, so a
 * new layer has to be fitted in among them.
 */
#include "frontend/level/level_view_prefabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/level/node_view.h"
#include "frontend/level/walker_view.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/collider_2d.h"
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
using platform::engine::SpriteRenderer;
using platform::engine::Vector3;

// The macro yields a path and a comma, so the two lists join into one initialiser. Its trailing
// ... lets it take both the entries with a builder and those without. Two entries with one path
// stop the build here, before one could stand in for the other in the registry.
#define LEVEL_VIEW_PREFAB_PATH(name, path, ...) path,
static_assert(PrefabPathsDistinct({LEVEL_VIEW_PREFABS(LEVEL_VIEW_PREFAB_PATH)
                                       LEVEL_OBJECT_VIEW_PATHS(LEVEL_VIEW_PREFAB_PATH)}),
              "the level's view prefabs must each have a path of their own");
#undef LEVEL_VIEW_PREFAB_PATH

namespace {

// 64 pixels at 32 to the unit make a sprite 2 units wide, so a layer's scale is also its radius:
// 0.8 gives a disc 1.6 units across.
constexpr int32_t kSpritePixels = 64;
constexpr float kSpritePixelsPerUnit = 32.0f;
// The world layer the level's views draw on (the level picture's culling mask takes it).
constexpr int32_t kPrefabViewLayer = 8;

// Kept through EngineLocal rather than in a static, so the sprites belong to one engine and a new
// one draws its own. Both are empty until first asked for.
struct SpriteCache {
  Ref<platform::engine::Sprite> disc;
  Ref<platform::engine::Sprite> square;
};

// The pixels are white and only their alpha varies, so a renderer's colour shows unchanged.
Ref<platform::engine::Sprite> MakeSprite(bool disc) {
  using namespace platform::engine;
  Ref<Texture2D> texture = Texture2D::Create(kSpritePixels, kSpritePixels);
  std::vector<Color32> pixels(static_cast<std::size_t>(kSpritePixels * kSpritePixels));
  const float r = kSpritePixels * 0.5f;
  for (int32_t y = 0; y < kSpritePixels; ++y) {
    for (int32_t x = 0; x < kSpritePixels; ++x) {
      // Distances are measured from the pixel's centre, which keeps the disc symmetric: x runs
      // from -31.5 to 31.5. Pixel (0, 32) is about 31.504 from the middle, so its alpha is 0.496,
      // stored as 126; the corner (0, 0) is about 44.5 away and clamps to 0.
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      // A soft edge of one pixel keeps the disc round when it is scaled.
      const float alpha = disc ? std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) : 1.0f;
      pixels[static_cast<std::size_t>(y * kSpritePixels + x)] =
          Color32(255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255.0f)));
    }
  }
  texture->SetPixels32(std::move(pixels));
  // The pixels set above reach the drawn texture only with Apply.
  texture->Apply();
  // The pivot is the middle, so a scaled layer grows evenly around its parent's position.
  return Sprite::Create(texture, Rect(0, 0, kSpritePixels, kSpritePixels), {0.5f, 0.5f},
                        kSpritePixelsPerUnit);
}

// Adds one sprite as a child object and returns its renderer, which the caller keeps in a view or
// tints. The layer is set on the child itself, as the parent's does not pass down.
Ref<SpriteRenderer> AddLayer(const Ref<GameObject>& parent, const char* name,
                             Ref<platform::engine::Sprite> sprite, float scale, int32_t order,
                             bool enabled) {
  Ref<GameObject> child = GameObject::Create(name);
  child->SetLayer(kPrefabViewLayer);
  // With false the child keeps its local values, so it sits at the parent's origin.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->SetLocalScale(Vector3(scale, scale, 1.0f));
  Ref<SpriteRenderer> r = child->AddComponent<SpriteRenderer>();
  r->SetSprite(std::move(sprite));
  r->SetSortingOrder(order);
  // This switches the renderer and leaves the object active, so a view can show the layer through
  // the reference it holds.
  r->SetEnabled(enabled);
  return r;
}

}  // namespace

// Callers share one sprite, so a change to it would show in every view that uses it; tint the
// renderer instead.
Ref<platform::engine::Sprite> LevelSprites::Disc() {
  SpriteCache& cache = platform::engine::EngineLocal<SpriteCache>::Get();
  if (!cache.disc) cache.disc = MakeSprite(true);
  return cache.disc;
}

Ref<platform::engine::Sprite> LevelSprites::Square() {
  SpriteCache& cache = platform::engine::EngineLocal<SpriteCache>::Get();
  if (!cache.square) cache.square = MakeSprite(false);
  return cache.square;
}

namespace {
// The node's hold ring: canvas units to the world unit, and its diameter in world units.
constexpr float kRingCanvasUnits = 32.0f;
// In canvas units this is 2.5 x 32 = 80.
constexpr float kRingDiameter = 2.5f;
// A floating money text: its font size and width in canvas units (at kRingCanvasUnits).
constexpr float kFloatingTextFontSize = 40.0f;
// 320 / 32 makes the text's box 10 world units wide, and the font size of 40 is 1.25 units.
constexpr float kFloatingTextWidth = 320.0f;
}  // namespace

Ref<GameObject> BuildNodeViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("NodeView");
  root->SetLayer(kPrefabViewLayer);
  Ref<NodeView> view = root->AddComponent<NodeView>();
  // The touch area is wider than the body, whose radius is 0.8, and just inside the hold ring's
  // 1.25.
  root->AddComponent<CircleCollider2D>()->radius = 1.2f;
  // The layers stay off until the node's kind enables its own (a node not built yet shows its
  // badge only).
  view->body = AddLayer(root, "Body", LevelSprites::Disc(), 0.8f, 10, false);
  // Orders rise from the bodies at 10 through the inner shapes at 11 to the marks at 12; the badge
  // prefab uses 13 to lie over them.
  view->inner = AddLayer(root, "Inner", LevelSprites::Disc(), 0.45f, 11, false);
  view->attachedBody = AddLayer(root, "AttachedBody", LevelSprites::Square(), 0.9f, 10, false);
  view->attachedInner = AddLayer(root, "AttachedInner", LevelSprites::Square(), 0.5f, 11, false);
  view->storageMark = AddLayer(root, "StorageMark", LevelSprites::Disc(), 0.2f, 12, false);
  view->marketMark = AddLayer(root, "MarketMark", LevelSprites::Square(), 0.2f, 12, false);
  view->particles = root->AddComponent<ParticleSystem>();
  // Without this the particles would start as soon as a node appears.
  view->particles->main.playOnAwake = false;
  // The badge and the store link are optional: a test may register the node's prefab alone, and
  // then these references stay unset. The lookup happens when this builder runs, so a path
  // registered later is not picked up.
  if (PrefabRegistry::Contains(level_view_prefabs::kNodeBadge)) {
    view->badgePrefab = Resources::Load<Prefab>(level_view_prefabs::kNodeBadge);
  }
  if (PrefabRegistry::Contains(level_view_prefabs::kStoreLink)) {
    view->storeLinkPrefab = Resources::Load<Prefab>(level_view_prefabs::kStoreLink);
  }
  // The hold ring: a world canvas above the node with the fill and its needle, in canvas units
  // at kRingCanvasUnits to the world unit (at a scale of 1 the fill's default 100 x 100 covered
  // half the level). Neither takes the pointer: the finger on the node must reach the node.
  Ref<GameObject> ring = GameObject::Create("Ring");
  ring->transform()->SetParent(root->transform(), false);
  ring->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  ring->transform()->SetLocalScale(Vector3(1.0f / kRingCanvasUnits, 1.0f / kRingCanvasUnits, 1.0f));
  Ref<GameObject> fill = GameObject::Create("Fill");
  fill->transform()->SetParent(ring->transform(), false);
  view->ringFill = fill->AddComponent<Image>();
  // A filled image shows only a part of its sprite, and with the disc that part is a slice of a
  // circle.
  view->ringFill->SetType(Image::Type::Filled);
  view->ringFill->SetSprite(LevelSprites::Disc());
  view->ringFill->raycastTarget = false;
  fill->transform().As<RectTransform>()->SetSizeDelta(
      {kRingDiameter * kRingCanvasUnits, kRingDiameter * kRingCanvasUnits});
  Ref<GameObject> needle = GameObject::Create("Needle");
  // As a child of the fill, the needle shares its centre and follows it.
  needle->transform()->SetParent(fill->transform(), false);
  view->ringNeedle = needle->AddComponent<Image>();
  view->ringNeedle->raycastTarget = false;
  // 4.8 by 40 canvas units, which is 0.15 by 1.25 in the world: as long as the ring's radius.
  needle->transform().As<RectTransform>()->SetSizeDelta(
      {kRingCanvasUnits * 0.15f, kRingDiameter * kRingCanvasUnits * 0.5f});
  // Switching off the ring's root hides the fill and the needle together.
  ring->SetActive(false);
  return root;
}

Ref<GameObject> BuildFloatingTextPrefab() {
  using namespace platform::engine;
  // One object: its own world canvas at kRingCanvasUnits to the world unit and the text on it
  // (the spawner colours the text it finds on the instance).
  Ref<GameObject> root = GameObject::Create("FloatingText");
  root->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  root->transform()->SetLocalScale(Vector3(1.0f / kRingCanvasUnits, 1.0f / kRingCanvasUnits, 1.0f));
  Ref<TMP_Text> text = root->AddComponent<TextMeshProUGUI>();
  text->SetFontSize(kFloatingTextFontSize);
  text->SetAlignment(TextAlignmentOptions::Center);
  // The text must not catch a press meant for the level behind it.
  text->raycastTarget = false;
  // The box is 320 by 60 canvas units; the extra half of the font size leaves room above and below
  // the line.
  root->transform().As<RectTransform>()->SetSizeDelta(
      {kFloatingTextWidth, kFloatingTextFontSize * 1.5f});
  return root;
}

// Unlike the node's own layers, this one starts enabled, so an instance shows at once.
Ref<GameObject> BuildNodeBadgePrefab() {
  Ref<GameObject> root = GameObject::Create("NodeBadge");
  root->SetLayer(kPrefabViewLayer);
  AddLayer(root, "Badge", LevelSprites::Disc(), 0.6f, 13, true);
  return root;
}

Ref<GameObject> BuildWalkerViewPrefab() {
  using namespace platform::engine;
  Ref<GameObject> root = GameObject::Create("WalkerView");
  root->SetLayer(kPrefabViewLayer);
  Ref<SpriteRenderer> sprite = root->AddComponent<SpriteRenderer>();
  sprite->SetSprite(LevelSprites::Square());
  sprite->color = Color(0.95f, 0.75f, 0.2f, 1.0f);
  sprite->SetSortingOrder(15);
  // The sprite sits on the root, so this scale makes the walker 1.2 by 1.8 units and also applies
  // to anything parented to it.
  root->transform()->SetLocalScale(Vector3(0.6f, 0.9f, 1.0f));
  root->AddComponent<Animator>();
  Ref<ParticleSystem> particles = root->AddComponent<ParticleSystem>();
  particles->main.playOnAwake = false;
  Ref<WalkerView> view = root->AddComponent<WalkerView>();
  view->sprite = sprite;
  view->particles = particles;
  // This is the marker's path, not a loaded prefab as with the node's badge, so building a walker
  // does not need the marker registered.
  view->markerPrefab = level_view_prefabs::kWalkerMarker;
  return root;
}

Ref<GameObject> BuildWalkerMarkerPrefab() {
  Ref<GameObject> root = GameObject::Create("WalkerMarker");
  root->SetLayer(kPrefabViewLayer);
  // The marker has the walker's colour and order 16, one above the walker's 15.
  AddLayer(root, "Mark", LevelSprites::Disc(), 0.4f, 16, true)->color =
      Color(0.95f, 0.75f, 0.2f, 1);
  return root;
}

Ref<GameObject> BuildLinkEndMarkerPrefab() {
  Ref<GameObject> root = GameObject::Create("LinkEndMarker");
  root->SetLayer(kPrefabViewLayer);
  // Order 21 is the highest in these builders, so the link's end is drawn over nodes, badges and
  // walkers.
  AddLayer(root, "Mark", LevelSprites::Disc(), 0.5f, 21, true);
  return root;
}

// Call this in a running engine before anything loads a prefab by path. Paths in
// LEVEL_OBJECT_VIEW_PATHS have no builder and are not registered here.
void RegisterLevelViewPrefabs() {
#define LEVEL_VIEW_PREFAB_REGISTER(name, path, builder) \
  platform::engine::PrefabRegistry::Register(level_view_prefabs::k##name, builder);
  LEVEL_VIEW_PREFABS(LEVEL_VIEW_PREFAB_REGISTER)
#undef LEVEL_VIEW_PREFAB_REGISTER
}

}  // namespace frontend
