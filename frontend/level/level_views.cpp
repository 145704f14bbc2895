/*
 * Turns the relay's notices and the level's existing objects into prefab instances under the level
 * object, and plays the sounds that go with them. For() adds the component and subscribes it once;
 * after that the table's builders cover what exists at set-up and the handlers cover what comes
 * later, both through the same creators where a kind has both. The view lists record what was made
 * so that the clearers can destroy it before a rebuild. Relay handlers last as long as the
 * component, while handlers on single nodes and links are dropped with the node views.
 */
#include "frontend/level/level_views.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "frontend/level/area_mesh_view.h"
#include "frontend/level/connectable_object_registry.h"
#include "frontend/level/connectable_object_view.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/join_view.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_view_table.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/node_view.h"
#include "frontend/level/pointer_preview_lens.h"
#include "frontend/level/store_link_view.h"
#include "frontend/level/timed_object_view.h"
#include "frontend/level/upgradable_object_view.h"
#include "frontend/level/walker_view.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/depot.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/market.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/storage_attachment.h"
#include "simulation/model/timed_object.h"
#include "simulation/model/walker.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;
using simulation::EventSender;

namespace {
// The node views' shared widgets: canvas units to the world unit, the label's font size and
// width (canvas units).
constexpr float kNodeWidgetCanvasUnits = 32.0f;
constexpr float kNodeWidgetFontSize = 40.0f;
constexpr float kNodeWidgetLabelWidth = 480.0f;
// The width of the price label's text box; kNodeWidgetLabelWidth sizes the money bars instead.
constexpr float kNodeWidgetLabelTextWidth = 1200.0f;
}  // namespace

namespace {

constexpr int32_t kViewsClipFrequency = 44100;

// Makes a clip known by its path alone: "click" becomes "Sounds/Level/click".
Ref<platform::engine::AudioClip> Clip(const char* name) {
  return platform::engine::AudioClip::Create(std::string("Sounds/Level/") + name, 0, 1,
                                             kViewsClipFrequency);
}

// The world point of grid column x on row 0, which is where the object views stand.
Vector3 AtColumn(simulation::FixedQ16 x) {
  return GridMath::GridToWorld(simulation::FixedVector2(x, simulation::FixedQ16::Zero).ToPacked());
}

}  // namespace

// Runs as the default initializer of LevelViews::SoundSet, so a new component starts with these
// clips. The handlers read SoundSet when they play, so a clip replaced later takes effect from the
// next sound on.
LevelSoundSet LevelSoundSet::Named() {
  LevelSoundSet s;
  s.ClickClip = Clip("click");
  s.WalkerPlacedClip = Clip("walker_placed");
  s.AreaPlacedClip = Clip("area_placed");
  s.StoragePlacedClip = Clip("storage_placed");
  s.ProgressClipA = Clip("dig_progress");
  s.ProgressClipB = Clip("dig_lava");
  s.ConnectionAppearedClip = Clip("loop_formed");
  s.ConnectionGoneClip = Clip("loop_lost");
  s.NodeSecondContentClip = Clip("node_second_content");
  s.NodeWithoutStoreClip = Clip("node_without_store");
  s.NodeFirstContentClip = Clip("node_first_content");
  s.OptionConnectedClip = Clip("option_connected");
  s.OptionFreeClip = Clip("option_free");
  s.Object200PlacedClip = Clip("depot_placed");
  s.JoinCreatedClip = Clip("join_created");
  s.TimedObjectPlacedClip = Clip("wagon_placed");
  s.TierClip = Clip("tier");
  s.OptionRefusedClip = Clip("option_refused");
  s.WalkerArrivedClip = Clip("walker_arrived");
  return s;
}

// Finds the component or adds it, so whichever builder, clearer or view asks first sets it up.
// levelScript must be set before Subscribe(), which does nothing without it. Later calls only look
// for floating texts that were still missing and find the subscriptions already made.
LevelViews& LevelViews::For(LevelScript& level) {
  Ref<LevelViews> views = level.GetComponent<LevelViews>();
  if (!views) {
    views = level.gameObject()->AddComponent<LevelViews>();
    views->levelScript = Ref<LevelScript>(&level);
    // The level's tools and views click with the level's own click unless the scene set one.
    if (!level.ClickClip) level.ClickClip = views->SoundSet.ClickClip;
  }
  // The scene's floating texts stand beside the level script.
  if (!views->FloatingTexts) views->FloatingTexts = level.GetComponent<FloatingTextSpawner>();
  views->Subscribe();
  return *views;
}

// The handlers capture this as a raw pointer, so their subscriptions must not outlive the
// component.
void LevelViews::OnDestroy() {
  subscriptions_.clear();
  objectSubscriptions_.clear();
}

// Takes the controller's camera first and the engine's main camera only when that gives none. The
// result is kept, and the search is repeated on each call while nothing was found. May return
// null.
platform::engine::Camera* LevelViews::Camera() {
  if (!LevelCamera) {
    if (LevelCameraController* controller = Controller()) LevelCamera = controller->camera;
    if (!LevelCamera) LevelCamera = platform::engine::Camera::main();
  }
  return LevelCamera.get();
}

// Searches the scene until a controller turns up and then keeps it. Callers must check for null.
LevelCameraController* LevelViews::Controller() {
  if (!CameraController) {
    CameraController = platform::engine::Object::FindObjectOfType<LevelCameraController>();
  }
  return CameraController.get();
}

// Leaves the decision whether a sound may be heard to the level script; without one nothing plays.
void LevelViews::Play(const Ref<platform::engine::AudioClip>& clip) {
  if (levelScript) levelScript->PlayClip(clip);
}

// The single way from a prefab path to an object under the level, apart from the end marker's.
// Returns null for a missing prefab, so each creator has to check before it touches the view.
Ref<GameObject> LevelViews::Instantiate(const char* path) {
  if (!platform::engine::PrefabRegistry::Contains(path)) {
    // Compares the text of the path, not the pointer, so a path is logged once however many
    // objects ask for it.
    if (std::find(loggedPaths_.begin(), loggedPaths_.end(), path) == loggedPaths_.end()) {
      loggedPaths_.emplace_back(path);
      platform::engine::Debug::Log(std::string(kNoPrefabLog) + path);
    }
    return nullptr;
  }
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(path);
  // A path can be registered and still load nothing; that case gives null without a log.
  if (!prefab) return nullptr;
  return platform::engine::Object::Instantiate(prefab->As<GameObject>(), transform());
}

// ---- Subscriptions: once per level object; the relay moves to each new simulation ----

void LevelViews::Subscribe() {
  // For() calls this each time, so the flag keeps a second set of handlers from doubling the views
  // and sounds. Without a level script the flag stays unset, and a later call can still subscribe.
  if (subscribed_ || !levelScript) return;
  subscribed_ = true;
  LevelRelay& relay = levelScript->Relay();
  subscriptions_.push_back(
      relay.WalkerCreated.Subscribe([this](EventSender, const simulation::WalkerEventArgs& e) {
        // Only the view is made here. The sound belongs to WalkerBought, so a walker that was not
        // bought appears silently.
        if (e.Walker != nullptr) CreateWalkerView(*e.Walker);
      }));
  subscriptions_.push_back(
      relay.WalkerBought.Subscribe([this](EventSender, const simulation::WalkerEventArgs&) {
        Play(SoundSet.WalkerPlacedClip);
      }));
  subscriptions_.push_back(
      relay.NodeCreated.Subscribe([this](EventSender, const simulation::LevelNodeEventArgs& e) {
        if (e.Node != nullptr) CreateNodeView(*e.Node);
      }));
  subscriptions_.push_back(relay.MovingObjectCreated.Subscribe(
      [this](EventSender, const simulation::MovingObjectEventArgs& e) {
        // The area view places itself.
        if (Ref<GameObject> view = Instantiate(level_view_prefabs::kAreaView)) {
          // The view is kept in ObjectViews even when it has no area component or the event has no
          // scanner, so that the clearer still destroys it.
          if (Ref<AreaMeshView> area = view->GetComponent<AreaMeshView>(); area && e.Scanner) {
            area->Build(*e.Scanner, levelScript);
          }
          ObjectViews.push_back(view);
        }
      }));
  subscriptions_.push_back(relay.MovingObjectBought.Subscribe(
      [this](EventSender, const simulation::MovingObjectEventArgs&) {
        Play(SoundSet.AreaPlacedClip);
      }));
  subscriptions_.push_back(
      relay.LinkCreated.Subscribe([this](EventSender, const simulation::SegmentStepEventArgs& e) {
        // The pipe's view is LevelPipes' (pipe_view.h); the level plays its digging sounds.
        if (e.Link == nullptr) return;
        // The link's own events are subscribed here, one set per link, so their handles go to
        // objectSubscriptions_ and not to the list that lasts as long as the component.
        simulation::LevelLink& link = *e.Link;
        const auto progressA = [this](EventSender, const simulation::LinkProgressEventArgs&) {
          Play(SoundSet.ProgressClipA);
        };
        // Results A, B and C share one handler and so one sound; only D differs.
        objectSubscriptions_.push_back(link.DigResultA.Subscribe(progressA));
        objectSubscriptions_.push_back(link.DigResultB.Subscribe(progressA));
        objectSubscriptions_.push_back(link.DigResultC.Subscribe(progressA));
        objectSubscriptions_.push_back(link.DigResultD.Subscribe(
            [this](EventSender, const simulation::LinkProgressEventArgs&) {
              Play(SoundSet.ProgressClipB);
            }));
      }));
  subscriptions_.push_back(relay.StorageAttachmentCreated.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentStateEventArgs& e) {
        if (e.Attachment == nullptr) return;
        if (Ref<GameObject> view =
                CreateObjectView(level_view_prefabs::kStorageView, e.Attachment->X)) {
          if (Ref<UpgradableObjectView> tank = view->GetComponent<UpgradableObjectView>()) {
            // The script and the attachment are filled in before Bind(), which takes no arguments
            // and so can only work from what the view already holds.
            tank->levelScript = levelScript;
            tank->attachment = e.Attachment;
            tank->Bind();
          }
          StorageViews.push_back(view);
        }
      }));
  subscriptions_.push_back(relay.StorageAttachmentBought.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentEventArgs&) {
        Play(SoundSet.StoragePlacedClip);
      }));
  subscriptions_.push_back(
      relay.DepotCreated.Subscribe([this](EventSender, const simulation::DepotEventArgs& e) {
        if (e.Depot == nullptr) return;
        if (Ref<GameObject> view = CreateObjectView(level_view_prefabs::kDepotView, e.Depot->X)) {
          if (Ref<ConnectableObjectView> depot = view->GetComponent<ConnectableObjectView>()) {
            depot->Bind(levelScript, *e.Depot);
            // The registry is per level script and gets depots only here; ClearObjectViews()
            // empties it again.
            ConnectableObjectRegistry::For(*levelScript).Register(depot);
          }
          ObjectViews.push_back(view);
        }
      }));
  subscriptions_.push_back(
      relay.DepotBought.Subscribe([this](EventSender, const simulation::DepotEventArgs&) {
        Play(SoundSet.Object200PlacedClip);
      }));
  subscriptions_.push_back(
      relay.DepotsJoined.Subscribe([this](EventSender, const simulation::DepotJoinEventArgs& e) {
        // Only the view depends on the join; the sound below plays for the notice itself, even
        // when no view could be made.
        if (e.Join != nullptr) {
          if (Ref<GameObject> view = CreateObjectView(level_view_prefabs::kJoinView, e.Join->X)) {
            if (Ref<JoinView> join = view->GetComponent<JoinView>()) {
              join->SetJoin(e.Join);
              join->levelScript = levelScript;
              // Refresh() comes last so that it runs with both the join and the level script set.
              join->Refresh();
            }
            ObjectViews.push_back(view);
          }
        }
        Play(SoundSet.JoinCreatedClip);
      }));
  subscriptions_.push_back(relay.TimedObjectCreated.Subscribe(
      [this](EventSender, const simulation::TimedObjectEventArgs& e) {
        if (e.Wagon == nullptr) return;
        if (Ref<GameObject> view =
                CreateObjectView(level_view_prefabs::kTimedObjectView, e.Wagon->X)) {
          if (Ref<TimedObjectView> wagon = view->GetComponent<TimedObjectView>()) {
            wagon->levelScript = levelScript;
            // There is no bind call for this kind: the view is given its two fields after it was
            // instantiated, so it has to cope with having neither until then.
            wagon->timedObject = e.Wagon;
          }
          ObjectViews.push_back(view);
        }
      }));
  subscriptions_.push_back(relay.TimedObjectBought.Subscribe(
      [this](EventSender, const simulation::TimedObjectEventArgs&) {
        Play(SoundSet.TimedObjectPlacedClip);
      }));
  subscriptions_.push_back(relay.GrowthLoopFormed.Subscribe(
      [this](EventSender, const simulation::NetworkGroupEventArgs& e) {
        // Formed and kept loops take the same path and differ only in the sound, so a kept loop
        // whose links changed is redrawn quietly.
        OnConnection(e.Subject, e.Items, /*sound=*/true);
      }));
  subscriptions_.push_back(relay.GrowthLoopKept.Subscribe(
      [this](EventSender, const simulation::NetworkGroupEventArgs& e) {
        OnConnection(e.Subject, e.Items, /*sound=*/false);
      }));
  subscriptions_.push_back(relay.GrowthLoopLost.Subscribe(
      [this](EventSender, const simulation::NetworkNoticeEventArgs& e) {
        OnConnectionGone(e.Subject);
      }));
  subscriptions_.push_back(
      relay.EndingStarted.Subscribe([this](EventSender, const simulation::EndingStartedEventArgs&) {
        if (LevelCameraController* controller = Controller()) {
          // Zooms back first and then switches the player's zoom off; nothing here switches it on
          // again.
          controller->ZoomBack();
          controller->ZoomEnabled = false;
        }
      }));
  subscriptions_.push_back(relay.TierBought.Subscribe(
      [this](EventSender, const simulation::TierBoughtEventArgs&) { Play(SoundSet.TierClip); }));
}

// ---- The kinds ----

void LevelViews::BuildNodeViews() {
  // State() is read only once a level is known to exist; before that there is nothing to build.
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  for (const auto& node : levelScript->Query().State().Nodes) {
    // Marked nodes get no view at set-up.
    if (!node->IsMarked()) CreateNodeView(*node);
  }
}

// Destroys the node views and drops the handlers on nodes and links. It must run while a rebuild
// is being prepared, before new objects subscribe, since it empties the whole of
// objectSubscriptions_.
void LevelViews::ClearNodeViews() {
  for (const Ref<NodeView>& view : NodeViews) {
    if (!view) continue;
    // The deposit fan with its node, now: the level rebuilt in place frees its deposit at once,
    // and the fan would read it until the node view's own clean-up ran.
    if (const Ref<StoreLinkView>& link = view->StoreLink()) {
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(link->gameObject()));
    }
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(view->gameObject()));
  }
  NodeViews.clear();
  // Holds the handlers on links as well as on nodes, so after this call no digging sound comes
  // from the old links either.
  objectSubscriptions_.clear();
}

void LevelViews::BuildWalkerViews() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  // Uses the same creator as the WalkerCreated handler, so existing and new walkers get identical
  // views.
  for (const auto& walker : levelScript->Query().State().Walkers) CreateWalkerView(*walker);
}

// Each view carries out its own removal through Remove() instead of being destroyed from here.
void LevelViews::ClearWalkerViews() {
  for (const Ref<WalkerView>& view : WalkerViews) {
    if (view) view->Remove();
  }
  WalkerViews.clear();
}

void LevelViews::BuildObjectViews() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  // Of the kinds cleared in ClearObjectViews() only markets are built from the state; storages,
  // depots, joins, wagons, areas and loops get their views from the relay's notices.
  const simulation::LevelState& state = levelScript->Query().State();
  // The deposits' views are LevelStores' (store_view.h).
  for (std::size_t i = 0; i < state.Markets.size(); ++i) {
    Ref<GameObject> view = CreateMarketView(state.Markets[i]->X);
    if (!view) continue;
    if (Ref<MarketPanel> panel = view->GetComponent<MarketPanel>()) {
      // Binds by the market's index in the state, not by its place in MarketViews. The two drift
      // apart when a view is skipped: if market 0 gives no view, market 1 is the first entry in
      // the list but is still bound as 1.
      panel->Bind(levelScript, static_cast<int32_t>(i));
    }
    MarketViews.push_back(view);
  }
}

// Undoes both BuildObjectViews() and the relay's object handlers, so it covers more lists than the
// builder fills.
void LevelViews::ClearObjectViews() {
  // The registry refers to depot views held in ObjectViews, so it is emptied before they are
  // destroyed.
  if (levelScript) ConnectableObjectRegistry::For(*levelScript).Clear();
  DestroyAll(StorageViews);
  // A destroyed panel lives on to the end of the frame: unbound now, it no longer hears the
  // relay, which the rebuilt level's events reach within this frame.
  for (const Ref<GameObject>& view : MarketViews) {
    if (!view) continue;
    if (Ref<MarketPanel> panel = view->GetComponent<MarketPanel>()) panel->Bind(nullptr, -1);
  }
  DestroyAll(MarketViews);
  DestroyAll(ObjectViews);
  for (ConnectionView& c : ConnectionViews) {
    if (c.View) platform::engine::Object::Destroy(Ref<platform::engine::Object>(c.View));
  }
  ConnectionViews.clear();
}

// Destruction takes effect later in the frame, but the list is empty at once, so a rebuild in the
// same frame does not mix new views with old ones. Entries that are already gone are skipped.
void LevelViews::DestroyAll(std::vector<Ref<GameObject>>& list) {
  for (const Ref<GameObject>& view : list) {
    if (view) platform::engine::Object::Destroy(Ref<platform::engine::Object>(view));
  }
  list.clear();
}

// ---- Creators ----

Ref<GameObject> LevelViews::CreateObjectView(const char* path, simulation::FixedQ16 x) {
  Ref<GameObject> view = Instantiate(path);
  // The point is set as a local position, so it counts from the level object that Instantiate()
  // made the parent.
  if (view) view->transform()->SetLocalPosition(AtColumn(x));
  return view;
}

// Chooses one of two prefabs by the side of the level on which the market stands. With a grid
// scale of 2, x = -1.5 gives -3 and the left prefab, while x = 1.5 gives 3 and the right one.
Ref<GameObject> LevelViews::CreateMarketView(simulation::FixedQ16 x) {
  // The side follows the market's world x; x = 0 takes the right-hand view. The plain variant
  // (buttons) in every build: the game is played with a mouse (see BuildMarketPickerPrefab).
  const float worldX = x.ToFloat() * GridMath::GetScale();
  Ref<GameObject> view = Instantiate(worldX >= 0.0f ? level_view_prefabs::kMarketViewRight
                                                    : level_view_prefabs::kMarketViewLeft);
  if (view) view->transform()->SetLocalPosition(Vector3(worldX, 0, 0));
  return view;
}

// Makes, binds and records a node's view, then listens to the node. Returns null when the prefab
// is missing or has no NodeView, and in that case the node is not listened to, so it plays no
// sounds and shows no costs.
Ref<NodeView> LevelViews::CreateNodeView(const simulation::LevelNode& node) {
  Ref<GameObject> object = Instantiate(level_view_prefabs::kNodeView);
  if (!object) return nullptr;
  Ref<NodeView> view = object->GetComponent<NodeView>();
  if (!view) return nullptr;
  view->levelScript = levelScript;
  // Gives the view its way back to the shared widgets and sounds; set before Bind() so that
  // binding can already use it.
  view->views = Ref<LevelViews>(this);
  view->Bind(node);
  NodeViews.push_back(view);
  // The level state is handed over as const, but subscribing changes the event object. The cast
  // serves only the two subscriptions below; the node's data is left alone.
  simulation::LevelNode& events = const_cast<simulation::LevelNode&>(node);
  objectSubscriptions_.push_back(
      events.Activated.Subscribe([this](EventSender, const simulation::LevelNodeEventArgs& e) {
        if (e.Node != nullptr) OnNodeActivated(*e.Node);
      }));
  objectSubscriptions_.push_back(
      events.OptionChanged.Subscribe([this](EventSender, const simulation::LevelNodeEventArgs& e) {
        if (e.Node != nullptr) OnNodeOptionToggled(*e.Node, e.Amount);
      }));
  return view;
}

// Used for walkers found at set-up and for those created later. Returns null when the prefab is
// missing or has no WalkerView.
Ref<WalkerView> LevelViews::CreateWalkerView(const simulation::Walker& walker) {
  Ref<GameObject> object = Instantiate(level_view_prefabs::kWalkerView);
  if (!object) return nullptr;
  Ref<WalkerView> view = object->GetComponent<WalkerView>();
  if (!view) return nullptr;
  // Bound while inactive, so that it wakes with its walker.
  object->SetActive(false);
  view->levelScript = levelScript;
  view->views = Ref<LevelViews>(this);
  view->Bind(walker);
  object->SetActive(true);
  WalkerViews.push_back(view);
  return view;
}

// ---- The level's handlers ----

void LevelViews::OnNodeActivated(const simulation::LevelNode& node) {
  if (const simulation::ObservableStore* store = node.Store()) {
    // Both clips may play for one store: with First at 0 and Second above 0 only the second is
    // heard, with both above 0 both are. A store with neither is silent, since the branch for
    // nodes without a store is not reached.
    if (store->Contents.First.raw > 0) Play(SoundSet.NodeFirstContentClip);
    if (store->Contents.Second.raw > 0) Play(SoundSet.NodeSecondContentClip);
  } else if (node.CanDigRock) {
    Play(SoundSet.NodeWithoutStoreClip);
  }
}

void LevelViews::OnNodeOptionToggled(const simulation::LevelNode& node,
                                     simulation::FixedQ32 amount) {
  // An attachment id of -1 means that the node is attached to no network.
  Play(node.NetworkAttachmentId != -1 ? SoundSet.OptionConnectedClip : SoundSet.OptionFreeClip);
  // Shown in every mode; the spawner itself keeps quiet while a level is run forward.
  if (FloatingTexts) FloatingTexts->ShowCostAtSim(node.Position.ToPacked(), amount.ToFloat());
}

void LevelViews::OnConnection(const simulation::ObservableStore* key,
                              const std::vector<simulation::LevelLink*>& items, bool sound) {
  // A loop is identified by the address of its store, so there is at most one entry per store.
  auto found = std::find_if(ConnectionViews.begin(), ConnectionViews.end(),
                            [key](const ConnectionView& c) { return c.Key == key; });
  if (found != ConnectionViews.end()) {
    // Compares the links without regard to order: {a, b, c} and {c, a, b} count as the same loop,
    // {a, b} and {a, b, c} do not. This relies on a loop not listing a link twice.
    const bool same =
        found->Items.size() == items.size() &&
        std::all_of(items.begin(), items.end(), [&](const simulation::LevelLink* link) {
          return std::find(found->Items.begin(), found->Items.end(), link) != found->Items.end();
        });
    // An unchanged loop keeps its view and makes no sound, even when it is reported as formed.
    if (same) return;
    if (found->View) platform::engine::Object::Destroy(Ref<platform::engine::Object>(found->View));
    // The old entry goes before the new one is added, which keeps one entry per store. The
    // iterator is invalid from here on.
    ConnectionViews.erase(found);
  }
  // A changed loop without a view is drawn as a new one, silently.
  ConnectionView made;
  made.Key = key;
  // Copied through iterators because the event's list holds plain pointers and the entry holds
  // pointers to const.
  made.Items.assign(items.begin(), items.end());
  // May be null when no prefab is registered. The entry is stored all the same, so the next notice
  // with the same links is recognised as unchanged.
  made.View = Instantiate(level_view_prefabs::kConnectionView);
  ConnectionViews.push_back(std::move(made));
  if (sound) Play(SoundSet.ConnectionAppearedClip);
}

// Removes the loop's entry and view if there is one. The sound plays either way, as it marks the
// notice and not the view.
void LevelViews::OnConnectionGone(const simulation::ObservableStore* key) {
  auto found = std::find_if(ConnectionViews.begin(), ConnectionViews.end(),
                            [key](const ConnectionView& c) { return c.Key == key; });
  if (found != ConnectionViews.end()) {
    if (found->View) platform::engine::Object::Destroy(Ref<platform::engine::Object>(found->View));
    ConnectionViews.erase(found);
  }
  Play(SoundSet.ConnectionGoneClip);
}

// ---- The node views' shared widgets ----

void LevelViews::EnsureNodeWidgets() {
  using namespace platform::engine;
  // Each widget is checked on its own, so calling this again is cheap and one that was set from
  // outside is kept.
  if (!LinkPreview) {
    Ref<GameObject> line = GameObject::Create("LinkPreview");
    line->transform()->SetParent(transform(), false);
    LinkPreview = line->AddComponent<LineRenderer>();
    LinkPreview->startWidth = LinkPreview->endWidth = 0.4f;
    // Two points, one for each end of the dragged link.
    LinkPreview->SetPositionCount(2);
    LinkPreview->SetSortingOrder(20);
    line->SetActive(false);
  }
  if (!EndMarker) {
    // Asks the registry directly instead of going through Instantiate(), so a missing marker
    // prefab is not logged. An empty object takes its place, and code that moves or shows the
    // marker needs no null check.
    if (PrefabRegistry::Contains(level_view_prefabs::kLinkEndMarker)) {
      EndMarker = Object::Instantiate(
          Resources::Load<Prefab>(level_view_prefabs::kLinkEndMarker)->As<GameObject>(),
          transform());
    } else {
      EndMarker = GameObject::Create("LinkEndMarker");
      EndMarker->transform()->SetParent(transform(), false);
    }
    EndMarker->SetActive(false);
  }
  if (!Lens) {
    // The argument includes inactive children, so a lens that is hidden at this moment is found
    // too.
    Lens = GetComponentInChildren<PointerPreviewLens>(true);
    // Must come after the end marker is made, since the marker becomes the lens's target. A target
    // that is already set is left alone.
    if (Lens && !Lens->target) Lens->target = EndMarker;
  }
  // The label stands for the whole block: the canvas and the money fill are made with it and are
  // not checked separately.
  if (!PriceLabel) {
    // A world canvas under the level: the label sits in world units beside the node.
    Ref<GameObject> canvasObject = GameObject::Create("NodeWidgets");
    canvasObject->transform()->SetParent(transform(), false);
    // Canvas units at kNodeWidgetCanvasUnits to the world unit, so the label and the meter
    // have UI sizes (at a scale of 1 a label's font stood metres high over the level).
    Ref<Canvas> canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldCamera = Ref<platform::engine::Camera>(Camera());
    // The drag's price reads over the pointer lens.
    canvas->SetSortingOrder(PointerPreviewLens::kSortingOrder + 10);
    // One canvas unit becomes 1/32 of a world unit: the 40 unit font is 1.25 world units high and
    // the 1200 unit text box 37.5 wide. Depth stays unscaled.
    canvasObject->transform()->SetLocalScale(
        Vector3(1.0f / kNodeWidgetCanvasUnits, 1.0f / kNodeWidgetCanvasUnits, 1.0f));
    Ref<GameObject> label = GameObject::Create("PriceLabel");
    label->transform()->SetParent(canvasObject->transform(), false);
    PriceLabel = label->AddComponent<TextMeshProUGUI>();
    PriceLabel->SetFontSize(kNodeWidgetFontSize);
    PriceLabel->SetAlignment(TextAlignmentOptions::Center);
    // The label must not catch the pointer, which is busy dragging a link beneath it.
    PriceLabel->raycastTarget = false;
    // Wide enough for a refusal's reason on two lines.
    PriceLabel->SetEnableWordWrapping(true);
    if (auto rect = label->transform().As<RectTransform>()) {
      // Three font sizes high, 120 canvas units, which leaves room for two lines and their
      // spacing.
      rect->SetSizeDelta({kNodeWidgetLabelTextWidth, kNodeWidgetFontSize * 3.0f});
    }
    label->SetActive(false);
    Ref<GameObject> fillParent = GameObject::Create("MoneyFillFrame");
    fillParent->transform()->SetParent(canvasObject->transform(), false);
    Ref<GameObject> fill = GameObject::Create("MoneyFill");
    fill->transform()->SetParent(fillParent->transform(), false);
    MoneyFill = fill->AddComponent<Image>();
    MoneyFill->raycastTarget = false;
    for (const Ref<GameObject>& bar : {fillParent, fill}) {
      if (auto rect = bar->transform().As<RectTransform>()) {
        // Frame and fill get the same size, 240 by about 13.3 canvas units, so a full bar covers
        // its frame exactly.
        rect->SetSizeDelta({kNodeWidgetLabelWidth / 2.0f, kNodeWidgetFontSize / 3.0f});
      }
    }
    // Hiding the frame hides the fill as its child. The fill's own active flag stays on, so
    // showing the bar means activating the frame, its parent.
    fillParent->SetActive(false);
  }
}

// ---- The view table's lines ----

void BuildNodeViews(LevelScript& level) { LevelViews::For(level).BuildNodeViews(); }
// These free functions are the ones that the kinds' table declares and calls; their names must
// match its lines. Each goes through For(), so even a clear that runs before the first build finds
// or adds the component.
void ClearNodeViews(LevelScript& level) { LevelViews::For(level).ClearNodeViews(); }
void BuildWalkerViews(LevelScript& level) { LevelViews::For(level).BuildWalkerViews(); }
void ClearWalkerViews(LevelScript& level) { LevelViews::For(level).ClearWalkerViews(); }
void BuildObjectViews(LevelScript& level) { LevelViews::For(level).BuildObjectViews(); }
void ClearObjectViews(LevelScript& level) { LevelViews::For(level).ClearObjectViews(); }

}  // namespace frontend
