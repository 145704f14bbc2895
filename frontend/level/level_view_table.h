#pragma once

// LevelViewTable: the views a level builds for its objects, one line per kind. Each kind has a
// builder, run at the end of every set-up (after the relay is attached: it makes the views of
// the objects that exist and subscribes to the relay for the ones to come), and a clearer, run
// when the level is cleared for a rebuild (it destroys the kind's views). The level script runs
// the lines in order and knows nothing else of the views; a new kind is one new line here.
//
//   #define LEVEL_VIEW_KINDS(X) X(StoreViews, BuildStoreViews, ClearStoreViews)
//   void BuildStoreViews(LevelScript& level);   // in the views' own files
//
// The kinds: the rock clusters, lava wells, the earth's digging and artifacts (terrain_view.h,
// lava_area_view.h, earth_cover_view.h, artifact_view.h,
// buried_item_marker.h), node, walker,
// pipe, deposit and enclosed-area views (node_view.h, walker_view.h,
// pipe_view.h, store_view.h, connection_mesh_view.h, reveal_timer_effects.h,
// reveal_timer_replay_preview.h), the sky's
// clouds (drifting_sprite.h), and the views of the
// level's other objects (stores, markets, attachments, depots, joins, areas, wagons, links,
// loops), made by LevelViews (level_views.h) from the prefabs that register under their paths.

namespace frontend {

class LevelScript;

// X(Name, Build, Clear): Build and Clear are functions void(LevelScript&).
#define LEVEL_VIEW_KINDS(X)                                                              \
  X(RockViews, BuildRockViews, ClearRockViews)                                           \
  X(LavaViews, BuildLavaViews, ClearLavaViews)                                           \
  X(EarthViews, BuildEarthViews, ClearEarthViews)                                        \
  X(NodeViews, BuildNodeViews, ClearNodeViews)                                           \
  X(WalkerViews, BuildWalkerViews, ClearWalkerViews)                                     \
  X(ObjectViews, BuildObjectViews, ClearObjectViews)                                     \
  X(PipeViews, BuildPipeViews, ClearPipeViews)                                           \
  X(StoreViews, BuildStoreViews, ClearStoreViews)                                        \
  X(AreaViews, BuildAreaViews, ClearAreaViews)                                           \
  X(RevealTimerViews, BuildRevealTimerViews, ClearRevealTimerViews)                      \
  X(RevealTimerPreviewViews, BuildRevealTimerPreviewViews, ClearRevealTimerPreviewViews) \
  X(SceneryViews, BuildSceneryViews, ClearSceneryViews)                                  \
  X(ArtifactViews, BuildArtifactViews, ClearArtifactViews)                               \
  X(BuriedItemViews, BuildBuriedItemViews, ClearBuriedItemViews)

class LevelViewTable {
 public:
  // Every kind's builder, in table order.
  static void Build(LevelScript& level);
  // Every kind's clearer, in table order.
  static void Clear(LevelScript& level);
  // The number of kinds in the table.
  static int Count();
};

}  // namespace frontend
