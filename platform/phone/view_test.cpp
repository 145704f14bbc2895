// The headless view tree: finding, tapping through the chain and through a hit test,
// autoresizing, coordinates, animations on the clock, and the main-thread rule.

#include "platform/phone/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::phone {
namespace {

using testing_support::Find;
using testing_support::FindText;
using testing_support::Tap;
using testing_support::TapAt;

// The button's frame is relative to the panel, so in the window it covers x 70 to 170 and y 150 to
// 190; the tests tap at (80, 160), 10 points inside its corner.
struct Scene {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
  std::shared_ptr<View> panel = std::make_shared<View>(Rect{20, 100, 300, 200});
  std::shared_ptr<Button> ok = Button::Make();
  int taps = 0;

  Scene() {
    window->MakeKeyAndVisible();
    window->AddSubview(panel);
    ok->SetFrame({50, 50, 100, 40});
    ok->SetIdentifier("Panel.ok");
    ok->SetTitle("确定", kControlStateNormal);
    // The closure holds this scene's address, so a Scene must stay where it was built: a copy
    // would share the button, which still counts into the first one.
    ok->AddTarget(kControlEventTouchUpInside, [this](Control&) { ++taps; });
    panel->AddSubview(ok);
  }
};

TEST(ViewTest, FindsByIdentifierTextAndTagAndTapsTheButton) {
  testing_support::PhoneTestEnvironment env;
  Scene s;
  auto tagged = std::make_shared<Label>();
  tagged->SetTag(2001);
  s.panel->AddSubview(tagged);
  EXPECT_EQ(Find(nullptr, "Panel.ok"), s.ok.get());
  EXPECT_EQ(FindText(s.window.get(), "确定"), s.ok.get());
  // The tag search goes deeper than direct children: the label sits in the panel, two levels below
  // the window.
  EXPECT_EQ(s.window->ViewWithTag(2001), tagged.get());
  EXPECT_EQ(Window::KeyWindow(), s.window.get());
  EXPECT_TRUE(Tap(s.ok.get()));
  EXPECT_EQ(s.taps, 1);
  // A tap on the button's title label goes to the button.
  EXPECT_TRUE(Tap(s.ok->TitleLabel()));
  EXPECT_EQ(s.taps, 2);
}

// Each case is tried by two routes: Tap aims at the button and depends on the chain above it,
// TapAt goes through the window's hit test at a point. The button's action must stay silent on
// both.
TEST(ViewTest, HiddenTransparentDisabledOrNonInteractiveChainStopsATap) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    bool hitTaken;  // a disabled control takes the touch and does nothing
  };
  const Case cases[] = {
      {"hidden parent", [](Scene& s) { s.panel->SetHidden(true); }, false},
      {"transparent parent", [](Scene& s) { s.panel->SetAlpha(0); }, false},
      {"non-interactive parent", [](Scene& s) { s.panel->SetUserInteractionEnabled(false); },
       false},
      {"disabled button", [](Scene& s) { s.ok->SetEnabled(false); }, true},
      {"hidden button", [](Scene& s) { s.ok->SetHidden(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::PhoneTestEnvironment env;
    Scene s;
    c.change(s);
    EXPECT_FALSE(Tap(s.ok.get()));
    EXPECT_EQ(TapAt(*s.window, {20 + 50 + 10, 100 + 50 + 10}), c.hitTaken);
    EXPECT_EQ(s.taps, 0);
  }
}

TEST(ViewTest, DisabledParentControlStopsItsChildButton) {
  testing_support::PhoneTestEnvironment env;
  Scene s;
  auto outer = std::make_shared<Control>(Rect{0, 0, 300, 200});
  s.panel->AddSubview(outer);
  // Adding moves the button out of the panel. The outer control starts at the panel's origin, so
  // the button keeps its place in the window and (80, 160) still lies on it.
  outer->AddSubview(s.ok);
  outer->SetEnabled(false);
  EXPECT_FALSE(Tap(s.ok.get()));
  EXPECT_TRUE(TapAt(*s.window, {80, 160}));  // the disabled control takes it, doing nothing
  EXPECT_EQ(s.taps, 0);
}

TEST(ViewTest, TapAtHitsTheTopmostViewAndABackdropSwallowsIt) {
  testing_support::PhoneTestEnvironment env;
  Scene s;
  Point onButton{20 + 50 + 10, 100 + 50 + 10};
  EXPECT_EQ(s.window->HitTest(onButton), s.ok.get());
  EXPECT_TRUE(TapAt(*s.window, onButton));
  EXPECT_EQ(s.taps, 1);
  EXPECT_FALSE(TapAt(*s.window, {5, 5}));  // the window itself takes nothing

  auto backdrop = std::make_shared<View>(s.window->Bounds());
  backdrop->SetBackgroundColor(Color::White(0, 0.5));
  // Added last, so it lies over the panel and wins the hit test. With no recognizer yet it has
  // nothing to run and TapAt answers false, but the tap does not fall through to the button.
  s.window->AddSubview(backdrop);
  EXPECT_EQ(s.window->HitTest(onButton), backdrop.get());
  EXPECT_FALSE(TapAt(*s.window, onButton));
  EXPECT_EQ(s.taps, 1);

  // A tap recognizer on the backdrop takes taps anywhere on it.
  int closes = 0;
  backdrop->AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [&](GestureRecognizer&) { ++closes; }));
  EXPECT_TRUE(TapAt(*s.window, onButton));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(s.taps, 1);
}

TEST(ViewTest, AutoresizingMasksKeepCentredOrFill) {
  struct Case {
    uint32_t mask;
    // The child's frame once the parent has grown by 300 × 200. Centred: (600 - 100) / 2 = 250 and
    // (400 - 50) / 2 = 175. Filling: 100 + 300 = 400 wide and 50 + 200 = 250 high. Flexible left
    // and top margins alone take all the growth: 100 + 300 = 400 and 75 + 200 = 275.
    Rect after;
  };
  // A 100 × 50 child centred in 300 × 200, which becomes 600 × 400.
  const Case cases[] = {
      {45, {250, 175, 100, 50}},  // margins flexible: stays centred
      {18, {100, 75, 400, 250}},  // size flexible: margins kept
      {0, {100, 75, 100, 50}},
      {kFlexibleLeftMargin | kFlexibleTopMargin, {400, 275, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    testing_support::PhoneTestEnvironment env;
    auto parent = std::make_shared<View>(Rect{0, 0, 300, 200});
    auto child = std::make_shared<View>(Rect{100, 75, 100, 50});
    child->SetAutoresizingMask(c.mask);
    parent->AddSubview(child);
    parent->SetFrame({0, 0, 600, 400});
    EXPECT_EQ(child->Frame(), c.after);
  }
}

TEST(ViewTest, ConvertsBetweenViewsThroughScrolledBounds) {
  testing_support::PhoneTestEnvironment env;
  auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
  auto a = std::make_shared<View>(Rect{10, 20, 200, 200});
  auto b = std::make_shared<View>(Rect{5, 5, 50, 50});
  root->AddSubview(a);
  a->AddSubview(b);
  // A null target means the top of the tree: x = 1 + 5 + 10 = 16, y = 2 + 5 + 20 = 27.
  EXPECT_EQ(b->ConvertPointTo({1, 2}, nullptr), (Point{16, 27}));
  EXPECT_EQ(root->ConvertRectTo({16, 27, 3, 3}, b.get()), (Rect{1, 2, 3, 3}));
  a->SetBoundsOrigin({0, 100});  // scrolled down by 100
  // The bounds origin of a is subtracted on the way up: y = 0 + 5 - 100 + 20 = -75, while x stays
  // 5 + 10 = 15.
  EXPECT_EQ(b->ConvertPointTo({0, 0}, root.get()), (Point{15, -75}));
  EXPECT_EQ(b->ConvertPointFrom({15, -75}, nullptr), (Point{0, 0}));
}

TEST(ViewTest, TreeOperationsKeepOrderAndRefuseCycles) {
  testing_support::PhoneTestEnvironment env;
  auto root = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  root->AddSubview(a);
  root->AddSubview(b);
  root->BringSubviewToFront(a.get());
  ASSERT_EQ(root->Subviews().size(), 2u);
  EXPECT_EQ(root->Subviews()[1], a);
  a->AddSubview(root);  // would be a cycle
  EXPECT_EQ(a->Subviews().size(), 0u);
  // A view has one superview: adding it to b takes it out of root, which keeps b alone.
  b->AddSubview(a);  // moves
  EXPECT_EQ(a->Superview(), b.get());
  EXPECT_EQ(root->Subviews().size(), 1u);
  a->RemoveFromSuperview();
  EXPECT_EQ(a->Superview(), nullptr);
}

// Without a delay the changes show at once; with one, the view stays where it is until the
// delay has passed. Either way `done` comes after delay + duration.
TEST(ViewTest, AnimateAppliesAfterItsDelayAndFinishesOnTheClock) {
  // Clock steps that add up exactly in binary.
  for (const double delay : {0.0, 0.5, 2.0}) {
    SCOPED_TRACE(delay);
    testing_support::PhoneTestEnvironment env;
    auto v = std::make_shared<View>(Rect{0, 100, 10, 10});
    bool done = false;
    View::Animate(
        0.25, delay, AnimationCurve::EaseOut,
        [v] {
          v->SetFrame({0, 40, 10, 10});
        },
        [&](bool finished) { done = finished; });
    // For a delay of 0.5: at 0.375 nothing has moved, at 0.5 the new frame shows, at 0.625 the
    // animation still runs and at 0.75 it is done. With no delay this block is skipped, so the
    // frame must have changed without any clock step.
    if (delay > 0) {
      MainRunLoop::Shared().AdvanceClock(delay - 0.125);
      EXPECT_EQ(v->Frame().MinY(), 100) << "moved before its delay";
      MainRunLoop::Shared().AdvanceClock(0.125);
    }
    EXPECT_EQ(v->Frame().MinY(), 40);
    MainRunLoop::Shared().AdvanceClock(0.125);
    EXPECT_FALSE(done);
    MainRunLoop::Shared().AdvanceClock(0.125);
    EXPECT_TRUE(done);
  }
}

TEST(ViewTest, StrictModeThrowsOffTheMainThread) {
  testing_support::PhoneTestEnvironment env;
  auto v = std::make_shared<View>();
  auto child = std::make_shared<View>();
  bool threw = false;
  std::thread t([&] {
    // The exception has to be caught inside the thread, since one leaving a thread's function ends
    // the program.
    try {
      v->AddSubview(child);
    } catch (const std::logic_error&) {
      threw = true;
    }
  });
  // Joining first means the thread's write to threw is finished before it is read below.
  t.join();
  EXPECT_TRUE(threw);
  EXPECT_TRUE(v->Subviews().empty());
}

TEST(ViewTest, DumpTreeShowsTheTree) {
  testing_support::PhoneTestEnvironment env;
  Scene s;
  s.ok->SetTag(7);
  std::string dump = testing_support::DumpTree(s.panel.get());
  // Children are indented by two spaces and frames are in superview coordinates. The panel has no
  // identifier or tag, so its line shows neither. Searching for a part lets other lines follow the
  // button's.
  EXPECT_NE(dump.find("View (20,100,300,200)\n  Button #Panel.ok tag=7 (50,50,100,40) \"确定\""),
            std::string::npos)
      << dump;
}

}  // namespace
}  // namespace platform::phone

namespace platform::phone {
namespace {

TEST(LabelTest, LineSpacingStandsBetweenLinesOnly) {
  testing_support::PhoneTestEnvironment env;
  Label label;
  label.SetFont(Font::System(10));
  label.SetNumberOfLines(0);
  label.SetText("一二三四五六七八九十");  // 1 em each: ten ideographs, 100 points
  const double line = Font::System(10).LineHeight();
  struct Case {
    double width;
    double spacing;
    double height;
  };
  // At 200 points the text fits one line and no spacing is added. At 50 it breaks into 5 + 5, two
  // lines with one gap of 8; at 30 into 3 + 3 + 3 + 1, four lines with three gaps, 24 in all.
  for (const Case c : {Case{200, 8, line}, Case{50, 0, 2 * line}, Case{50, 8, 2 * line + 8},
                       Case{30, 8, 4 * line + 3 * 8}}) {
    label.SetLineSpacing(c.spacing);
    EXPECT_NEAR(label.SizeThatFits({c.width, 1000}).height, c.height, 1e-9)
        << c.width << " " << c.spacing;
  }
}

}  // namespace
}  // namespace platform::phone
