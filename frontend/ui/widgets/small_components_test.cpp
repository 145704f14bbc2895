// KeyedText, CanvasSetup, RectOverride, RandomAnchorPlacer and MaterialPulse.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "frontend/ui/widgets/canvas_setup.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/material_pulse.h"
#include "frontend/ui/widgets/random_anchor_placer.h"
#include "frontend/ui/widgets/rect_override.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/log_capture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Adds a maker of canvas children with a RectTransform, which the layout tests below read and the
// label tests use as a host.
class SmallComponentsTest : public CanvasTest {
 protected:
  Ref<GameObject> UiObject(const std::string& name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(canvas->transform(), false);
    return go;
  }
};

// A parameter list alternates names and values, so "name", "Ada" fills {name}. With no list or an
// empty one the placeholder stays in the text as written.
TEST_F(SmallComponentsTest, KeyedTextLooksUpItsKeyWithAndWithoutParameters) {
  UseTestLanguage({{"greet", "Hello {name}"}});
  struct Case {
    const char* name;
    std::optional<std::vector<std::string>> parameters;
    const char* expected;
  };
  const Case cases[] = {
      {"no list", std::nullopt, "Hello {name}"},
      {"empty list", std::vector<std::string>{}, "Hello {name}"},
      {"pairs", std::vector<std::string>{"name", "Ada"}, "Hello Ada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto go = UiObject("Label");
    // The object stays inactive while its label is put together, so the key, text and parameters
    // are all in place when activation makes the label look itself up. Nothing here calls Refresh.
    go->SetActive(false);
    auto label = go->AddComponent<KeyedText>();
    label->text = go->AddComponent<Text>();
    label->key = "greet";
    label->parameters = c.parameters;
    go->SetActive(true);
    EXPECT_EQ(label->text->text(), c.expected);
  }
}

// Two labels with the same key differ only in followLanguageChanges, so any difference after the
// switch comes from that flag.
TEST_F(SmallComponentsTest, KeyedTextFollowsLanguageChangesOnlyWhileEnabledAndAsked) {
  UseTestLanguage({{"title", "Deposits"}});
  auto make = [&](bool follow) {
    auto go = UiObject(follow ? "Following" : "Fixed");
    go->SetActive(false);
    auto label = go->AddComponent<KeyedText>();
    label->text = go->AddComponent<Text>();
    label->key = "title";
    label->followLanguageChanges = follow;
    go->SetActive(true);
    return label;
  };
  auto following = make(true);
  auto fixed = make(false);
  // Changing the language must reach the following label by itself, with no frame stepped and no
  // Refresh called. The fixed label keeps the text it got on activation.
  UseTestLanguage({{"title", "Gisements"}});
  EXPECT_EQ(following->text->text(), "Gisements");
  EXPECT_EQ(fixed->text->text(), "Deposits");

  // Deactivating the object must end the label's listening, so the third language leaves the
  // second one's text in place.
  following->gameObject()->SetActive(false);
  UseTestLanguage({{"title", "Lagerstätten"}});
  EXPECT_EQ(following->text->text(), "Gisements");
}

// Attach fills the label whether its object shows already (a label added to an open screen) or
// only later (a builder's hidden page), and either way the label follows the language.
TEST_F(SmallComponentsTest, AnAttachedLabelFollowsLanguageChangesWhetherItsObjectShowsOrNot) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "attached while shown" : "attached while hidden");
    UseTestLanguage({{"title", "Deposits"}});
    LogCapture logs;
    auto go = UiObject("Title");
    go->SetActive(shown);
    const Ref<Text> text = go->AddComponent<Text>();
    KeyedText::Attach(text, "title");
    // A hidden object's label is still empty after Attach; it fills on the activation below, which
    // changes nothing for the object already shown.
    EXPECT_EQ(text->text(), shown ? "Deposits" : "");
    go->SetActive(true);
    EXPECT_EQ(text->text(), "Deposits");
    UseTestLanguage({{"title", "Gisements"}});
    EXPECT_EQ(text->text(), "Gisements");
    // The message is built only when the check fails, and then at least one line was logged, so
    // front() has something to return.
    EXPECT_EQ(logs.Count(LogType::Error), 0u) << logs.lines().front().message;
    EXPECT_EQ(logs.Count(LogType::Exception), 0u);
    // Removes this pass's label, so it doesn't live on to follow the languages of the next pass.
    Object::Destroy(go);
  }
}

TEST_F(SmallComponentsTest, KeyedTextWithoutATextComponentNamesItsObject) {
  auto go = UiObject("Orphan");
  // Kept inactive so that the direct Refresh below, inside the try block, is the call that meets
  // the missing text component.
  go->SetActive(false);
  auto label = go->AddComponent<KeyedText>();
  try {
    label->Refresh();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    // The error must carry the object's name, since that is what leads a reader of the log to the
    // faulty label.
    EXPECT_NE(std::string(e.what()).find("Orphan"), std::string::npos);
  }
}

// Applies the same settings in three render modes and checks which of them reach the canvas. The
// margins, sorting order and pixel-perfect flag apply in all three.
TEST_F(SmallComponentsTest, CanvasSetupSetsCameraPartsOnlyInTheModesThatUseOne) {
  auto cameraObject = GameObject::Create("Main Camera");
  // The setup is never handed this camera, so it has to find it by itself in the modes that use
  // one.
  cameraObject->SetTag("MainCamera");
  Ref<Camera> mainCamera = cameraObject->AddComponent<Camera>();
  struct Case {
    int32_t mode;
    bool camera;
    float planeDistance;
    int32_t sortingLayer;
  };
  // Mode 1 takes the camera, the plane distance of 7 and layer 3. Mode 2 takes the camera and the
  // layer but keeps a plane distance of 100, and mode 0 takes none of the three.
  const Case cases[] = {{0, false, 100.0f, 0}, {1, true, 7.0f, 3}, {2, true, 100.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto go = UiObject("Nested");
    auto nested = go->AddComponent<Canvas>();
    auto setup = go->AddComponent<CanvasSetup>();
    setup->renderMode = c.mode;
    setup->planeDistance = 7.0f;
    setup->sortingLayerId = 3;
    setup->sortingOrder = 12;
    setup->pixelPerfect = true;
    setup->leftMargin = 10;
    setup->rightMargin = 20;
    setup->topMargin = 30;
    setup->bottomMargin = 40;
    setup->Apply();
    EXPECT_EQ(static_cast<int32_t>(nested->renderMode), c.mode);
    EXPECT_EQ(nested->worldCamera == mainCamera, c.camera);
    EXPECT_FLOAT_EQ(nested->planeDistance, c.planeDistance);
    EXPECT_EQ(setup->Canvas(), nested);
    // The canvas is nested under the fixture's canvas, so it is told to use its own sorting before
    // its layer and order are read.
    nested->overrideSorting = true;
    EXPECT_EQ(nested->sortingLayerID(), c.sortingLayer);
    EXPECT_EQ(nested->sortingOrder(), 12);
    EXPECT_TRUE(nested->pixelPerfect);
    const auto rect = go->transform().As<RectTransform>();
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    // Offsets are measured from the stretched anchors: the lower corner is (left, bottom) = (10,
    // 40), and the upper one is negative because it lies inwards, (-right, -top) = (-20, -30).
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 40));
    EXPECT_EQ(rect->offsetMax(), Vector2(-20, -30));
  }
}

TEST_F(SmallComponentsTest, RectOverrideAppliesAtStartOnlyWhenSwitchedOn) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    auto go = UiObject("Box");
    const auto rect = go->transform().As<RectTransform>();
    rect->SetSizeDelta({50, 50});
    auto o = go->AddComponent<RectOverride>();
    o->overrideEnabled = on;
    o->overridePosition = {5, -120};
    o->overrideSize = {640, 96};
    // The override values must be set before this frame, because they are applied at start.
    // Switched off, the box keeps its 50 by 50 size and its place at the origin.
    StepFrames(1);
    EXPECT_EQ(rect->anchoredPosition(), on ? Vector2(5, -120) : Vector2(0, 0));
    EXPECT_EQ(rect->sizeDelta(), on ? Vector2(640, 96) : Vector2(50, 50));
  }
}

TEST_F(SmallComponentsTest, RandomAnchorPlacerTakesOneAnchorsPositionAndNoneLeavesTheTarget) {
  std::vector<Ref<RectTransform>> anchors;
  for (int32_t i = 0; i < 3; ++i) {
    auto a = UiObject("Anchor")->transform().As<RectTransform>();
    // The x values 100, 200 and 300 tell the anchors apart; y and z are shared, so they can be
    // checked exactly whichever anchor is drawn.
    a->SetAnchoredPosition3D({100.0f * static_cast<float>(i + 1), 7, 2});
    anchors.push_back(a);
  }
  // The choice is random, so each of the eight rounds checks only that the result is one of the
  // anchors, never which one.
  for (int32_t round = 0; round < 8; ++round) {
    auto target = UiObject("Badge")->transform().As<RectTransform>();
    auto placer = target->gameObject()->AddComponent<RandomAnchorPlacer>();
    placer->anchors = anchors;
    placer->target = target;
    StepFrames(1);
    const Vector3 p = target->anchoredPosition3D();
    EXPECT_TRUE(p.x == 100 || p.x == 200 || p.x == 300) << p.x;
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(p.z, 2);
  }
  // With an empty anchor list there is nothing to draw from: the target must keep its position and
  // no exception may be logged.
  auto target = UiObject("Alone")->transform().As<RectTransform>();
  target->SetAnchoredPosition3D({1, 2, 3});
  auto placer = target->gameObject()->AddComponent<RandomAnchorPlacer>();
  placer->target = target;
  StepFrames(1);
  EXPECT_EQ(target->anchoredPosition3D(), Vector3(1, 2, 3));
  EXPECT_FALSE(logs().Contains(LogType::Exception, ""));
}

// Gives each test its own material and an active object carrying an audio source and a pulse. The
// tests read the wave and intensity from the material, where the pulse writes them, not from the
// component.
class MaterialPulseTest : public SmallComponentsTest {
 protected:
  void SetUp() override {
    auto go = GameObject::Create("Glow");
    source = go->AddComponent<AudioSource>();
    material = Material::Create(Shader::Find("UI/Default"));
    // Inactive while the pulse is added, so its material and clips are set before it is first
    // enabled.
    go->SetActive(false);
    pulse = go->AddComponent<MaterialPulse>();
    pulse->material = material;
    pulse->clips = {AudioClip::Create("chime", 1, 1, 44100)};
    go->SetActive(true);
  }
  float Wave() const { return material->GetFloat(MaterialPulse::kWaveProperty); }
  float Intensity() const { return material->GetFloat(MaterialPulse::kIntensityProperty); }

  Ref<AudioSource> source;
  Ref<Material> material;
  Ref<MaterialPulse> pulse;
};

TEST_F(MaterialPulseTest, APulseRunsThreeEighthsOfASecondWithASound) {
  pulse->Play();
  // Play sets the intensity at once, before any frame has run.
  EXPECT_FLOAT_EQ(Intensity(), 0.04f);
  EXPECT_TRUE(source->isPlaying());
  // Eight frames make 1/8 s, and the phase grows by 8 a second, so it stands at 1 and the wave at
  // sin(1).
  StepFrames(8);  // 1/8 s: phase 1
  EXPECT_NEAR(Wave(), std::sin(1.0f), 1e-4);
  EXPECT_TRUE(pulse->pulsing());
  StepFrames(16);  // 3/8 s: phase 3, the pulse ends
  EXPECT_FALSE(pulse->pulsing());
  // The sine of the final phase 3 is about 0.14, so an exact zero shows that the end of the pulse
  // resets the wave.
  EXPECT_EQ(Wave(), 0.0f);
  EXPECT_EQ(Intensity(), 0.0f);
  // The time property is still written after the pulse has ended.
  EXPECT_FLOAT_EQ(material->GetFloat(MaterialPulse::kTimeProperty), Time::time());
}

TEST_F(MaterialPulseTest, PausedTimeHoldsThePulseAndAReplayRestartsIt) {
  pulse->Play();
  StepFrames(4);
  Time::SetTimeScale(0.0f);
  // Four frames have brought the phase to about 0.5; with a time scale of 0 the ten frames below
  // must not move it.
  const float phase = pulse->phase();
  StepFrames(10);
  EXPECT_EQ(pulse->phase(), phase);
  EXPECT_FLOAT_EQ(material->GetFloat(MaterialPulse::kTimeProperty), Time::time());
  Time::SetTimeScale(1.0f);
  // Spoils the intensity first, so the check after the replay can pass only if Play writes 0.04
  // again.
  material->SetFloat(MaterialPulse::kIntensityProperty, 0.5f);
  pulse->Play();
  EXPECT_EQ(pulse->phase(), 0.0f);
  EXPECT_FLOAT_EQ(Intensity(), 0.04f);
}

TEST_F(MaterialPulseTest, WithoutClipsThePulseRunsSilently) {
  pulse->clips.clear();
  pulse->Play();
  EXPECT_TRUE(pulse->pulsing());
  EXPECT_FALSE(source->isPlaying());
  // The same 24 frames as a pulse with sound: the length doesn't depend on a clip.
  StepFrames(24);
  EXPECT_FALSE(pulse->pulsing());
}

}  // namespace
}  // namespace frontend
