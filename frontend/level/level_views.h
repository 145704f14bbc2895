#pragma once

// LevelViews: the level object's maker of the views of its objects. For every object the level
// creates it instantiates the kind's view prefab under the level object, places it at the
// object's grid x (GridMath::GridToWorld of (x, 0)) and binds it; it plays the level's sounds
// for what the player bought or the level did (only when the level may play sounds: not in
// viewer mode, not while a saved level is run forward), and holds the widgets that the node
// views share (one link drag runs at a time). Views are made in every mode.
//
// The view table (level_view_table.h) runs its kinds: at each set-up the level's existing
// objects get their views, and the relay's notices make the views of those to come (the
// subscriptions are made once and last as long as the level object); when the level is cleared
// the views go. A kind whose prefab nothing registers makes no view and logs that once per
// level object.
//
//   LevelViews& views = LevelViews::For(level);   // the component, added on first use
//   views.SoundSet.WalkerPlacedClip = clip;
//
// The simulation's notices and what this system calls them: a walker placed is WalkerBought
// (its view comes with WalkerCreated, for bought and free walkers alike), a node created
// NodeCreated, a moving object MovingObjectCreated / MovingObjectBought, an Object200 (a depot)
// DepotCreated / DepotBought, a join DepotsJoined, a timed object (a wagon)
// TimedObjectCreated / TimedObjectBought, a storage attachment StorageAttachmentCreated /
// StorageAttachmentBought, a link LinkCreated, pair events A, B and C (a deposit and its loop of
// links) GrowthLoopFormed, GrowthLoopKept and GrowthLoopLost. A link's four digging results are
// DigResultA to DigResultD (D plays the second progress clip). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/core/fixed_point.h"

namespace simulation {
class LevelNode;
class LevelLink;
class ObservableStore;
class Walker;
}  // namespace simulation

namespace frontend {

class FloatingTextSpawner;
class LevelCameraController;
class LevelScript;
class NodeView;
class PointerPreviewLens;
class WalkerView;

// The level's sound clips. The engine keeps no sound data: each clip is its resource path, as
// a name (the paths are chosen here, once).
struct LevelSoundSet {
  platform::engine::Ref<platform::engine::AudioClip> ClickClip;
  platform::engine::Ref<platform::engine::AudioClip> WalkerPlacedClip;
  platform::engine::Ref<platform::engine::AudioClip> AreaPlacedClip;
  platform::engine::Ref<platform::engine::AudioClip> StoragePlacedClip;
  platform::engine::Ref<platform::engine::AudioClip> ProgressClipA;
  platform::engine::Ref<platform::engine::AudioClip> ProgressClipB;
  platform::engine::Ref<platform::engine::AudioClip> ConnectionAppearedClip;
  platform::engine::Ref<platform::engine::AudioClip> ConnectionGoneClip;
  platform::engine::Ref<platform::engine::AudioClip> NodeSecondContentClip;
  platform::engine::Ref<platform::engine::AudioClip> NodeWithoutStoreClip;
  platform::engine::Ref<platform::engine::AudioClip> NodeFirstContentClip;
  platform::engine::Ref<platform::engine::AudioClip> OptionConnectedClip;
  platform::engine::Ref<platform::engine::AudioClip> OptionFreeClip;
  platform::engine::Ref<platform::engine::AudioClip> Object200PlacedClip;
  platform::engine::Ref<platform::engine::AudioClip> JoinCreatedClip;
  platform::engine::Ref<platform::engine::AudioClip> TimedObjectPlacedClip;
  platform::engine::Ref<platform::engine::AudioClip> TierClip;
  platform::engine::Ref<platform::engine::AudioClip> OptionRefusedClip;
  platform::engine::Ref<platform::engine::AudioClip> WalkerArrivedClip;

  // Every clip, named by its path under Sounds/Level/.
  static LevelSoundSet Named();
};

class LevelViews final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelViews);

  static constexpr const char* kNoPrefabLog = "no view prefab is registered at ";

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  LevelSoundSet SoundSet = LevelSoundSet::Named();
  // The level camera and its controller: found in the scene at first use when not set.
  platform::engine::Ref<platform::engine::Camera> LevelCamera;
  platform::engine::Ref<LevelCameraController> CameraController;
  platform::engine::Ref<FloatingTextSpawner> FloatingTexts;

  // ---- The node views' shared widgets (made at first use) ----
  platform::engine::Ref<platform::engine::TMP_Text> PriceLabel;
  platform::engine::Ref<platform::engine::Image> MoneyFill;
  platform::engine::Ref<platform::engine::LineRenderer> LinkPreview;
  platform::engine::Ref<platform::engine::GameObject> EndMarker;
  // Mirrors of the label and the money fill for the tutorial's panel; may be missing.
  platform::engine::Ref<platform::engine::TMP_Text> SetupValueA;
  platform::engine::Ref<platform::engine::Image> SetupValueB;
  // The level's pointer lens (found under the level at first use; may be missing): a link drag
  // anchors it at its node and shows it while the end marker is out.
  platform::engine::Ref<PointerPreviewLens> Lens;
  // The object a link drag started from (the tutorial reads it).
  platform::engine::Ref<platform::engine::GameObject> DragSource;

  // ---- The views made ----
  std::vector<platform::engine::Ref<NodeView>> NodeViews;
  std::vector<platform::engine::Ref<WalkerView>> WalkerViews;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> StorageViews;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> MarketViews;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> ObjectViews;
  struct ConnectionView {
    const simulation::ObservableStore* Key = nullptr;
    std::vector<const simulation::LevelLink*> Items;
    platform::engine::Ref<platform::engine::GameObject> View;
  };
  std::vector<ConnectionView> ConnectionViews;

  // The component on the level's object, added (and its notices subscribed) on first use.
  static LevelViews& For(LevelScript& level);

  // ---- The view table's kinds ----
  void BuildNodeViews();
  void ClearNodeViews();
  void BuildWalkerViews();
  void ClearWalkerViews();
  void BuildObjectViews();
  void ClearObjectViews();

  // ---- Creators (also for the objects that exist at set-up) ----
  platform::engine::Ref<NodeView> CreateNodeView(const simulation::LevelNode& node);
  platform::engine::Ref<WalkerView> CreateWalkerView(const simulation::Walker& walker);
  // The kind's prefab under the level at the grid x; null (logged once) when none is
  // registered.
  platform::engine::Ref<platform::engine::GameObject> CreateObjectView(const char* path,
                                                                       simulation::FixedQ16 x);
  platform::engine::Ref<platform::engine::GameObject> CreateMarketView(simulation::FixedQ16 x);

  // Plays the clip once on the level's source when the level may play sounds.
  void Play(const platform::engine::Ref<platform::engine::AudioClip>& clip);
  // The camera and controller, found when missing.
  platform::engine::Camera* Camera();
  LevelCameraController* Controller();
  // Makes the shared node widgets when they are missing.
  void EnsureNodeWidgets();

 protected:
  void OnDestroy() override;

 private:
  void Subscribe();
  void OnNodeActivated(const simulation::LevelNode& node);
  void OnNodeOptionToggled(const simulation::LevelNode& node, simulation::FixedQ32 amount);
  void OnConnection(const simulation::ObservableStore* key,
                    const std::vector<simulation::LevelLink*>& items, bool sound);
  void OnConnectionGone(const simulation::ObservableStore* key);
  void DestroyAll(std::vector<platform::engine::Ref<platform::engine::GameObject>>& views);
  platform::engine::Ref<platform::engine::GameObject> Instantiate(const char* path);

  std::vector<base::Subscription> subscriptions_;
  // Per node and per link: the level's own handlers of their events.
  std::vector<base::Subscription> objectSubscriptions_;
  std::vector<std::string> loggedPaths_;
  bool subscribed_ = false;
};

}  // namespace frontend
