/*
 * Turns an armed HUD tool and the pointer's position into one level command. Start looks up the
 * shortcut, ConfigurePointer sets the pointer's mode and price label, and Place reads the spot,
 * tests it and issues the command with raw fixed-point coordinates. Three tools take their spot
 * from AffordableSpot; the moving object and the depot do the tests themselves, one because depth
 * counts too, the other because it can work without a pointer. With no live level the tools report
 * unaffordable and a price of zero. The moving object's tool also owns a cursor mesh, which it
 * rewrites while it is armed.
 */
#include "frontend/level/placement_tools.h"

#include <optional>
#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/level/reference_scale.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/mesh_renderer.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/grid_cell_ref.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;

namespace {

FixedVector2 Unpack(int64_t packed) { return FixedVector2::FromPacked(packed); }

// The tool's shortcut from the bindings, while they are not shutting down.
std::shared_ptr<InputAction> Shortcut(std::shared_ptr<InputAction> InputBindings::*action) {
  // The quit test comes before Instance(), so the bindings are not asked for while they shut down.
  if (InputBindings::IsQuitting()) return nullptr;
  const platform::engine::Ref<InputBindings> input = InputBindings::Instance();
  // Null is a valid answer: the button then simply has no shortcut.
  return input ? (*input).*action : nullptr;
}

// The setup shared by the four tools that place at the surface. The label is optional and the
// rounding is for display; the price that is charged comes from the command.
void NearSurface(WorldPointer& pointer, float threshold, float price) {
  pointer.Threshold = threshold;
  pointer.Mode = PointerMode::NearSurface;
  if (pointer.PriceLabel) pointer.PriceLabel->SetText(PlatformHelpers::FormatMoneyRounded(price));
}

}  // namespace

// ---- 50: walker ----

void PlaceWalkerButton::Start() {
  // Set before the base Start runs, so that the base already finds the shortcut in place.
  shortcut = Shortcut(&InputBindings::tool50Action);
  PlacementButton::Start();
}

bool PlaceWalkerButton::CanAfford() const {
  // LiveQuery gives null when no level can be asked; the tool then counts as unaffordable.
  const LevelQuery* query = LiveQuery();
  return query != nullptr && query->CanAffordWalker();
}

float PlaceWalkerButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr ? query->Config().WalkerPrice.ToFloat() : 0.0f;
}

void PlaceWalkerButton::ConfigurePointer(WorldPointer& pointer) {
  NearSurface(pointer, PointerThreshold, GetPrice());
}

// Tests x alone, since a walker's command carries no height. Level() is dereferenced without a
// test, so this may be called only while a level exists.
bool PlaceWalkerButton::IsValidAt(int64_t packed) const {
  return Level()->Query().CanPlaceWalkerAt(Unpack(packed).X);
}

void PlaceWalkerButton::Place() {
  // An empty result ends the placement here without a command; whatever the player should hear
  // about it is left to AffordableSpot.
  const std::optional<int64_t> at = AffordableSpot();
  if (!at) return;
  // The argument is the raw 16.16 number, not a rounded one: x = 2.5 goes out as 163840 (2.5 *
  // 65536).
  Accepted(Level()->Commands().Issue(CommandType::PlaceWalker, LevelCommandEntry::kNoTarget,
                                     {Unpack(*at).X.raw}));
}

// ---- 500: moving object ----

void PlaceMovingObjectButton::Start() {
  shortcut = Shortcut(&InputBindings::tool500Action);
  PlacementButton::Start();
  const LevelQuery* query = LiveQuery();
  // Without a level or its terrain there is nothing to aim at, so no cursor is made; Update and
  // OnDestroy both test for that.
  if (query == nullptr || query->State().TerrainGrid == nullptr) return;
  using namespace platform::engine;
  cursorMesh_ = Mesh::Create(kCursorName);
  // Three placeholder vertices go in first, so that the indices 0 to 2 set next refer to vertices
  // that exist. Update overwrites them with the corners A, B and C, and the indices take those in
  // the order A, C, B.
  cursorMesh_->SetVertices(std::vector<Vector3>(3));
  cursorMesh_->SetTriangles({0, 2, 1}, 0);
  cursor_ = GameObject::Create(kCursorName);
  cursor_->AddComponent<MeshFilter>()->SetSharedMesh(cursorMesh_);
  cursorMaterial_ = Material::Create(Shader::Find(kCursorShader));
  cursorMaterial_->SetColor(kCursorColour);
  const Ref<MeshRenderer> renderer = cursor_->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(cursorMaterial_);
  renderer->SetSortingOrder(100);
  // Hidden until Update finds the tool armed over a valid depth.
  cursor_->SetActive(false);
}

void PlaceMovingObjectButton::Update() {
  // The base goes first, so that the cursor follows the arming state of this frame and not the
  // last one.
  PlacementButton::Update();
  if (!cursor_) return;
  const LevelQuery* query = LiveQuery();
  // An unarmed tool has no position here, which sends it down the same hiding path as a pointer
  // that has none.
  const std::optional<int64_t> at = IsArmed ? PointerLevelPosition() : std::nullopt;
  if (query == nullptr || !at) {
    cursor_->SetActive(false);
    return;
  }
  // The cursor shows down to the depth limit itself; placing there is refused.
  const FixedVector2 point = Unpack(*at);
  // Level Y is zero at the surface and grows downwards. With a limit of 20, a Y of 0 hides the
  // cursor, 0.5 and 20 show it, and 20.5 hides it again.
  if (!(point.Y > FixedQ16::Zero) || point.Y > query->State().DepthLimit) {
    cursor_->SetActive(false);
    return;
  }
  // The dereference relies on Start, which makes the cursor only when the level had a terrain
  // grid.
  const simulation::TerrainGrid& grid = *query->State().TerrainGrid;
  const simulation::GridCellRef cell = grid.GetCellAt(point);
  const simulation::FixedTriangle t = grid.GetQuarterTriangle(cell.Column, cell.Row, cell.Quarter);
  // Rewrites the one mesh in place instead of making a new one each frame. The corners go from
  // level to world coordinates, and the bounds must follow them, or the renderer would cull the
  // triangle by its old place.
  cursorMesh_->SetVertices({GridMath::GridToWorld(t.A.ToPacked()),
                            GridMath::GridToWorld(t.B.ToPacked()),
                            GridMath::GridToWorld(t.C.ToPacked())});
  cursorMesh_->RecalculateBounds();
  cursor_->SetActive(true);
}

void PlaceMovingObjectButton::OnDestroy() {
  PlacementButton::OnDestroy();
  // The cursor is a separate object, and destroying it would not free the mesh and material made
  // for it, so the three are destroyed one by one. Each may be empty if Start returned early.
  if (cursor_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(cursor_));
  if (cursorMesh_) platform::engine::Object::Destroy(Ref<platform::engine::Object>(cursorMesh_));
  if (cursorMaterial_) {
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(cursorMaterial_));
  }
}

bool PlaceMovingObjectButton::CanAfford() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr && query->CanAffordMovingObject();
}

float PlaceMovingObjectButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr ? query->Config().ScannerPrice.ToFloat() : 0.0f;
}

// Unlike the surface tools, the label here carries the tool's name before the price. The name is
// looked up at each arming, so a change of language shows at the next press.
void PlaceMovingObjectButton::ConfigurePointer(WorldPointer& pointer) {
  pointer.Threshold = -1.0f;
  pointer.Mode = PointerMode::BelowSurface;
  if (pointer.PriceLabel) {
    pointer.PriceLabel->SetText(Localization::Get(kLabelKey) + " " +
                                PlatformHelpers::FormatMoneyRounded(GetPrice()));
  }
}

void PlaceMovingObjectButton::Place() {
  LevelScript* level = Level();
  WorldPointer* pointer = Pointer();
  const auto at = PointerLevelPosition();
  // A level that takes no commands ends this silently; the refusal sound is kept for a spot or a
  // price that is wrong.
  if (level == nullptr || !level->Commands().CanIssue()) return;
  if (pointer == nullptr || !at) {
    PlayRefusal();
    return;
  }
  // Strictly below the surface and strictly above the depth limit (the cursor shows at the
  // limit itself, but nothing is placed there).
  const FixedVector2 point = Unpack(*at);
  const FixedQ16 limit = level->Query().State().DepthLimit;
  // The pointer is known to exist by now. Its own verdicts on money and on being active count as
  // much as the depth, and one failing test is enough to refuse.
  if (!(point.Y > FixedQ16::Zero && point.Y < limit) || !pointer->CanAffordPrice() ||
      !pointer->IsActive()) {
    PlayRefusal();
    return;
  }
  // This command takes two arguments, x and then y, where the surface tools send x alone.
  Accepted(level->Commands().Issue(CommandType::PlaceMovingObject, LevelCommandEntry::kNoTarget,
                                   {point.X.raw, point.Y.raw}));
}

// ---- 100: storage attachment ----

void PlaceStorageAttachmentButton::Start() {
  shortcut = Shortcut(&InputBindings::tool100Action);
  PlacementButton::Start();
}

bool PlaceStorageAttachmentButton::CanAfford() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr && query->CanAffordAttachment();
}

float PlaceStorageAttachmentButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr ? query->Config().AttachmentPrice.ToFloat() : 0.0f;
}

void PlaceStorageAttachmentButton::ConfigurePointer(WorldPointer& pointer) {
  NearSurface(pointer, PointerThreshold, GetPrice());
}

// Looks at x only; like the other position tests it needs a level to be there.
bool PlaceStorageAttachmentButton::IsValidAt(int64_t packed) const {
  return Level()->Query().IsValidAttachmentPosition(Unpack(packed).X);
}

void PlaceStorageAttachmentButton::Place() {
  const std::optional<int64_t> at = AffordableSpot();
  if (!at) return;
  Accepted(Level()->Commands().Issue(CommandType::PlaceStorageAttachment,
                                     LevelCommandEntry::kNoTarget, {Unpack(*at).X.raw}));
}

// ---- 200: depot ----

void PlaceDepotButton::Start() {
  shortcut = Shortcut(&InputBindings::tool200Action);
  PlacementButton::Start();
}

bool PlaceDepotButton::CanAfford() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr && query->CanAffordDepot();
}

float PlaceDepotButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  // Asks the level for the depot's price instead of reading a config field, as the walker does.
  return query != nullptr ? query->GetDepotBuildPrice().ToFloat() : 0.0f;
}

void PlaceDepotButton::ConfigurePointer(WorldPointer& pointer) {
  NearSurface(pointer, PointerThreshold, GetPrice());
  // The cursor shows the depot as big as it will stand (its view's scale).
  if (pointer.Cursor) {
    // No value means there was nothing to measure, and the cursor keeps the scale it already had.
    if (const std::optional<Vector3> scale = GetReferencePoint(nullptr)) {
      pointer.Cursor->transform()->SetLocalScale(*scale);
    }
  }
}

bool PlaceDepotButton::IsValidAt(int64_t packed) const {
  return Level()->Query().CanPlaceDepotAt(Unpack(packed).X);
}

void PlaceDepotButton::Place() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  WorldPointer* pointer = Pointer();
  // Without a pointer the mouse position still names the spot, through the main camera.
  std::optional<int64_t> at = PointerLevelPosition();
  // Replaces the position from the pointer. If there is no main camera either, the spot stays
  // empty and is refused below.
  if (pointer == nullptr) {
    const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
    if (camera) {
      const auto mouse = platform::engine::Input::mousePosition();
      const auto world = camera->ScreenToWorldPoint(platform::engine::Vector3(mouse.x, mouse.y, 0));
      at = GridMath::WorldToGrid(world.x, world.y);
    }
  }
  // The money and activity tests belong to the pointer, so they apply only when there is one;
  // without it a missing spot is the sole ground for refusal.
  if (!at || (pointer != nullptr && (!pointer->CanAffordPrice() || !pointer->IsActive()))) {
    PlayRefusal();
    return;
  }
  Accepted(level->Commands().Issue(CommandType::PlaceDepot, LevelCommandEntry::kNoTarget,
                                   {Unpack(*at).X.raw}));
}

// ---- 150: wagon ----

void PlaceTimedObjectButton::Start() {
  shortcut = Shortcut(&InputBindings::tool150Action);
  PlacementButton::Start();
  // Place starts the disarm itself, before it issues the command, so the base is told not to do it
  // afterwards.
  DisarmAfterPlacing = false;
  LevelScript* level = Level();
  if (level == nullptr) return;
  // The callback holds a bare this, so the subscription is kept in a member and must not outlive
  // the tool.
  bought_ = level->Relay().TimedObjectBought.Subscribe(
      [this](simulation::EventSender, const simulation::TimedObjectEventArgs&) { RefreshCount(); });
  if (CountLabel && level->Query().HasLevel()) {
    CountLabel->gameObject()->SetActive(level->Query().IsSingleModeConfigured());
  }
  // Also run once at the start, so that a level which begins at its wagon limit shows the tool as
  // exhausted at once.
  RefreshCount();
}

bool PlaceTimedObjectButton::CanAfford() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr && query->CanAffordTimedObject();
}

float PlaceTimedObjectButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr ? query->GetWagonPrice().ToFloat() : 0.0f;
}

void PlaceTimedObjectButton::ConfigurePointer(WorldPointer& pointer) {
  NearSurface(pointer, PointerThreshold, GetPrice());
  SetIsPlacing(true);
}

bool PlaceTimedObjectButton::IsValidAt(int64_t packed) const {
  return Level()->Query().IsValidWagonPosition(Unpack(packed).X);
}

// Writes the count and, at the limit, retires the tool. It runs at the start and after each
// purchase event, so it has to bear being repeated.
void PlaceTimedObjectButton::RefreshCount() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  if (CountLabel) CountLabel->SetText(std::to_string(level->Query().CountWagons()));
  if (level->Query().IsWagonLimitReached()) {
    // An armed tool is cancelled before it is exhausted, so that the pointer is not left in the
    // hands of a tool that can place nothing more.
    if (WorldPointer* pointer = Pointer();
        pointer != nullptr && IsArmed && pointer->CancelCallback) {
      pointer->CancelCallback();
    }
    Exhaust();
    if (tooltip && tooltip->mobileGraphic) {
      // The graphic may be something other than a text; the cast then gives null and the tooltip
      // stays as it was.
      if (const auto text = tooltip->mobileGraphic.As<platform::engine::TMP_Text>()) {
        text->SetText(Localization::Get(kLimitTooltipKey));
      }
    }
  }
}

void PlaceTimedObjectButton::Place() {
  const std::optional<int64_t> at = AffordableSpot();
  if (!at) return;
  // The order matters: the disarm is started first and the placing flag raised after it, so the
  // flag is set at the moment the command goes out.
  StartDisarm();
  SetIsPlacing(true);
  Accepted(Level()->Commands().Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget,
                                     {Unpack(*at).X.raw}));
}

}  // namespace frontend
