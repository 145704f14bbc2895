/*
 * Draws a level's links as layered pipe sprites and turns taps on them into upgrade prompts.
 * LevelPipes lives on the level script's object and makes a PipeView per link, either in Build or
 * when the relay reports a new link. Bind ties a view to its link: the link's events start and end
 * the dig and upgrade visuals, while Update refreshes flow, construction and colours each frame.
 * Views hold raw link pointers, so Unbind has to run before the links go. Drill heads come from a
 * pool shared through the level script, and draw orders are handed out in blocks so that newer
 * pipes lie above older ones.
 */
#include "frontend/level/pipe_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/dashed_line.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/particle_system.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_state.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::SpriteRenderer;
using platform::engine::Transform;
using platform::engine::Vector3;
using simulation::EventSender;

namespace {

Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The level is clamped into the list, so with six colours level 6 gives index 5 and level -1 gives
// index 0. An empty list gives white.
Color At(const std::vector<Color>& list, int32_t level) {
  if (list.empty()) return Color::white();
  const std::size_t i = std::clamp<int64_t>(level, 0, static_cast<int64_t>(list.size()) - 1);
  return list[i];
}

// The rotation that turns the x axis onto the direction (about z).
Quaternion Towards(Vector3 direction) {
  // The factor is 180 divided by pi. Direction (0, 1) gives 90 degrees and (-1, 0) gives 180;
  // atan2 copes with x being 0, which a plain division would not.
  const float degrees = std::atan2(direction.y, direction.x) * 57.29578f;
  return Quaternion::Euler(0.0f, 0.0f, degrees);
}

// These layer helpers skip null layers, so callers can pass the end or next-level layers without
// checking whether they exist at the moment.
void Activate(const Ref<SpriteRenderer>& layer, bool on) {
  if (layer) layer->gameObject()->SetActive(on);
}

void Order(const Ref<SpriteRenderer>& layer, int32_t order) {
  if (layer) layer->SetSortingOrder(order);
}

void Tint(const Ref<SpriteRenderer>& layer, Color colour) {
  if (layer) layer->color = colour;
}

// Length goes on x because Towards turns the x axis along the pipe; width goes on y.
void ScaleLayer(const Ref<SpriteRenderer>& layer, float length, float width) {
  if (layer) layer->transform()->SetLocalScale(Vector3(length, width, 1.0f));
}

void Place(const Ref<SpriteRenderer>& layer, Quaternion rotation, Vector3 local) {
  if (!layer) return;
  layer->transform()->SetLocalRotation(rotation);
  layer->transform()->SetLocalPosition(local);
}

// Uniform scale that makes the head's height the given world size.
void SizeHead(const Ref<GameObject>& head, float worldHeight) {
  // The scale is reset before measuring, because a pooled head still has the scale of its last use
  // and the new factor would otherwise build on it.
  head->transform()->SetLocalScale(Vector3::one());
  float height = 1.0f;
  if (Ref<SpriteRenderer> r = head->GetComponent<SpriteRenderer>()) {
    height = r->bounds().size().y;
  }
  // A sprite 2 units high with a wanted height of 0.6 gets 0.6 / 2 = 0.3. A zero height keeps
  // scale 1 instead of dividing by zero.
  const float k = height > 0.0f ? worldHeight / height : 1.0f;
  head->transform()->SetLocalScale(Vector3(k, k, k));
}

void OrderHead(const Ref<GameObject>& head, int32_t order) {
  if (!head) return;
  if (Ref<SpriteRenderer> r = head->GetComponent<SpriteRenderer>()) r->SetSortingOrder(order);
}

// Projects the point onto the line and clamps t to the segment, ignoring z. For p (5, 4), a (0, 0)
// and b (2, 0), t is 10 / 4 = 2.5, clamped to 1, so the distance is measured from b: sqrt(3 * 3 +
// 4 * 4) = 5.
float PointToSegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  float t = 0.0f;
  // When both ends coincide t stays 0, which gives the plain distance to a.
  if (lengthSquared > 0.0f) {
    t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
  }
  const float ex = p.x - (a.x + t * dx);
  const float ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// ---- Colours ----

const PipeColours& PipeColours::Default() {
  // Built on the first call and shared by reference from then on.
  static const PipeColours colours = [] {
    PipeColours c;
    // Darker casings and lighter cores as the pipe grows; one more than the levels.
    c.SecondLayer = {Rgb(120, 104, 88), Rgb(96, 110, 128), Rgb(84, 96, 150),
                     Rgb(70, 80, 170),  Rgb(60, 66, 186),  Rgb(50, 54, 200)};
    c.FirstLayer = {Rgb(70, 58, 48),  Rgb(52, 62, 76),  Rgb(44, 52, 96),
                    Rgb(36, 42, 112), Rgb(30, 34, 126), Rgb(24, 28, 140)};
    c.ConnectedSecond = Rgb(70, 150, 220);
    c.ConnectedFirst = Rgb(36, 90, 150);
    c.FlaggedSecond = Rgb(90, 190, 110);
    c.FlaggedFirst = Rgb(40, 120, 60);
    c.HighlightedSecond = Rgb(250, 220, 90);
    c.HighlightedFirst = Rgb(200, 160, 40);
    c.FlowTint = Rgb(30, 26, 22);
    c.Oil = Rgb(20, 18, 16);
    c.HighlightedOil = Rgb(90, 70, 20);
    return c;
  }();
  return colours;
}

Color PipeColours::Second(int32_t level) const { return At(SecondLayer, level); }
Color PipeColours::First(int32_t level) const { return At(FirstLayer, level); }

// ---- PipeView ----

float PipeView::Scale() const { return GridMath::GetScale(); }

// Without a level script or a running level this is false, so such a pipe does not count as
// finished.
bool PipeView::LevelOver() const {
  return levelScript && levelScript->Query().HasLevel() && levelScript->Query().IsFinished();
}

bool PipeView::MaySound() const {
  return levelScript && levelScript->CanPlaySounds() && !LevelOver();
}

bool PipeView::Restoring() const { return levelScript && levelScript->IsRestoring; }

// Heads become siblings of the pipe, since UpdateGeometry places them with startPosition_ and
// endPosition_, which are in the parent's space. The pipe's own transform is the fallback when it
// has no parent.
Transform* PipeView::PieceParent() {
  Transform* parent = transform()->parentTransform();
  return parent != nullptr ? parent : transform().get();
}

// The collider on body3 doubles as the upgradable mark: OnUpgradeCompleted destroys it at the top
// level, and CopyLayer carries it over to the next body until then.
bool PipeView::IsUpgradable() const {
  return body3 && body3->GetComponent<platform::engine::BoxCollider2D>();
}

// Stores a raw pointer to the link, so the link must outlive the binding. Set levelScript
// beforehand: the pool, the route, the restore check and the zoom subscription all depend on it.
void PipeView::Bind(simulation::LevelLink& link, int32_t sortingBase) {
  link_ = &link;
  LinkIndex = link.Id;
  sortingBase_ = sortingBase;
  // Dropping the old subscriptions first keeps a second Bind from handling events twice or
  // listening to the former link.
  subscriptions_.clear();
  subscriptions_.push_back(link.DigCompleted.Subscribe(
      [this](EventSender, const simulation::SegmentStepEventArgs&) { OnDigCompleted(); }));
  subscriptions_.push_back(link.Abandoned.Subscribe(
      [this](EventSender, const simulation::SegmentStepEventArgs&) { OnMarked(); }));
  subscriptions_.push_back(link.HeadAdvanced.Subscribe(
      [this](EventSender, const simulation::LinkHeadEventArgs& e) { OnDigStep(e.InRock); }));
  subscriptions_.push_back(link.UpgradeStarted.Subscribe(
      [this](EventSender, const simulation::LevelLinkEventArgs&) { OnUpgradeStarted(); }));
  subscriptions_.push_back(link.UpgradeCompleted.Subscribe(
      [this](EventSender, const simulation::SegmentStepEventArgs&) { OnUpgradeCompleted(); }));
  // Makes one handler per dig result; they differ just in the text key. The key is captured as a
  // pointer, so the string must outlive the subscription.
  const auto stop = [this](const char* key) {
    return [this, key](EventSender, const simulation::LinkProgressEventArgs& e) {
      OnDigStopped(key, e.Point.ToPacked(), e.Amount.ToFloat());
    };
  };
  subscriptions_.push_back(link.DigResultA.Subscribe(stop(kBuriedItemKey)));
  subscriptions_.push_back(link.DigResultB.Subscribe(stop(kArtifactKey)));
  subscriptions_.push_back(link.DigResultC.Subscribe(stop(kRockKey)));
  subscriptions_.push_back(link.DigResultD.Subscribe(stop(kLavaKey)));

  // The grid gives the position in the plane, while the pipe keeps its own depth: UpdateGeometry
  // assigns startPosition_ to the transform and would otherwise overwrite z.
  const float z = transform()->localPosition().z;
  startPosition_ = GridMath::GridToWorld(link.From->Position.ToPacked());
  endPosition_ = GridMath::GridToWorld(link.To->Position.ToPacked());
  startPosition_.z = z;
  endPosition_.z = z;
  worldLength_ = Vector3::Distance(startPosition_, endPosition_);
  linkLength_ = link.Length.ToFloat();
  SetSortingBase(sortingBase);
  UpdateGeometry();

  // LevelPipes::Create sets the pool already; this covers a view that is bound without one, as
  // SpawnHead makes no heads then.
  if (!pool && levelScript) pool = LevelPipes::For(*levelScript).Pool();
  // The planned route shows only while the pipe is dug; made at the restore's end if the pipe
  // is still being dug then.
  if (Restoring()) {
    catchUp_ = true;
  } else if (!link.IsActive) {
    MakeRoute();
  }
  if (LevelOver() && digSound) digSound->SetEnabled(false);
  if (levelScript) {
    if (LevelCameraController* controller = LevelViews::For(*levelScript).Controller()) {
      // Kept apart from subscriptions_, so Unbind has to end it separately.
      zoomSubscription_ =
          controller->ZoomStateChanged.Subscribe([this](bool zoomed) { SetState(zoomed); });
    }
  }
  // A pipe bound while an upgrade runs (a level built again) shows it at once, silently.
  if (link.IsUpgrading) OnUpgradeStarted();
}

// Spreads a pipe's parts over base to base + 5. With base 12 the current layers take 12 to 14 and
// the next level's 15 to 17, so an upgrade grows visibly over the old pipe. kOrdersPerPipe must
// cover these six orders, or neighbouring pipes would interleave.
void PipeView::SetSortingBase(int32_t base) {
  sortingBase_ = base;
  Order(body3, base);
  Order(endBody3, base);
  Order(body1, base + 1);
  Order(endBody1, base + 1);
  Order(body2, base + 2);
  Order(endBody2, base + 2);
  OrderHead(endHead_, base + 2);
  Order(nextBody3_, base + 3);
  Order(nextBody1_, base + 4);
  Order(nextBody2_, base + 5);
  // An existing nextBody2_ means an upgrade is being drawn; the head then has to lie above the new
  // layers rather than level with the old ones.
  OrderHead(startHead_, nextBody2_ ? base + 5 : base + 2);
  // Oil segments and dots share orders with the next-level layers. They do not compete, because
  // OnUpgradeStarted returns the flow pieces and Update leaves the flow alone during an upgrade.
  for (const Ref<Transform>& segment : oilSegments_) {
    if (segment) OrderHead(segment->gameObject(), base + 3);
  }
  for (const Ref<Transform>& dot : dots_) {
    if (dot) OrderHead(dot->gameObject(), base + 4);
  }
}

void PipeView::SetState(bool zoomed) { SetColliderSize(zoomed); }

// The box is a child of body3's scale: x stays 1 because the layer is already stretched to the
// pipe's length, and y is multiplied by the layer's width.
void PipeView::SetColliderSize(bool zoomed) {
  if (!body3) return;
  if (Ref<platform::engine::BoxCollider2D> box =
          body3->GetComponent<platform::engine::BoxCollider2D>()) {
    box->size = {1.0f, (zoomed ? colliderHeightZoomed : colliderHeight) * colliderFactor};
  }
}

void PipeView::Upgrade() {
  UpgradableLinkView::Upgrade();
  if (levelScript) levelScript->StartClickGuard();
}

// Takes the flows straight from their clamped targets, so a pipe that is already active does not
// ease in from zero on its first frames.
void PipeView::Start() {
  if (!pool && levelScript) pool = LevelPipes::For(*levelScript).Pool();
  if (link_ == nullptr) return;
  oilFlow_ = std::clamp(OilTarget(), -kOilFlowLimit, kOilFlowLimit);
  secondFlow_ = std::clamp(SecondTarget(), -1.0f, 1.0f);
  SetOilPattern();
}

void PipeView::Update() {
  // Runs before the pause check, so a level restored into a pause still gets its routes and heads.
  if (catchUp_ && !Restoring()) CatchUp();
  if (LevelScript::IsPaused() || link_ == nullptr) return;
  // Flow is animated in a finished pipe that is not being upgraded. Colours below are refreshed in
  // either state, because selection and connection can change at any time.
  if (link_->IsActive && !link_->IsUpgrading) {
    SmoothFlows(OilTarget(), SecondTarget());
    if (oilFlow_ != previousOilFlow_) SetOilPattern();
    const float dt = platform::engine::Time::deltaTime();
    UpdateOilSegments(dt);
    UpdateDots(dt);
  }
  if (link_->IsUpgrading) UpdateConstruction();
  UpdateColours();
}

// Lays out the piece dug from the start and, while the dig runs, the piece dug from the end.
// Called on bind, on each dig step and when a dig or upgrade completes; it also sets rotation_,
// which MakeRoute may fall back on.
void PipeView::UpdateGeometry() {
  if (link_ == nullptr) return;
  const float scale = Scale();
  const int32_t level = link_->Level;
  transform()->SetLocalPosition(startPosition_);
  rotation_ = Towards(endPosition_ - startPosition_);
  // Length 10 at FromProgress 0.25 and scale 0.5 gives 10 * 0.25 * 0.5 = 1.25 world units.
  const float s = scale * (link_->Length * link_->FromProgress).ToFloat();
  const float grow = widthPerLevel * static_cast<float>(level);
  Place(body1, rotation_, Vector3::zero());
  Place(body2, rotation_, Vector3::zero());
  Place(body3, rotation_, Vector3::zero());
  ScaleLayer(body1, s, scale * (width1 + grow));
  ScaleLayer(body2, s, scale * (width2 + grow));
  ScaleLayer(body3, s, scale * (width3 + grow));
  if (levelScript) {
    if (LevelCameraController* controller = LevelViews::For(*levelScript).Controller()) {
      SetColliderSize(controller->IsZoomedIn());
    }
  }
  // During an upgrade the start head marks the construction front, and UpdateConstruction moves it
  // instead.
  if (startHead_ && !link_->IsUpgrading) {
    startHead_->transform()->SetLocalRotation(rotation_);
    startHead_->transform()->SetLocalPosition(startPosition_ +
                                              rotation_ * Vector3(s + headOffset, 0, 1));
  }
  const float endProgress = link_->ToProgress.ToFloat();
  // ToProgress counts down from 1 as the far side digs, so 1 means that nothing has been dug there
  // and the end layers need no layout.
  if (!link_->IsActive && endProgress < 1.0f) {
    Activate(endBody1, true);
    Activate(endBody2, true);
    Activate(endBody3, true);
    const Quaternion r2 = Towards(startPosition_ - endPosition_);
    // The end layers are children of the pipe, so they need the end as an offset from it. The
    // heads below are siblings and use endPosition_ directly.
    const Vector3 local = endPosition_ - transform()->localPosition();
    Place(endBody1, r2, local);
    Place(endBody2, r2, local);
    Place(endBody3, r2, local);
    // With ToProgress 0.75, length 10 and scale 0.5 the end piece is 0.5 * 10 * 0.25 = 1.25 long,
    // drawn back towards the start. Its width has no level growth.
    const float e = scale * linkLength_ * (1.0f - endProgress);
    ScaleLayer(endBody1, e, width1 * scale);
    ScaleLayer(endBody2, e, width2 * scale);
    ScaleLayer(endBody3, e, width3 * scale);
    if (endHead_) {
      endHead_->transform()->SetLocalRotation(r2);
      endHead_->transform()->SetLocalPosition(endPosition_ + r2 * Vector3(e + headOffset, 0, 1));
    }
  }
  // Once the start side has dug, the end head waits for it to arrive.
  if (endHead_ && !link_->IsActive && link_->FromProgress.raw > 0) {
    if (Ref<platform::engine::Animator> animator =
            endHead_->GetComponent<platform::engine::Animator>()) {
      // The head stays visible but frozen. SpawnHead sets the speed back to 1 and restarts the
      // particles when the pool hands the head out again.
      animator->speed = 0.0f;
    }
    if (Ref<platform::engine::ParticleSystem> particles =
            endHead_->GetComponent<platform::engine::ParticleSystem>()) {
      particles->Stop(true, platform::engine::ParticleSystemStopBehavior::StopEmitting);
    }
  }
}

// Grows the next level's layers from the start over the current pipe, which stays in place
// beneath. At UpgradeProgress 0.5 and scale 1, a pipe of length 8 shows 4 units of the new width.
void PipeView::UpdateConstruction() {
  if (link_ == nullptr) return;
  const float scale = Scale();
  const int32_t next = link_->Level + 1;
  transform()->SetLocalPosition(startPosition_);
  rotation_ = Towards(endPosition_ - startPosition_);
  const float g = (link_->Length * link_->UpgradeProgress).ToFloat() * scale;
  const float grow = widthPerLevel * static_cast<float>(next);
  Place(nextBody1_, rotation_, Vector3::zero());
  Place(nextBody2_, rotation_, Vector3::zero());
  Place(nextBody3_, rotation_, Vector3::zero());
  ScaleLayer(nextBody1_, g, scale * (width1 + grow));
  ScaleLayer(nextBody2_, g, scale * (width2 + grow));
  ScaleLayer(nextBody3_, g, scale * (width3 + grow));
  if (startHead_) {
    startHead_->transform()->SetLocalRotation(rotation_);
    startHead_->transform()->SetLocalPosition(startPosition_ +
                                              rotation_ * Vector3(g + headOffset, 0, 1));
  }
}

// Later rules override earlier ones: level colours, then connected, then flagged, then the
// selection highlight, and last the flow tint on the first layer. The next-level layers get the
// same treatment, so a running upgrade matches.
void PipeView::UpdateColours() {
  if (link_ == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  const int32_t level = link_->Level;
  Color second = colours.Second(level);
  Color first = colours.First(level);
  // At the last level this index may pass the end of the list; At then repeats the last colour.
  Color nextSecond = colours.Second(level + 1);
  Color nextFirst = colours.First(level + 1);
  // An attachment id of -1 means the node is not connected. Both ends have to be connected, and
  // the level's growth factor above 0, before the pipe changes colour.
  const bool connected =
      link_->From->NetworkAttachmentId != -1 && link_->To->NetworkAttachmentId != -1;
  if (connected && levelScript->Query().Config().DepositGrowthFactor.raw > 0) {
    second = nextSecond = colours.ConnectedSecond;
    first = nextFirst = colours.ConnectedFirst;
    if (link_->GrowthFlag) {
      second = nextSecond = colours.FlaggedSecond;
      first = nextFirst = colours.FlaggedFirst;
    }
  }
  Color oil = colours.Oil;
  // The highlight marks a pipe that can be upgraded now, so a selected pipe at its top level or
  // under upgrade keeps its normal colours.
  if (IsSelected && !levelScript->Query().IsLinkAtMaxLevel(*link_) && !link_->IsUpgrading) {
    second = nextSecond = colours.HighlightedSecond;
    first = nextFirst = colours.HighlightedFirst;
    oil = colours.HighlightedOil;
  }
  for (const Ref<Transform>& segment : oilSegments_) {
    if (!segment) continue;
    if (Ref<SpriteRenderer> r = segment->GetComponent<SpriteRenderer>()) r->color = oil;
  }
  // The mean of both ends' meters drives swelling and tint once it exceeds 0.2. Meters 0.6 and 0.4
  // give f = 0.5, so the swell is 1 + 0.2 * 0.5 = 1.1 and the first colour moves halfway to
  // FlowTint.
  const float f = (link_->From->Meter + link_->To->Meter).ToFloat() * 0.5f;
  if (f > 0.2f) {
    const float scale = Scale();
    const float swell = 1.0f + 0.2f * std::clamp(f, 0.0f, 1.0f);
    if (body1) {
      // The length is kept from the current scale, but the width is worked out again from the
      // level. Multiplying the current width instead would make the pipe swell further every
      // frame.
      const Vector3 s = body1->transform()->localScale();
      body1->transform()->SetLocalScale(Vector3(
          s.x,
          scale * std::min((width1 + widthPerLevel * static_cast<float>(level)) * swell, maxWidth),
          s.z));
    }
    if (nextBody1_) {
      const Vector3 s = nextBody1_->transform()->localScale();
      nextBody1_->transform()->SetLocalScale(Vector3(
          s.x,
          scale *
              std::min((width1 + widthPerLevel * static_cast<float>(level + 1)) * swell, maxWidth),
          s.z));
    }
    first = Color::Lerp(first, colours.FlowTint, f);
    nextFirst = Color::Lerp(nextFirst, colours.FlowTint, f);
  }
  Tint(body2, second);
  Tint(body1, first);
  Tint(endBody2, second);
  Tint(endBody1, first);
  Tint(nextBody2_, nextSecond);
  Tint(nextBody1_, nextFirst);
}

// ---- The link's events ----

Ref<GameObject> PipeView::SpawnHead(float worldHeight, int32_t order) {
  // Gives null without a pool or prefab. Callers may store that result, as the code that moves,
  // orders and returns heads checks for null.
  if (!pool || !drillHeadPrefab) return nullptr;
  Ref<GameObject> head = pool->Spawn(drillHeadPrefab);
  if (!head) return nullptr;
  head->transform()->SetParent(Ref<Transform>(PieceParent()), false);
  SizeHead(head, worldHeight);
  OrderHead(head, order);
  // A reused head may come back frozen by UpdateGeometry, so its animation and particles are
  // started again here.
  if (Ref<platform::engine::Animator> animator = head->GetComponent<platform::engine::Animator>()) {
    animator->speed = 1.0f;
  }
  if (Ref<platform::engine::ParticleSystem> particles =
          head->GetComponent<platform::engine::ParticleSystem>()) {
    particles->Play();
  }
  return head;
}

// Takes the member by reference and clears it, so the view cannot go on moving a head that the
// pool may have given to another pipe. Without a pool the object is destroyed.
void PipeView::ReturnToPool(Ref<GameObject>& object) {
  if (object) {
    if (pool) {
      pool->Despawn(object);
    } else {
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(object));
    }
  }
  object = nullptr;
}

// Creates each head when its side has begun to dig, then lays out the pipe. The caller must have
// checked link_.
void PipeView::FollowDig() {
  const float scale = Scale();
  if (!startHead_ && link_->FromProgress.raw > 0) {
    startHead_ = SpawnHead(width1 * scale * 1.5f, sortingBase_ + 2);
  }
  // An end that has not started has exactly One, so a dig from one side alone gets a single head.
  if (!endHead_ && link_->ToProgress < simulation::FixedQ16::One) {
    endHead_ = SpawnHead(width1 * scale * 1.5f, sortingBase_ + 2);
  }
  UpdateGeometry();
}

// Makes up in one go for the dig steps skipped during a restore. The flag is cleared first, so it
// runs once.
void PipeView::CatchUp() {
  catchUp_ = false;
  if (link_ == nullptr || link_->IsActive) return;  // dug to its end: drawn whole already
  MakeRoute();
  FollowDig();
}

void PipeView::OnDigStep(bool inRock) {
  if (link_ == nullptr) return;
  // Replayed steps are just noted, which spares the heads, layout and sounds for progress that
  // CatchUp will draw at its final state.
  if (Restoring()) {
    catchUp_ = true;
    return;
  }
  FollowDig();
  if (!MaySound() || !digSound) return;
  const Ref<platform::engine::AudioClip>& clip = inRock ? rockDigClip : digClip;
  // The clip is assigned just on a change between rock and soil, and played when silent, so
  // frequent dig steps do not restart the sound.
  if (digSound->clip != clip) digSound->clip = clip;
  if (!digSound->isPlaying()) digSound->Play();
}

// Does nothing if a route exists, so both Bind and CatchUp may call it. The line is parented to
// the level script rather than to the pipe, so it does not vanish with the pipe and RemoveRoute
// has to destroy it.
void PipeView::MakeRoute() {
  if (dashedLine_ || !dashedLinePrefab || !levelScript) return;
  Ref<GameObject> line = platform::engine::Object::Instantiate(dashedLinePrefab->As<GameObject>(),
                                                               levelScript->transform());
  dashedLine_ = line ? line->GetComponent<DashedLine>() : nullptr;
  if (dashedLine_) {
    // Uses the rotation that UpdateGeometry gave body1, so the layout has to come first.
    dashedLine_->Set(levelScript, linkLength_, body1 ? body1->transform()->rotation() : rotation_,
                     startPosition_, endPosition_);
    dashedLine_->Build(false);
  }
}

void PipeView::RemoveRoute() {
  if (!dashedLine_) return;
  dashedLine_->Clear();
  // Destroys the line's whole object, not just its DashedLine component.
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(dashedLine_->gameObject()));
  dashedLine_ = nullptr;
}

// The dig is over: the start layers now represent the whole pipe and the end layers go for good.
// They are nulled before UpdateGeometry, since the objects may outlive the Destroy call until the
// sweep.
void PipeView::OnDigCompleted() {
  RemoveRoute();
  for (Ref<SpriteRenderer>* layer : {&endBody1, &endBody2, &endBody3}) {
    if (*layer) {
      platform::engine::Object::Destroy(Ref<platform::engine::Object>((*layer)->gameObject()));
    }
    *layer = nullptr;
  }
  UpdateGeometry();
  SetOilPattern();
  if (!LevelOver() && digSound && digSound->isPlaying()) digSound->Stop();
  ReturnToPool(startHead_);
  ReturnToPool(endHead_);
}

// An abandoned link loses its whole view; OnDestroy then unbinds it and takes it off LevelPipes'
// list.
void PipeView::OnMarked() {
  RemoveRoute();
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
}

// Copies the sprite, colour, layer and collider but neither rotation nor scale; UpdateConstruction
// sets those.
Ref<SpriteRenderer> PipeView::CopyLayer(const Ref<SpriteRenderer>& layer, const char* name,
                                        int32_t order) {
  if (!layer) return nullptr;
  Ref<GameObject> copy = GameObject::Create(name);
  copy->SetLayer(layer->gameObject()->layer());
  copy->transform()->SetParent(transform(), false);
  Ref<SpriteRenderer> r = copy->AddComponent<SpriteRenderer>();
  r->SetSprite(layer->sprite());
  r->color = layer->color;
  r->SetSortingOrder(order);
  // The copy of body3 becomes the pipe's body after the upgrade, and without this box it could no
  // longer be tapped or count as upgradable.
  if (Ref<platform::engine::BoxCollider2D> box =
          layer->GetComponent<platform::engine::BoxCollider2D>()) {
    Ref<platform::engine::BoxCollider2D> copied =
        copy->AddComponent<platform::engine::BoxCollider2D>();
    copied->size = box->size;
    copied->offset = box->offset;
  }
  return r;
}

void PipeView::OnUpgradeStarted() {
  if (link_ == nullptr) return;
  if (MaySound() && digSound) {
    // The one-shot plays over the looping construction clip, which runs until OnUpgradeCompleted
    // stops it and turns looping off.
    if (upgradeClip) digSound->PlayOneShot(upgradeClip, 1.0f);
    digSound->clip = constructionClip;
    digSound->loop = true;
    digSound->Play();
  }
  const int32_t next = link_->Level + 1;
  // Removes copies left by an earlier start, so a repeated event does not leave stray layers
  // behind.
  for (Ref<SpriteRenderer>* copy : {&nextBody1_, &nextBody2_, &nextBody3_}) {
    if (*copy)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>((*copy)->gameObject()));
  }
  nextBody2_ = CopyLayer(body2, "NextBody2", sortingBase_ + 5);
  nextBody1_ = CopyLayer(body1, "NextBody1", sortingBase_ + 4);
  nextBody3_ = CopyLayer(body3, "NextBody3", sortingBase_ + 3);
  Tint(nextBody2_, colours.Second(next));
  Tint(nextBody1_, colours.First(next));
  // The head is replaced because its size follows the new level. With width1 0.2, widthPerLevel
  // 0.05 and next level 2, it is (0.2 + 0.1) * 1.5 = 0.45 times the scale.
  ReturnToPool(startHead_);
  startHead_ = SpawnHead(Scale() * (width1 + widthPerLevel * static_cast<float>(next)) * 1.5f,
                         sortingBase_ + 5);
  // Fits the copies and the head at once; until a later Update they would show at default scale,
  // and a paused level gets no such update.
  UpdateConstruction();
  ReturnFlowPieces();
}

void PipeView::OnUpgradeCompleted() {
  if (link_ == nullptr) return;
  if (!LevelOver() && digSound) {
    digSound->Stop();
    digSound->loop = false;
  }
  // The new layers take over together or not at all, so the pipe never ends up with a mix of old
  // and new bodies.
  if (nextBody1_ && nextBody2_ && nextBody3_) {
    for (Ref<SpriteRenderer>* layer : {&body1, &body2, &body3}) {
      if (*layer) {
        platform::engine::Object::Destroy(Ref<platform::engine::Object>((*layer)->gameObject()));
      }
    }
    body2 = nextBody2_;
    body1 = nextBody1_;
    body3 = nextBody3_;
  }
  // Cleared before SetSortingBase: it orders the next layers after the bodies, so layers still
  // listed in both roles would end at base + 3 to base + 5.
  nextBody1_ = nextBody2_ = nextBody3_ = nullptr;
  SetSortingBase(sortingBase_);
  UpdateGeometry();
  SetOilPattern();
  ReturnToPool(startHead_);
  // At the top level the pipe takes no more upgrade taps.
  if (levelScript && levelScript->Query().HasLevel() &&
      levelScript->Query().IsLinkAtMaxLevel(*link_) && body3) {
    if (Ref<platform::engine::BoxCollider2D> box =
            body3->GetComponent<platform::engine::BoxCollider2D>()) {
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(box));
    }
  }
}

void PipeView::OnDigStopped(const char* key, int64_t packed, float amount) {
  if (!levelScript) return;
  // Prefers the spawner recorded with the level's views and searches the scene as a fallback. With
  // neither, the message is dropped.
  Ref<FloatingTextSpawner> spawner = LevelViews::For(*levelScript).FloatingTexts;
  if (!spawner) spawner = platform::engine::Object::FindObjectOfType<FloatingTextSpawner>();
  if (!spawner) return;
  const std::string text = Localization::GetWithParams(
      key, {kAmountParameter, PlatformHelpers::FormatMoney(false, amount)});
  spawner->ShowTextAtGrid(text, packed, Color(0, 0, 0, 1));
}

// Runs twice for a cleared pipe, from LevelPipes::Clear and again from OnDestroy; the second time
// the heads and route are already null. With link_ null, Update returns early and no longer
// touches the old level's data.
void PipeView::Unbind() {
  ReturnFlowPieces();
  ReturnToPool(startHead_);
  ReturnToPool(endHead_);
  RemoveRoute();
  subscriptions_.clear();
  zoomSubscription_.Unsubscribe();
  link_ = nullptr;
  LinkIndex = -1;
}

void PipeView::OnDestroy() {
  Unbind();
  if (levelScript) {
    // Looks the component up directly instead of through For, which would add a new LevelPipes to
    // a level that is being torn down.
    if (Ref<LevelPipes> pipes = levelScript->GetComponent<LevelPipes>()) pipes->Forget(this);
  }
}

// ---- LevelPipes ----

LevelPipes& LevelPipes::For(LevelScript& level) {
  // One LevelPipes per level script, added on first use. levelScript has to be set before
  // Subscribe, which does nothing without it.
  Ref<LevelPipes> pipes = level.GetComponent<LevelPipes>();
  if (!pipes) {
    pipes = level.gameObject()->AddComponent<LevelPipes>();
    pipes->levelScript = Ref<LevelScript>(&level);
  }
  pipes->Subscribe();
  return *pipes;
}

// Looks in the level script's field, then for a component on it, and adds one last. The result is
// stored on the script, so later calls share the same pool.
Ref<ObjectPool> LevelPipes::Pool() {
  if (!levelScript) return nullptr;
  if (!levelScript->LevelPool) {
    levelScript->LevelPool = levelScript->GetComponent<ObjectPool>();
    if (!levelScript->LevelPool) {
      levelScript->LevelPool = levelScript->gameObject()->AddComponent<ObjectPool>();
    }
  }
  return levelScript->LevelPool;
}

void LevelPipes::Subscribe() {
  // Returning before the flag is set lets a later call subscribe once levelScript is known; after
  // that, repeated calls from For add nothing.
  if (subscribed_ || !levelScript) return;
  subscribed_ = true;
  subscriptions_.push_back(levelScript->Relay().LinkCreated.Subscribe(
      [this](EventSender, const simulation::SegmentStepEventArgs& e) {
        if (e.Link != nullptr) Create(*e.Link);
      }));
}

void LevelPipes::OnDestroy() {
  subscriptions_.clear();
  views_.clear();
}

// Covers links that already exist; later ones arrive through LinkCreated. It does not look for
// existing views, so call Clear before building again.
void LevelPipes::Build() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  for (const auto& link : levelScript->Query().State().Links) {
    if (!link->IsAbandoned()) Create(*link);
  }
}

void LevelPipes::Clear() {
  for (const Ref<PipeView>& view : views_) {
    if (!view) continue;
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(view->gameObject()));
  }
  // The views go at the sweep; their links go with the old level now.
  std::vector<Ref<PipeView>> gone;
  // views_ is emptied before the unbinding, so the list holds no dying pipes, and Forget finds
  // nothing left to remove when they are destroyed.
  gone.swap(views_);
  for (const Ref<PipeView>& view : gone) {
    if (view) view->Unbind();
  }
  pressedPipe_ = nullptr;
  nextSortingBase_ = 0;
}

int32_t LevelPipes::TakeSortingBase() {
  // Checks that a whole block still fits under the limit. With K for kOrdersPerPipe, three live
  // pipes are renumbered 0, K and 2K, and the new one gets 3K.
  if (nextSortingBase_ > kMaxSortingBase - PipeView::kOrdersPerPipe) {
    // Number the live pipes again from 0, in their order, so newer ones stay above older ones.
    std::vector<Ref<PipeView>> live;
    for (const Ref<PipeView>& view : views_) {
      if (view) live.push_back(view);
    }
    std::stable_sort(live.begin(), live.end(), [](const Ref<PipeView>& a, const Ref<PipeView>& b) {
      return a->SortingBase() < b->SortingBase();
    });
    nextSortingBase_ = 0;
    for (const Ref<PipeView>& view : live) {
      view->SetSortingBase(nextSortingBase_);
      nextSortingBase_ += PipeView::kOrdersPerPipe;
    }
  }
  const int32_t base = nextSortingBase_;
  nextSortingBase_ += PipeView::kOrdersPerPipe;
  return base;
}

Ref<PipeView> LevelPipes::Create(simulation::LevelLink& link) {
  // Asks the registry before loading, so a build without the pipe prefab gets no view instead of a
  // failed load.
  if (!levelScript || !platform::engine::PrefabRegistry::Contains(level_view_prefabs::kPipeView)) {
    return nullptr;
  }
  const Ref<platform::engine::Prefab> prefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kPipeView);
  if (!prefab) return nullptr;
  Ref<PipeView> view =
      platform::engine::Object::Instantiate(prefab->As<PipeView>(), levelScript->transform());
  if (!view) return nullptr;
  view->levelScript = levelScript;
  view->pool = Pool();
  // Starts with the unzoomed collider; Bind then corrects it if a camera controller exists and is
  // zoomed in.
  view->SetState(false);
  // The base is taken before the view joins views_, so a renumbering does not include a pipe that
  // has no order yet.
  view->Bind(link, TakeSortingBase());
  views_.push_back(view);
  return view;
}

void LevelPipes::Forget(const PipeView* view) {
  // Sweeps out empty references along with the given view.
  std::erase_if(views_, [view](const Ref<PipeView>& v) { return !v || v.get() == view; });
  if (pressedPipe_.get() == view) pressedPipe_ = nullptr;
}

// Finds the nearest pipe that can still be upgraded, provided the point lies within width1 of its
// centre line. On a tie the earlier view in the list wins.
Ref<PipeView> LevelPipes::FindPipeAt(Vector3 screenPoint) const {
  if (!levelScript || !levelScript->Query().HasLevel()) return nullptr;
  const Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  if (!camera) return nullptr;
  const Vector3 world = camera->ScreenToWorldPoint(screenPoint);
  const LevelQuery& query = levelScript->Query();
  const int64_t levels = static_cast<int64_t>(query.Config().LinkPriceByLevel.size());
  Ref<PipeView> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<PipeView>& view : views_) {
    const simulation::LevelLink* link = view ? view->BoundLink() : nullptr;
    // With 4 prices, a link upgrading from level 1 passes since 1 + 2 < 4, while one upgrading
    // from level 2 is skipped since 2 + 2 is not below 4.
    if (link == nullptr || query.IsLinkAtMaxLevel(*link)) continue;
    // A running upgrade that leads to the top level takes no more taps.
    if (link->IsUpgrading && !(int64_t{link->Level} + 2 < levels)) continue;
    const float t =
        PointToSegmentDistance(world, GridMath::GridToWorld(link->From->Position.ToPacked()),
                               GridMath::GridToWorld(link->To->Position.ToPacked()));
    if (t < bestDistance && t <= view->width1) {
      bestDistance = t;
      best = view;
    }
  }
  return best;
}

namespace {

// The touches of this frame in the phase; the mouse plays one when no finger is down.
std::vector<platform::engine::Touch> TouchesIn(bool began) {
  using platform::engine::Input;
  using platform::engine::TouchPhase;
  std::vector<platform::engine::Touch> found;
  for (int32_t i = 0; i < Input::touchCount(); ++i) {
    const platform::engine::Touch& t = Input::GetTouch(i);
    const bool match = began ? t.phase == TouchPhase::Began
                             : (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    if (match) found.push_back(t);
  }
  // Reading the mouse while a finger is down could report the same tap twice on platforms that
  // mirror touches as mouse clicks.
  if (Input::touchCount() == 0 &&
      (began ? Input::GetMouseButtonDown(0) : Input::GetMouseButtonUp(0))) {
    platform::engine::Touch t;
    const Vector3 mouse = Input::mousePosition();
    t.position = {mouse.x, mouse.y};
    t.rawPosition = t.position;
    t.phase = began ? TouchPhase::Began : TouchPhase::Ended;
    found.push_back(t);
  }
  return found;
}

}  // namespace

void LevelPipes::Update() {
  // Presses come first, so a mouse click that goes down and up within one frame still finds its
  // pipe.
  OnPress();
  OnRelease();
}

void LevelPipes::OnPress() {
  if (!levelScript || !levelScript->Query().HasLevel() || levelScript->Query().IsFinished()) return;
  const std::vector<platform::engine::Touch> began = TouchesIn(true);
  if (began.empty()) return;
  for (const platform::engine::Touch& t : began) {
    if (PointerUtil::IsPositionOverUi(t)) return;
  }
  // Cleared before the tutorial check, so a press made under the lock does not leave an earlier
  // pipe waiting for a release.
  pressedPipe_ = nullptr;
  if (TutorialController::MarketInputLocked) return;
  // With several new touches the first one picks the pipe.
  pressedPipe_ = FindPipeAt(Vector3(began.front().position.x, began.front().position.y, 0.0f));
}

void LevelPipes::OnRelease() {
  if (!levelScript || !levelScript->Query().HasLevel() || levelScript->Query().IsFinished()) return;
  if (!pressedPipe_ || TutorialController::MarketInputLocked) return;
  const std::vector<platform::engine::Touch> ended = TouchesIn(false);
  if (ended.empty()) return;
  // The press is used up here, whatever the checks below decide, so a rejected release cannot be
  // completed by a later one.
  const Ref<PipeView> pressed = pressedPipe_;
  pressedPipe_ = nullptr;
  for (const platform::engine::Touch& t : ended) {
    if (PointerUtil::IsPositionOverUi(t)) return;
  }
  // A release that ends a camera drag is not a tap on the pipe.
  if (LevelCameraController* controller = LevelViews::For(*levelScript).Controller()) {
    if (controller->IsDragging()) return;
  }
  // Checked again because the link may have reached its top level or been unbound between press
  // and release.
  if (pressed->BoundLink() == nullptr ||
      levelScript->Query().IsLinkAtMaxLevel(*pressed->BoundLink()))
    return;
  for (const platform::engine::Touch& t : ended) {
    for (const Ref<GameObject>& hit : PointerUtil::ObjectsUnderTouch(t)) {
      if (!hit) continue;
      // The collider sits on a child layer, so a hit on a descendant counts as the pipe. The
      // release has to land on the pipe that was pressed, and the first such hit ends the search.
      if (hit->transform() == pressed->transform() ||
          hit->transform()->IsChildOf(pressed->transform())) {
        if (Ref<LinkUpgradeTooltip> tooltip =
                platform::engine::Object::FindObjectOfType<LinkUpgradeTooltip>(true)) {
          tooltip->ShowForLink(Ref<UpgradableLinkView>(pressed.get()));
        }
        return;
      }
    }
  }
}

// ---- The view table's kind ----

void BuildPipeViews(LevelScript& level) { LevelPipes::For(level).Build(); }
// Call this while the old level's links still exist, because the views point into them until they
// are unbound.
void ClearPipeViews(LevelScript& level) { LevelPipes::For(level).Clear(); }

}  // namespace frontend
