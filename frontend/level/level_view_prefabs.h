#pragma once

// The one list of the level's view prefabs, with RegisterLevelViewPrefabs, which registers every
// prefab of the list that has a factory here. The prefab registry belongs to the running engine:
// the level scene registers them when it is built, and a test registers them (or its own
// prefabs under the same paths) before its level starts.
//
//   RegisterLevelViewPrefabs();
//   Ref<NodeView> view = Object::Instantiate(
//       Resources::Load<Prefab>(level_view_prefabs::kNodeView)->As<NodeView>(), parent);
//
// LEVEL_VIEW_PREFABS(P) calls P(Name, Path, Builder) once per prefab with a factory here;
// LEVEL_OBJECT_VIEW_PATHS(P) calls P(Name, Path) once per kind whose view is drawn elsewhere
// (a kind whose path nothing registers makes no view; LevelViews logs that once per level).
// A new prefab is one line here.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

platform::engine::Ref<platform::engine::GameObject> BuildNodeViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildNodeBadgePrefab();
platform::engine::Ref<platform::engine::GameObject> BuildWalkerViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildWalkerMarkerPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildLinkEndMarkerPrefab();
// The world views' (world_view_prefabs.cpp).
platform::engine::Ref<platform::engine::GameObject> BuildPipeViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildPipeRoutePrefab();
platform::engine::Ref<platform::engine::GameObject> BuildRouteDashPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildDrillHeadPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildOilSegmentPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildFlowDotPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildStoreViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildStoreLinkPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildEnclosedAreaPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildMarketLeftPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildMarketRightPrefab();
// The markets' picker variant and its item.
platform::engine::Ref<platform::engine::GameObject> BuildMarketPickerLeftPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildMarketPickerRightPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildMarketPickerItemPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildTimedObjectViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildRangeRingPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildRevealEffectPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildAreaViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildCloudPrefab();
// The buildings' (building_view_prefabs.cpp).
platform::engine::Ref<platform::engine::GameObject> BuildStorageMarkerPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildStorageViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildDepotViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildJoinViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildJoinOfferPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildFoundEffectPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildArtifactViewPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildBuriedItemMarkerPrefab();
// A floating money text: a text on its own world canvas (FloatingTextSpawner's).
platform::engine::Ref<platform::engine::GameObject> BuildFloatingTextPrefab();

// clang-format off
#define LEVEL_VIEW_PREFABS(P)                                                   \
  P(NodeView,      "Level/Views/Node",          BuildNodeViewPrefab)            \
  P(NodeBadge,     "Level/Views/NodeBadge",     BuildNodeBadgePrefab)           \
  P(WalkerView,    "Level/Views/Walker",        BuildWalkerViewPrefab)          \
  P(WalkerMarker,  "Level/Views/WalkerMarker",  BuildWalkerMarkerPrefab)        \
  P(LinkEndMarker, "Level/Views/LinkEndMarker", BuildLinkEndMarkerPrefab)        \
  P(RouteDash,     "Level/Views/RouteDash",     BuildRouteDashPrefab)           \
  P(PipeRoute,     "Level/Views/PipeRoute",     BuildPipeRoutePrefab)           \
  P(DrillHead,     "Level/Views/DrillHead",     BuildDrillHeadPrefab)           \
  P(OilSegment,    "Level/Views/OilSegment",    BuildOilSegmentPrefab)          \
  P(FlowDot,       "Level/Views/FlowDot",       BuildFlowDotPrefab)             \
  P(PipeView,      "Level/Views/Pipe",          BuildPipeViewPrefab)            \
  P(StoreView,     "Level/Views/Store",         BuildStoreViewPrefab)           \
  P(StoreLink,     "Level/Views/StoreLink",     BuildStoreLinkPrefab)           \
  P(EnclosedArea,  "Level/Views/EnclosedArea",  BuildEnclosedAreaPrefab)        \
  P(MarketViewLeft,  "Level/Views/MarketLeft",  BuildMarketLeftPrefab)          \
  P(MarketViewRight, "Level/Views/MarketRight", BuildMarketRightPrefab)         \
  P(MarketPickerLeft, "Level/Views/MarketPickerLeft", BuildMarketPickerLeftPrefab) \
  P(MarketPickerRight, "Level/Views/MarketPickerRight", BuildMarketPickerRightPrefab) \
  P(MarketPickerItem, "Level/Views/MarketPickerItem", BuildMarketPickerItemPrefab) \
  P(TimedObjectView, "Level/Views/TimedObject", BuildTimedObjectViewPrefab)     \
  P(RangeRing,     "Level/Views/RangeRing",     BuildRangeRingPrefab)           \
  P(RevealEffect,  "Level/Views/RevealEffect",  BuildRevealEffectPrefab)        \
  P(AreaView,      "Level/Views/Area",          BuildAreaViewPrefab)            \
  P(Cloud,         "Level/Views/Cloud",         BuildCloudPrefab)                \
  P(StorageMarker, "Level/Views/StorageMarker", BuildStorageMarkerPrefab)       \
  P(StorageView,   "Level/Views/Storage",       BuildStorageViewPrefab)         \
  P(DepotView,     "Level/Views/Depot",         BuildDepotViewPrefab)           \
  P(JoinView,      "Level/Views/Join",          BuildJoinViewPrefab)            \
  P(JoinOffer,     "Level/Views/JoinOffer",     BuildJoinOfferPrefab)           \
  P(FoundEffect,   "Level/Views/FoundEffect",   BuildFoundEffectPrefab)         \
  P(ArtifactView,  "Level/Views/Artifact",      BuildArtifactViewPrefab)        \
  P(BuriedItemMarker, "Level/Views/BuriedItem", BuildBuriedItemMarkerPrefab)  \
  P(FloatingText,  "Level/Views/FloatingText",  BuildFloatingTextPrefab)

#define LEVEL_OBJECT_VIEW_PATHS(P)                   \
  P(ConnectionView,   "Level/Views/Connection")
// clang-format on

namespace level_view_prefabs {
#define LEVEL_VIEW_PREFAB_PATH(name, path, ...) inline constexpr const char* k##name = path;
LEVEL_VIEW_PREFABS(LEVEL_VIEW_PREFAB_PATH)
LEVEL_OBJECT_VIEW_PATHS(LEVEL_VIEW_PREFAB_PATH)
#undef LEVEL_VIEW_PREFAB_PATH
}  // namespace level_view_prefabs

void RegisterLevelViewPrefabs();

// The views' plain shapes, made once per engine: a white disc and a white square of 64 pixels
// at 32 pixels per unit (2 x 2 world units), tinted by their renderers.
class LevelSprites {
 public:
  static platform::engine::Ref<platform::engine::Sprite> Disc();
  static platform::engine::Ref<platform::engine::Sprite> Square();
};

}  // namespace frontend
