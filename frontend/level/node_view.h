#pragma once

// NodeView: the world view of one node of the level's pipe network. It colours the node by its
// state (a badge while it is not built yet), breathes while the node draws (holding still while
// the level is paused), and turns the player's finger into the node's two commands:
//   - a hold of HoldDuration seconds on the node switches its option (302); a ring fills while
//     it is held (it empties on a node of a storage network) and turns red while the money is
//     short of the option price;
//   - a drag from the node lays a link (300) to where the finger is released: a preview line
//     follows the finger, snaps to a node near it and shows the link's cost, or why the link
//     would be refused; released on the node itself it builds nothing.
// It only reads the level (through its query face) and acts through the command entry.
//
//   Ref<NodeView> view = Object::Instantiate(prefab->As<NodeView>(), level->transform());
//   view->levelScript = level;  view->views = levelViews;
//   view->Bind(node);
//
// The node's states here, named after what the player sees, read these members of LevelNode:
// built = IsActive(), connected = in a storage attachment's network (NetworkAttachmentId set),
// drawing = IsDrawing(), excluded = IsInLava, flow level = Meter, busy = DrawnAmounts above 0,
// option price = the configuration's NodeOptionPrice. The node's events: Activated (built),
// Marked (dismantled: the view goes), OptionChanged (the badge follows the connection). The
// option widget is not part of this view. A node over a deposit also makes the deposit's link
// fan (StoreLinkView, from storeLinkPrefab) once the level's views stand, and removes it with
// itself.
//
// Colours come from LevelColours::NodeColors, by index: price shown 8 / 9, drawing 6 / 7 (the
// body colour 6 only when its deposit holds what the level converts or grows), connected 0 / 1,
// first market 2 / 3, second market 4 / 5, excluded 13 / 14, otherwise 10 / 11 (body / inner);
// 16 the flow tint, 15 and 12 the badge of a connected and of another node.
// Main thread only.

#include <cstdint>
#include <functional>

#include "base/event.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/image.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {
class LevelNode;
}

namespace frontend {

class LevelScript;
class LevelViews;
class StoreLinkView;

class NodeView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(NodeView);

  // The localisation keys of the reasons a dragged link is refused (the command's own test).
  static constexpr const char* kLinkKeyAlreadyLinked = "level.link.already_linked";
  static constexpr const char* kLinkKeyItself = "level.link.itself";
  static constexpr const char* kLinkKeyOutside = "level.link.outside";
  static constexpr const char* kLinkKeyTooDeep = "level.link.too_deep";
  static constexpr const char* kLinkKeyInletNeedsNode = "level.link.inlet_needs_node";
  static constexpr const char* kLinkKeySpecialNodes = "level.link.special_nodes";
  static constexpr const char* kLinkKeyNodeFull = "level.link.node_full";
  static constexpr const char* kLinkKeyCrossing = "level.link.crossing";
  // The badge's colour entries.
  static constexpr int kBadgeConnected = 15;
  static constexpr int kBadgeOther = 12;
  static constexpr int kFlowTint = 16;

  // ---- Settings (the prefab's) ----
  platform::engine::Ref<LevelScript> levelScript;
  // The level's shared widgets and prefabs (the price label, the preview line, the camera).
  platform::engine::Ref<LevelViews> views;
  platform::engine::Ref<platform::engine::SpriteRenderer> body;
  platform::engine::Ref<platform::engine::SpriteRenderer> inner;
  platform::engine::Ref<platform::engine::SpriteRenderer> attachedBody;
  platform::engine::Ref<platform::engine::SpriteRenderer> attachedInner;
  platform::engine::Ref<platform::engine::SpriteRenderer> storageMark;
  platform::engine::Ref<platform::engine::SpriteRenderer> marketMark;
  platform::engine::Ref<platform::engine::Prefab> badgePrefab;
  platform::engine::Ref<platform::engine::Prefab> storeLinkPrefab;
  platform::engine::Ref<platform::engine::ParticleSystem> particles;
  // Nodes without a ring switch their option on a simple click.
  bool hasHoldRing = true;
  platform::engine::Ref<platform::engine::Image> ringFill;
  platform::engine::Ref<platform::engine::Image> ringNeedle;
  // Pixels a finger may move in one frame before the hold is abandoned.
  float holdCancelDistance = 20.0f;
  float ringHeightZoomedOut = 8.0f;
  float ringHeightZoomedIn = 6.0f;
  float HoldDuration = 1.0f;
  float pulseAmplitude = 0.08f;
  float pulseSpeed = 10.0f;
  // Seconds of real time after a drag or a hold before PlacementButton::IsPlacing clears.
  float releaseDelay = 0.05f;

  // ---- Callbacks ----
  // The first press of the node (the tutorial sets it).
  std::function<void()> Touched;
  // A link drag ended: true when a link was built.
  std::function<void(bool)> LinkDragEnded;

  // While true a drag from a node goes on over the UI (the tutorial sets it).
  static bool IgnoreUiDuringDrag();
  static void SetIgnoreUiDuringDrag(bool value);

  // ---- State ----
  const simulation::LevelNode* Node() const { return node_; }
  bool IsLinkDragActive() const { return linkDragActive_; }
  bool IsPriceShown() const { return priceShown_; }
  float HoldTime() const { return holdTime_; }
  simulation::FixedVector2 LinkTarget() const { return linkTarget_; }
  const platform::engine::Ref<platform::engine::SpriteRenderer>& Badge() const { return badge_; }
  const platform::engine::Ref<StoreLinkView>& StoreLink() const { return storeLink_; }

  // Called once by the level after the view is made.
  void Bind(const simulation::LevelNode& node);
  // Ends a running link drag (the cancel key, a release anywhere, the view's end).
  void EndLinkDrag();
  // The hold is complete: the option switches unless the press became a drag.
  void CompleteHold();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUpAsButton() override;
  void OnMouseUp() override;
  void OnMouseExit() override;

 private:
  void ApplyColours();
  void UpdatePulse();
  void UpdateHoldRing();
  void UpdatePriceLabel();
  void BeginLinkDrag();
  void UpdateLinkPreview();
  void EnableKindRenderers();
  void RefreshBadge();
  void OnActivated();
  void OnRemoved();
  void HideRing();
  void HideLabel();
  platform::engine::IEnumerator ReleaseAfterDelay();
  platform::engine::Color Entry(int index) const;
  // The pointer as a world point on the level camera (z = 0).
  platform::engine::Vector3 PointerWorld() const;

  const simulation::LevelNode* node_ = nullptr;
  platform::engine::Ref<platform::engine::SpriteRenderer> badge_;
  platform::engine::Ref<StoreLinkView> storeLink_;
  base::Subscription activated_;
  base::Subscription marked_;
  base::Subscription optionChanged_;
  bool dragStartedHere_ = false;
  bool inputSpent_ = false;
  float holdTime_ = 0.0f;
  float pulseAngle_ = 0.0f;
  simulation::FixedVector2 linkTarget_;
  bool linkDragActive_ = false;
  bool priceShown_ = false;
  float baseScale_ = 1.0f;
  float currentAmplitude_ = 0.0f;
  int32_t finger_ = -1;
  bool ringShown_ = false;
  bool linkValid_ = false;
};

}  // namespace frontend
