// The screen probe: what a frame drew, found by its text, with where it lies in the window and
// whether a press reaches it; what is hidden, clipped, transparent or covered is not offered.
#include "platform/engine/ui/screen_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

// Expected window positions below follow from this height: a canvas y of 400 is 200 from the top.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// Gives the tests a fixed screen, an event system, one canvas named "Menu" and a probe that is
// already recording.
class ScreenProbeTest : public EngineFixture {
 protected:
  void SetUp() override {
    SetScreen(kWidth, kHeight, 96);
    // Needed for `reachable`: without a current event system the probe reports that no press
    // arrives.
    CanvasFixture::MakeEventSystem();
    canvas_ = CanvasFixture::MakeCanvas("Menu");
    ScreenProbe::Get().StartRecording();
  }

  // A button covering `r` (canvas units: pixels from the bottom left) with a label.
  Ref<Button> AddButton(const std::string& name, const std::string& label, Rect r) {
    // The label is a child of the box and fills it, so it draws after the box's image, has that
    // image as its parent element, and finds the button by the search up the tree.
    const Ref<Image> box = CanvasFixture::AddBox(canvas_, name, r);
    const Ref<Button> button = box->gameObject()->AddComponent<Button>();
    const Ref<Text> text = AddGraphic<Text>(box, "Label", {0, 0, r.width, r.height});
    text->SetText(label);
    text->SetFontSize(20);
    text->SetColor({0, 0, 0, 1});
    return button;
  }

  // A component of its own object covering `r` in the parent's units from its bottom left.
  template <class T, class P>
  static Ref<T> AddGraphic(const Ref<P>& parent, const std::string& name, Rect r) {
    const Ref<GameObject> go = GameObject::CreateWithRectTransform(name);
    go->SetLayer(CanvasFixture::kUiLayer);
    go->transform()->SetParent(parent->transform(), false);
    RectTransform& rt = *go->transform().template As<RectTransform>();
    // With both anchors and the pivot at the bottom left, the size delta is the size itself and
    // the anchored position is the offset from the parent's corner, so `r` can be used as it
    // stands.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.position());
    return go->AddComponent<T>();
  }

  // Returns a reference to the probe's own last record. The next frame overwrites it, so elements
  // found in it must not be used after another Frame or StepFrames while recording; AddLayer
  // changes the same record too.
  const base::ScreenRecord& Frame() {
    StepFrames(1);
    return ScreenProbe::Get().last();
  }

  Ref<Canvas> canvas_;
};

TEST_F(ScreenProbeTest, AButtonsLabelIsFoundWhereItIsDrawnAndAPressReachesItsButton) {
  // The label is given with markup so that the test can tell the shown text from the source text.
  AddButton("Play", "<b>Play</b>", {100, 400, 200, 60});
  const base::ScreenRecord& record = Frame();
  EXPECT_EQ(record.width, kWidth);
  EXPECT_EQ(record.height, kHeight);
  EXPECT_GT(record.frame, 0);

  const base::ScreenElement* label = record.FindText("Play");  // the markup is not shown
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->layer, "engine");
  EXPECT_EQ(label->path, "Menu/Play/Label");
  EXPECT_EQ(label->kind, "Text");
  EXPECT_FALSE(label->world);
  // Canvas y 400..460 from the bottom is window y 140..200 from the top.
  EXPECT_EQ(label->rect, (base::ScreenRect{100, 140, 200, 60}));
  EXPECT_TRUE(label->rect.Encloses(label->visible));
  // The canvas maps one unit to one pixel here, so size 20 stays 20 pixels.
  EXPECT_FLOAT_EQ(label->text->fontPixels, 20.0f);
  EXPECT_TRUE(label->text->fits);
  EXPECT_EQ(label->color, (base::ScreenColor{0, 0, 0, 255}));
  // The label itself handles no press; the control is the button on its parent.
  ASSERT_TRUE(label->control);
  EXPECT_EQ(label->control->kind, "button");
  EXPECT_EQ(label->control->path, "Menu/Play");
  EXPECT_TRUE(label->control->interactable);
  EXPECT_TRUE(label->reachable);
  // Its panel is the button's image, drawn before it.
  ASSERT_GE(label->parent, 0);
  // `parent` is an index into the same record, checked above to be present before it is used.
  const base::ScreenElement& image = record.elements[static_cast<std::size_t>(label->parent)];
  EXPECT_EQ(image.path, "Menu/Play");
  EXPECT_EQ(image.kind, "Image");
  EXPECT_EQ(record.FindText("<b>Play</b>"), nullptr);
}

TEST_F(ScreenProbeTest, ALayerDrawnOverTheEngineAddsItsElementsAndCoversWhatItTakes) {
  AddButton("Play", "Play", {100, 400, 200, 60});
  AddButton("Quit", "Quit", {100, 100, 200, 60});
  // A frame has to be recorded first, since AddLayer adds to the last record.
  Frame();
  base::ScreenElement panel;
  panel.kind = "View";
  panel.rect = panel.visible = {50, 100, 400, 120};  // over Play (window y 140..200)
  base::ScreenElement title = panel;
  title.kind = "Label";
  // Index 0 is the panel's place in the vector passed in, not in the record; AddLayer moves it
  // past the engine's elements.
  title.parent = 0;
  title.text = base::ScreenText{"Sign in", 16, {60, 110, 100, 20}, true};
  // Takes window x 50 to 450 and y 100 to 220. Play's middle is (200, 170), inside; Quit lies at
  // window y 440 to 500 with its middle at (200, 470), outside.
  const auto takes = [](float x, float y) { return x >= 50 && x < 450 && y >= 100 && y < 220; };
  // The second pass checks that a layer's elements are replaced and not added again, and that the
  // parent still points at the panel afterwards.
  for (int twice = 0; twice < 2; ++twice) {
    ScreenProbe::Get().AddLayer("phone", {panel, title}, takes);
  }
  const base::ScreenRecord& record = ScreenProbe::Get().last();
  const base::ScreenElement* shown = record.FindText("Sign in");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->layer, "phone");
  ASSERT_GE(shown->parent, 0);
  EXPECT_EQ(record.elements[static_cast<std::size_t>(shown->parent)].kind, "View");
  EXPECT_EQ(record.FindAllText("Sign in").size(), 1u);  // the second call replaced the first
  EXPECT_FALSE(record.FindText("Play")->reachable);
  EXPECT_TRUE(record.FindText("Quit")->reachable);
  // A new frame is the engine's again.
  EXPECT_EQ(Frame().FindText("Sign in"), nullptr);
}

TEST_F(ScreenProbeTest, WhatAPlayerCannotSeeIsNotShown) {
  // One way of hiding a button. `name` is also the label's text, so it is what the record is
  // searched for. `hide` is a plain function pointer, so the lambdas cannot capture and get the
  // canvas as an argument.
  struct Case {
    const char* name;
    void (*hide)(Ref<Button> button, Ref<Canvas> canvas);
  };
  const Case cases[] = {
      {"inactive", [](Ref<Button> b, Ref<Canvas>) { b->gameObject()->SetActive(false); }},
      {"off the window",
       [](Ref<Button> b, Ref<Canvas>) {
         // The button starts at x 900, past the 800 pixel window, so its overlap with the window
         // is empty.
         b->transform().As<RectTransform>()->SetAnchoredPosition({900, 100});
       }},
      {"transparent group",
       [](Ref<Button> b, Ref<Canvas>) {
         // The group sits on the button's object and the label is its child, so this also checks
         // that a parent's alpha reaches the text.
         b->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
       }},
      {"clipped by a mask",
       [](Ref<Button> b, Ref<Canvas> canvas) {
         // A viewport away from the button, with the button moved under it.
         const Ref<Image> viewport = CanvasFixture::AddBox(canvas, "Viewport", {500, 0, 100, 100});
         viewport->gameObject()->AddComponent<Mask>();
         b->transform()->SetParent(viewport->transform(), false);
         // The button now runs from x 700 to 900, its first 100 pixels still inside the window,
         // while the viewport ends at 600. Only the mask can hide it.
         b->transform().As<RectTransform>()->SetAnchoredPosition({200, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<Button> button =
        AddButton(std::string("Hidden ") + c.name, c.name, {10, 10, 200, 60});
    // The label must be found before it is hidden, or the check after it would pass for a button
    // that never showed.
    ASSERT_NE(Frame().FindText(c.name), nullptr);
    c.hide(button, canvas_);
    EXPECT_EQ(Frame().FindText(c.name), nullptr);
    // The frame after Destroy lets the removal take effect, so the next case starts without this
    // button.
    Object::Destroy(button->gameObject());
    StepFrames(1);
  }
}

TEST_F(ScreenProbeTest, ACoveredOrDisabledControlIsShownButNotReachable) {
  const Ref<Button> covered = AddButton("Covered", "Covered", {100, 100, 200, 60});
  const Ref<Button> disabled = AddButton("Disabled", "Disabled", {400, 100, 200, 60});
  const Ref<Button> grouped = AddButton("Grouped", "Grouped", {400, 300, 200, 60});
  // Two ways to disable a control: its own flag here and a canvas group's below. ControlOf reads
  // both through IsInteractable.
  disabled->SetInteractable(false);
  grouped->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
  // A panel drawn after the first button, over its middle.
  CanvasFixture::AddBox(canvas_, "Sheet", {90, 90, 220, 80});

  const base::ScreenRecord& record = Frame();
  // The sheet spans 90 to 310 by 90 to 170 and so covers the whole button. The label still counts
  // as shown, because the probe takes no account of what is drawn over an item; only the raycast
  // notices the sheet.
  const base::ScreenElement* c = record.FindText("Covered");
  ASSERT_NE(c, nullptr);
  // The control itself is enabled, so it is the raycast alone that makes it unreachable: the first
  // hit is the sheet, which leads to no button.
  EXPECT_TRUE(c->control->interactable);
  EXPECT_FALSE(c->reachable);
  for (const char* name : {"Disabled", "Grouped"}) {
    SCOPED_TRACE(name);
    const base::ScreenElement* e = record.FindText(name);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->control);
    EXPECT_FALSE(e->control->interactable);
    EXPECT_FALSE(e->reachable);
  }
  // The sheet itself handles no press.
  const base::ScreenElement& sheet = record.elements.back();
  // The sheet was added last and is drawn last, so it is the record's final element.
  EXPECT_EQ(sheet.path, "Menu/Sheet");
  EXPECT_FALSE(sheet.control);
  (void)covered;
}

TEST_F(ScreenProbeTest, AnOverflowingTextDoesNotFitAndAScaledCanvasScalesItsFont) {
  // Two pixels to a unit: the box of 40 units becomes 80 pixels wide and the font of size 10
  // becomes 20 pixels.
  canvas_->SetScaleFactor(2.0f);
  canvas_->FollowScreen();
  const Ref<TMP_Text> text = AddGraphic<TextMeshProUGUI>(canvas_, "Note", {10, 10, 40, 20});
  text->SetText("a text far wider than its box");
  text->SetFontSize(10);
  // Without wrapping the text stays on one line and runs out of its box. The 29 characters at half
  // the font size take about 145 units, against a width of 40.
  text->SetEnableWordWrapping(false);
  const base::ScreenElement* e = Frame().FindText("a text far wider than its box");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->text->fontPixels, 20.0f);
  EXPECT_FLOAT_EQ(e->rect.width, 80.0f);
  EXPECT_FALSE(e->text->fits);
  // `extent` is what the glyphs cover and `rect` the layout rectangle, so the two part ways when a
  // text overflows.
  EXPECT_GT(e->text->extent.width, e->rect.width);
  // Neither the text nor its canvas handles a press or a drag, so there is no control.
  EXPECT_FALSE(e->control);
}

// The record holds a text's lines where its mesh breaks them; its value stays its own text.
TEST_F(ScreenProbeTest, AWrappedTextRecordsItsLinesAsDrawn) {
  // Headless, a character is half its font size wide: ten of 20 px fill 100 px.
  const Ref<Text> text = AddGraphic<Text>(canvas_, "Note", {10, 300, 100, 80});
  text->SetFontSize(20);
  // "Start a new" would be eleven characters where ten fit, so the first line ends after "a"; the
  // newline makes the other break. The tags must take up no width.
  text->SetText("<b>Start</b> a new game\nnow");
  const Ref<TMP_Text> kana = AddGraphic<TextMeshProUGUI>(canvas_, "Kana", {10, 100, 50, 60});
  kana->SetFontSize(20);
  // There is no space to break at, so the break falls between characters, and the lines must come
  // back as whole UTF-8 characters.
  kana->SetText("ログインする");
  const base::ScreenRecord& record = Frame();
  // The value has the text's own newline only; the break made by wrapping appears in `lines`
  // alone.
  const base::ScreenElement* note = record.FindText("Start a new game\nnow");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text->lines, (std::vector<std::string>{"Start a", "new game", "now"}));
  const base::ScreenElement* login = record.FindText("ログインする");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->text->lines, (std::vector<std::string>{"ログイン", "する"}));
}

TEST_F(ScreenProbeTest, AWorldLabelAndASpriteArePlacedThroughTheirCamera) {
  // 600 pixels show 10 units: 60 pixels a unit, the camera's position at the window's middle.
  const Ref<Camera> camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->transform()->SetPosition({0, 0, -10});
  camera->SetOrthographicSize(5);
  const Ref<Canvas> world = CanvasFixture::MakeCanvas("Labels", 0, RenderMode::WorldSpace, camera);
  world->transform()->SetPosition({1, 1, 0});
  world->transform().As<RectTransform>()->SetSizeDelta({0, 0});  // children place about (1, 1)
  // Placed from the canvas at (1, 1), the label covers x 0 to 2 and y 0.5 to 1.5. In pixels its
  // left edge is 400 + 0 * 60 = 400, its top 300 - 1.5 * 60 = 210, and its size 120 by 60.
  const Ref<Text> label = AddGraphic<Text>(world, "Price", {-1, -0.5f, 2, 1});
  label->SetText("12");
  // One unit high, so 60 pixels through this camera.
  label->SetFontSize(1);
  const Ref<Texture2D> texture = Texture2D::Create(4, 4);
  const Ref<GameObject> rock = GameObject::Create("Rock");
  rock->transform()->SetPosition({-2, 0, 0});
  // Four texture pixels at 4 to the unit make a sprite one unit wide, and the pivot at its middle
  // centres it on the rock's position.
  rock->AddComponent<SpriteRenderer>()->SetSprite(
      Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4));

  const base::ScreenRecord& record = Frame();
  const base::ScreenElement* price = record.FindText("12");
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(price->world);
  EXPECT_EQ(price->path, "Labels/Price");
  EXPECT_NEAR(price->rect.x, 400.0f, 0.01f);
  EXPECT_NEAR(price->rect.y, 210.0f, 0.01f);
  EXPECT_NEAR(price->rect.width, 120.0f, 0.01f);
  EXPECT_NEAR(price->rect.height, 60.0f, 0.01f);
  EXPECT_NEAR(price->text->fontPixels, 60.0f, 0.01f);
  const base::ScreenElement* sprite = nullptr;
  // A sprite has no text to search for, so it is found by its path.
  for (const base::ScreenElement& e : record.elements) {
    if (e.path == "Rock") sprite = &e;
  }
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->kind, "SpriteRenderer");
  // One unit square about x = -2: 60 pixels wide at 400 - 120.
  EXPECT_NEAR(sprite->visible.CentreX(), 280.0f, 0.01f);
  EXPECT_NEAR(sprite->visible.width, 60.0f, 0.01f);
}

TEST_F(ScreenProbeTest, NothingIsRecordedOnceStoppedAndTheRecordsEventSeesEachFrame) {
  AddButton("Play", "Play", {100, 100, 200, 60});
  int64_t seen = 0;
  // Declared after `seen`, the subscription is destroyed before it, so the handler cannot write to
  // a variable that is gone.
  const base::Subscription s =
      ScreenProbe::Get().recorded.Subscribe([&](const base::ScreenRecord& r) { seen = r.frame; });
  // The number is copied, because the reference Frame returns would show a later frame if
  // recording went on.
  const int64_t frame = Frame().frame;
  EXPECT_EQ(seen, frame);
  ScreenProbe::Get().StopRecording();
  EXPECT_FALSE(ScreenProbe::Get().recording());
  StepFrames(2);
  // Two more frames have run, yet the last record is still the one from before the stop.
  EXPECT_EQ(ScreenProbe::Get().last().frame, frame);
}

// The views of the loaded scenes: each component type of an active object once, with the prefab
// a clone was made from; an inactive object's are not on the screen.
TEST_F(ScreenProbeTest, TheViewsAreTheActiveObjectsComponentsAndTheirPrefabs) {
  AddButton("Play", "Play", {100, 100, 200, 60});
  AddButton("Quit", "Quit", {100, 200, 200, 60});
  // The only Mask in the scene, so a count of 0 below shows that inactive objects are left out.
  const Ref<Mask> hidden = AddGraphic<Mask>(canvas_, "Hidden", {0, 0, 10, 10});
  hidden->gameObject()->SetActive(false);
  // The path and the root's name differ on purpose: Views must report "UI/Toast", the path, for a
  // clone whose own name comes from "Toast".
  PrefabRegistry::Register("UI/Toast", [] {
    const Ref<GameObject> go = GameObject::Create("Toast");
    go->AddComponent<CanvasGroup>();
    return go;
  });
  const Ref<GameObject> toast =
      Object::Instantiate(Resources::Load<Prefab>("UI/Toast")->As<CanvasGroup>())->gameObject();

  std::vector<std::string> views = ScreenProbe::Views();
  EXPECT_TRUE(std::ranges::is_sorted(views));
  // Two buttons exist, and the type is listed once.
  EXPECT_EQ(std::ranges::count(views, "Button"), 1);
  // The toast's root has the only CanvasGroup here, so this entry comes from the clone and must
  // vanish along with the prefab's path once the clone is inactive.
  EXPECT_EQ(std::ranges::count(views, "CanvasGroup"), 1);
  EXPECT_EQ(std::ranges::count(views, "UI/Toast"), 1);
  EXPECT_EQ(std::ranges::count(views, "Mask"), 0);

  toast->SetActive(false);
  // Views looks at the objects as they are at the call, so no frame has to be stepped after
  // SetActive.
  views = ScreenProbe::Views();
  EXPECT_EQ(std::ranges::count(views, "UI/Toast"), 0);
  EXPECT_EQ(std::ranges::count(views, "CanvasGroup"), 0);
}

}  // namespace
}  // namespace platform::engine
