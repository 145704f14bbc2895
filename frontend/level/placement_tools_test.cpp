/*
 * Drives the placement tools through a real level scene and checks what reaches the level. The
 * fixture builds the HUD by hand, launches the small level and pauses it; a test then looks for a
 * fitting screen point with FindSpot and presses, points and clicks through PlaceWith. Results are
 * read from the recorded command codes, the money and the number of click sounds, mostly as
 * differences from a count taken just before. Waits of a tenth of a second let a tool finish
 * disarming, since a press on a tool that is still armed would cancel it.
 */
#include "frontend/level/placement_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/area_marker_button.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/plain_hotkey_button.h"
#include "frontend/level/tier_button.h"
#include "frontend/level/world_pointer.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/grid_cell_ref.h"
#include "simulation/model/terrain_grid.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Recorded commands come back as plain integers, so the expected enum value is converted to
// compare with them.
constexpr int32_t PlacementCode(CommandType type) { return static_cast<int32_t>(type); }

// The small level on the reference display, with the HUD's pointer and the five pointer tools.
// The level is paused, so that the depth limit and the money hold still between the steps.
class PlacementToolsTest : public LevelFixture {
 protected:
  // The order counts: the scene builder is handed over before the launch that uses it, two frames
  // pass so that the components have started, and only then is the level paused.
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(3840, 2160, 264.0f);
    UseLevelScene([this](GameObject&, LevelScript& script) {
      // Touched before the tools exist, so that the bindings are there when a tool's Start looks
      // up its shortcut.
      InputBindings::Instance();
      // The name matters: Clicks() finds the refusal sound in the audio log by it.
      script.ClickClip = AudioClip::Create("click", 100, 1, 44100);
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      camera = cameraObject->AddComponent<Camera>();
      cameraObject->AddComponent<LevelCameraController>()->levelScript = Ref<LevelScript>(&script);
      Ref<GameObject> pointerObject = GameObject::Create("Pointer");
      pointer = pointerObject->AddComponent<WorldPointer>();
      pointer->levelScript = Ref<LevelScript>(&script);
      pointer->LevelCamera = camera;
      // The pointer starts hidden, so a test that sees it active knows that a tool was armed.
      pointerObject->SetActive(false);
      // One set of references serves all the tools, which is why arming one can disarm another and
      // why a hint queue set here reaches every one of them.
      refs = GameObject::Create("Hud")->AddComponent<LevelControlRefs>();
      refs->levelScript = Ref<LevelScript>(&script);
      refs->pointer = pointer;
      walker = Tool<PlaceWalkerButton>("Walker");
      scanner = Tool<PlaceMovingObjectButton>("Scanner");
      attachment = Tool<PlaceStorageAttachmentButton>("Attachment");
      depot = Tool<PlaceDepotButton>("Depot");
      wagon = Tool<PlaceTimedObjectButton>("Wagon");
      tier = Tool<TierButton>("Tier");
      tier->PriceLabel = GameObject::Create("TierPrice")->AddComponent<TextMeshProUGUI>();
    });
    SceneLoader::LaunchWithSetup(LoadSetup("small", 7), LoadConfig("small"));
    level = &WaitForLevel();
    StepFrames(2);
    PauseState::SetPaused(true, false, false);
    StepFrames(1);
  }
  void TearDown() override {
    // The pause is static state, so it is lifted here or it would carry over into the next test.
    PauseState::SetPaused(false, false, false);
    LevelFixture::TearDown();
  }

  template <class T>
  Ref<T> Tool(const char* name) {
    // AddComponent does not run Start; that waits for a later frame, so the references set on the
    // next line are in place by then.
    Ref<T> tool = GameObject::Create(name)->AddComponent<T>();
    tool->Refs = refs;
    return tool;
  }

  // A screen point at the world height whose level position passes the test, scanning the
  // screen from the left.
  std::optional<Vector2> FindSpot(float worldY, const std::function<bool(FixedVector2)>& valid) {
    // Tries 480 columns, from x = 4 to x = 3836 in steps of 8, and returns the first that passes,
    // so the result is the leftmost fitting one.
    for (float px = 4.0f; px < 3840.0f; px += 8.0f) {
      const Vector3 world = camera->ScreenToWorldPoint(Vector3(px, 0, 0));
      const Vector3 screen = camera->WorldToScreenPoint(Vector3(world.x, worldY, 0));
      // The point is converted back from the screen, so the test judges the position a click there
      // will really give, with its rounding, and not the ideal one.
      const Vector3 back = camera->ScreenToWorldPoint(Vector3(px, screen.y, 0));
      if (valid(FixedVector2::FromPacked(GridMath::WorldToGrid(back.x, back.y)))) {
        return Vector2(px, screen.y);
      }
    }
    return std::nullopt;
  }
  // Counts over the whole log, so callers compare with an earlier count and not with zero.
  int Clicks() const {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::entries()) n += e.clip == "click" ? 1 : 0;
    return n;
  }
  // Arms the tool, points at the spot and releases the confirm button there.
  void PlaceWith(PlacementButton& tool, Vector2 spot) {
    // The tool must be disarmed when this is called, because a press on an armed one cancels it.
    tool.onClick.Invoke();
    MoveMouse(spot);
    Click(spot);
    // Gives the release time to be handled, so the caller can look at the recorded commands at
    // once.
    StepFrames(2);
  }
  float Money() const { return level->Query().Money().ToFloat(); }

  // Not owned. It points into the running level and must be fetched again after another launch.
  LevelScript* level = nullptr;
  Ref<Camera> camera;
  Ref<WorldPointer> pointer;
  Ref<LevelControlRefs> refs;
  Ref<PlaceWalkerButton> walker;
  Ref<PlaceMovingObjectButton> scanner;
  Ref<PlaceStorageAttachmentButton> attachment;
  Ref<PlaceDepotButton> depot;
  Ref<PlaceTimedObjectButton> wagon;
  Ref<TierButton> tier;
};

TEST_F(PlacementToolsTest, EachToolIssuesItsCommandAndSpendsItsPrice) {
  const LevelQuery& q = level->Query();
  struct Case {
    const char* name;
    PlacementButton* tool;
    CommandType command;
    float worldY;
    std::function<bool(FixedVector2)> valid;
  };
  // A negative world height lies below the surface, where level Y is positive. The surface tools
  // are tried just under it, the scanner deeper down, with its own test for the band between
  // surface and depth limit.
  const Case cases[] = {
      {"walker", walker.get(), CommandType::PlaceWalker, -1.0f,
       [&](FixedVector2 p) { return q.CanPlaceWalkerAt(p.X); }},
      {"scanner", scanner.get(), CommandType::PlaceMovingObject, -6.0f,
       [&](FixedVector2 p) {
         return p.Y > FixedQ16::Zero && p.Y < q.State().DepthLimit && p.X > FixedQ16::Zero;
       }},
      {"attachment", attachment.get(), CommandType::PlaceStorageAttachment, -1.0f,
       [&](FixedVector2 p) { return q.IsValidAttachmentPosition(p.X); }},
      {"depot", depot.get(), CommandType::PlaceDepot, -1.0f,
       [&](FixedVector2 p) { return q.CanPlaceDepotAt(p.X); }},
      {"wagon", wagon.get(), CommandType::PlaceTimedObject, -1.0f,
       [&](FixedVector2 p) { return q.IsValidWagonPosition(p.X); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Searched anew for each tool, since what was placed before may have taken a spot that was
    // free at the start.
    const std::optional<Vector2> spot = FindSpot(c.worldY, c.valid);
    ASSERT_TRUE(spot.has_value());
    // Read before placing, as the price the command is expected to take; a price of zero would
    // make the money check below prove nothing.
    const float price = c.tool->GetPrice();
    ASSERT_GT(price, 0.0f);
    EXPECT_TRUE(c.tool->CanAfford());
    const float money = Money();
    const size_t commands = RecordedCodes(*level).size();
    const int clicks = Clicks();
    PlaceWith(*c.tool, *spot);
    const std::vector<int32_t> codes = RecordedCodes(*level);
    // Exactly one more command: neither a lost click nor a doubled one would pass.
    ASSERT_EQ(codes.size(), commands + 1);
    EXPECT_EQ(codes.back(), PlacementCode(c.command));
    EXPECT_FLOAT_EQ(Money(), money - price);
    // The click sound stands for a refusal, so a successful placement must leave the count alone.
    EXPECT_EQ(Clicks(), clicks);
    // The pointer is hidden and the tool disarms shortly after.
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    // Disarming is delayed, so the flags are checked only after a short wait.
    StepSeconds(0.1);
    EXPECT_FALSE(c.tool->IsArmed);
    EXPECT_FALSE(PlacementButton::IsPlacing());
  }
}

TEST_F(PlacementToolsTest, AnUnaffordableOrInvalidSpotPlaysTheClickAndIssuesNothing) {
  const LevelQuery& q = level->Query();
  // A walker where none may stand: the pointer is suppressed, so the release plays the click.
  const std::optional<Vector2> bad =
      FindSpot(-1.0f, [&](FixedVector2 p) { return !q.CanPlaceWalkerAt(p.X); });
  ASSERT_TRUE(bad.has_value());
  const size_t commands = RecordedCodes(*level).size();
  int clicks = Clicks();
  PlaceWith(*walker, *bad);
  EXPECT_EQ(RecordedCodes(*level).size(), commands);
  EXPECT_EQ(Clicks(), clicks + 1);

  // The surface-object tool at the depth limit: the pointer reaches only some level heights, so
  // the test takes the lowest reachable one at or below the limit (the limit itself when it is
  // reachable) and the highest one above it. The first is refused, the second placed.
  const FixedQ16 limit = q.State().DepthLimit;
  // Any x would do for the depth test; the world point is needed to learn which screen height lies
  // at the limit.
  const Vector3 atLimit =
      GridMath::GridToWorld(FixedVector2(FixedQ16::FromInt(10), limit).ToPacked());
  const Vector3 screen = camera->WorldToScreenPoint(atLimit);
  std::optional<std::pair<float, FixedQ16>> below;
  std::optional<std::pair<float, FixedQ16>> above;
  // Steps of a ten-thousandth of a pixel: finer than one level unit's 1/65536 here.
  for (int i = -30000; i <= 30000; ++i) {
    const float y = screen.y + static_cast<float>(i) * 1e-4f;
    const Vector3 w = camera->ScreenToWorldPoint(Vector3(screen.x, y, 0));
    const FixedQ16 levelY = FixedVector2::FromPacked(GridMath::WorldToGrid(w.x, w.y)).Y;
    // Keeps the nearest sample on either side. With a limit of 20 and samples at 19.9, 20 and
    // 20.1, below ends at 20 and above at 19.9; a sample exactly on the limit belongs to the
    // refused side.
    if (levelY >= limit && (!below || levelY < below->second)) below = {y, levelY};
    if (levelY < limit && (!above || levelY > above->second)) above = {y, levelY};
  }
  ASSERT_TRUE(below.has_value() && above.has_value());
  clicks = Clicks();
  PlaceWith(*scanner, Vector2(screen.x, below->first));
  EXPECT_EQ(RecordedCodes(*level).size(), commands);
  EXPECT_EQ(Clicks(), clicks + 1);
  // The refused try left the command count as it was, so the same baseline serves for this one.
  PlaceWith(*scanner, Vector2(screen.x, above->first));
  ASSERT_EQ(RecordedCodes(*level).size(), commands + 1);
  EXPECT_EQ(RecordedCodes(*level).back(), PlacementCode(CommandType::PlaceMovingObject));

  // No money left: the walker's spot is fine, the price is not.
  const std::optional<Vector2> good =
      FindSpot(-1.0f, [&](FixedVector2 p) { return q.CanPlaceWalkerAt(p.X); });
  ASSERT_TRUE(good.has_value());
  // Attached only now, so a frame has to pass before the tool has coloured it.
  walker->PriceLabel = GameObject::Create("WalkerPrice")->AddComponent<TextMeshProUGUI>();
  StepFrames(1);
  EXPECT_EQ(walker->PriceLabel->color(), walker->AffordableTextColor);
  // Adds the negated balance, which brings the money down to nothing without a special test hook.
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {(-FixedQ16::FromFloat(Money())).raw}));
  // The debit is a recorded command too, so the baseline is taken after it.
  const size_t afterDebit = RecordedCodes(*level).size();
  EXPECT_FALSE(walker->CanAfford());
  StepFrames(1);
  EXPECT_EQ(walker->PriceLabel->color(), walker->GradientTop) << "the price is marked red";
  clicks = Clicks();
  PlaceWith(*walker, *good);
  EXPECT_EQ(RecordedCodes(*level).size(), afterDebit);
  EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(PlacementToolsTest, TheScannersCursorShowsTheQuarterItAimsAtDownToTheDepthLimit) {
  const LevelQuery& q = level->Query();
  ASSERT_TRUE(scanner->Cursor());
  EXPECT_FALSE(scanner->Cursor()->activeSelf()) << "not armed";
  const FixedQ16 limit = q.State().DepthLimit;
  // Accepts the limit itself, as the cursor does, unlike the test for a spot to place at.
  const std::optional<Vector2> spot =
      FindSpot(-2.0f, [&](FixedVector2 p) { return p.Y > FixedQ16::Zero && p.Y <= limit; });
  ASSERT_TRUE(spot.has_value());
  scanner->onClick.Invoke();
  MoveMouse(*spot);
  StepFrames(1);
  ASSERT_TRUE(scanner->Cursor()->activeSelf());
  // The expected triangle is worked out from the position the tool itself reports, so both sides
  // start from the same rounded point.
  const FixedVector2 at = FixedVector2::FromPacked(*scanner->PointerLevelPosition());
  const simulation::TerrainGrid& grid = *q.State().TerrainGrid;
  const simulation::GridCellRef cell = grid.GetCellAt(at);
  const simulation::FixedTriangle t = grid.GetQuarterTriangle(cell.Column, cell.Row, cell.Quarter);
  // Vector equality also fixes the order of the corners, which the mesh's indices depend on.
  EXPECT_EQ(scanner->Cursor()->GetComponent<MeshFilter>()->sharedMesh()->vertices(),
            (std::vector<Vector3>{GridMath::GridToWorld(t.A.ToPacked()),
                                  GridMath::GridToWorld(t.B.ToPacked()),
                                  GridMath::GridToWorld(t.C.ToPacked())}));
  // Above the surface it hides; disarmed too.
  const Vector3 sky = camera->WorldToScreenPoint(Vector3(0.0f, 5.0f, 0.0f));
  MoveMouse(Vector2(spot->x, sky.y));
  StepFrames(1);
  EXPECT_FALSE(scanner->Cursor()->activeSelf());
  MoveMouse(*spot);
  StepFrames(1);
  EXPECT_TRUE(scanner->Cursor()->activeSelf());
  // The pointer still rests on the valid spot, so this hiding comes from the disarming alone.
  PressKey(KeyCode::Escape);
  StepSeconds(0.1);
  EXPECT_FALSE(scanner->Cursor()->activeSelf());
}

TEST_F(PlacementToolsTest, TheScannersPointerLabelNamesItInThePlayersLanguage) {
  pointer->PriceLabel = GameObject::Create("PointerPrice")->AddComponent<TextMeshProUGUI>();
  for (const char* language : {"de", "ja", "en"}) {
    CopyData(std::string("localization/") + language + ".asset.json");
    // The language is set before the press, because the label is written when the tool configures
    // the pointer and does not follow a later change.
    Localization::SetLanguage(
        Resources::Load<LocalizationLanguage>(std::string("localization/") + language));
    scanner->onClick.Invoke();
    StepFrames(1);
    EXPECT_EQ(pointer->PriceLabel->text(),
              Localization::Get(PlaceMovingObjectButton::kLabelKey) + " " +
                  PlatformHelpers::FormatMoneyRounded(scanner->GetPrice()))
        << language;
    EXPECT_EQ(pointer->PriceLabel->text().find("\u626b"), std::string::npos) << language;
    // Puts the tool away, or the press in the next round would cancel it and leave the old text.
    PressKey(KeyCode::Escape);
    StepSeconds(0.1);
  }
}

TEST_F(PlacementToolsTest, AReleaseOverTheUiPlacesNothing) {
  const LevelQuery& q = level->Query();
  const std::optional<Vector2> spot =
      FindSpot(-1.0f, [&](FixedVector2 p) { return q.CanPlaceWalkerAt(p.X); });
  ASSERT_TRUE(spot.has_value());
  // Without an event system the panel could not be found under the mouse and would not take the
  // release.
  CanvasFixture::MakeEventSystem();
  const Ref<Canvas> canvas = CanvasFixture::MakeCanvas("Panel");
  // A box of 120 by 120 with the spot in its middle, so the click surely falls on it.
  const Ref<Image> panel =
      CanvasFixture::AddBox(canvas, "Notice", Rect(spot->x - 60.0f, spot->y - 60.0f, 120, 120));
  const std::size_t commands = RecordedCodes(*level).size();
  PlaceWith(*walker, *spot);
  EXPECT_EQ(RecordedCodes(*level).size(), commands);
  EXPECT_TRUE(walker->IsArmed) << "the release was the panel's";
  // The panel gone, the same release places.
  panel->gameObject()->SetActive(false);
  // The tool is still armed from the blocked try, so it is cancelled before PlaceWith presses it
  // again.
  PressKey(KeyCode::Escape);
  StepSeconds(0.1);
  ASSERT_FALSE(walker->IsArmed);
  PlaceWith(*walker, *spot);
  ASSERT_EQ(RecordedCodes(*level).size(), commands + 1);
  EXPECT_EQ(RecordedCodes(*level).back(), PlacementCode(CommandType::PlaceWalker));
}

TEST_F(PlacementToolsTest, ASecondToolDisarmsTheFirstAndAToggleCanRemainPressed) {
  walker->onClick.Invoke();
  StepFrames(1);
  EXPECT_TRUE(walker->IsArmed);
  EXPECT_TRUE(PlacementButton::IsPlacing());
  // Pressed while the walker is still armed, so the pointer has to pass straight from one tool to
  // the other.
  attachment->onClick.Invoke();
  StepFrames(1);
  EXPECT_FALSE(walker->IsArmed);
  EXPECT_TRUE(attachment->IsArmed);
  EXPECT_TRUE(pointer->gameObject()->activeSelf());
  // An active pointer could still be the walker's; its price shows that it now belongs to the
  // attachment.
  EXPECT_EQ(pointer->Price, attachment->GetPrice());
  // A press on the armed (non-toggle) tool cancels it.
  attachment->onClick.Invoke();
  StepSeconds(0.1);
  EXPECT_FALSE(attachment->IsArmed);
  EXPECT_FALSE(pointer->gameObject()->activeSelf());
  EXPECT_FALSE(PlacementButton::IsPlacing());

  // A toggle tool that remains pressed stays armed after each placement.
  walker->ToggleMode = true;
  walker->RemainPressed = true;
  const LevelQuery& q = level->Query();
  const std::optional<Vector2> spot =
      FindSpot(-1.0f, [&](FixedVector2 p) { return q.CanPlaceWalkerAt(p.X); });
  ASSERT_TRUE(spot.has_value());
  const size_t commands = RecordedCodes(*level).size();
  PlaceWith(*walker, *spot);
  // A second release with no press in between: it places again only if the tool stayed armed,
  // hence two commands in the end.
  Click(*spot);
  StepSeconds(0.1);
  EXPECT_EQ(RecordedCodes(*level).size(), commands + 2);
  EXPECT_TRUE(walker->IsArmed);
  EXPECT_TRUE(walker->IsToggledOn);
  EXPECT_TRUE(pointer->gameObject()->activeSelf());
  // A second press of the toggled-on tool cancels it.
  walker->onClick.Invoke();
  StepSeconds(0.1);
  EXPECT_FALSE(walker->IsToggledOn);
  EXPECT_FALSE(walker->IsArmed);
}

TEST_F(PlacementToolsTest, AToolsLookFollowsItsArming) {
  const Ref<Sprite> plain = LevelSprites::Square();
  const Ref<Sprite> active = LevelSprites::Disc();
  // A separate tool with a face of its own, so the fixture's walker keeps its plain look.
  const Ref<PlaceWalkerButton> toggle = Tool<PlaceWalkerButton>("Toggle");
  const Ref<Image> face = toggle->gameObject()->AddComponent<Image>();
  face->SetSprite(plain);
  toggle->targetGraphic = face;
  toggle->transition = Selectable::Transition::SpriteSwap;
  toggle->ToggleMode = true;
  toggle->ActiveSprite = active;
  // The sprite, the transition and the toggle mode are set before this first frame, so Start
  // already finds them.
  StepFrames(1);
  // An armed toggle shows its active sprite in every state; the second press gives the start
  // look back.
  toggle->onClick.Invoke();
  ASSERT_TRUE(toggle->IsToggledOn);
  EXPECT_EQ(face->sprite(), active);
  EXPECT_EQ(toggle->spriteState.pressedSprite, active);
  EXPECT_EQ(toggle->spriteState.disabledSprite, active);
  toggle->onClick.Invoke();
  StepSeconds(0.1);
  EXPECT_FALSE(toggle->IsToggledOn);
  EXPECT_EQ(face->sprite(), plain);
  // No pressed sprite was set at the start, so getting the start look back means null here.
  EXPECT_EQ(toggle->spriteState.pressedSprite, nullptr);
  EXPECT_EQ(toggle->transition, Selectable::Transition::SpriteSwap);

  // An armed non-toggle keeps the look it was pressed with until it is cancelled.
  const Selectable::Transition start = depot->transition;
  depot->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(depot->transition, Selectable::Transition::None);
  PressKey(KeyCode::Escape);
  StepSeconds(0.1);
  EXPECT_FALSE(depot->IsArmed);
  EXPECT_EQ(depot->transition, start);
}

TEST_F(PlacementToolsTest, AToolsShortcutArmsItAndTheCancelInputDisarmsIt) {
  // No click on the button is involved, so the arming can come only from the shortcut that Start
  // looked up.
  PressKey(KeyCode::D);
  EXPECT_TRUE(walker->IsArmed);
  PressKey(KeyCode::Escape);
  StepSeconds(0.1);
  EXPECT_FALSE(walker->IsArmed);
  // A plain HUD button (no shortcut) releases the pointer from a placement.
  Ref<PlainHotkeyButton> plain = GameObject::Create("Help")->AddComponent<PlainHotkeyButton>();
  StepFrames(1);
  EXPECT_EQ(plain->shortcut, nullptr);
  // Arms the depot tool, so that there is a placement for the plain button to end.
  PressKey(KeyCode::S);
  EXPECT_TRUE(PlacementButton::IsPlacing());
  plain->onClick.Invoke();
  // Checked with no frame in between: the press itself must clear the flag.
  EXPECT_FALSE(PlacementButton::IsPlacing());
}

TEST_F(PlacementToolsTest, WagonsUpToTheLimitThenTheToolIsExhausted) {
  const LevelQuery& q = level->Query();
  // Set before the limit is reached, so that it is there when the tool becomes exhausted.
  wagon->ExhaustedSprite = LevelSprites::Disc();
  int placed = 0;
  // The bound of ten keeps the loop from running on if the limit is never reported.
  for (int i = 0; i < 10 && !q.IsWagonLimitReached(); ++i) {
    // Looked for in each round, since a wagon already placed can make its spot invalid for the
    // next.
    const std::optional<Vector2> spot =
        FindSpot(-1.0f, [&](FixedVector2 p) { return q.IsValidWagonPosition(p.X); });
    ASSERT_TRUE(spot.has_value());
    PlaceWith(*wagon, *spot);
    StepSeconds(0.1);
    // Taken from the level and not counted up here, so a refused click cannot pass for a wagon.
    placed = q.CountWagons();
  }
  EXPECT_TRUE(q.IsWagonLimitReached());
  EXPECT_EQ(placed, static_cast<int>(q.Config().MaxWagons.ToFloat()));
  EXPECT_TRUE(wagon->IsExhausted);
  EXPECT_FALSE(wagon->interactable());
  EXPECT_EQ(wagon->spriteState.disabledSprite, wagon->ExhaustedSprite);
  // An exhausted tool answers no press.
  PressKey(KeyCode::W);
  EXPECT_FALSE(wagon->IsArmed);
}

// A shown hint that blocks the tools keeps every tool from being pressed (its shortcut too);
// when it goes the tools answer again. A hint that does not block leaves them alone.
TEST_F(PlacementToolsTest, AHintThatBlocksTheToolsDisablesThemWhileItIsShown) {
  const Ref<HintQueue> hints = GameObject::Create("Hints")->AddComponent<HintQueue>();
  // Set on the shared references, so the one queue governs all six tools.
  refs->hints = hints;
  StepFrames(1);
  const Ref<GameObject> bubble = GameObject::Create("Bubble");
  hints->Panel = bubble->AddComponent<HintPanel>();
  const std::vector<PlacementButton*> tools = {walker.get(), scanner.get(), attachment.get(),
                                               depot.get(),  wagon.get(),   tier.get()};
  // The plain hint goes first, which shows that it is the blocking flag and not a visible hint as
  // such that disables the tools.
  for (const bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "blocking hint" : "plain hint");
    // The hint is put in place by hand and its bubble switched on below, so the test does not
    // depend on when the queue would show one.
    hints->Current = std::make_shared<HintItem>("tip", Vector3(), Vector3());
    hints->Current->BlocksTools = blocks;
    bubble->SetActive(true);
    StepFrames(1);
    for (PlacementButton* tool : tools) EXPECT_EQ(tool->interactable(), !blocks) << tool->name();
    // Tries the shortcut as well, since a disabled button alone would not show that the key is
    // blocked too.
    PressKey(KeyCode::W);
    EXPECT_EQ(wagon->IsArmed, !blocks);
    if (wagon->IsArmed) wagon->onClick.Invoke();  // a second press puts it away
    // Lets the wagon tool finish disarming before the bubble goes and the next round begins.
    StepFrames(4);
    bubble->SetActive(false);
    StepFrames(1);
    for (PlacementButton* tool : tools) EXPECT_TRUE(tool->interactable()) << tool->name();
  }
}

// Armed, the depot tool's cursor takes the scale at which the depot's picture spans the width a
// depot stands on; without a depot view to measure, the tool's own cursor scale stays.
TEST_F(PlacementToolsTest, TheDepotCursorIsScaledAsTheDepotWillStand) {
  pointer->Cursor = GameObject::Create("Cursor")->AddComponent<SpriteRenderer>();
  // The scale to fall back on while no depot view can be measured.
  depot->CursorScale = Vector3(0.5f, 0.5f, 1.0f);
  depot->onClick.Invoke();
  EXPECT_EQ(pointer->Cursor->transform()->localScale(), Vector3(0.5f, 0.5f, 1.0f));
  depot->onClick.Invoke();
  // The press above cancelled the tool; these frames let that finish, so that the next press arms
  // it afresh.
  StepFrames(3);

  // Registered only after the first half, which needed the view to be missing. The sprite sits on
  // an unscaled child, so the measured width is that of the sprite itself.
  PrefabRegistry::Register(level_view_prefabs::kDepotView, [] {
    Ref<GameObject> view = GameObject::Create("Depot");
    Ref<GameObject> picture = GameObject::Create("Picture");
    picture->transform()->SetParent(view->transform(), false);
    picture->AddComponent<SpriteRenderer>()->SetSprite(LevelSprites::Square());
    return view;
  });
  const float spriteWidth = LevelSprites::Square()->bounds().size().x;
  // The width a depot stands on, 112.5 level units, taken over into world units as the x of a
  // point that far along the surface.
  const float world =
      GridMath::GridToWorld(FixedVector2(FixedQ16::FromFloat(112.5f), FixedQ16::Zero).ToPacked()).x;
  depot->onClick.Invoke();
  // The factor that stretches the sprite to that width: a world width of 3 over a sprite 2 wide
  // would give 1.5. It applies to x and y alike, and z stays 1.
  const float s = world / spriteWidth;
  EXPECT_EQ(pointer->Cursor->transform()->localScale(), Vector3(s, s, 1.0f));
}

TEST_F(PlacementToolsTest, TheTierButtonBuysUpToTheLastTierThenIsMaxed) {
  const LevelQuery& q = level->Query();
  // The rest of the test counts on a single purchase reaching the last tier.
  ASSERT_EQ(q.GetTierLimit(), 1);
  const float price = tier->GetPrice();
  EXPECT_NE(tier->PriceLabel->text().find(q.GetNextTierCost().ToString()), std::string::npos);
  // Money short by a little: refused with the click, no command.
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {(FixedQ16::FromFloat(price - 0.5f - Money())).raw}));
  // Counted after the money command, so that the refused press must leave it unchanged.
  const size_t commands = RecordedCodes(*level).size();
  int clicks = Clicks();
  tier->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(RecordedCodes(*level).size(), commands);
  EXPECT_EQ(Clicks(), clicks + 1);
  // Money exactly the price: bought.
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {FixedQ16::FromFloat(0.5f).raw}));
  ASSERT_EQ(Money(), price);
  tier->onClick.Invoke();
  StepFrames(1);
  const std::vector<int32_t> codes = RecordedCodes(*level);
  // Two more than the baseline: the half unit of money and the purchase.
  ASSERT_EQ(codes.size(), commands + 2);
  EXPECT_EQ(codes.back(), PlacementCode(CommandType::BuyNextTier));
  EXPECT_EQ(Money(), 0.0f);
  // The last tier: maxed, no price, no more presses.
  EXPECT_TRUE(tier->IsMaxed());
  EXPECT_EQ(tier->PriceLabel->text(), "");
  EXPECT_FALSE(tier->interactable());
  // Invoked directly, past the disabled state, to show that the handler itself buys nothing more.
  tier->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(RecordedCodes(*level).size(), commands + 2);
}

TEST_F(PlacementToolsTest, WhileALogReplaysNoShortcutArmsATool) {
  // The fixture left the level paused; the pause is lifted before leaving so that the replayed
  // level is not held up by it.
  PauseState::SetPaused(false, false, false);
  LeaveLevel();
  LaunchRecording(StandardRecording());
  // The old pointer went with the level just left, so it is fetched again before anything is asked
  // of it.
  level = &WaitForLevel();
  ASSERT_TRUE(level->Query().IsStrict());
  // The fixture has no marker tool, so it is made here; the two frames let it start and look up
  // its shortcut.
  const Ref<AreaMarkerButton> marker = Tool<AreaMarkerButton>("Marker");
  StepFrames(2);
  // Taken before the first key press; the same count at the end shows that the keys added no
  // command to the log.
  const std::size_t replayed = RecordedCodes(*level).size();
  struct Case {
    KeyCode key;
    PlacementButton* tool;
  };
  // Built after the relaunch, because the bare pointers must be those of the tools in the new
  // scene.
  const std::vector<Case> cases = {{KeyCode::D, walker.get()},     {KeyCode::M, scanner.get()},
                                   {KeyCode::R, attachment.get()}, {KeyCode::S, depot.get()},
                                   {KeyCode::W, wagon.get()},      {KeyCode::C, marker.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool->gameObject()->name());
    PressKey(c.key);
    // Arming has three traces, the tool's own flag, the shared placing flag and the visible
    // pointer, and none of them may appear.
    EXPECT_FALSE(c.tool->IsArmed);
    EXPECT_FALSE(PlacementButton::IsPlacing());
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
  }
  EXPECT_EQ(marker->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_EQ(RecordedCodes(*level).size(), replayed);
}

}  // namespace
}  // namespace frontend
