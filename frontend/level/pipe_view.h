#pragma once

// PipeView: the world view of one link (pipe) of the level. It follows its link by itself:
//   - while the link is dug it draws the part dug from the start node and the part dug from the
//     end node, a drill head at each digging tip, the dashed planned route, and plays the dig
//     sound (another one while a head is in rock);
//   - once dug it draws the whole pipe and the flow through it (pipe_view_flow.cpp): the first
//     content as oil segments sliding along the pipe, the drawn share of each period growing
//     with the flow, the second content as groups of dots, more dots a group for a stronger flow;
//   - during an upgrade the next level's pipe grows over the old one behind a drill head;
//   - it is coloured by level and state (connected, flagged by a growth loop, selected) and
//     swells with the flow level of its nodes;
//   - where digging stops (a buried item, an artifact, rock, lava) it shows the message with the
//     amount credited; when the link is abandoned the view goes;
//   - while the level restores (a saved level run forward), it follows the digging once, in its
//     first frame after the restore, silently.
// A tap near a pipe offers it for upgrading (LinkUpgradeTooltip); LevelPipes finds the pipe.
//
// Views are made by LevelPipes, a line of the view table: one per link, at set-up for the links
// that exist and on the relay's LinkCreated for the ones to come.
//
//   Ref<PipeView> view = LevelPipes::For(level).Create(link);
//
// The link's names here: the start node is From, the end node To; start progress FromProgress,
// end progress ToProgress (from 1 down), construction UpgradeProgress while IsUpgrading; dig
// steps HeadAdvanced, abandoned Abandoned, the four stops DigResultA to DigResultD; flagged
// GrowthFlag; a node is connected when it is in a storage attachment's network and its flow
// level is its Meter. Connected colours show only where the level grows deposits (the growth
// loops that flag links run only then).
//
// Sorting orders: each pipe takes six from its level's counter (LevelPipes), newer pipes above
// older ones: base the touch layer, +1 the first layer, +2 the second layer and the digging
// heads, +3 oil segments and the next level's touch layer, +4 dots and the next first layer,
// +5 the next second layer and the construction head.
//
// Pooled pieces (drill heads, oil segments, dots) hang under the level's object, never under
// the view, and always go back to the level's pool. Main thread only.

#include <cstdint>
#include <vector>

#include "base/event.h"
#include "frontend/level/link_upgrade_tooltip.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite_renderer.h"

namespace simulation {
class LevelLink;
}

namespace frontend {

class DashedLine;
class LevelScript;
class ObjectPool;

// The pipes' colours, chosen here once. The two layer lists are indexed by link level and hold
// one entry more than the levels (the next level's colours are read at every level); a level
// beyond them takes the last entry.
struct PipeColours {
  std::vector<platform::engine::Color> SecondLayer;
  std::vector<platform::engine::Color> FirstLayer;
  platform::engine::Color ConnectedSecond, ConnectedFirst;
  platform::engine::Color FlaggedSecond, FlaggedFirst;
  platform::engine::Color HighlightedSecond, HighlightedFirst;
  platform::engine::Color FlowTint;
  platform::engine::Color Oil;
  platform::engine::Color HighlightedOil;

  static const PipeColours& Default();
  platform::engine::Color Second(int32_t level) const;
  platform::engine::Color First(int32_t level) const;
};

class PipeView final : public UpgradableLinkView {
 public:
  ENGINE_COMPONENT(PipeView);

  // Sorting orders above the pipe's base.
  static constexpr int32_t kOrdersPerPipe = 6;
  // The localisation keys of the four digging stops (parameters "amount" and the money).
  static constexpr const char* kBuriedItemKey = "level.link.found_buried_item";
  static constexpr const char* kArtifactKey = "level.link.found_artifact";
  static constexpr const char* kRockKey = "level.link.hit_rock";
  static constexpr const char* kLavaKey = "level.link.hit_lava";
  static constexpr const char* kAmountParameter = "amount";

  // ---- Settings (the prefab's) ----
  platform::engine::Ref<platform::engine::Prefab> dashedLinePrefab;
  platform::engine::Ref<platform::engine::Prefab> drillHeadPrefab;
  platform::engine::Ref<platform::engine::Prefab> oilSegmentPrefab;
  platform::engine::Ref<platform::engine::Prefab> dotPrefab;
  // The three layers drawn from the start node (body3 carries the touch collider) and the three
  // of the part dug from the end node; sprites one unit long drawn from their pivot along x.
  platform::engine::Ref<platform::engine::SpriteRenderer> body1, body2, body3;
  platform::engine::Ref<platform::engine::SpriteRenderer> endBody1, endBody2, endBody3;
  platform::engine::Ref<platform::engine::AudioSource> digSound;
  platform::engine::Ref<platform::engine::AudioClip> digClip;
  platform::engine::Ref<platform::engine::AudioClip> rockDigClip;
  platform::engine::Ref<platform::engine::AudioClip> upgradeClip;
  platform::engine::Ref<platform::engine::AudioClip> constructionClip;
  // Layer widths in simulation units (width1 is also how near a tap must be).
  float width1 = 1.6f;
  float width2 = 1.0f;
  float width3 = 2.4f;
  float maxWidth = 6.8f;
  float colliderFactor = 2.0f;
  float colliderHeight = 3.0f;
  float colliderHeightZoomed = 1.3f;
  float widthPerLevel = 1.0f;
  // World units a drill head stands beyond its tip.
  float headOffset = 0.3f;
  PipeColours colours = PipeColours::Default();

  // ---- Settings of the flow ----
  float segmentLength = 5.0f;
  float phaseSpeed = 1.0f;
  float keptFlux = 0.85f;
  float newFlux = 0.15f;
  float snapThreshold = 0.01f;
  float dotSpeed = 1.0f;
  float groupSpacing = 30.0f;
  int32_t dotsPerGroup = 5;
  static constexpr float kOilFlowLimit = 0.98f;

  platform::engine::Ref<ObjectPool> pool;

  // Called once after the view is made; the sorting base comes from the level's counter.
  void Bind(simulation::LevelLink& link, int32_t sortingBase);
  // The camera's zoom handler: the touch collider is lower while zoomed in.
  void SetState(bool zoomed);
  void SetColliderSize(bool zoomed);
  // The upgrade tooltip's button: command 301, then the level's click guard.
  void Upgrade() override;
  // Lets go of the link and gives the pooled pieces back (the level is cleared).
  void Unbind();
  // Moves the pipe's orders to a new base (the level's counter compacts them).
  void SetSortingBase(int32_t base);

  // ---- State ----
  const simulation::LevelLink* BoundLink() const { return link_; }
  int32_t SortingBase() const { return sortingBase_; }
  platform::engine::Vector3 StartPosition() const { return startPosition_; }
  platform::engine::Vector3 EndPosition() const { return endPosition_; }
  float LinkLength() const { return linkLength_; }
  const platform::engine::Ref<DashedLine>& Route() const { return dashedLine_; }
  const platform::engine::Ref<platform::engine::GameObject>& StartHead() const {
    return startHead_;
  }
  const platform::engine::Ref<platform::engine::GameObject>& EndHead() const { return endHead_; }
  const platform::engine::Ref<platform::engine::SpriteRenderer>& NextBody1() const {
    return nextBody1_;
  }
  float OilFlow() const { return oilFlow_; }
  float SecondFlow() const { return secondFlow_; }
  const float* OilPattern() const { return oilPattern_; }
  const std::vector<platform::engine::Ref<platform::engine::Transform>>& OilSegments() const {
    return oilSegments_;
  }
  const std::vector<platform::engine::Ref<platform::engine::Transform>>& Dots() const {
    return dots_;
  }
  // Whether the pipe still takes upgrade taps (its collider is gone at the top level).
  bool IsUpgradable() const;

  // ---- The flow (pipe_view_flow.cpp), run each frame of an active pipe ----
  // Smooths both flows toward the link's last tick; targets are the contents over capacity.
  void SmoothFlows(float oilTarget, float secondTarget);
  void SetOilPattern();
  void UpdateOilSegments(float frameTime);
  void UpdateDots(float frameTime);
  // The link's last tick's flows over their capacities.
  float OilTarget() const;
  float SecondTarget() const;
  // Returns every segment and dot to the pool.
  void ReturnFlowPieces();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateGeometry();
  void UpdateConstruction();
  void UpdateColours();
  void OnDigStep(bool inRock);
  // The heads and the dug length as the link stands now; silent.
  void FollowDig();
  // After a restore: what its dig steps left undone, once.
  void CatchUp();
  bool Restoring() const;
  void OnDigCompleted();
  void OnMarked();
  void OnUpgradeStarted();
  void OnUpgradeCompleted();
  void OnDigStopped(const char* key, int64_t packed, float amount);
  platform::engine::Ref<platform::engine::GameObject> SpawnHead(float width, int32_t order);
  void ReturnToPool(platform::engine::Ref<platform::engine::GameObject>& object);
  void MakeRoute();
  void RemoveRoute();
  platform::engine::Ref<platform::engine::SpriteRenderer> CopyLayer(
      const platform::engine::Ref<platform::engine::SpriteRenderer>& layer, const char* name,
      int32_t order);
  bool LevelOver() const;
  bool MaySound() const;
  float Scale() const;
  platform::engine::Transform* PieceParent();

  simulation::LevelLink* link_ = nullptr;
  std::vector<base::Subscription> subscriptions_;
  base::Subscription zoomSubscription_;
  int32_t sortingBase_ = 0;
  platform::engine::Vector3 startPosition_;
  platform::engine::Vector3 endPosition_;
  float worldLength_ = 0.0f;
  float linkLength_ = 0.0f;
  platform::engine::Quaternion rotation_ = platform::engine::Quaternion::identity();
  platform::engine::Ref<DashedLine> dashedLine_;
  platform::engine::Ref<platform::engine::GameObject> startHead_;
  platform::engine::Ref<platform::engine::GameObject> endHead_;
  platform::engine::Ref<platform::engine::SpriteRenderer> nextBody1_, nextBody2_, nextBody3_;

  // The flow.
  float oilFlow_ = 0.0f;
  float secondFlow_ = 0.0f;
  float previousOilFlow_ = 0.0f;
  float previousSecondFlow_ = 0.0f;
  float oilPhase_ = 0.0f;
  float oilPattern_[2] = {0.0f, 0.0f};
  std::vector<platform::engine::Ref<platform::engine::Transform>> oilSegments_;
  std::vector<platform::engine::Ref<platform::engine::Transform>> dots_;
  int32_t lastLevel_ = -1;
  float dotOffset_ = 0.0f;
  // While the level restores, dig steps and the planned route wait for the restore's end: a
  // link dug during it is drawn once, as it ends up, not once per step.
  bool catchUp_ = false;
};

// LevelPipes: the pipe views of one level object, in order of creation; the level's sorting
// counter of the pipes; the taps that open a pipe's upgrade tooltip. A line of the view table.
//
//   LevelPipes& pipes = LevelPipes::For(level);     // added (and subscribed) on first use
//   Ref<PipeView> pipe = pipes.FindPipeAt(screenPoint);
class LevelPipes final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelPipes);

  // Sorting bases stay below this; beyond it the live pipes are numbered again from 0, in order.
  static constexpr int32_t kMaxSortingBase = 1 << 20;

  platform::engine::Ref<LevelScript> levelScript;

  static LevelPipes& For(LevelScript& level);

  // The view table's kind: views for the level's links, and the level's views cleared.
  void Build();
  void Clear();

  platform::engine::Ref<PipeView> Create(simulation::LevelLink& link);
  const std::vector<platform::engine::Ref<PipeView>>& Views() const { return views_; }
  // The nearest upgradable pipe within its width1 of the screen point, or null.
  platform::engine::Ref<PipeView> FindPipeAt(platform::engine::Vector3 screenPoint) const;
  // The next pipe's sorting base.
  int32_t NextSortingBase() const { return nextSortingBase_; }
  void Forget(const PipeView* view);
  // The level's pool (added to the level object when it has none).
  platform::engine::Ref<ObjectPool> Pool();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void OnPress();
  void OnRelease();
  int32_t TakeSortingBase();

  std::vector<platform::engine::Ref<PipeView>> views_;
  std::vector<base::Subscription> subscriptions_;
  platform::engine::Ref<PipeView> pressedPipe_;
  int32_t nextSortingBase_ = 0;
  bool subscribed_ = false;
};

}  // namespace frontend
