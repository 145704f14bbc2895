/*
 * Drives a hint queue made from its registered prefab, with a fake camera, frame by frame. The
 * fixture's hints write their showing, hiding and pointer return to journal, and the tests compare
 * that record and the queue's state with what they expect. Typically a test queues hints while the
 * queue is not running, calls Resume, steps frames until the bubble is up and answers it by
 * tapping the button, so input, pointer travel and callbacks take part together.
 */
#include "frontend/ui/popups/hint_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/core/pause_state.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::MonoBehaviour;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::ScriptableObject;
using platform::engine::Vector3;

// The level camera as the queue sees it.
class FakeHintCamera final : public MonoBehaviour, public HintCamera {
 public:
  ENGINE_COMPONENT(FakeHintCamera);
  // Gives a round scale: 5.4 * 2 / 1080 = 0.01 world units per pixel.
  float BaseOrthographicSize() const override { return 5.4f; }
  void ZoomBack() override { ++zoomBacks; }
  int zoomBacks = 0;
};

// Each test gets its own queue, started but not running, so hints pile up in Items until the test
// calls Resume.
class HintQueueTest : public EngineFixture {
 protected:
  // From here to kEnd is about 671 units (600 across, 300 up), some 14 frames at 50 units a frame,
  // well inside StepUntil's 200.
  static constexpr Vector3 kStart{100, 100, 0};
  static constexpr Vector3 kEnd{700, 400, 0};

  void SetUp() override {
    RegisterPopupPrefabs();
    CanvasFixture::MakeEventSystem();
    UseTestLanguage({{"hint.title.tip", "Tip"}, {"hint.title.warn", "Careful"}});

    queue =
        Object::Instantiate(Resources::Load<Prefab>(popup_prefabs::kHintQueue)->As<HintQueue>());
    ASSERT_TRUE(queue);
    Ref<HintStyleSet> styles = ScriptableObject::CreateInstance<HintStyleSet>();
    const Ref<Prefab> finger = Resources::Load<Prefab>(popup_prefabs::kFingerPointer);
    const auto style = [](std::string key, Ref<Prefab> pointer) {
      HintStyle s;
      s.Key = std::move(key);
      s.PointerPrefab = std::move(pointer);
      return s;
    };
    // The bare style is there to be refused: its key is known but it has no pointer. The tip and
    // warn styles share a prefab and differ by key, which is enough for the queue to change
    // pointers.
    styles->Styles = {style("tip", finger), style("warn", finger), style("bare", nullptr)};
    queue->Styles = styles;
    camera = GameObject::Create("LevelCamera")->AddComponent<FakeHintCamera>();
    queue->CameraController = camera;
    queue->PointerSpeed = 64 * 50;  // 50 units a frame
    StepFrames(1);                  // Start
  }

  // A hint with an OK button that notes when it is shown.
  HintQueue::ItemPtr Hint(std::string key, std::string message, Vector3 end = kEnd) {
    auto item = std::make_shared<HintItem>(std::move(key), kStart, end);
    item->Message = message;
    item->ShowFirstButton = true;
    // One prefix for each stage, so a test can read the order of events, and a missing entry shows
    // a skipped stage.
    item->OnShown = [this, message] { journal.push_back("shown:" + message); };
    item->OnHidden = [this, message] { journal.push_back("hidden:" + message); };
    item->OnPointerReturned = [this, message] { journal.push_back("back:" + message); };
    return item;
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 200) {
    // The condition is tried before the first step, so one that already holds costs no frame; the
    // last call tells success from running out of frames.
    for (int i = 0; i < maxFrames && !done(); ++i) StepFrames(1);
    return done();
  }
  // Taps where the button stands on screen, so the bubble must be up; the press reaches Dismiss
  // through the button's own event.
  void PressOk() { Tap(CanvasFixture::ScreenCenter(queue->Panel->FirstButton)); }
  Vector3 PointerAt() const { return queue->Target()->Icon->anchoredPosition3D(); }

  Ref<HintQueue> queue;
  Ref<FakeHintCamera> camera;
  std::vector<std::string> journal;
};

TEST_F(HintQueueTest, NonDeferredHintsGoFirstAndTwoDeferredOnesWarnOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, bool>> queued;  // message, deferred
    std::vector<std::string> shown;
  };
  // In the first case D1 turns to the back behind N, leaving D2 before D1. Each case warns once:
  // with two deferred items left the first to go logs it, and the last one, alone, does not.
  const std::vector<Case> cases = {
      {"D1 N D2", {{"D1", true}, {"N", false}, {"D2", true}}, {"N", "D2", "D1"}},
      {"D1 D2", {{"D1", true}, {"D2", true}}, {"D1", "D2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    logs().Clear();
    queue->Running = false;  // as a new screen's queue: it waits for Resume
    for (const auto& [message, deferred] : c.queued) {
      auto item = Hint("tip", message);
      item->Deferred = deferred;
      queue->Enqueue(item);
    }
    EXPECT_FALSE(queue->HasTarget()) << "nothing shows before Resume";
    queue->Resume();
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
      shown.push_back(*queue->Current->Message);
      PressOk();
    }
    // The last pointer must be home and gone, or the next case would begin with a busy queue.
    ASSERT_TRUE(StepUntil([&] { return !queue->HasTarget(); }));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(logs().Count(LogType::Warning), 1u);
  }
}

TEST_F(HintQueueTest, TheFirstHintOfAMessageIsKeptAndTheCurrentOneIsNotCompared) {
  queue->Enqueue(Hint("tip", "Dig here"));
  // Same message under another key: the later hint is dropped without a throw.
  queue->Enqueue(Hint("warn", "Dig here"));
  EXPECT_EQ(queue->Items.size(), 1u);
  EXPECT_TRUE(queue->HasItem([](const HintItem& h) { return h.Key == "tip"; }));
  EXPECT_FALSE(queue->HasItem([](const HintItem& h) { return h.Key == "warn"; }));

  // Resume takes the only item out of Items to show it, so its message no longer blocks a new one.
  queue->Resume();
  EXPECT_FALSE(queue->HasItems());
  queue->Enqueue(Hint("warn", "Dig here"));  // the one on screen is not in the queue
  EXPECT_EQ(queue->Items.size(), 1u);
}

TEST_F(HintQueueTest, EnqueueRefusesAnEmptyKeyAndAStyleWithoutPointer) {
  // Three ways to fail: no key, a style without pointer, and a key that the set does not have, for
  // which the looked-up style has no pointer either.
  for (const char* key : {"", "bare", "unknown"}) {
    EXPECT_THROW(queue->Enqueue(Hint(key, std::string("m") + key)), std::invalid_argument) << key;
  }
  EXPECT_FALSE(queue->HasItems());
}

TEST_F(HintQueueTest, ThePointerTravelsToTheTargetThenTheBubbleShowsAndADismissalSendsItBack) {
  auto item = Hint("tip", "Sell here");
  bool started = false;
  item->OnPointerStart = [&] { started = true; };
  queue->Enqueue(item);
  queue->Resume();
  ASSERT_TRUE(queue->HasTarget());
  // OnPointerStart runs inside Resume, before the pointer moves, so no frame is needed to see it.
  EXPECT_TRUE(started);
  EXPECT_FALSE(queue->IsShown()) << "the bubble waits for the pointer";
  EXPECT_EQ(queue->Target()->State(), 1);

  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(PointerAt(), kEnd);
  EXPECT_EQ(queue->Panel->TitleText->text(), "Tip");
  EXPECT_EQ(queue->Panel->MessageText->text(), "Sell here");
  EXPECT_EQ(queue->Panel->TailTarget, queue->Target()->TailTarget);
  EXPECT_EQ(journal, std::vector<std::string>{"shown:Sell here"});

  PressOk();
  EXPECT_FALSE(queue->IsShown());
  // The hiding is noted within the press; the back entry comes frames later, when the pointer has
  // reached its start again.
  EXPECT_EQ(journal.back(), "hidden:Sell here");
  ASSERT_TRUE(queue->HasTarget()) << "it goes back first";
  ASSERT_TRUE(StepUntil([&] { return !queue->HasTarget(); }));
  EXPECT_EQ(journal.back(), "back:Sell here");
}

TEST_F(HintQueueTest, APausingHintKeepsTheLevelPausedUntilItIsDismissed) {
  auto item = Hint("tip", "Wait");
  item->PauseGame = true;
  queue->Enqueue(item);
  queue->Resume();
  EXPECT_FALSE(PauseState::IsPaused()) << "not while the pointer travels";
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_TRUE(PauseState::IsPaused());

  PauseState::Resume();  // the pause menu, say
  // The queue hears of the resume and pauses again in the same call, because its pausing bubble is
  // still up.
  EXPECT_TRUE(PauseState::IsPaused());
  PressOk();
  // The bubble is inactive by the time the level resumes, so this time the queue does not pause it
  // again.
  EXPECT_FALSE(PauseState::IsPaused());
}

TEST_F(HintQueueTest, AZoomingHintZoomsTheCameraBackWhenItsBubbleShows) {
  auto item = Hint("tip", "The whole level");
  item->ZoomOut = true;
  queue->Enqueue(item);
  queue->Resume();
  EXPECT_EQ(camera->zoomBacks, 0);
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(camera->zoomBacks, 1);
  EXPECT_FLOAT_EQ(queue->GetCanvasScale().first, 5.4f * 2.0f / 1080.0f);
}

TEST_F(HintQueueTest, WithoutPointerTheBubbleShowsAtOnceOverAHiddenPointer) {
  auto item = Hint("tip", "No finger");
  // No travel means ShowWith calls ShowBubble directly, so the bubble is up when Resume returns.
  item->UsePointer = false;
  queue->Enqueue(item);
  queue->Resume();
  EXPECT_TRUE(queue->IsShown());
  // The pointer exists though it is switched off; without one Dismiss would return at once.
  ASSERT_TRUE(queue->HasTarget());
  EXPECT_FALSE(queue->Target()->gameObject()->activeSelf());
  PressOk();
  StepFrames(1);
  EXPECT_FALSE(queue->HasTarget()) << "ended at once, its pointer destroyed";
  // No back entry: EndItem runs OnPointerReturned only for a hint that uses its pointer.
  EXPECT_EQ(journal, (std::vector<std::string>{"shown:No finger", "hidden:No finger"}));
}

TEST_F(HintQueueTest, OneAnswerStandsInTheBubblesMiddleAndTwoStandEvenlyAboutIt) {
  const auto x = [](const Ref<platform::engine::Button>& button) {
    return button->transform().As<platform::engine::RectTransform>()->anchoredPosition().x;
  };
  struct Case {
    bool second;
    float firstX;
    float secondX;
  };
  // Two answers first, so that the one after must move its button back to the middle.
  for (const Case& c :
       {Case{true, -HintPanel::kButtonOffset, HintPanel::kButtonOffset}, Case{false, 0.0f, 0.0f},
        Case{true, -HintPanel::kButtonOffset, HintPanel::kButtonOffset}}) {
    SCOPED_TRACE(c.second ? "two answers" : "one answer");
    auto item = Hint("tip", "Answer");
    item->UsePointer = false;
    item->ShowSecondButton = c.second;
    // From the second round on the queue is running and idle, so this already shows the hint, and
    // Resume finds nothing left. The repeated message passes since the former hint is no longer
    // waiting.
    queue->Enqueue(item);
    queue->Resume();
    ASSERT_TRUE(queue->IsShown());
    EXPECT_FLOAT_EQ(x(queue->Panel->FirstButton), c.firstX);
    if (c.second) {
      EXPECT_FLOAT_EQ(x(queue->Panel->SecondButton), c.secondX);
    }
    PressOk();
    StepFrames(1);
  }
}

TEST_F(HintQueueTest, AHintWithoutMessageShowsNoBubbleButStaysCurrentUntilDismissed) {
  auto item = Hint("tip", "");
  item->Message.reset();
  item->PauseGame = true;
  item->OnShown = [this] { journal.push_back("shown"); };
  queue->Enqueue(item);
  queue->Resume();
  ASSERT_TRUE(StepUntil([&] { return !journal.empty(); }));
  // The pause is set before the message is looked at, so it holds without a bubble.
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_FALSE(queue->IsShown());
  // No bubble means no button to press: the hint stays current until code dismisses it.
  StepFrames(10);
  EXPECT_EQ(queue->Current, item);
  queue->Dismiss();
  EXPECT_FALSE(PauseState::IsPaused());
  ASSERT_TRUE(StepUntil([&] { return !queue->HasTarget(); }));
}

TEST_F(HintQueueTest, TheNextHintOfTheSameStyleReusesThePointerFromWhereItIs) {
  const Vector3 second{300, 600, 0};
  queue->Enqueue(Hint("tip", "one"));
  queue->Enqueue(Hint("tip", "two", second));
  queue->Enqueue(Hint("warn", "three"));
  queue->Resume();
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  const Ref<FingerPointer> first = queue->Target();
  PressOk();
  // Dismiss found another tip hint in front and showed it at once, from kEnd, without sending the
  // pointer back.
  EXPECT_EQ(queue->Target(), first);
  EXPECT_EQ(queue->Target()->State(), 1);
  EXPECT_NE(PointerAt(), kStart) << "it travels on from the first target";
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(PointerAt(), second);

  PressOk();  // another style: this pointer goes back and a new one comes
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  // A Ref tests false once its object is destroyed, so this shows that the first pointer is gone.
  EXPECT_FALSE(first);
  EXPECT_EQ(queue->Panel->TitleText->text(), "Careful");
  // There is no back:one because the pointer went on to the second target instead of home.
  EXPECT_EQ(journal, (std::vector<std::string>{"shown:one", "hidden:one", "shown:two", "hidden:two",
                                               "back:two", "shown:three"}));
}

// A screen that closes itself from a hint's hiding may dismiss again, which shows the next hint
// and drops the one whose callback is still running.
TEST_F(HintQueueTest, AHidingCallbackThatDismissesAgainKeepsItsHintWhileItRuns) {
  int depth = 0;
  HintQueue::ItemPtr first = Hint("tip", "one");
  first->OnHidden = [this, &depth, message = std::string("one")] {
    // Only the first run dismisses, else callback and Dismiss would call each other without end.
    // The inner Dismiss runs this same callback again, then shows the second hint, so Current no
    // longer holds this one.
    if (depth++ == 0) queue->Dismiss();
    journal.push_back("hidden:" + message);
  };
  // Moved in, so the test keeps no reference of its own and the item's life rests on the queue.
  queue->Enqueue(std::move(first));
  queue->Enqueue(Hint("tip", "two", {300, 600, 0}));
  queue->Resume();
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  PressOk();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "hidden:one"), 2);
  EXPECT_EQ(queue->Current->Message, "two");
}

// A hint's own callbacks may dismiss it (a panel closed before its pointer arrived) or queue
// another (a screen that answers its showing): the dismissed hint shows no bubble and the queued
// one waits its turn, with one pointer on screen.
TEST_F(HintQueueTest, ACallbackThatDismissesOrQueuesFromInsideItsHintIsTakenInTurn) {
  enum class From { PointerStart, Shown };
  struct Case {
    const char* name;
    From from;
    bool usePointer;
    bool dismisses;  // else it queues "two"
    std::vector<std::string> bubbles;
  };
  const Case cases[] = {
      {"pointer start dismisses", From::PointerStart, true, true, {"two"}},
      {"pointer start queues", From::PointerStart, true, false, {"one", "two"}},
      {"shown dismisses", From::Shown, true, true, {"two"}},
      {"shown queues", From::Shown, true, false, {"one", "two"}},
      {"shown without pointer dismisses", From::Shown, false, true, {"two"}},
      {"shown without pointer queues", From::Shown, false, false, {"one", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    queue->Running = false;
    HintQueue::ItemPtr one = Hint("tip", "one");
    one->UsePointer = c.usePointer;
    // The second hint of another style: the first one's pointer goes back before it comes.
    HintQueue::ItemPtr two = Hint("warn", "two", {300, 600, 0});
    std::function<void()>& slot = c.from == From::PointerStart ? one->OnPointerStart : one->OnShown;
    slot = [this, &c, two, ran = false]() mutable {
      if (ran) return;
      ran = true;
      // Pointer is set before either callback runs, so Dismiss has a hint to end and Enqueue
      // leaves the second hint waiting instead of showing it at once.
      if (c.dismisses) {
        queue->Dismiss();
      } else {
        queue->Enqueue(two);
      }
    };
    queue->Enqueue(one);
    if (c.dismisses) queue->Enqueue(two);
    queue->Resume();
    std::vector<std::string> bubbles;
    // Runs until the queue is idle, so a bubble too many is caught as well as a missing one; 400
    // frames bound a queue that gets stuck.
    for (int frame = 0; frame < 400 && (queue->HasTarget() || queue->HasItems()); ++frame) {
      if (queue->IsShown()) {
        ASSERT_TRUE(queue->Current && queue->Current->Message);
        bubbles.push_back(*queue->Current->Message);
        PressOk();
      }
      StepFrames(1);  // a destroyed pointer goes at the frame's end
      EXPECT_LE(Object::FindObjectsOfType<FingerPointer>(true).size(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(bubbles, c.bubbles);
    EXPECT_FALSE(queue->HasTarget());
    EXPECT_FALSE(queue->IsShown());
    StepFrames(1);
  }
}

TEST_F(HintQueueTest, ItemDoneDismissesAMatchingCurrentHintAndDropsTheMatchingQueuedOnes) {
  queue->Enqueue(Hint("tip", "a"));
  queue->Enqueue(Hint("tip", "b"));
  queue->Enqueue(Hint("tip", "c"));
  queue->Resume();
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));

  // The current hint is a, so the bubble stays; of the waiting b and c only c is dropped, which
  // leaves one.
  queue->OnItemDone([](const HintItem& h) { return h.Message == "c"; });  // not the current
  EXPECT_TRUE(queue->IsShown());
  EXPECT_EQ(queue->Items.size(), 1u);

  queue->OnItemDone([](const HintItem& h) { return h.Message == "a"; });
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(*queue->Current->Message, "b");

  queue->HideCurrent();
  EXPECT_FALSE(queue->IsShown());
  ASSERT_TRUE(StepUntil([&] { return !queue->HasTarget(); }));
  EXPECT_EQ(journal.back(), "back:b");
}

TEST_F(HintQueueTest, TheAlternateBubbleAndTheShownNoticeAreUsedWhenTheItemAsks) {
  Ref<HintPanel> alternate = Object::Instantiate(
      Resources::Load<Prefab>(popup_prefabs::kHintPanel)->As<HintPanel>(), queue->transform());
  alternate->gameObject()->SetActive(false);  // as the queue's Start leaves its bubbles
  queue->AlternatePanel = alternate;
  int notices = 0;
  base::Subscription notice = HintQueue::ShownNotice().Subscribe([&](const Ref<HintQueue>& q) {
    EXPECT_EQ(q, queue);
    ++notices;
  });
  auto plain = Hint("tip", "plain");
  auto other = Hint("tip", "other");
  other->UseAlternatePanel = true;
  // Both flags sit on the second hint only, so the first one shows the defaults: the usual bubble
  // and no notice.
  other->RaiseShownEvent = true;
  queue->Enqueue(plain);
  queue->Enqueue(other);
  queue->Resume();
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(queue->Panel, queue->DefaultPanel);
  EXPECT_EQ(notices, 0);
  PressOk();
  ASSERT_TRUE(StepUntil([&] { return queue->IsShown(); }));
  EXPECT_EQ(queue->Panel, alternate);
  EXPECT_EQ(alternate->MessageText->text(), "other");
  EXPECT_EQ(notices, 1);
}

TEST_F(HintQueueTest, OnAWorldSpaceCanvasTheBubbleAndThePointersTakeTheWorldPerPixelScale) {
  // A second queue, since the fixture's has already had its Start. The scale flag, which the
  // prefab turns off, and the camera must be set before the frame below runs Start.
  Ref<HintQueue> world =
      Object::Instantiate(Resources::Load<Prefab>(popup_prefabs::kHintQueue)->As<HintQueue>());
  world->Canvas->renderMode = platform::engine::RenderMode::WorldSpace;
  world->ScalePanel = true;
  world->Styles = queue->Styles;
  world->CameraController = camera;
  StepFrames(1);  // Start scales the default bubble
  const float s = 5.4f * 2.0f / 1080.0f;
  EXPECT_TRUE(world->IsWorldSpaceCanvas());
  EXPECT_EQ(world->DefaultPanel->transform()->localScale(), (Vector3{s, s, 1}));

  auto item = Hint("tip", "In the level", {9, 4, 0});
  Vector3 placed;
  Vector3 scale;
  item->OnPointerStart = [&] {  // before it sets off (the queue takes it as Target after this)
    const Ref<FingerPointer> pointer = world->Canvas->GetComponentInChildren<FingerPointer>();
    placed = pointer->transform()->position();
    scale = pointer->transform()->localScale();
  };
  world->Enqueue(item);
  world->Resume();
  ASSERT_TRUE(world->HasTarget());
  EXPECT_EQ(scale, (Vector3{s, s, 1}));
  // Only a canvas that is not in world space writes Start again as an anchored position, so here
  // it stays a world one.
  EXPECT_EQ(placed, kStart) << "placed at its start in the world";
}

}  // namespace
}  // namespace frontend
