#include "frontend/level/node_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_views.h"
#include "frontend/level/placement_button.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_node.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedQ32;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

constexpr int32_t NodeCode(CommandType type) { return static_cast<int32_t>(type); }
constexpr float kOptionPrice = 50.0f;

// The small level (with the node option offered at 50) on the reference display, paused so that
// the money holds still, with a storage attachment whose root node the finger works on.
class NodeViewTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(3840, 2160, 264.0f);
    UseLevelScene([this](GameObject&, LevelScript& script) {
      RegisterLevelViewPrefabs();
      InputBindings::Instance();
      script.ClickClip = AudioClip::Create("click", 100, 1, 44100);
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      cameraObject->SetTag("MainCamera");
      cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
      camera = cameraObject->AddComponent<Camera>();
      Ref<LevelCameraController> controller = cameraObject->AddComponent<LevelCameraController>();
      controller->levelScript = Ref<LevelScript>(&script);
      controller->camera = camera;
    });
    simulation::LevelConfig config = LoadConfig("small");
    config.NodeOptionPrice = FixedQ16::FromFloat(kOptionPrice);
    SceneLoader::LaunchWithSetup(LoadSetup("small", 7), config);
    level = &WaitForLevel();
    StepFrames(2);
    PauseState::SetPaused(true, false, false);
    StepFrames(1);
    for (float x = -150.0f; x <= 150.0f && root == nullptr; x += 10.0f) {
      const FixedQ16 at = FixedQ16::FromFloat(x);
      if (!level->Query().IsValidAttachmentPosition(at)) continue;
      ASSERT_TRUE(level->Commands().Issue(CommandType::PlaceStorageAttachment,
                                          LevelCommandEntry::kNoTarget, {at.raw}));
      for (const Ref<NodeView>& view : LevelViews::For(*level).NodeViews) {
        if (view && view->Node()->RootOfAttachmentId != -1) root = view;
      }
    }
    ASSERT_TRUE(root) << "no storage attachment could be placed";
    StepFrames(1);
  }
  void TearDown() override {
    PauseState::SetPaused(false, false, false);
    LevelFixture::TearDown();
  }

  Vector2 ScreenOf(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector2 NodeOnScreen() const { return ScreenOf(root->transform()->position()); }
  // A screen point below the node where a link from it is valid and affordable.
  std::optional<Vector2> LinkSpot() const {
    const Vector3 at = root->transform()->position();
    for (float dy = 2.0f; dy < 30.0f; dy += 1.0f) {
      const Vector2 spot = ScreenOf(Vector3(at.x, at.y - dy, 0));
      const Vector3 back = camera->ScreenToWorldPoint(Vector3(spot.x, spot.y, 0));
      const FixedVector2 p = FixedVector2::FromPacked(GridMath::WorldToGrid(back.x, back.y));
      if (level->Query().FindNodeNear(p) != nullptr) continue;
      if (level->Query().CheckLinkFromNode(*root->Node(), p) != simulation::CommandRefusal::None)
        continue;
      if (level->Query().GetLinkBuildCost(*root->Node(), p) <= level->Query().Money()) return spot;
    }
    return std::nullopt;
  }
  std::vector<int32_t> Codes() const { return RecordedCodes(*level); }
  int Count(CommandType type) const {
    const std::vector<int32_t> codes = Codes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), NodeCode(type)));
  }
  static int Clicks() {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::entries()) n += e.clip == "click" ? 1 : 0;
    return n;
  }
  void SetMoney(float money) { level->Simulation()->State().Money = FixedQ32::FromFloat(money); }

  LevelScript* level = nullptr;
  Ref<Camera> camera;
  Ref<NodeView> root;
};

TEST_F(NodeViewTest, ADragFromTheNodeToAPointBuildsALinkThere) {
  const std::optional<Vector2> spot = LinkSpot();
  ASSERT_TRUE(spot);
  bool ended = false;
  bool built = false;
  root->LinkDragEnded = [&](bool b) {
    ended = true;
    built = b;
  };
  const float before = level->Query().Money().ToFloat();
  Drag(NodeOnScreen(), *spot, 6);
  StepFrames(1);
  ASSERT_EQ(Count(CommandType::BuildLink), 1);
  const auto& command = level->Simulation()->Recorder()->Commands.back();
  EXPECT_EQ(command.Code, NodeCode(CommandType::BuildLink));
  EXPECT_EQ(command.TargetId, root->Node()->Id);
  ASSERT_EQ(command.Args.size(), 2u);
  // The link goes where the finger let go.
  const FixedVector2 end(FixedQ16::FromRaw(command.Args[0]), FixedQ16::FromRaw(command.Args[1]));
  EXPECT_EQ(end, root->LinkTarget());
  const FixedVector2 expected = FixedVector2::FromPacked(
      GridMath::WorldToGrid(camera->ScreenToWorldPoint(Vector3(spot->x, spot->y, 0)).x,
                            camera->ScreenToWorldPoint(Vector3(spot->x, spot->y, 0)).y));
  EXPECT_EQ(end, expected);
  EXPECT_LT(level->Query().Money().ToFloat(), before);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(built);
  EXPECT_FALSE(root->IsLinkDragActive());
  StepSeconds(0.2);
  EXPECT_FALSE(PlacementButton::IsPlacing());
}

// A quick mouse drag whose press, move and release all arrive before the next frame (as a fast
// flick, or a desktop tool's synthetic drag, does) builds the link too: the press is seen on
// the node, not where the mouse went on to.
TEST_F(NodeViewTest, AQuickMouseDragArrivingWithinOneFrameBuildsALink) {
  const std::optional<Vector2> spot = LinkSpot();
  ASSERT_TRUE(spot);
  MoveMouse(NodeOnScreen());
  engine().input().MouseDown(0);
  engine().input().MouseMove(*spot);
  engine().input().MouseUp(0);
  StepFrames(4);
  EXPECT_EQ(Count(CommandType::BuildLink), 1);
  EXPECT_FALSE(root->IsLinkDragActive());
}

// The node's widgets stand over the level at UI sizes, and none takes the pointer from the
// node: the link's label a line well under a node's surroundings, the money meter and the hold
// ring a few world units (at a canvas scale of 1 the ring covered half the level).
TEST_F(NodeViewTest, TheNodeWidgetsAreSizedForTheLevel) {
  LevelViews& views = LevelViews::For(*level);
  views.EnsureNodeWidgets();
  ASSERT_TRUE(views.PriceLabel);
  const float lineHeight =
      views.PriceLabel->fontSize() * views.PriceLabel->transform()->lossyScale().y;
  EXPECT_GT(lineHeight, 0.25f);
  EXPECT_LT(lineHeight, 2.0f) << "world units";
  const auto worldWidth = [](const Ref<Image>& image) {
    return image->rectTransform()->rect().width * image->transform()->lossyScale().x;
  };
  ASSERT_TRUE(views.MoneyFill);
  EXPECT_LT(worldWidth(views.MoneyFill), 10.0f);
  ASSERT_TRUE(root->ringFill);
  EXPECT_LT(worldWidth(root->ringFill), 4.0f);
  EXPECT_GT(worldWidth(root->ringFill), 0.5f);
  EXPECT_FALSE(root->ringFill->raycastTarget);
  EXPECT_FALSE(root->ringNeedle->raycastTarget);
}

// The drag's label (its price, or why the pipe is refused) reads at one size on the screen,
// zoomed out or in, and a refusal in a colour that stands out from the dark ground.
TEST_F(NodeViewTest, TheDragsLabelKeepsItsScreenSizeAndARefusalReads) {
  const Ref<LevelCameraController> controller = camera->GetComponent<LevelCameraController>();
  const Vector2 node = NodeOnScreen();
  const Vector2 sky = ScreenOf(root->transform()->position() + Vector3(0.0f, 20.0f, 0.0f));
  LevelViews& views = LevelViews::For(*level);
  for (const bool zoomed : {false, true}) {
    SCOPED_TRACE(zoomed ? "zoomed in" : "zoomed out");
    if (zoomed) {
      Scroll(node, Vector2(0.0f, 3.0f));
      ASSERT_TRUE(controller->IsZoomedIn());
    }
    const Vector2 at = NodeOnScreen();
    const Vector2 to = zoomed ? ScreenOf(root->transform()->position() + Vector3(0, 20, 0)) : sky;
    engine().input().MouseMove(at);
    StepFrames(1);
    engine().input().MouseDown(0);
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      engine().input().MouseMove(at + (to - at) * (static_cast<float>(i) / 4.0f));
      StepFrames(1);
    }
    ASSERT_TRUE(views.PriceLabel && views.PriceLabel->gameObject()->activeInHierarchy());
    const float pixels = views.PriceLabel->fontSize() *
                         views.PriceLabel->transform()->lossyScale().y /
                         controller->GetUnitsPerPixel();
    EXPECT_NEAR(pixels, 30.0f, 1.0f);
    // Into the sky: refused, and said in a light colour.
    const Color c = views.PriceLabel->color();
    EXPECT_GT(c.r + c.g + c.b, 1.5f) << views.PriceLabel->text();
    engine().input().MouseUp(0);
    StepFrames(2);
  }
}

// Dragged out to the window's edge, the refusal stands whole inside the window: the label over
// the link's middle is moved in rather than cut by the edge.
TEST_F(NodeViewTest, ADragsLabelStaysInsideTheWindowAtItsEdges) {
  const char* const reason = "A link must end at a node: place a Storage, then link its node";
  UseTestLanguage({{NodeView::kLinkKeyAlreadyLinked, reason},
                   {NodeView::kLinkKeyItself, reason},
                   {NodeView::kLinkKeyOutside, reason},
                   {NodeView::kLinkKeyTooDeep, reason},
                   {NodeView::kLinkKeyInletNeedsNode, reason},
                   {NodeView::kLinkKeySpecialNodes, reason},
                   {NodeView::kLinkKeyCrossing, reason},
                   {NodeView::kLinkKeyNodeFull, reason}});
  const Vector2 node = NodeOnScreen();
  const float width = static_cast<float>(camera->pixelWidth());
  LevelViews& views = LevelViews::For(*level);
  const float skyY = ScreenOf(root->transform()->position() + Vector3(0.0f, 20.0f, 0.0f)).y;
  for (const float edge : {1.0f, width - 1.0f}) {
    SCOPED_TRACE(edge);
    const Vector2 to(edge, skyY);
    engine().input().MouseMove(node);
    StepFrames(1);
    engine().input().MouseDown(0);
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      engine().input().MouseMove(node + (to - node) * (static_cast<float>(i) / 4.0f));
      StepFrames(1);
    }
    const Ref<platform::engine::TMP_Text>& label = views.PriceLabel;
    ASSERT_TRUE(label && label->gameObject()->activeInHierarchy());
    const auto rect = label->transform().As<platform::engine::RectTransform>();
    ASSERT_TRUE(rect);
    const float half = std::min(label->preferredWidth(), rect->sizeDelta().x) *
                       label->transform()->lossyScale().x * 0.5f;
    const Vector3 at = label->transform()->position();
    EXPECT_GE(ScreenOf(at - Vector3(half, 0.0f, 0.0f)).x, -0.5f) << label->text();
    EXPECT_LE(ScreenOf(at + Vector3(half, 0.0f, 0.0f)).x, width + 0.5f) << label->text();
    engine().input().MouseUp(0);
    StepFrames(2);
  }
}

TEST_F(NodeViewTest, ADragBackOntoTheNodeBuildsNothingAndClicks) {
  const std::optional<Vector2> spot = LinkSpot();
  ASSERT_TRUE(spot);
  const Vector2 from = NodeOnScreen();
  // Out to the spot and back onto the node before the finger lifts.
  InputInjector& input = engine().input();
  input.TouchBegin(0, from);
  StepFrames(1);
  for (int i = 1; i <= 4; ++i) {
    input.TouchMove(0, from + (*spot - from) * (static_cast<float>(i) / 4.0f));
    StepFrames(1);
  }
  EXPECT_TRUE(root->IsLinkDragActive());
  for (int i = 3; i >= 0; --i) {
    input.TouchMove(0, from + (*spot - from) * (static_cast<float>(i) / 4.0f));
    StepFrames(1);
  }
  const int clicks = Clicks();
  input.TouchEnd(0);
  StepFrames(2);
  EXPECT_EQ(Count(CommandType::BuildLink), 0);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(root->IsLinkDragActive());
}

TEST_F(NodeViewTest, AHoldOfASecondSwitchesTheOptionAtItsPrice) {
  struct Case {
    const char* name;
    float money;
    int clicksOnPress;
  };
  // Money exactly at the price still pays for it, with a click on the press as a warning.
  const Case cases[] = {{"money above the price", 500.0f, 0},
                        {"money exactly the price", 50.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMoney(c.money);
    const int toggles = Count(CommandType::ToggleNodeOption);
    const bool wasOn = root->Node()->IsOptionOn;
    const int clicks = Clicks();
    Hold(NodeOnScreen(), 1.1);
    StepFrames(2);
    EXPECT_EQ(Count(CommandType::ToggleNodeOption), toggles + 1);
    EXPECT_NE(root->Node()->IsOptionOn, wasOn);
    EXPECT_FLOAT_EQ(level->Query().Money().ToFloat(), c.money - kOptionPrice);
    EXPECT_EQ(Clicks(), clicks + c.clicksOnPress);
    StepSeconds(0.2);
    EXPECT_FALSE(PlacementButton::IsPlacing());
  }
}

TEST_F(NodeViewTest, AShortHoldOrOneShortOfMoneyTogglesNothing) {
  SetMoney(500.0f);
  Hold(NodeOnScreen(), 0.5);
  StepFrames(2);
  EXPECT_EQ(Count(CommandType::ToggleNodeOption), 0);
  // Short of the price the ring stands still, however long the finger stays.
  SetMoney(kOptionPrice - 1.0f);
  Hold(NodeOnScreen(), 2.0);
  StepFrames(2);
  EXPECT_EQ(Count(CommandType::ToggleNodeOption), 0);
  EXPECT_FLOAT_EQ(level->Query().Money().ToFloat(), kOptionPrice - 1.0f);
}

TEST_F(NodeViewTest, AHoldTurnedIntoADragDoesNotToggle) {
  SetMoney(2000.0f);
  const std::optional<Vector2> spot = LinkSpot();
  ASSERT_TRUE(spot);
  const Vector2 from = NodeOnScreen();
  InputInjector& input = engine().input();
  input.TouchBegin(0, from);
  StepSeconds(0.5);
  // Away from the node while the ring fills: the drag takes over the press.
  for (int i = 1; i <= 4; ++i) {
    input.TouchMove(0, from + (*spot - from) * (static_cast<float>(i) / 4.0f));
    StepFrames(1);
  }
  EXPECT_TRUE(root->IsLinkDragActive());
  EXPECT_FLOAT_EQ(root->HoldTime(), 0.0f);
  StepSeconds(1.0);
  input.TouchEnd(0);
  StepFrames(2);
  EXPECT_EQ(Count(CommandType::ToggleNodeOption), 0);
  EXPECT_EQ(Count(CommandType::BuildLink), 1);
}

TEST_F(NodeViewTest, PressingTheNodeDisarmsTheArmedToolsAndNothingActsWhilePlacing) {
  int dropped = 0;
  const base::Subscription s = PlacementButton::ToolChanged().Subscribe(
      [&](const PlacementButton::Sender& sender, const ValueEventArgs&) {
        if (sender.get() == root.get()) ++dropped;
      });
  SetMoney(500.0f);
  Tap(NodeOnScreen());
  EXPECT_EQ(dropped, 1);
  StepSeconds(0.2);
  // A tool owns the pointer: the node takes no press at all.
  PlacementButton::SetIsPlacing(true);
  Hold(NodeOnScreen(), 1.1);
  StepFrames(2);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(Count(CommandType::ToggleNodeOption), 0);
  PlacementButton::SetIsPlacing(false);
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A refused link says why in the player's language: every refusal text the link's label shows
// is a text of the shipped English language (the languages test holds the others to it), not
// its key.
class LinkRefusalTextsTest : public platform::engine::EngineFixture {
 protected:
  LinkRefusalTextsTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(LinkRefusalTextsTest, EveryRefusalOfTheLinkLabelHasAText) {
  Localization::SetLanguage(
      platform::engine::Resources::Load<LocalizationLanguage>("localization/en"));
  for (const char* key :
       {NodeView::kLinkKeyAlreadyLinked, NodeView::kLinkKeyItself, NodeView::kLinkKeyOutside,
        NodeView::kLinkKeyTooDeep, NodeView::kLinkKeyInletNeedsNode, NodeView::kLinkKeySpecialNodes,
        NodeView::kLinkKeyNodeFull, NodeView::kLinkKeyCrossing}) {
    EXPECT_TRUE(Localization::HasKey(key)) << key;
  }
}

}  // namespace
}  // namespace frontend
